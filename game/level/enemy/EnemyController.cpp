/*
 * Runs an enemy's life on a borrowed body. The constructor and Restart both bind the view, place
 * the body and enter the walk state. Damage lowers health, triggers the hit effects and, at 0,
 * enters the die state, which raises both events through this controller. Dispose sets the flag
 * that turns later Damage and SwitchToState calls into no-ops until Restart clears it.
 */
#include "game/level/enemy/EnemyController.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "game/core/ActionExtentions.h"
#include "game/core/MathUtil.h"
#include "game/core/TypeName.h"
#include "game/level/enemy/BloodDecals.h"
#include "game/level/enemy/EnemyHitReaction.h"
#include "game/level/enemy/EnemySounds.h"
#include "game/level/enemy/enemystates/EnemyDieState.h"
#include "game/level/enemy/enemystates/EnemyWalkState.h"
#include "game/level/healthbar/HealthBarView.h"

#include <algorithm>

namespace Game::Level::Enemy {

EnemyController::EnemyController(EnemyView& view, EnemyType type, int index, const glm::vec3& position,
                                 const Injection::Context& context)
    : Model(view.Config()), _view(&view), _type(type), _index(index), _context(&context) {
    // The module and the weapon module listen, and the lists keep their room from life to life.
    ON_ENEMY_DIED.Reserve(kEventRoom);
    ON_ENEMY_REMOVE.Reserve(kEventRoom);
    // The context must hold the controller, the view and the injector before the first state is
    // injected, which happens in SwitchToState below.
    _context.Install(this, &view, &_injector);
    _injector.Inject(&_stateManager);
    Place(view, position);
    SwitchToState<EnemyStates::EnemyWalkState>();
}

void EnemyController::Restart(EnemyView& view, EnemyType type, int index, const glm::vec3& position) {
    // Ends a life that is still running. On a controller already disposed it returns at once, so
    // _life goes up once per life.
    Dispose();
    _disposed = false;
    Model = Domain::EnemyModel(view.Config());  // the model keeps its observer list's room
    _view = Engine::Handle<EnemyView>(&view);
    _type = type;
    _index = index;
    // Only the view is installed again: the controller and the injector are the same objects as
    // before.
    _context.Install(&view);
    Place(view, position);
    SwitchToState<EnemyStates::EnemyWalkState>();
}

void EnemyController::Place(EnemyView& view, const glm::vec3& position) {
    if (HealthBar::HealthBarView* bar = view.HealthBar()) bar->SetModel(&Model);
    view.SetPosition(position);
    if (Engine::Transform* body = view.LocalTransform()) {
        const float mirror = Utilities::MathUtil::Random(0, 1) == 0 ? -1.0f : 1.0f;
        body->SetLocalScale({mirror, 1.0f, 1.0f});
    }
}

EnemyController::~EnemyController() { Dispose(); }

glm::vec3 EnemyController::AimPosition() const {
    EnemyView* view = View();
    // Without a body the result is the world origin, so a caller that must tell the two apart
    // checks View() first.
    if (!view) return glm::vec3(0.0f);
    Engine::Transform* aim = view->AimNode();
    return aim ? aim->GetPosition() : view->Position();
}

void EnemyController::SwitchToState(std::unique_ptr<EnemyStates::EnemyState> state) {
    if (_disposed) return;
    // typeid on a reference gives the state's actual class; it has to be read before the move
    // below empties the pointer.
    const EnemyStates::EnemyState& next = *state;
    NameState(typeid(next));
    _stateManager.SwitchToState(std::move(state));
}

void EnemyController::NameState(const std::type_info& state) {
    if (EnemyView* view = View()) view->CurrentState = Injection::DottedTypeName(state);
}

void EnemyController::Damage(int damage) {
    if (Model.Health <= 0 || _disposed) return;
    // With 7 health left, a damage of 10 gives max(-3, 0) = 0, so health never goes negative and
    // the death test sees exactly 0.
    Model.Health = std::max(Model.Health - damage, 0);
    Model.SetChanged();
    const bool dies = Model.Health <= 0;
    if (EnemyView* view = View()) {
        if (Engine::ParticleSystem* blood = view->BloodEffect()) blood->Play(true);
        if (auto* reaction = view->GetComponent<EnemyHitReaction>()) reaction->Hit(!dies);
        if (BloodDecals* decals = BloodDecals::Current())
            decals->Splat(view->Position(), dies ? BloodDecals::kDeathSize : BloodDecals::kHitSize);
        EnemySounds::Play(dies ? EnemySounds::Kind::Death : EnemySounds::Kind::Hit,
                          dies ? view->DeathClips : view->HitClips,
                          dies ? EnemySounds::kDeathVolume : EnemySounds::kHitVolume);
    }
    // The switch comes after the effects because entering the die state runs the listeners of
    // ON_ENEMY_DIED and the view's Died().
    if (dies) {
        SwitchToState<EnemyStates::EnemyDieState>();
    } else if (EnemyStates::EnemyState* state = CurrentState()) {
        state->OnHit();
    }
}

void EnemyController::FireEnemyDied() { Core::ActionExtentions::SafeInvoke(ON_ENEMY_DIED, this); }

void EnemyController::FireEnemyRemove() { Core::ActionExtentions::SafeInvoke(ON_ENEMY_REMOVE, this); }

void EnemyController::Dispose() {
    if (_disposed) return;
    // Set before the state exits, so a Dispose or SwitchToState made during that exit returns at
    // once. The new _life keeps old Refs empty after Restart clears the flag: a Ref from life 0 no
    // longer matches life 1.
    _disposed = true;
    ++_life;
    _stateManager.Exit();
    // The pooled body goes on to another enemy: its bar must not watch this one's model.
    if (EnemyView* view = View()) {
        if (HealthBar::HealthBarView* bar = view->HealthBar(); bar && bar->Model() == &Model)
            bar->SetModel(nullptr);
    }
}

}  // namespace Game::Level::Enemy
