#pragma once
// The menu's counters: the player's cash and total kills, redrawn whenever the menu's progress
// model is marked changed (a purchase, a settings shortcut).

#include "game/core/ui/BaseHudWithModel.h"
#include "game/domain/GameModel.h"

namespace Engine::UI {
class Text;
}
namespace Game::Scenes {
class GameSceneBuilder;
}

namespace Game::UI::Hud {

class MenuHudView : public BaseHudWithModel<Domain::GameModel> {
public:
    Engine::UI::Text* CashText() const { return _cashText; }
    Engine::UI::Text* EnemiesKilledText() const { return _enemiesKilledText; }

protected:
    void OnEnable() override {}
    void OnDisable() override {}
    void OnModelChanged(Domain::GameModel& model) override;

private:
    friend class Game::Scenes::GameSceneBuilder;

    Engine::UI::Text* _cashText = nullptr;
    Engine::UI::Text* _enemiesKilledText = nullptr;
};

}  // namespace Game::UI::Hud
