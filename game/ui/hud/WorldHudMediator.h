#pragma once
// The level window's logic: a slot per configured level with its lock state as of the menu's
// opening; a click on an open level leaves the menu for a new GameLoadLevelState; the settings
// button opens the settings panel.

#include "game/config/GameConfig.h"
#include "game/core/ui/Mediator.h"
#include "game/domain/LevelSlotModel.h"
#include "game/managers/HudManager.h"
#include "game/ui/GameFlow.h"
#include "game/ui/MenuManager.h"
#include "game/ui/hud/WorldHudView.h"

#include <memory>
#include <vector>

namespace Game {
class MenuManager;
}
namespace Game::Config {
class GameConfig;
}
namespace Game::Managers {
class HudManager;
}

namespace Game::UI::Hud {

class WorldHudMediator : public Game::Core::UI::Mediator<WorldHudView> {
public:
    const std::vector<std::unique_ptr<LevelSlotModel>>& Models() const { return _models; }

protected:
    void Show() override;
    void Hide() override;

    Injection::Inject<Game::Config::GameConfig> _config = nullptr;
    Injection::Inject<Game::UI::IGameFlow> _flow = nullptr;
    Injection::Inject<MenuManager> _menuManager = nullptr;
    Injection::Inject<Game::Managers::HudManager> _hudManager = nullptr;
    INJECTION_POINTS(Game::Core::UI::Mediator<WorldHudView>, &WorldHudMediator::_config,
                     &WorldHudMediator::_flow, &WorldHudMediator::_menuManager,
                     &WorldHudMediator::_hudManager)

private:
    void OnLevelClick(LevelSlotModel* model);

    std::vector<std::unique_ptr<LevelSlotModel>> _models;
    int _settingsListener = 0;
};

}  // namespace Game::UI::Hud
