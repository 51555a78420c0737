/*
 * Switches the hint object through a handle; without an object SetShown does nothing and IsShown
 * is false.
 */
#include "game/modules/FirstLevelHintView.h"

#include "engine/scene/GameObject.h"

namespace Game::Modules {

void FirstLevelHintView::SetShown(bool shown) {
    if (Engine::GameObject* hint = Hint()) hint->SetActive(shown);
}

bool FirstLevelHintView::IsShown() const {
    const Engine::GameObject* hint = Hint();
    return hint && hint->ActiveSelf();
}

}  // namespace Game::Modules
