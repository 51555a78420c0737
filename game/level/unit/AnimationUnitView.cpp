/*
 * Switches a unit between two exclusive states: driven by its animator, or simulated as a ragdoll.
 * Enabling the unit selects the first and Died the second, both through SetPhysics and
 * SetAnimator. The parts are held as handles and looked up at each use, and a missing ragdoll view
 * or animator turns the step that needs it into a no-op.
 */
#include "game/level/unit/AnimationUnitView.h"

#include "engine/anim/AnimatorComponent.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/MathUtil.h"
#include "game/level/healthbar/HealthBarView.h"
#include "game/level/unit/UnitPhysicsView.h"

#include <algorithm>

namespace Game::Level::Unit {

void AnimationUnitView::SetParts(const Parts& parts) {
    _physicsView = Engine::Handle<UnitPhysicsView>(parts.PhysicsView);
    _animator = Engine::Handle<Engine::AnimatorComponent>(parts.Animator);
    _navAgent = Engine::Handle<Engine::NavMeshAgent>(parts.NavAgent);
    _healthBar = Engine::Handle<HealthBar::HealthBarView>(parts.HealthBar);
    _bloodEffect = Engine::Handle<Engine::ParticleSystem>(parts.BloodEffect);
}

// The handles are passed through the map so that a copied unit drives its own parts, not those of
// the unit it was copied from. A part added to Parts needs a line here too.
void AnimationUnitView::OnCloned(const Engine::CloneMap& map) {
    _physicsView = map.Remap(_physicsView);
    _animator = map.Remap(_animator);
    _navAgent = map.Remap(_navAgent);
    _healthBar = map.Remap(_healthBar);
    _bloodEffect = map.Remap(_bloodEffect);
}

glm::vec3 AnimationUnitView::Position() const { return GetTransform().GetPosition(); }
void AnimationUnitView::SetPosition(const glm::vec3& position) { GetTransform().SetPosition(position); }
glm::vec3 AnimationUnitView::Euler() const { return GetTransform().GetEulerAngles(); }
void AnimationUnitView::SetEuler(const glm::vec3& euler) { GetTransform().SetEulerAngles(euler); }

void AnimationUnitView::PlayAnimation(AnimationClipType animationType, int layer, float timeValue) {
    Engine::AnimatorComponent* animator = _animator.Get();
    // Recorded before the animator check, so CurrentType and IsDied are right even for a unit
    // without an animator.
    _currentType = animationType;
    if (!animator) return;
    // With three layers and layer 1 asked for, the weights become 0, 1, 0.
    for (int i = 0; i < animator->GetLayerCount(); ++i) animator->SetLayerWeight(i, i == layer ? 1.0f : 0.0f);
    animator->Play(StateName(animationType), layer, timeValue);
    animator->Advance(0.0f);
}

void AnimationUnitView::Walk(int layer) { PlayAnimation(AnimationClipType::Walk, layer, GetRandomTime()); }
void AnimationUnitView::Idle(int layer) { PlayAnimation(AnimationClipType::Idle, layer, GetRandomTime()); }
void AnimationUnitView::Attack(int layer) { PlayAnimation(AnimationClipType::Attack, layer, 0.0f); }

// The bodies must be simulated before the push is added, and the animator stops so that it no
// longer poses the bones the ragdoll moves.
void AnimationUnitView::Died() {
    _currentType = AnimationClipType::Died;
    SetPhysics(true);
    SetAnimator(false);
    AddForce();
}

void AnimationUnitView::SetPhysics(bool value) {
    UnitPhysicsView* physics = _physicsView.Get();
    if (!physics) return;
    // Being kinematic is the opposite of being simulated, hence the negation; the colliders follow
    // value directly.
    for (Engine::Rigidbody* body : physics->RigidBodies()) body->SetIsKinematic(!value);
    for (Engine::Collider* collider : physics->Colliders()) collider->SetEnabled(value);
}

void AnimationUnitView::SetAnimator(bool value) {
    if (Engine::AnimatorComponent* animator = _animator.Get()) animator->SetEnabled(value);
}

// Leaves _currentType alone: a unit that died still reports IsDied after being enabled again,
// until the next Walk, Idle or Attack.
void AnimationUnitView::OnEnable() {
    SetPhysics(false);
    SetAnimator(true);
}

float AnimationUnitView::GetRandomTime() { return std::min(Utilities::MathUtil::Random(0.0f, 1.0f), 1.0f); }

// A force in the ordinary continuous mode (spread over the next fixed step), not an impulse,
// along the root's facing as it is at the moment of death.
void AnimationUnitView::AddForce() {
    UnitPhysicsView* physics = _physicsView.Get();
    if (!physics) return;
    const Engine::Transform& root = GetTransform();
    // Thrust is relative to the unit: the defaults give 10000 along its up axis and 8000 against
    // its facing. Each push body gets the full force, not a share, so more push bodies mean a
    // stronger total push.
    const glm::vec3 force = root.Forward() * physics->kThrustZ() + root.Up() * physics->kThrustY();
    for (Engine::Rigidbody* body : physics->RigidBodiesAddForce()) body->AddForce(force);
}

}  // namespace Game::Level::Unit
