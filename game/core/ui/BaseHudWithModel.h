#pragma once
// A view that shows one observable model and redraws whenever the model's owner marks it
// changed. Mediators and slot controllers hand it the model with SetModel.
//
//   class MenuHudView : public BaseHudWithModel<Domain::GameModel> {
//       void OnModelChanged(Domain::GameModel& model) override { _cashText->SetText(...); }
//   };
//   view.SetModel(&menuManager.Model);   // observes it and draws it now

#include "game/core/IObservable.h"
#include "game/core/IObserver.h"
#include "game/core/ui/BaseHud.h"

#include <type_traits>

namespace Game::UI::Hud {

template <class T>
class BaseHudWithModel : public BaseHud, public ::Core::IObserver {
    static_assert(std::is_base_of_v<::Core::IObservable, T>, "a view's model must be observable");

public:
    BaseHudWithModel() = default;
    // A copy (a slot made from its template) starts without a model.
    BaseHudWithModel(const BaseHudWithModel& other) : BaseHud(other), ::Core::IObserver(other) {}

    // The view stops observing its model when it goes, so a model never calls a dead view.
    ~BaseHudWithModel() override {
        if (_model) _model->RemoveObserver(*this);
    }

    T* Model() const { return _model; }

    // Leaves the old model's observers, lets the view fill its fixed parts (the old model is still
    // held then), stores the new one and, unless it is none, observes and draws it. Writing the
    // model already held observes and draws it again.
    void SetModel(T* value) {
        if (_model) _model->RemoveObserver(*this);
        OnApplyModel(value);
        _model = value;
        if (_model) {
            _model->AddObserver(*this);
            OnModelChanged(*_model);
        }
    }

    void OnObjectChanged(::Core::IObservable& observable) override {
        if (auto* typed = dynamic_cast<T*>(&observable)) {
            OnModelChanged(*typed);
        } else if (_model) {
            OnModelChanged(*_model);
        }
    }

protected:
    // Redraws from the model.
    virtual void OnModelChanged(T& model) = 0;
    // Fills the fixed parts of the view for a new model (none is possible).
    virtual void OnApplyModel(T* model) { (void)model; }

private:
    T* _model = nullptr;
};

}  // namespace Game::UI::Hud
