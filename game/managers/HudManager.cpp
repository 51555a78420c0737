/*
 * Holds the non-template half of showing and hiding screens. A show calls Prepare, which injects
 * the mediator and binds it to the view FindView picks; a hide runs InternalHide, then Unmediate,
 * and hands ownership to Drop.
 */
#include "game/managers/HudManager.h"

#include "engine/base/MainThread.h"

namespace Game::Managers {

void HudManager::HideSingle() {
    if (!_openedHud) return;
    // Forgotten first: a Hide that shows another single HUD must not find this one still open.
    std::unique_ptr<Mediator> closing = std::move(_openedHud);
    closing->InternalHide();
    closing->Unmediate();
    Drop(std::move(closing));
}

void HudManager::Drop(std::unique_ptr<Mediator> mediator) {
    // A lambda holding a unique_ptr could not be copied, so ownership moves to a shared_ptr; the
    // posted task does nothing but keep the mediator alive until it is destroyed.
    std::shared_ptr<Mediator> kept(std::move(mediator));
    Engine::MainThread::Post([kept] {});
}

void HudManager::Prepare(Mediator& mediator) {
    if (!_injector || !_gameView) {
        throw std::logic_error("HudManager: cannot show " + Injection::TypeName(typeid(mediator)) +
                               ": the manager has not been injected (GameView, Injector)");
    }
    _injector->Inject(&mediator);
    Game::UI::Hud::IHud* view = FindView(mediator);
    if (!view) {
        throw std::logic_error("HudManager: cannot show " + Injection::TypeName(typeid(mediator)) +
                               ": GameView.Huds holds no " + Injection::TypeName(mediator.ViewType()));
    }
    mediator.Mediate(view);
}

Game::UI::Hud::IHud* HudManager::FindView(const Mediator& mediator) const {
    const std::type_index wanted = mediator.ViewType();
    for (Game::UI::Hud::IHud* hud : _gameView->AllHuds()) {
        // Empty entries are skipped first, since typeid on a dereferenced null pointer throws.
        if (hud && std::type_index(typeid(*hud)) == wanted) return hud;
    }
    return nullptr;
}

}  // namespace Game::Managers
