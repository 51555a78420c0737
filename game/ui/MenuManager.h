#pragma once
// What one visit to the main menu works on: the run's progress, read again from storage when
// the menu opens (repaired to fit the configuration), and the preview character of the shop
// windows. Registered in the root context only while the menu is open.
//
//   MenuManager menu(progress);            // progress.Load(): the record the menu shows
//   menu.Progress().BuyWeapon(weapon);     // the shops ask the service; the counters redraw

#include "game/core/IDisposable.h"
#include "game/domain/GameModel.h"

#include <memory>

namespace Game::Domain {
class ProgressService;
}
namespace Game::UI::Hud {
class PlayerMenuController;
}

namespace Game {

class MenuManager : public ::Core::IDisposable {
public:
    // `progress` (the run's) must outlive the manager.
    explicit MenuManager(Domain::ProgressService& progress);
    ~MenuManager() override;
    MenuManager(const MenuManager&) = delete;
    MenuManager& operator=(const MenuManager&) = delete;

    void Dispose() override {}

    Domain::ProgressService& Progress() const { return _progress; }

    // The run's one record of the progress (the service's).
    Domain::GameModel& Model;
    std::unique_ptr<Game::UI::Hud::PlayerMenuController> Player;

private:
    Domain::ProgressService& _progress;
};

}  // namespace Game
