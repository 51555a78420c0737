#include "game/ui/hud/ResetProgressHudMediator.h"

#include "engine/scene/SceneManager.h"
#include "game/domain/ProgressService.h"
#include "game/managers/MenuManager.h"
#include "game/scenes/BuildList.h"

namespace Game::UI::Hud {

ConfirmHudView::Words ResetProgressHudMediator::Words() const { return Question(); }

ConfirmHudView::Words ResetProgressHudMediator::Question() {
    return {
        "Reset progress?",
        "All cash and kills, every survivor and gun bought, every upgrade and the loadout go. Settings stay.",
        "Reset", "Cancel"};
}

void ResetProgressHudMediator::OnConfirm() {
    _menuManager->Progress().Reset();
    Engine::SceneManager::LoadScene(Game::Scenes::GameSceneIndex(), Engine::LoadSceneMode::Single);
}

}  // namespace Game::UI::Hud
