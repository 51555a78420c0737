#pragma once
// One enemy from the moment the enemy module takes its body from a pool until the body goes
// back: its model, its state machine (walk, idle, die), the damage it takes and the two events
// the module listens to.
//
//   EnemyController enemy(view, EnemyType::Enemy, poolIndex, spawnPoint, rootContext);
//   enemy.ON_ENEMY_DIED += MakeDelegate<&EnemyModule::OnEnemyDied>(&module);   // once, at 0 health
//   enemy.Damage(bullet.Damage());
//   enemy.SwitchToState(std::make_unique<EnemyStates::EnemyIdleState>());     // the level ended
//   enemy.Dispose();                                                          // current state ends
//
// The states are injected from a child of the given context that also holds the controller, its
// view and the child's injector; the given context must hold the Timer and the GameManager. The
// body is held by handle: once its object is gone View() is null and the states do nothing.
//
// Others keep an enemy by its Ref (a weak reference): it reads as none once the controller was
// disposed (its body removed, the level torn down) or freed, so no one reads a freed enemy.
//
//   EnemyController::Ref target = enemy.GetRef();
//   if (EnemyController* alive = EnemyController::Resolve(target)) alive->Damage(10);
//
// A disposed controller may be started again for a new body (Restart), so that a spawn makes
// nothing once the enemy module has as many as are alive and dying at once: its context,
// injector, states (kept by type and re-entered), model and event lists are reused. A Ref taken
// before the restart still reads as none: it names one life of the controller, not the object.
// The child context is the snapshot taken when the controller was made; the module reuses a
// controller only within its level, whose context keeps the same objects.

#include "engine/scene/Handle.h"
#include "game/core/Action.h"
#include "game/core/Context.h"
#include "game/core/IDisposable.h"
#include "game/core/Injector.h"
#include "game/core/StateManager.h"
#include "game/domain/EnemyModel.h"
#include "game/level/enemy/EnemyType.h"
#include "game/level/enemy/EnemyView.h"
#include "game/level/enemy/enemystates/EnemyState.h"

#include <glm/vec3.hpp>

#include <memory>
#include <typeinfo>
#include <utility>

namespace Game::Level::Enemy {

class EnemyController : public ::Core::IDisposable {
public:
    // One life of an enemy: set by GetRef, empty by default and after reset().
    class Ref {
    public:
        Ref() = default;
        void reset() { *this = Ref(); }

    private:
        friend class EnemyController;
        Ref(std::weak_ptr<EnemyController> controller, unsigned life)
            : _controller(std::move(controller)), _life(life) {}
        std::weak_ptr<EnemyController> _controller;
        unsigned _life = 0;
    };
    // The enemy behind ref, or null once that life was disposed or the controller freed.
    static EnemyController* Resolve(const Ref& ref) {
        const std::shared_ptr<EnemyController> controller = ref._controller.lock();
        return controller && !controller->_disposed && controller->_life == ref._life ? controller.get()
                                                                                      : nullptr;
    }

    // Raised once, when the enemy enters its die state.
    Core::Action<EnemyController*> ON_ENEMY_DIED;
    // Raised once, when the dead body is to be removed.
    Core::Action<EnemyController*> ON_ENEMY_REMOVE;

    Domain::EnemyModel Model;

    // Places the body at `position`, mirrors half the enemies and starts the walk state.
    EnemyController(EnemyView& view, EnemyType type, int index, const glm::vec3& position,
                    const Injection::Context& context);
    ~EnemyController() override;
    EnemyController(const EnemyController&) = delete;
    EnemyController& operator=(const EnemyController&) = delete;

    // Starts a disposed controller again for a new body, as the constructor does; Refs to its
    // earlier life stay empty.
    void Restart(EnemyView& view, EnemyType type, int index, const glm::vec3& position);

    EnemyView* View() const { return _view.Get(); }
    Ref GetRef() const { return Ref(_self, _life); }
    EnemyType Type() const { return _type; }
    int Index() const { return _index; }
    // World position of the view's aim node (the view's position when the node is gone).
    glm::vec3 AimPosition() const;
    EnemyStates::EnemyState* CurrentState() const { return _stateManager.Current(); }

    // Records the state's type name on the view, injects it and makes it current.
    void SwitchToState(std::unique_ptr<EnemyStates::EnemyState> state);
    // The same with this controller's own instance of S, made on first use and re-entered after.
    template <class S>
    void SwitchToState() {
        if (_disposed) return;
        NameState(typeid(S));
        _stateManager.SwitchToState<S>();
    }

    // Takes health (never below 0), plays the blood effect, the hit's flash, splat and sound, and
    // dies at 0 (the death's sound instead); a living enemy staggers. A dead enemy ignores it.
    void Damage(int damage);

    void FireEnemyDied();
    void FireEnemyRemove();

    // Ends the current state; no state is current afterwards. The health bar lets go of Model.
    void Dispose() override;

private:
    // Takes the body: the health bar shows Model, the view stands at position, half are mirrored.
    void Place(EnemyView& view, const glm::vec3& position);
    void NameState(const std::type_info& state);

    Engine::Handle<EnemyView> _view;
    EnemyType _type;
    int _index;
    static constexpr std::size_t kEventRoom = 4;

    // Counts the controller's lives; a Ref holds the one it was taken in.
    unsigned _life = 0;
    Injection::Context _context;
    Injection::Injector _injector{_context};
    Core::StateManager<EnemyStates::EnemyState> _stateManager;
    bool _disposed = false;
    // Owns nothing: it only tells weak references whether this controller is still there.
    std::shared_ptr<EnemyController> _self{this, [](EnemyController*) {}};
};

}  // namespace Game::Level::Enemy
