#pragma once
// The level module that points to off-screen zombies: every frame, for the living zombies the
// level camera does not show (the nearest first, up to the view's limit), an arrow at the screen
// edge in their direction.

#include "game/core/Inject.h"
#include "game/core/Timer.h"
#include "game/core/ui/GameView.h"
#include "game/level/GameManager.h"
#include "game/level/modules/Module.h"
#include "game/ui/hud/OffScreenMarkersView.h"

#include <utility>
#include <vector>

namespace Game::Modules {

class OffScreenMarkersModule : public Level::Module<UI::Hud::OffScreenMarkersView> {
public:
    explicit OffScreenMarkersModule(UI::Hud::OffScreenMarkersView& view) : Module(view) {}

    void Initialize() override;
    void Dispose() override;

protected:
    Injection::Inject<Core::Timer> _timer = nullptr;
    Injection::Inject<GameManager> _gameManager = nullptr;
    Injection::Inject<UI::GameView> _gameView = nullptr;
    INJECTION_POINTS(Injection::Injectable, &OffScreenMarkersModule::_timer,
                     &OffScreenMarkersModule::_gameManager, &OffScreenMarkersModule::_gameView)

private:
    void OnTick();

    struct Candidate {
        float Distance;
        UI::Hud::OffScreenMarkersView::Placement Placement;
    };
    std::vector<Candidate> _candidates;
};

}  // namespace Game::Modules
