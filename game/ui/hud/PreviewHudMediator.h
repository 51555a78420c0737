#pragma once
// Base of the shop windows' mediators: shows the menu's preview character in the window's 3D
// preview, and lets go of it on hide (the preview model goes with the menu visit).

#include "game/config/GameConfig.h"
#include "game/core/ui/Mediator.h"
#include "game/managers/HudManager.h"
#include "game/ui/MenuManager.h"
#include "game/ui/hud/PlayerMenuController.h"

namespace Game::Config {
class GameConfig;
}
namespace Game::Managers {
class HudManager;
}

namespace Game::UI::Hud {

template <class View>
class PreviewHudMediator : public Game::Core::UI::Mediator<View> {
protected:
    void Show() override { this->_view->SetModel(_menuManager->Player->Model.get()); }
    void Hide() override {
        if (_menuManager->Player && this->_view->Model() == _menuManager->Player->Model.get())
            this->_view->SetModel(nullptr);
    }

    Injection::Inject<Game::Config::GameConfig> _config = nullptr;
    Injection::Inject<Game::Managers::HudManager> _hudManager = nullptr;
    Injection::Inject<MenuManager> _menuManager = nullptr;
    INJECTION_POINTS(Game::Core::UI::Mediator<View>, &PreviewHudMediator::_config,
                     &PreviewHudMediator::_hudManager, &PreviewHudMediator::_menuManager)
};

}  // namespace Game::UI::Hud
