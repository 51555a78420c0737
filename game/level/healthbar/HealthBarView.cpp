/*
 * Draws a health model onto a world bar: applying a model sets the fill colour, and each reported
 * change sets visibility, fill and number. The bar is held by handle, so both model callbacks
 * check that it still exists.
 */
#include "game/level/healthbar/HealthBarView.h"

#include "engine/scene/CloneMap.h"
#include "engine/ui/WorldBar.h"

#include <string>

namespace Game::Level::HealthBar {

HealthBarView::HealthBarView(Engine::UI::WorldBar* bar) : _bar(bar) {}

// Points the copied handle at the clone's own bar; otherwise the clone would draw on its source's
// bar.
void HealthBarView::OnCloned(const Engine::CloneMap& map) { _bar = map.Remap(_bar); }

void HealthBarView::OnApplyModel(Domain::HealthBarModel* model) {
    if (Engine::UI::WorldBar* bar = _bar.Get(); bar && model) bar->SetFillColor(model->HealthBarColor);
}

void HealthBarView::OnModelChanged(Domain::HealthBarModel& model) {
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
