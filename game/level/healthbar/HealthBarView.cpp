#include "game/level/healthbar/HealthBarView.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/domain/HealthBarModel.h"

#include <string>

namespace Game::Level::HealthBar {

HealthBarView::HealthBarView(Engine::UI::Image* fillImage, Engine::UI::Text* healthText,
                             Engine::GameObject* holder)
    : _fillImage(fillImage), _healthText(healthText), _holder(holder) {}

HealthBarView::HealthBarView(const HealthBarView& other)
    : Engine::Behaviour(other),
      ::Core::IObserver(other),
      _fillImage(other._fillImage),
      _healthText(other._healthText),
      _holder(other._holder) {}

HealthBarView::~HealthBarView() {
    if (_model) _model->RemoveObserver(*this);
}

void HealthBarView::OnDestroy() {
    if (_model) _model->RemoveObserver(*this);
    _model = nullptr;
}

void HealthBarView::OnCloned(const Engine::CloneMap& map) {
    _fillImage = map.Remap(_fillImage);
    _healthText = map.Remap(_healthText);
    _holder = map.Remap(_holder);
}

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
    if (Engine::UI::Image* fill = _fillImage.Get()) fill->SetColor(model.HealthBarColor);
}

void HealthBarView::Redraw(const Domain::HealthBarModel& model) {
    const bool show = model.Health > 0 && model.Health < model.HealthNominal;
    if (Engine::GameObject* holder = _holder.Get()) holder->SetActive(show);
    // A nominal health of 0 is bad content; the bar then reads empty instead of dividing by 0.
    const float fill = model.HealthNominal > 0
                           ? static_cast<float>(model.Health) / static_cast<float>(model.HealthNominal)
                           : 0.0f;
    if (Engine::UI::Image* image = _fillImage.Get()) image->SetFillAmount(fill);
    if (Engine::UI::Text* text = _healthText.Get()) text->SetText(std::to_string(model.Health));
}

void HealthBarView::FaceCamera(const Engine::Transform& camera) {
    GetTransform().SetRotation(camera.GetRotation());
}

}  // namespace Game::Level::HealthBar
