#pragma once
// The prompt a shop opens when the cash does not cover a purchase or an upgrade: a close button
// and a second button that leads to the level window, where cash is earned.

#include "game/core/Action.h"
#include "game/core/ui/BaseHud.h"

namespace Engine::UI {
class Button;
}
namespace Game::Scenes {
class ShopWindowsBuilder;
}

namespace Game::UI::Hud {

class NotEnoughCashHudView : public BaseHud {
public:
    Game::Core::Action<> CLICK_CLOSE;
    Game::Core::Action<> CLICK_ADD_CASH;

    Engine::UI::Button* CloseButton() const { return _closeButton; }
    Engine::UI::Button* GetCashButton() const { return _getCashButton; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Game::Scenes::ShopWindowsBuilder;

    void OnCloseButtonClick();
    void OnAddCashButtonClick();

    Engine::UI::Button* _closeButton = nullptr;
    Engine::UI::Button* _getCashButton = nullptr;
    int _closeListener = 0;
    int _getCashListener = 0;
};

}  // namespace Game::UI::Hud
