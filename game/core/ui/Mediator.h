#pragma once
// The logic half of a screen: a plain object made anew for every show, given its services by
// injection, bound to its view, wired to the view's widgets in Show and unwired in Hide. Only
// HudManager makes, binds, shows, hides and drops mediators (see game/managers/HudManager.h).
//
//   class MenuHudMediator : public Game::Core::UI::Mediator<MenuHudView> {   // Mediator<>: any
//   protected:
//       void Show() override { _view->SetModel(&_menuManager->Model); }
//       void Hide() override {}
//       Injection::Inject<MenuManager> _menuManager = nullptr;
//       INJECTION_POINTS(Mediator<MenuHudView>, &MenuHudMediator::_menuManager)
//   };
//
// A mediator's constructor must not use its injected fields: they are filled after it.

#include "game/core/Inject.h"
#include "game/core/Injectable.h"
#include "game/core/TypeName.h"
#include "game/core/ui/IHud.h"

#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Game::Core::UI {

// Mediator<> is the untyped base that HudManager holds; Mediator<View> is what screens derive from.
template <class T = void>
class Mediator;

template <>
class Mediator<void> : public Injection::Injectable {
public:
    ~Mediator() override = default;

    // The exact type of the view this mediator drives.
    virtual std::type_index ViewType() const = 0;
    // Binds to a view; fails when the view is not of the mediator's view type (none is accepted).
    virtual void Mediate(Game::UI::Hud::IHud* view) = 0;
    // Forgets the view; callers hide first.
    virtual void Unmediate() = 0;
    // Activates the view (its enable step runs), then Show.
    virtual void InternalShow() = 0;
    // Deactivates the view (its disable step runs), then Hide. Safe to run twice.
    virtual void InternalHide() = 0;
};

template <class T>
class Mediator : public Mediator<void> {
    static_assert(std::is_base_of_v<Game::UI::Hud::IHud, T>, "a mediator's view type is an IHud");

public:
    T* View() const { return _view; }

    std::type_index ViewType() const override { return std::type_index(typeid(T)); }

    void Mediate(Game::UI::Hud::IHud* view) final {
        if (!view) {
            _view = nullptr;
            return;
        }
        T* typed = dynamic_cast<T*>(view);
        if (!typed) {
            throw std::invalid_argument(Injection::TypeName(typeid(*this)) + ".Mediate: a " +
                                        Injection::TypeName(typeid(*view)) + " is not a " +
                                        Injection::TypeName(typeid(T)));
        }
        _view = typed;
    }

    void Unmediate() final { _view = nullptr; }

    void InternalShow() final {
        RequireView("InternalShow");
        _view->SetIsActive(true);
        Show();
    }

    void InternalHide() final {
        RequireView("InternalHide");
        _view->SetIsActive(false);
        Hide();
    }

protected:
    // Subscribes to the view's events and fills the view.
    virtual void Show() = 0;
    // Undoes exactly what Show did; runs twice when a mediator that closed itself is removed.
    virtual void Hide() = 0;

    T* _view = nullptr;

private:
    void RequireView(const char* operation) const {
        if (!_view) {
            throw std::logic_error(Injection::TypeName(typeid(*this)) + "." + operation +
                                   ": no view is bound (is there a " + Injection::TypeName(typeid(T)) +
                                   " in GameView.Huds?)");
        }
    }
};

}  // namespace Game::Core::UI
