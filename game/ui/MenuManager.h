#pragma once
// What one visit to the main menu works on: the progress loaded from storage when the menu
// opens (repaired to fit the configuration) and the preview character of the shop windows.
// Registered in the root context only while the menu is open.

#include "game/core/IDisposable.h"
#include "game/domain/GameModel.h"

#include <memory>

namespace Game::Config {
class GameConfig;
}
namespace Game::UI::Hud {
class PlayerMenuController;
}

namespace Game {

class MenuManager : public ::Core::IDisposable {
public:
    explicit MenuManager(const Game::Config::GameConfig& config);
    ~MenuManager() override;
    MenuManager(const MenuManager&) = delete;
    MenuManager& operator=(const MenuManager&) = delete;

    void Dispose() override {}

    Domain::GameModel Model;
    std::unique_ptr<Game::UI::Hud::PlayerMenuController> Player;
};

}  // namespace Game
