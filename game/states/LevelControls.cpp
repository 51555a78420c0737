/*
 * Polls the keyboard and gamepad once per timer tick and turns presses into calls on the player
 * and the HUD manager. The constructor hooks the tick and the damage event and the destructor
 * unhooks both, so the objects passed by reference must outlive this one. Whether a pause window
 * or a question is open is asked of the HUD manager each time rather than stored, so a window
 * closed by other means is noticed too.
 */
#include "game/states/LevelControls.h"

#include "engine/runtime/Input.h"
#include "engine/ui/UISystem.h"
#include "game/core/Delegate.h"
#include "game/core/Timer.h"
#include "game/level/GameManager.h"
#include "game/level/player/PlayerController.h"
#include "game/managers/HudManager.h"
#include "game/settings/GameSettings.h"
#include "game/ui/hud/ConfirmHudMediator.h"
#include "game/ui/hud/PauseHudMediator.h"

#include <algorithm>
#include <array>

namespace Game::States {

using Engine::GamepadButton;
using Engine::Input;
using Engine::KeyCode;
using Game::Core::MakeDelegate;

namespace {

void SetFocus(bool on) {
    if (Engine::UI::UISystem::IsRunning()) Engine::UI::UISystem::Get().Focus().SetEnabled(on);
}

}  // namespace

// _kills starts from the current count, so enemies already counted cause no pulse on the first
// tick.
LevelControls::LevelControls(Game::Level::Player::PlayerController& player, GameManager& gameManager,
                             Game::Managers::HudManager& hudManager, Game::Core::Timer& timer,
                             std::function<bool()> isGameOver)
    : _player(player),
      _gameManager(gameManager),
      _hudManager(hudManager),
      _timer(timer),
      _isGameOver(std::move(isGameOver)),
      _kills(gameManager.Model.EnemiesLvl) {
    // Matches _focusOn, which starts false; OnTick calls SetFocus only when the wanted value
    // changes.
    SetFocus(false);
    _timer.TICK().Add(MakeDelegate<&LevelControls::OnTick>(this));
    _player.ON_DAMAGE += MakeDelegate<&LevelControls::OnDamage>(this);
}

LevelControls::~LevelControls() {
    _timer.TICK().Remove(MakeDelegate<&LevelControls::OnTick>(this));
    _player.ON_DAMAGE -= MakeDelegate<&LevelControls::OnDamage>(this);
    _hudManager.HideAdditional<Game::UI::Hud::PauseHudMediator>();
    SetFocus(true);  // the menu's buttons again
}

bool LevelControls::IsPaused() const {
    const auto& open = _hudManager.AdditionalHuds();
    return std::any_of(open.begin(), open.end(), [](const auto& mediator) {
        return dynamic_cast<const Game::UI::Hud::PauseHudMediator*>(mediator.get()) != nullptr;
    });
}

bool LevelControls::IsAsking() const {
    const auto* question = dynamic_cast<const Game::UI::Hud::ConfirmHudMediator*>(_hudManager.OpenedHud());
    return question && question->IsOpen();
}

void LevelControls::OnTick() {
    const bool gameOver = _isGameOver();
    // Read before the keys are handled, so a question closed below still keeps the focus on for
    // this tick.
    const bool asking = IsAsking();
    if (!gameOver) {
        const bool back = Input::GetKeyDown(KeyCode::Escape) || Input::GetPadButtonDown(GamepadButton::B);
        // Esc or B answers an open question with "keep playing" (back to where it was asked).
        if (asking) {
            // While a question is open, Start and the weapon keys do nothing.
            if (back) _hudManager.HideSingle();
        } else if (Input::GetKeyDown(KeyCode::Escape) || Input::GetPadButtonDown(GamepadButton::Start) ||
                   (IsPaused() && Input::GetPadButtonDown(GamepadButton::B))) {
            TogglePause();
        } else if (!IsPaused()) {
            PickWeapon();
        }
    }
    const bool focus = gameOver || IsPaused() || asking;
    if (focus != _focusOn) {
        _focusOn = focus;
        SetFocus(focus);
    }
    // The kill counter rather than an event: every way an enemy falls counts there.
    const int kills = _gameManager.Model.EnemiesLvl;
    // Several kills within one tick give a single pulse.
    if (kills > _kills) Rumble(kKillPulse);
    _kills = kills;
}

void LevelControls::TogglePause() {
    if (IsPaused())
        _hudManager.HideAdditional<Game::UI::Hud::PauseHudMediator>();
    else
        _hudManager.ShowAdditional<Game::UI::Hud::PauseHudMediator>();
}

void LevelControls::PickWeapon() {
    auto& weapons = _player.Weapons;
    if (weapons.empty()) return;
    const int count = static_cast<int>(weapons.size());
    // Stays 0 when the held weapon is not in the list, so stepping then counts from the first
    // slot.
    int held = 0;
    for (int i = 0; i < count; ++i)
        if (weapons[static_cast<std::size_t>(i)].get() == _player.Model.Weapon) held = i;
    // -1 means nothing was picked. Steps wrap: with 3 weapons, forward from slot 2 gives (2 + 1) %
    // 3 = 0, back from slot 0 gives (0 + 3 - 1) % 3 = 2; adding count keeps the backward step from
    // going negative.
    int pick = -1;
    if (Input::GetKeyDown(KeyCode::Tab) || Input::GetPadButtonDown(GamepadButton::RightShoulder))
        pick = (held + 1) % count;
    else if (Input::GetPadButtonDown(GamepadButton::LeftShoulder))
        pick = (held + count - 1) % count;
    constexpr std::array<KeyCode, 4> kNumbers = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3,
                                                 KeyCode::Alpha4};
    // Runs last, so a number key overrides Tab and the shoulder buttons; with 3 weapons, key 4 is
    // ignored.
    for (int i = 0; i < static_cast<int>(kNumbers.size()); ++i)
        if (Input::GetKeyDown(kNumbers[static_cast<std::size_t>(i)]) && i < count) pick = i;
    if (pick >= 0) _player.SetActiveWeapon(weapons[static_cast<std::size_t>(pick)].get());
}

void LevelControls::OnDamage() { Rumble(kHitPulse); }

void LevelControls::Rumble(const Engine::RumblePulse& pulse) const {
    if (Game::Settings::GameSettings::Get().Rumble()) Input::Rumble(pulse);
}

}  // namespace Game::States
