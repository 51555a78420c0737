#pragma once
// The small bar that floats over a unit and shows its HealthBarModel: a fill image drawn to
// Health / HealthNominal in the model's colour and the health as a number. The bar is shown
// only while 0 < Health < HealthNominal, so a unit at full health, or dead, shows none.
//
//   view.SetModel(&enemy.Model);   // takes the colour, observes the model and draws it now
//   enemy.Model.Health -= 60;
//   enemy.Model.SetChanged();      // the bar redraws before SetChanged returns
//
// The unit's state turns the bar towards the camera every frame (FaceCamera).

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/IObserver.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Game::Domain {
class HealthBarModel;
}

namespace Game::Level::HealthBar {

class HealthBarView : public Engine::Behaviour, public ::Core::IObserver {
public:
    HealthBarView() = default;
    HealthBarView(Engine::UI::Image* fillImage, Engine::UI::Text* healthText, Engine::GameObject* holder);
    // A copy shows no model until it is given one.
    HealthBarView(const HealthBarView& other);
    ~HealthBarView() override;

    Domain::HealthBarModel* Model() const { return _model; }
    // Stops observing the old model, takes the new one's colour, observes it and draws it.
    // nullptr leaves the bar showing what it last showed.
    void SetModel(Domain::HealthBarModel* model);
    void OnObjectChanged(::Core::IObservable& observable) override;

    // Turns the bar parallel to the camera's view plane, so it reads square-on wherever it is.
    void FaceCamera(const Engine::Transform& camera);

    Engine::UI::Image* FillImage() const { return _fillImage.Get(); }
    Engine::UI::Text* HealthText() const { return _healthText.Get(); }
    Engine::GameObject* Holder() const { return _holder.Get(); }

    void OnCloned(const Engine::CloneMap& map) override;

protected:
    void OnDestroy() override;

private:
    void ApplyModel(Domain::HealthBarModel& model);
    void Redraw(const Domain::HealthBarModel& model);

    Engine::Handle<Engine::UI::Image> _fillImage;
    Engine::Handle<Engine::UI::Text> _healthText;
    Engine::Handle<Engine::GameObject> _holder;
    Domain::HealthBarModel* _model = nullptr;
};

}  // namespace Game::Level::HealthBar
