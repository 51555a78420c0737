/*
 * Switches the hint object on and off and sets its caption's key, doing nothing for whichever of
 * the two is missing.
 */
#include "game/modules/FirstLevelHintView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LocalizedText.h"

namespace Game::Modules {

void FirstLevelHintView::Show(const std::string& key) {
    // An unchanged key is not set again.
    if (Engine::UI::LocalizedText* caption = Caption(); caption && caption->GetKey() != key)
        caption->SetKey(key);
    SetShown(true);
}

void FirstLevelHintView::SetShown(bool shown) {
    if (Engine::GameObject* hint = Hint()) hint->SetActive(shown);
}

bool FirstLevelHintView::IsShown() const {
    const Engine::GameObject* hint = Hint();
    return hint && hint->ActiveSelf();
}

}  // namespace Game::Modules
