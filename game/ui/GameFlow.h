#pragma once
// The ways out of the screens into the game's top-level states: back to the main menu, into a
// level, or the whole game scene again (after a progress reset). The screens sit below the
// states (a state shows screens), so a screen asks through this interface and the states answer
// it: the start-up installs their answer under this type beside the state machine.
//
//   Injection::Inject<Game::UI::IGameFlow> _flow = nullptr;   // in a mediator
//   _flow->LoadLevel(model->Config);

namespace Game::Config {
struct LevelConfig;
}

namespace Game::UI {

class IGameFlow {
public:
    virtual ~IGameFlow() = default;
    // Leaves for a fresh menu state.
    virtual void OpenMenu() = 0;
    // Leaves for a new load-level state of `level`.
    virtual void LoadLevel(const Game::Config::LevelConfig& level) = 0;
    // Loads the game scene again, so the game starts over from its start-up.
    virtual void ReloadGameScene() = 0;
};

}  // namespace Game::UI
