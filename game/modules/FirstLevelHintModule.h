#pragma once
// The first time a player starts a level, a short hint over the joystick area (drag to walk,
// let go to shoot) until the first touch or the level's end. It shows once per installation: the mark is kept
// with the player's settings, so a progress reset does not bring it back.

#include "game/core/Inject.h"
#include "game/core/Timer.h"
#include "game/level/GameManager.h"
#include "game/level/modules/Module.h"
#include "game/modules/FirstLevelHintView.h"
#include "game/ui/GameView.h"

namespace Game::Modules {

class FirstLevelHintModule : public Game::Level::Module<FirstLevelHintView> {
public:
    explicit FirstLevelHintModule(FirstLevelHintView& view) : Module(view) {}

    void Initialize() override;
    void Dispose() override;

protected:
    Injection::Inject<Game::Core::Timer> _timer = nullptr;
    Injection::Inject<Game::UI::GameView> _gameView = nullptr;
    Injection::Inject<Game::GameManager> _gameManager = nullptr;
    INJECTION_POINTS(Module<FirstLevelHintView>, &FirstLevelHintModule::_timer,
                     &FirstLevelHintModule::_gameView, &FirstLevelHintModule::_gameManager)

private:
    void OnTick();
    void OnGameOver(bool isWin);
    void Close();

    bool _listening = false;
};

}  // namespace Game::Modules
