#pragma once
// Shows and hides screens. A screen is a view in GameView.Huds plus a mediator made anew for
// every show; the manager owns the mediators it shows until it hides them.
//
//   hudManager.ShowAdditional<WorldHudMediator>();     // any number open together, oldest first
//   hudManager.ShowSingle<NotEnoughCashHudMediator>(); // at most one: the open one closes first
//   hudManager.HideAdditional<SettingsHudMediator>();  // every open one of that type (or derived)
//
// A show constructs the mediator from the arguments, injects it, binds it to the view whose
// runtime type is exactly its ViewType, then shows it (view active, then the mediator's Show).
// A mediator type without its view in GameView.Huds is a set-up error: the show throws and
// nothing is recorded. A hidden mediator is freed on the next frame. Main thread only.

#include "game/core/Inject.h"
#include "game/core/Injectable.h"
#include "game/core/Injector.h"
#include "game/core/TypeName.h"
#include "game/core/ui/GameView.h"
#include "game/core/ui/Mediator.h"

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Game::UI::Hud {
class MenuController;
}

namespace Game::Managers {

class HudManager : public Injection::Injectable {
public:
    using Mediator = Game::Core::UI::Mediator<>;

    HudManager() = default;
    ~HudManager() override = default;
    HudManager(const HudManager&) = delete;
    HudManager& operator=(const HudManager&) = delete;

    // Set by the menu state while the main menu is open, none otherwise.
    Game::UI::Hud::MenuController* MainMenuController = nullptr;

    template <class T, class... Args>
    T& ShowSingle(Args&&... args) {
        static_assert(std::is_base_of_v<Mediator, T>, "ShowSingle<T>: T must be a mediator");
        HideSingle();
        auto mediator = std::make_unique<T>(std::forward<Args>(args)...);
        T& shown = *mediator;
        Prepare(shown);
        _openedHud = std::move(mediator);
        shown.InternalShow();
        return shown;
    }

    // Closes the open single HUD, if any (view inactive, its Hide, unbound, dropped).
    void HideSingle();

    template <class T, class... Args>
    T& ShowAdditional(Args&&... args) {
        static_assert(std::is_base_of_v<Mediator, T>, "ShowAdditional<T>: T must be a mediator");
        auto mediator = std::make_unique<T>(std::forward<Args>(args)...);
        T& shown = *mediator;
        Prepare(shown);
        shown.InternalShow();
        _additionalHuds.push_back(std::move(mediator));
        return shown;
    }

    // Closes every open additional HUD that is a T, the most recently shown first.
    template <class T>
    void HideAdditional() {
        for (std::size_t i = _additionalHuds.size(); i-- > 0;) {
            if (!dynamic_cast<T*>(_additionalHuds[i].get())) continue;
            std::unique_ptr<Mediator> closing = std::move(_additionalHuds[i]);
            _additionalHuds.erase(_additionalHuds.begin() + static_cast<std::ptrdiff_t>(i));
            closing->InternalHide();
            closing->Unmediate();
            Drop(std::move(closing));
        }
    }

    Mediator* OpenedHud() const { return _openedHud.get(); }
    const std::vector<std::unique_ptr<Mediator>>& AdditionalHuds() const { return _additionalHuds; }

protected:
    Injection::Inject<Game::UI::GameView> _gameView = nullptr;
    Injection::Inject<Injection::Injector> _injector = nullptr;
    INJECTION_POINTS(Injection::Injectable, &HudManager::_gameView, &HudManager::_injector)

private:
    // A hidden mediator is freed on the next frame, not now: the hide may come from one of its own
    // handlers (a close button), and a widget event may still call the handlers it had.
    static void Drop(std::unique_ptr<Mediator> mediator);
    // Injects the mediator and binds it to its view; throws when it has no view.
    void Prepare(Mediator& mediator);
    Game::UI::Hud::IHud* FindView(const Mediator& mediator) const;

    std::unique_ptr<Mediator> _openedHud;
    std::vector<std::unique_ptr<Mediator>> _additionalHuds;
};

}  // namespace Game::Managers
