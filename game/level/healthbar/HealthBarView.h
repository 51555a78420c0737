#pragma once
// The small bar that floats over a unit and shows its HealthBarModel: a fill drawn to
// Health / HealthNominal in the model's colour and the health as a number. The bar is shown
// only while 0 < Health < HealthNominal, so a unit at full health, or dead, shows none.
//
//   view.SetModel(&enemy.Model);   // takes the colour, observes the model and draws it now
//   enemy.Model.Health -= 60;
//   enemy.Model.SetChanged();      // the bar redraws before SetChanged returns
//
// The bar is a world bar (engine/ui/WorldBar.h): it faces every camera by itself and all the
// bars of a frame share one draw.

#include "engine/scene/Handle.h"
#include "game/core/ui/BaseHudWithModel.h"
#include "game/domain/HealthBarModel.h"

namespace Engine::UI {
class WorldBar;
}

namespace Game::Level::HealthBar {

class HealthBarView : public UI::Hud::BaseHudWithModel<Domain::HealthBarModel> {
public:
    HealthBarView() = default;
    explicit HealthBarView(Engine::UI::WorldBar* bar);

    // The drawn bar: its fill, text, colours and visibility.
    Engine::UI::WorldBar* Bar() const { return _bar.Get(); }

    void OnCloned(const Engine::CloneMap& map) override;

protected:
    // The fill takes the new model's colour.
    void OnApplyModel(Domain::HealthBarModel* model) override;
    void OnModelChanged(Domain::HealthBarModel& model) override;
    // Showing and hiding the bar is the model's business, not the view's activity.
    void OnEnable() override {}
    void OnDisable() override {}

private:
    Engine::Handle<Engine::UI::WorldBar> _bar;
};

}  // namespace Game::Level::HealthBar
