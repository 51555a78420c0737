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

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/IObserver.h"

namespace Engine::UI {
class WorldBar;
}

namespace Game::Domain {
class HealthBarModel;
}

namespace Game::Level::HealthBar {

class HealthBarView : public Engine::Behaviour, public ::Core::IObserver {
public:
    HealthBarView() = default;
    explicit HealthBarView(Engine::UI::WorldBar* bar);
    // A copy shows no model until it is given one.
    HealthBarView(const HealthBarView& other);
    ~HealthBarView() override;

    Domain::HealthBarModel* Model() const { return _model; }
    // Stops observing the old model, takes the new one's colour, observes it and draws it.
    // nullptr leaves the bar showing what it last showed.
    void SetModel(Domain::HealthBarModel* model);
    void OnObjectChanged(::Core::IObservable& observable) override;

    // The drawn bar: its fill, text, colours and visibility.
    Engine::UI::WorldBar* Bar() const { return _bar.Get(); }

    void OnCloned(const Engine::CloneMap& map) override;

protected:
    void OnDestroy() override;

private:
    void ApplyModel(Domain::HealthBarModel& model);
    void Redraw(const Domain::HealthBarModel& model);

    Engine::Handle<Engine::UI::WorldBar> _bar;
    Domain::HealthBarModel* _model = nullptr;
};

}  // namespace Game::Level::HealthBar
