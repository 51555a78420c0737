#pragma once
// The main menu: each visit reads the stored progress into the run's record for a new
// MenuManager, registers it for the menu's screens, builds the preview character's models and
// the menu bar, and shows the world, character, weapon and counter windows. Esc or the pad's B
// closes the window open over them (settings, the cash prompt). Leaving takes all of it down
// again.

#include "game/config/GameConfig.h"
#include "game/core/Context.h"
#include "game/core/Inject.h"
#include "game/core/Timer.h"
#include "game/core/ui/GameView.h"
#include "game/domain/ProgressService.h"
#include "game/managers/HudManager.h"
#include "game/states/GameState.h"

#include <memory>

namespace Game {
class MenuManager;
}
namespace Game::Config {
class GameConfig;
}
namespace Game::Managers {
class HudManager;
}
namespace Game::UI {
class GameView;
}
namespace Game::UI::Hud {
class MenuController;
}

namespace Game::States {

class GameMenuState : public GameState {
public:
    GameMenuState();
    ~GameMenuState() override;

    void Initialize() override;
    void Dispose() override;

    // The manager of the current visit; null while the menu is not open.
    MenuManager* GetMenuManager() const { return _menuManager.get(); }

protected:
    Injection::Inject<Game::Managers::HudManager> _hudManager = nullptr;
    Injection::Inject<Injection::Context> _context = nullptr;
    Injection::Inject<Game::Config::GameConfig> _config = nullptr;
    Injection::Inject<Game::UI::GameView> _gameView = nullptr;
    Injection::Inject<Game::Core::Timer> _timer = nullptr;
    Injection::Inject<Game::Domain::ProgressService> _progress = nullptr;
    INJECTION_POINTS(GameState, &GameMenuState::_hudManager, &GameMenuState::_context,
                     &GameMenuState::_config, &GameMenuState::_gameView, &GameMenuState::_timer,
                     &GameMenuState::_progress)

private:
    void OnTick();

    std::unique_ptr<MenuManager> _menuManager;
    std::unique_ptr<Game::UI::Hud::MenuController> _menuController;
};

}  // namespace Game::States
