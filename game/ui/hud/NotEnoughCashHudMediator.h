#pragma once
// The not-enough-cash prompt, shown by the shops as the menu's single extra window: its close
// button closes it, its second button takes the main menu to the level window and closes it.

#include "game/config/MainMenuHud.h"
#include "game/core/ui/Mediator.h"
#include "game/ui/hud/NotEnoughCashHudView.h"

namespace Game::Managers {
class HudManager;
}

namespace Game::UI::Hud {

class NotEnoughCashHudMediator : public Game::Core::UI::Mediator<NotEnoughCashHudView> {
public:
    NotEnoughCashHudMediator() : _hud(MainMenuHud::WorldHud) {}

protected:
    void Show() override;
    void Hide() override;

    Injection::Inject<Game::Managers::HudManager> _hudManager = nullptr;
    INJECTION_POINTS(Game::Core::UI::Mediator<NotEnoughCashHudView>, &NotEnoughCashHudMediator::_hudManager)

private:
    void OnClickClose();
    void OnClickAddCash();

    MainMenuHud _hud;
};

}  // namespace Game::UI::Hud
