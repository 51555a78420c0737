#pragma once
// The first level teaches the loop, one step at a time, in the strip under the joystick's band:
//   1. "Drag anywhere to walk" from the level's start, until the joystick is dragged;
//   2. "Let go to shoot..." from then, until the character fires at a zombie in range;
//   3. once a gun first runs dry, how empty guns reload and hand over and that a slot picks a
//      gun, until a slot is tapped (or it has been up for kSwitchHintSeconds).
// A step the player has done is kept with the settings, so it never shows again on this
// installation (a progress reset keeps it too); a step the level's end cut short shows again in
// the next level. Later levels run the module as well and carry on where the player stands.

#include "engine/scene/Handle.h"
#include "game/core/Inject.h"
#include "game/core/Timer.h"
#include "game/core/ui/GameView.h"
#include "game/level/GameManager.h"
#include "game/level/modules/Module.h"
#include "game/modules/FirstLevelHintView.h"

#include <vector>

namespace Game::Domain {
class WeaponModel;
}
namespace Game::Level::Enemy {
class EnemyController;
}
namespace Game::UI::Hud {
class WeaponSwitcherSlotView;
}

namespace Game::Modules {

class FirstLevelHintModule : public Game::Level::Module<FirstLevelHintView> {
public:
    // The steps in order; a step's value is the number of steps done before it.
    enum Step { kWalk = 0, kShoot = 1, kSwitch = 2, kStepCount = 3 };
    static constexpr const char* kTexts[kStepCount] = {
        "Drag anywhere to walk", "Let go to shoot the nearest zombie in range",
        "Empty guns reload by themselves and the next one fires. Tap a slot to pick a gun"};
    // How far the joystick must be pushed for the walk step to count.
    static constexpr float kDragged = 0.3f;
    // The last step waits for no action of its own kind forever: it goes once read.
    static constexpr float kSwitchHintSeconds = 8.0f;

    explicit FirstLevelHintModule(FirstLevelHintView& view) : Module(view) {}

    void Initialize() override;
    void Dispose() override;

    // The step shown or awaited; kStepCount once all are done.
    int CurrentStep() const { return _step; }

protected:
    Injection::Inject<Game::Core::Timer> _timer = nullptr;
    Injection::Inject<Game::UI::GameView> _gameView = nullptr;
    Injection::Inject<Game::GameManager> _gameManager = nullptr;
    INJECTION_POINTS(Module<FirstLevelHintView>, &FirstLevelHintModule::_timer,
                     &FirstLevelHintModule::_gameView, &FirstLevelHintModule::_gameManager)

private:
    void OnTick();
    void OnGameOver(bool isWin);
    void OnPlayerAttack(Engine::Transform* node, Level::Enemy::EnemyController* target,
                        Domain::WeaponModel* weapon);
    void OnSlotClick(Domain::WeaponModel* weapon);

    // Shows the current step, or waits hidden for what starts it.
    void Enter();
    bool AnyGunDry() const;
    void ShowSwitchStep();
    // Keeps the current step done and moves on.
    void Done();
    void WatchSlots(bool watch);
    void Close();

    int _step = kStepCount;
    bool _listening = false;
    bool _attackWatched = false;
    float _switchShownAt = -1.0f;
    std::vector<Engine::Handle<Game::UI::Hud::WeaponSwitcherSlotView>> _slots;
};

}  // namespace Game::Modules
