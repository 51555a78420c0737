#pragma once
// The view side shared by the character and the enemies: plays the unit's animations by name on
// one animator layer at a time, turns the unit into a pushed ragdoll when it dies, and gives
// the unit's navigation agent, health bar and blood effect to its controller. The character's
// and the enemies' views derive from it.
//
//   view.Walk(weapon.AnimationLayer);   // layer shown alone, started at a random second
//   view.Died();                        // ragdoll on, animator off, pushed up and back
//
// A unit is animated (ragdoll bodies kinematic, colliders off, animator on) from the moment it
// is enabled until Died; from then on it is a ragdoll until it is disabled, so a unit that comes
// back from its pool is animated again with a limp ragdoll.

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/level/unit/AnimationClipType.h"

#include <glm/vec3.hpp>

namespace Engine {
class AnimatorComponent;
class NavMeshAgent;
class ParticleSystem;
}  // namespace Engine

namespace Game::Level::HealthBar {
class HealthBarView;
}

namespace Game::Level::Unit {

class UnitPhysicsView;

class AnimationUnitView : public Engine::Behaviour {
public:
    // The parts of the unit's tree, set by its template's factory.
    struct Parts {
        UnitPhysicsView* PhysicsView = nullptr;
        Engine::AnimatorComponent* Animator = nullptr;
        Engine::NavMeshAgent* NavAgent = nullptr;
        HealthBar::HealthBarView* HealthBar = nullptr;
        Engine::ParticleSystem* BloodEffect = nullptr;
    };
    void SetParts(const Parts& parts);

    UnitPhysicsView* PhysicsView() const { return _physicsView.Get(); }
    Engine::AnimatorComponent* Animator() const { return _animator.Get(); }
    Engine::NavMeshAgent* NavAgent() const { return _navAgent.Get(); }
    HealthBar::HealthBarView* HealthBar() const { return _healthBar.Get(); }
    Engine::ParticleSystem* BloodEffect() const { return _bloodEffect.Get(); }

    // World position and rotation (Euler degrees) of the unit's root node.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::vec3 Euler() const;
    void SetEuler(const glm::vec3& euler);

    // Shows `layer` alone (weight 1, every other 0), plays the state named after the type on
    // it from `timeValue` seconds and applies the pose at once.
    void PlayAnimation(AnimationClipType animationType, int layer, float timeValue);
    void Walk(int layer);    // from a random second in [0, 1], so crowds walk out of step
    void Idle(int layer);    // likewise
    void Attack(int layer);  // from the start
    // Ragdoll on, animator off, the death push. No animation is played for death.
    void Died();
    bool IsDied() const { return _currentType == AnimationClipType::Died; }
    AnimationClipType CurrentType() const { return _currentType; }

    // false: ragdoll bodies kinematic, colliders off; true: bodies simulated, colliders on.
    void SetPhysics(bool value);
    void SetAnimator(bool value);

    void OnCloned(const Engine::CloneMap& map) override;

protected:
    void OnEnable() override;

private:
    static float GetRandomTime();
    void AddForce();

    Engine::Handle<UnitPhysicsView> _physicsView;
    Engine::Handle<Engine::AnimatorComponent> _animator;
    Engine::Handle<Engine::NavMeshAgent> _navAgent;
    Engine::Handle<HealthBar::HealthBarView> _healthBar;
    Engine::Handle<Engine::ParticleSystem> _bloodEffect;
    AnimationClipType _currentType = AnimationClipType::Idle;
};

}  // namespace Game::Level::Unit
