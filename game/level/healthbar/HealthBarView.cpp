#include "game/level/healthbar/HealthBarView.h"

#include "engine/scene/CloneMap.h"
#include "engine/ui/WorldBar.h"
#include "game/domain/HealthBarModel.h"

#include <string>

namespace Game::Level::HealthBar {

HealthBarView::HealthBarView(Engine::UI::WorldBar* bar) : _bar(bar) {}

HealthBarView::HealthBarView(const HealthBarView& other)
    : Engine::Behaviour(other), ::Core::IObserver(other), _bar(other._bar) {}

HealthBarView::~HealthBarView() {
    if (_model) _model->RemoveObserver(*this);
}

void HealthBarView::OnDestroy() {
    if (_model) _model->RemoveObserver(*this);
    _model = nullptr;
}

void HealthBarView::OnCloned(const Engine::CloneMap& map) { _bar = map.Remap(_bar); }

void HealthBarView::SetModel(Domain::HealthBarModel* model) {
    if (_model) _model->RemoveObserver(*this);
    _model = model;
    if (!_model) return;
    ApplyModel(*_model);
    _model->AddObserver(*this);
    Redraw(*_model);
}

void HealthBarView::OnObjectChanged(::Core::IObservable& observable) {
    if (auto* model = dynamic_cast<Domain::HealthBarModel*>(&observable)) Redraw(*model);
}

void HealthBarView::ApplyModel(Domain::HealthBarModel& model) {
    if (Engine::UI::WorldBar* bar = _bar.Get()) bar->SetFillColor(model.HealthBarColor);
}

void HealthBarView::Redraw(const Domain::HealthBarModel& model) {
    Engine::UI::WorldBar* bar = _bar.Get();
    if (!bar) return;
    bar->SetVisible(model.Health > 0 && model.Health < model.HealthNominal);
    // A nominal health of 0 is bad content; the bar then reads empty instead of dividing by 0.
    bar->SetFill(model.HealthNominal > 0
                     ? static_cast<float>(model.Health) / static_cast<float>(model.HealthNominal)
                     : 0.0f);
    bar->SetText(std::to_string(model.Health));
}

}  // namespace Game::Level::HealthBar
