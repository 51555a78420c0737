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

namespace Game::Level::Enemy {

class EnemyController : public ::Core::IDisposable {
public:
    using Ref = std::weak_ptr<EnemyController>;
    // The enemy behind ref, or null once it was disposed or freed.
    static EnemyController* Resolve(const Ref& ref) { return ref.expired() ? nullptr : ref.lock().get(); }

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

    EnemyView* View() const { return _view.Get(); }
    Ref GetRef() const { return _self; }
    EnemyType Type() const { return _type; }
    int Index() const { return _index; }
    // World position of the view's aim node (the view's position when the node is gone).
    glm::vec3 AimPosition() const;
    EnemyStates::EnemyState* CurrentState() const { return _stateManager.Current(); }

    // Records the state's type name on the view, injects it and makes it current.
    void SwitchToState(std::unique_ptr<EnemyStates::EnemyState> state);

    // Takes health (never below 0), plays the blood effect and dies at 0. A dead enemy ignores it.
    void Damage(int damage);

    void FireEnemyDied();
    void FireEnemyRemove();

    // Ends the current state; no state is current afterwards. The health bar lets go of Model.
    void Dispose() override;

private:
    Engine::Handle<EnemyView> _view;
    EnemyType _type;
    int _index;
    Injection::Context _context;
    Injection::Injector _injector{_context};
    Core::StateManager<EnemyStates::EnemyState> _stateManager;
    bool _disposed = false;
    // Owns nothing: it only tells weak references whether this enemy is still there.
    std::shared_ptr<EnemyController> _self{this, [](EnemyController*) {}};
};

}  // namespace Game::Level::Enemy
