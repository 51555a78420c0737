#pragma once
// The play HUD's survivor numbers: the health bar follows the survivor's model, the cash and
// kills follow the level's counters as the manager announces them.

#include "game/core/Inject.h"
#include "game/core/ui/Mediator.h"
#include "game/level/GameManager.h"
#include "game/ui/hud/PlayerStatsHudView.h"

namespace Game {
class GameManager;
}

namespace Game::UI::Hud {

class PlayerStatsHudMediator : public Game::Core::UI::Mediator<PlayerStatsHudView> {
protected:
    void Show() override;
    void Hide() override;

    Injection::Inject<Game::GameManager> _gameManager = nullptr;
    INJECTION_POINTS(Mediator<PlayerStatsHudView>, &PlayerStatsHudMediator::_gameManager)

private:
    void OnCountersChanged();
};

}  // namespace Game::UI::Hud
