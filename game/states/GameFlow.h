#pragma once
// The states' answer to what the screens ask of the game's flow (game/ui/GameFlow.h): each way
// out is a switch of the top-level state machine, or the game scene loaded again.

#include "game/states/GameStateManager.h"
#include "game/ui/GameFlow.h"

namespace Game::States {

class GameFlow final : public Game::UI::IGameFlow {
public:
    explicit GameFlow(GameStateManager& states) : _states(states) {}

    void OpenMenu() override;
    void LoadLevel(const Game::Config::LevelConfig& level) override;
    void ReloadGameScene() override;

private:
    GameStateManager& _states;
};

}  // namespace Game::States
