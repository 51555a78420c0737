/*
 * Runs a short tutorial as a small state machine: the step is loaded from the settings, then a
 * tick, an attack or a slot tap completes it. Every completion goes through Done, which saves the
 * new step and either enters the next one or closes down. Handlers are added at different moments,
 * with flags and a slot list recording which are in place, so Close can undo just those.
 */
#include "game/modules/FirstLevelHintModule.h"

#include "engine/runtime/Time.h"
#include "game/core/Delegate.h"
#include "game/joystick/Joystick.h"
#include "game/level/player/PlayerController.h"
#include "game/settings/GameSettings.h"
#include "game/ui/hud/WeaponSwitcherHudView.h"
#include "game/ui/hud/WeaponSwitcherSlotView.h"

#include <algorithm>
#include <cmath>

namespace Game::Modules {

using Game::Core::MakeDelegate;

void FirstLevelHintModule::Initialize() {
    // Keeps a stored count usable as an index into kTexts: -1 becomes 0, and 7 becomes 3, which
    // counts as finished.
    _step = std::clamp(Settings::GameSettings::Get().FirstLevelHintSteps(), 0, int(kStepCount));
    if (_step >= kStepCount) {
        _view->SetShown(false);
        return;
    }
    _timer->TICK().Add(MakeDelegate<&FirstLevelHintModule::OnTick>(this));
    _gameManager->ON_GAME_OVER += MakeDelegate<&FirstLevelHintModule::OnGameOver>(this);
    _listening = true;
    Enter();
}

void FirstLevelHintModule::Enter() {
    Level::Player::PlayerController* player = _gameManager->Player;
    if (_step == kShoot && player && !_attackWatched) {
        player->ON_PLAYER_ATTACK += MakeDelegate<&FirstLevelHintModule::OnPlayerAttack>(this);
        _attackWatched = true;
    }
    if (_step == kSwitch) {
        // Waits, hidden, for the first empty magazine.
        _view->SetShown(false);
        // A gun may already be empty when this step begins, so check at once; otherwise OnTick
        // keeps checking.
        if (AnyGunDry()) ShowSwitchStep();
        return;
    }
    _view->Show(kTexts[_step]);
}

void FirstLevelHintModule::OnTick() {
    if (_step == kWalk) {
        const ::Joystick* joystick = _gameView->Joystick;
        // The push is measured by its length in both axes: (0.2, 0.2) gives about 0.28 and is too
        // short, (0.2, 0.25) gives about 0.32 and counts.
        if (joystick && joystick->IsTouched &&
            std::hypot(joystick->Horizontal, joystick->Vertical) >= kDragged)
            Done();
    } else if (_step == kSwitch) {
        // A negative time means the text is not up yet. Shown at 20 s, the step ends on the first
        // tick at 28 s or later.
        if (_switchShownAt < 0.0f) {
            if (AnyGunDry()) ShowSwitchStep();
        } else if (Engine::Time::GameTime() - _switchShownAt >= kSwitchHintSeconds) {
            Done();
        }
    }
}

bool FirstLevelHintModule::AnyGunDry() const {
    const Level::Player::PlayerController* player = _gameManager->Player;
    if (!player) return false;
    return std::any_of(player->Weapons.begin(), player->Weapons.end(),
                       [](const auto& weapon) { return weapon->RoundsLeft <= 0; });
}

void FirstLevelHintModule::ShowSwitchStep() {
    _switchShownAt = Engine::Time::GameTime();
    WatchSlots(true);
    _view->Show(kTexts[kSwitch]);
}

void FirstLevelHintModule::OnPlayerAttack(Engine::Transform*, Level::Enemy::EnemyController*,
                                          Domain::WeaponModel*) {
    if (_step == kShoot) Done();
}

void FirstLevelHintModule::OnSlotClick(Domain::WeaponModel*) {
    if (_step == kSwitch && _switchShownAt >= 0.0f) Done();
}

// The count is saved first, so a finished step stays finished if the level ends right after. From
// the last step 2 becomes 3, and Enter must not run then, as kTexts has no entry 3.
void FirstLevelHintModule::Done() {
    ++_step;
    Settings::GameSettings::Get().SetFirstLevelHintSteps(_step);
    if (_step >= kStepCount) {
        Close();
        return;
    }
    Enter();
}

void FirstLevelHintModule::WatchSlots(bool watch) {
    const auto handler = MakeDelegate<&FirstLevelHintModule::OnSlotClick>(this);
    if (!watch) {
        // Slots can be gone before this runs; their handles then give null and are skipped.
        for (const auto& slot : _slots)
            if (UI::Hud::WeaponSwitcherSlotView* alive = slot.Get()) alive->ON_SLOT_CLICK -= handler;
        _slots.clear();
        return;
    }
    for (UI::Hud::BaseHud* hud : _gameView->Huds) {
        auto* switcher = dynamic_cast<UI::Hud::WeaponSwitcherHudView*>(hud);
        if (!switcher) continue;
        for (UI::Hud::WeaponSwitcherSlotView* slot : switcher->SlotViews()) {
            slot->ON_SLOT_CLICK += handler;
            _slots.emplace_back(slot);
        }
    }
}

void FirstLevelHintModule::OnGameOver(bool) { Close(); }

// Can run more than once, for example at game over and again from Dispose. The cleared flags and
// the emptied slot list make a repeat harmless, and nothing is removed that Initialize did not
// add.
void FirstLevelHintModule::Close() {
    _view->SetShown(false);
    WatchSlots(false);
    if (_attackWatched) {
        if (Level::Player::PlayerController* player = _gameManager->Player)
            player->ON_PLAYER_ATTACK -= MakeDelegate<&FirstLevelHintModule::OnPlayerAttack>(this);
        _attackWatched = false;
    }
    if (_listening) {
        _timer->TICK().Remove(MakeDelegate<&FirstLevelHintModule::OnTick>(this));
        _gameManager->ON_GAME_OVER -= MakeDelegate<&FirstLevelHintModule::OnGameOver>(this);
    }
    _listening = false;
}

void FirstLevelHintModule::Dispose() { Close(); }

}  // namespace Game::Modules
