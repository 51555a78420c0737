/*
 * Writes the remaining time as text and turns the two buttons' clicks into CLICK_LEAVE and
 * CLICK_PAUSE, which GamePlayHudMediator subscribes to. The button listeners last from OnEnable to
 * OnDisable, and an id of 0 means none is registered.
 */
#include "game/ui/hud/GamePlayHudView.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ActionExtentions.h"

#include <cmath>
#include <cstdio>

namespace Game::UI::Hud {

std::string GamePlayHudView::FormatTime(float time) {
    // A time below zero counts as 0. For 125.7 the minutes are 2 and the seconds floor(5.7) = 5,
    // which gives "2:05".
    const float t = time > 0 ? time : 0.0f;
    const int minutes = static_cast<int>(std::floor(t / 60.0f));
    const int seconds = static_cast<int>(std::floor(t - static_cast<float>(minutes) * 60.0f));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", minutes, seconds);
    return text;
}

void GamePlayHudView::UpdateLvlTimeText(float time) {
    if (_levelTimeText) _levelTimeText->SetText(FormatTime(time));
}

void GamePlayHudView::OnEnable() {
    // A nonzero id means the listener is already on, so enabling twice does not raise the action
    // twice per click.
    if (_leaveButton && !_clickListener)
        _clickListener = _leaveButton->onClick.AddListener([this] { OnLeaveButtonClick(); });
    if (_pauseButton && !_pauseListener)
        _pauseListener = _pauseButton->onClick.AddListener(
            [this] { Game::Core::ActionExtentions::SafeInvoke(CLICK_PAUSE); });
}

void GamePlayHudView::OnDisable() {
    if (_leaveButton && _clickListener) _leaveButton->onClick.RemoveListener(_clickListener);
    _clickListener = 0;
    if (_pauseButton && _pauseListener) _pauseButton->onClick.RemoveListener(_pauseListener);
    _pauseListener = 0;
}

void GamePlayHudView::OnLeaveButtonClick() { Game::Core::ActionExtentions::SafeInvoke(CLICK_LEAVE); }

}  // namespace Game::UI::Hud
