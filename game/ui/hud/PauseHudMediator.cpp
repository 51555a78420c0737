/*
 * Holds the level still while the pause window shows and handles its two buttons. Show and Hide
 * are a pair around the saved time scale and the listener ids.
 */
#include "game/ui/hud/PauseHudMediator.h"

#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "game/level/GameManager.h"
#include "game/ui/hud/LeaveLevelHudMediator.h"

namespace Game::UI::Hud {

void PauseHudMediator::Show() {
    // The scale must be saved before it is set to 0, or Hide would put back 0 and the level would
    // stay frozen.
    _timeScale = Engine::Time::TimeScale();
    Engine::Time::SetTimeScale(0.0f);
    if (Engine::UI::Button* resume = _view->ResumeButton())
        _resumeListener = resume->onClick.AddListener([this] { OnClickResume(); });
    if (Engine::UI::Button* leave = _view->LeaveButton())
        _leaveListener = leave->onClick.AddListener([this] { OnClickLeave(); });
}

void PauseHudMediator::Hide() {
    // The view may be gone by now, in which case there is no button to unhook, but the clock below
    // is still restored.
    if (Engine::UI::Button* resume = _view ? _view->ResumeButton() : nullptr; resume && _resumeListener)
        resume->onClick.RemoveListener(_resumeListener);
    if (Engine::UI::Button* leave = _view ? _view->LeaveButton() : nullptr; leave && _leaveListener)
        leave->onClick.RemoveListener(_leaveListener);
    _resumeListener = _leaveListener = 0;
    Engine::Time::SetTimeScale(_timeScale);
}

void PauseHudMediator::OnClickResume() { _hudManager->HideAdditional<PauseHudMediator>(); }

// Leaving asks first, over the pause window; keeping on playing comes back to it.
void PauseHudMediator::OnClickLeave() { _hudManager->ShowSingle<LeaveLevelHudMediator>(); }

}  // namespace Game::UI::Hud
