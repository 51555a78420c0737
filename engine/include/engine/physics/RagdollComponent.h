#pragma once
// The ragdoll of an animated unit, on the unit's root object (beside its AnimatorComponent).
// It finds the bones named in its description under the object, gives each a Rigidbody and a
// collider (kinematic, collider off: the unit is animated), and shares the definition and shapes
// with every unit of the same skeleton. Bodies and joints are made once, at Awake, and reused
// for every death: dying allocates nothing.
//
//   auto& ragdoll = unit.AddComponent<RagdollComponent>(RagdollComponent::LoadDescription(path));
//   ragdoll.SetSimulated(true);                  // on death: bodies take the pose and fall
//   for (Rigidbody* body : ragdoll.GetPushBodies()) body->AddForce(push);
//
// Switching the part Rigidbodies to simulated (SetIsKinematic(false)) and their colliders on, as
// a unit view does one by one, has the same effect as SetSimulated(true); the switch happens
// once, on the next use of a part or the next physics step. While simulated, the bones follow
// the bodies after every physics step. Enabling the component again (a unit back from its pool)
// leaves it animated with a limp, kinematic ragdoll.
//
// What is written when: the parts do not count as carrying their bones for the animator (they
// read them only when the ragdoll takes over, after the animator has placed every bone). A unit
// whose animator writes only carried bones (AnimatorComponent::BoneWrites::Carried) gets the same
// from its ragdoll: a falling one writes its bones only when they are read through the unit's
// skinning palette (for a draw), unless a bone it moves carries something else (an object held
// in a hand), which then follows after every step. So a crowd of the dead that nobody draws
// (headless) writes nothing. In the All mode the bones follow after every step.

#include "engine/anim/AnimatorComponent.h"
#include "engine/physics/Ragdoll.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

class RagdollComponent final : public Behaviour, private AnimatorComponent::BoneDriver {
public:
    explicit RagdollComponent(std::shared_ptr<const Physics::RagdollDescription> description);
    RagdollComponent(const RagdollComponent& other);
    ~RagdollComponent() override;

    // Loads (once per file while the engine's services run) a description from
    // assets/Ragdolls/*.json.
    static std::shared_ptr<const Physics::RagdollDescription> LoadDescription(
        const std::filesystem::path& file);
    // Forgets the loaded descriptions and the definitions built from them (holders keep theirs);
    // Engine::Services calls it at its end.
    static void ClearDescriptions();

    void SetSimulated(bool simulated);
    bool IsSimulated();
    bool IsAtRest();

    const std::vector<Rigidbody*>& GetRigidbodies() const { return _bodies; }
    const std::vector<Collider*>& GetColliders() const { return _colliders; }
    // The parts marked to receive the death push (all parts when none is marked).
    const std::vector<Rigidbody*>& GetPushBodies() const { return _push; }
    Physics::Ragdoll* GetRagdoll() const { return _ragdoll.get(); }

    // Applies a switch requested through the parts (see above); called by the parts themselves
    // and by the physics step.
    void Flush();
    // Has the animator place the bones its writes skipped (for a reader of a parked part's pose).
    void PlaceAnimatedBones();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend struct PhysicsSync;

    void Build();
    void PartChanged() { _dirty = true; }
    void ReadBonesIntoPose();
    void ResetWrite() { _wroteAtRest = false; }
    void AfterStep();
    void WriteBones();
    void WriteBonesNow() override;
    bool MovedBonesCarrySomething() const;

    std::shared_ptr<const Physics::RagdollDescription> _description;
    std::shared_ptr<const Physics::RagdollDefinition> _definition;
    std::unique_ptr<Physics::Ragdoll> _ragdoll;
    std::vector<Transform*> _bones;     // by skeleton bone (nullptr where no object matched)
    std::vector<Rigidbody*> _bodies;    // by part
    std::vector<Collider*> _colliders;  // by part
    std::vector<Rigidbody*> _push;
    std::vector<glm::mat4> _pose;   // scratch, by skeleton bone
    std::vector<glm::mat4> _world;  // scratch, by skeleton bone
    std::vector<int> _parents;      // by skeleton bone
    std::vector<int> _partOfBone;   // part index by skeleton bone, -1 for none
    std::vector<bool> _moved;       // by skeleton bone: a part's, or under one
    Handle<AnimatorComponent> _animator;
    bool _dirty = false;
    bool _writeEveryStep = false;  // a moved bone carries something (see above)
    bool _bonesStale = false;      // the bodies moved since the bones were last written
    std::size_t _enabledSlot = static_cast<std::size_t>(-1);  // in PhysicsRegistry::Ragdolls
    std::size_t _builtSlot = static_cast<std::size_t>(-1);    // in PhysicsRegistry::BuiltRagdolls
    bool _wroteAtRest = false;
};

}  // namespace Engine
