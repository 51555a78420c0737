/*
 * Shows the hint when the stored mark is not yet set, and listens for a touch or the level's end.
 * Both handlers and Dispose lead to Close, which can run repeatedly because _listening guards the
 * unsubscribing.
 */
#include "game/modules/FirstLevelHintModule.h"

#include "engine/runtime/Input.h"
#include "game/core/Delegate.h"
#include "game/joystick/Joystick.h"
#include "game/settings/GameSettings.h"

namespace Game::Modules {

using Game::Core::MakeDelegate;

void FirstLevelHintModule::Initialize() {
    Settings::GameSettings& settings = Settings::GameSettings::Default();
    if (settings.FirstLevelHintSeen()) {
        _view->SetShown(false);
        return;
    }
    // Marked as the hint appears, not as it closes, so leaving the level early still counts as
    // seen.
    settings.SetFirstLevelHintSeen(true);
    _view->SetShown(true);
    _timer->TICK().Add(MakeDelegate<&FirstLevelHintModule::OnTick>(this));
    _gameManager->ON_GAME_OVER += MakeDelegate<&FirstLevelHintModule::OnGameOver>(this);
    _listening = true;
}

void FirstLevelHintModule::OnTick() {
    // A touch anywhere on the screen counts, not just one on the joystick.
    const bool touched = (_gameView->Joystick && _gameView->Joystick->IsTouched) ||
                         Engine::Input::TouchCount() > 0 || Engine::Input::GetMouseButton(0);
    if (touched) Close();
}

void FirstLevelHintModule::OnGameOver(bool) { Close(); }

void FirstLevelHintModule::Close() {
    _view->SetShown(false);
    if (_listening) {
        _timer->TICK().Remove(MakeDelegate<&FirstLevelHintModule::OnTick>(this));
        _gameManager->ON_GAME_OVER -= MakeDelegate<&FirstLevelHintModule::OnGameOver>(this);
    }
    _listening = false;
}

void FirstLevelHintModule::Dispose() { Close(); }

}  // namespace Game::Modules
