/*
 * Binds a physics ragdoll to the bone objects of one unit and carries poses between them. Build
 * matches a skeleton to scene objects, takes a shared definition from the caches, and puts a
 * Rigidbody and a collider on the bone of each part. Changes to those components are only wishes
 * until Flush compares them with the ragdoll and switches it between animated and simulated. While
 * it is simulated, AfterStep either writes the bones at once or marks them stale for
 * WriteBonesNow. The part index links definition, bodies and colliders, while the skeleton index
 * links bones, parents and poses.
 */
#include "engine/physics/RagdollComponent.h"

#include "engine/anim/AnimatorComponent.h"
#include "engine/base/ColdWork.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Affine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include "PhysicsRegistry.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace Engine {

namespace {

// The loaded descriptions by normalised path, emptied when the engine's services end.
std::unordered_map<std::string, std::shared_ptr<const Physics::RagdollDescription>>& Descriptions() {
    // Created on the first call, so it does not depend on the order in which static objects are
    // initialised.
    static std::unordered_map<std::string, std::shared_ptr<const Physics::RagdollDescription>> cache;
    return cache;
}

// The definitions built from a description for a skeleton (by the skeleton's hash), emptied
// with the descriptions.
std::map<std::pair<std::shared_ptr<const Physics::RagdollDescription>, std::uint64_t>,
         std::shared_ptr<const Physics::RagdollDefinition>>&
Definitions() {
    static std::map<std::pair<std::shared_ptr<const Physics::RagdollDescription>, std::uint64_t>,
                    std::shared_ptr<const Physics::RagdollDefinition>>
        cache;
    return cache;
}

// Depth first, a node before its children. Build relies on this: the first entry is the unit's own
// transform, and a parent has a lower index than its children.
void Collect(Transform& node, std::vector<Transform*>& out) {
    out.push_back(&node);
    for (Transform* child : node.GetChildren()) Collect(*child, out);
}

// Definitions are shared by every unit of a skeleton: keyed by the description and a hash of
// the skeleton's bone names and rest placement, so units of one model (or of models built on the
// same skeleton) share one definition and its shapes.
std::shared_ptr<const Physics::RagdollDefinition> SharedDefinition(
    const std::shared_ptr<const Physics::RagdollDescription>& description,
    const Physics::RagdollSkeleton& skeleton) {
    // The hash runs over raw bytes in bone order, so the same bones listed in another order, or a
    // matrix differing in one bit, normally give another key and a separate definition.
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    for (std::size_t i = 0; i < skeleton.Names.size(); ++i) {
        mix(skeleton.Names[i].data(), skeleton.Names[i].size());
        mix(&skeleton.RestModel[i], sizeof(glm::mat4));
    }
    // The description is held, so its address cannot be reused by another while cached.
    auto& slot = Definitions()[{description, hash}];
    // If the constructor throws, the slot stays empty and the next request tries again.
    if (!slot) slot = std::make_shared<Physics::RagdollDefinition>(*description, skeleton);
    return slot;
}

glm::mat4 LocalMatrix(const Transform& t) {
    return Affine::Compose(t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale());
}

// The columns are brought to unit length first, because quat_cast expects a pure rotation. A
// column (0, 2, 0) from a scale of 2 becomes (0, 1, 0).
glm::quat RotationOf(const glm::mat4& m) {
    return glm::normalize(glm::quat_cast(glm::mat3(
        glm::normalize(glm::vec3(m[0])), glm::normalize(glm::vec3(m[1])), glm::normalize(glm::vec3(m[2])))));
}

}  // namespace

RagdollComponent::RagdollComponent(std::shared_ptr<const Physics::RagdollDescription> description)
    : _description(std::move(description)) {
    if (!_description) throw std::invalid_argument("RagdollComponent: no ragdoll description given");
}

// Only the description is shared with the copy. Bones, bodies and the ragdoll belong to one unit,
// so the copy has none until its own Build.
RagdollComponent::RagdollComponent(const RagdollComponent& other)
    : Behaviour(other), _description(other._description) {}

// OnDestroy may have run before. It leaves the lists empty and the pointers null, so a second run
// finds no body, collider or ragdoll to detach.
RagdollComponent::~RagdollComponent() { OnDestroy(); }

std::shared_ptr<const Physics::RagdollDescription> RagdollComponent::LoadDescription(
    const std::filesystem::path& file) {
    // Normalising works on the text of the path alone: "a/../b/c" and "b/c" share one entry, but a
    // relative and an absolute path to the same file do not.
    auto& slot = Descriptions()[file.lexically_normal().string()];
    if (!slot) slot = std::make_shared<Physics::RagdollDescription>(Physics::RagdollDescription::Load(file));
    return slot;
}

// Ragdolls already built keep working, as they hold their definition by shared pointer. Later
// loads read their file again.
void RagdollComponent::ClearDescriptions() {
    Definitions().clear();
    Descriptions().clear();
}

void RagdollComponent::Awake() { Build(); }

// The order matters: the skeleton gives the definition, the definition names the bones that must
// exist, and the ragdoll must exist before the Rigidbody components can point at its bodies.
void RagdollComponent::Build() {
    std::vector<Transform*> nodes;
    Collect(GetTransform(), nodes);

    Physics::RagdollSkeleton skeleton;
    AnimatorComponent* animator = GetComponent<AnimatorComponent>();
    _animator = animator;
    if (animator) {
        const Anim::AnimatorController& controller = animator->GetAnimator().Controller();
        const Anim::Skeleton& bones = controller.GetSkeleton();
        skeleton.RestModel.resize(bones.NodeCount());
        bones.ComputeModelMatrices(bones.RestPose(), skeleton.RestModel);
        for (std::size_t i = 0; i < bones.NodeCount(); ++i) {
            skeleton.Names.push_back(controller.Model().Nodes[i].Name);
            skeleton.Parents.push_back(bones.Parent(i));
        }
    } else {
        // The placement relative to the root, built down the chain of local placements (exact,
        // wherever the unit stands, so units of one tree hash alike).
        for (Transform* node : nodes) {
            // The name goes in first, so Names.size() - 1 is this node's own index and the search
            // below covers just the nodes before it, where its parent must be.
            skeleton.Names.push_back(node->GetGameObject().GetName());
            int parent = -1;
            for (std::size_t i = 0; i < skeleton.Names.size() - 1; ++i) {
                if (nodes[i] == node->GetParent()) parent = static_cast<int>(i);
            }
            skeleton.Parents.push_back(parent);
            // The unit's own transform finds no parent in the list and stays at identity. A hip
            // 1.0 above it with a knee at local height -0.4 gives the knee a rest height of 0.6.
            glm::mat4 local(1.0f);
            if (parent >= 0) {
                local = skeleton.RestModel[static_cast<std::size_t>(parent)] * LocalMatrix(*node);
            }
            skeleton.RestModel.push_back(local);
        }
    }
    _definition = SharedDefinition(_description, skeleton);

    // Bones by skeleton index, matched by name (the first object of that name in the tree).
    _bones.assign(skeleton.Names.size(), nullptr);
    // The unit's own transform is left out of the match, and a bone without an object stays null.
    // Code that walks the bones has to allow for that.
    for (std::size_t b = 0; b < skeleton.Names.size(); ++b) {
        for (Transform* node : nodes) {
            if (node != &GetTransform() && node->GetGameObject().GetName() == skeleton.Names[b]) {
                _bones[b] = node;
                break;
            }
        }
    }
    const auto& parts = _definition->Parts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Only bones with a part must have an object. Later code uses the bones of parts without a
        // null check and depends on this test.
        if (!_bones[static_cast<std::size_t>(parts[i].Bone)])
            throw std::runtime_error(_description->Source + ": bone \"" +
                                     _definition->BoneName(static_cast<int>(i)) + "\" has no object under " +
                                     GetGameObject().GetName());
    }
    // Sized for the whole skeleton, since Simulate and ReadPose throw on a shorter span. Only the
    // entries of part bones are ever filled or read.
    _pose.assign(skeleton.Names.size(), glm::mat4(1.0f));
    _world.assign(skeleton.Names.size(), glm::mat4(1.0f));
    _parents = skeleton.Parents;
    _partOfBone.assign(skeleton.Names.size(), -1);
    for (std::size_t i = 0; i < _definition->Parts().size(); ++i)
        _partOfBone[static_cast<std::size_t>(_definition->Parts()[i].Bone)] = static_cast<int>(i);
    _moved.assign(skeleton.Names.size(), false);
    // One pass is enough because parents come first. With a part on the thigh and none on shin or
    // foot, the thigh is moved by its part, the shin by the thigh and the foot by the shin, as
    // long as the objects are parented the same way.
    for (std::size_t b = 0; b < _bones.size(); ++b) {
        const int parent = _parents[b];
        _moved[b] = _bones[b] && (_partOfBone[b] >= 0 ||
                                  (parent >= 0 && _moved[static_cast<std::size_t>(parent)] &&
                                   _bones[b]->GetParent() == _bones[static_cast<std::size_t>(parent)]));
    }
    _ragdoll = std::make_unique<Physics::Ragdoll>(Physics::PhysicsWorld::Main(), _definition);
    ColdWork::Note(ColdWork::Kind::RagdollMade, GetGameObject().GetName());
    PhysicsRegistry::Add(PhysicsRegistry::Get().BuiltRagdolls, this, &RagdollComponent::_builtSlot);

    // A Rigidbody and a collider per part, on the bone: kinematic, collider off.
    _bodies.clear();
    _colliders.clear();
    _push.clear();
    // The same rule as in Ragdoll::AddPushForce: when no part is marked for pushing, each part
    // takes the push.
    bool anyPush = false;
    for (const auto& part : parts) anyPush = anyPush || part.Push;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Physics::RagdollPart& part = parts[i];
        GameObject& bone = _bones[static_cast<std::size_t>(part.Bone)]->GetGameObject();
        Rigidbody* body = nullptr;
        // A part component without an owner, such as one left behind by OnDestroy, is taken over,
        // so building again does not stack a second one on the bone.
        for (Rigidbody* existing : bone.GetComponents<Rigidbody>()) {
            if (existing->_ragdollPart && !existing->_ragdoll) body = existing;
        }
        if (!body) body = &bone.AddComponent<Rigidbody>();
        body->_ragdollPart = true;
        body->_ragdoll = this;
        body->UpdateRegistration();  // placed by this ragdoll, not by the step's sync
        body->_part = static_cast<int>(i);
        // Not owned: the body lives inside the ragdoll, so OnDestroy must clear this pointer
        // before the ragdoll goes.
        body->_body = &_ragdoll->PartBody(i);
        body->_kinematic = true;
        body->_mass = part.Mass;
        // Pushed once per part, in part order, so index i means the same part here, in the
        // colliders and in the ragdoll.
        _bodies.push_back(body);
        if (part.Push || !anyPush) _push.push_back(body);

        Collider* collider = nullptr;
        for (Collider* existing : bone.GetComponents<Collider>()) {
            if (existing->_ragdollPart && !existing->_ragdoll) collider = existing;
        }
        if (!collider) {
            const Physics::Shape& shape = *part.Collider;
            switch (shape.Kind()) {
                case Physics::ShapeKind::Box:
                    // The shape keeps half extents and the collider takes full ones: (0.1, 0.2,
                    // 0.1) becomes (0.2, 0.4, 0.2).
                    collider = &bone.AddComponent<BoxCollider>(shape.HalfExtents() * 2.0f);
                    break;
                case Physics::ShapeKind::Sphere:
                    collider = &bone.AddComponent<SphereCollider>(shape.Radius());
                    break;
                default:
                    collider = &bone.AddComponent<CapsuleCollider>(shape.Radius(), shape.Height(), 1);
                    break;
            }
        }
        collider->_ragdollPart = true;
        collider->_ragdoll = this;
        collider->_part = static_cast<int>(i);
        collider->_center = part.OffsetPosition;
        collider->SetEnabled(false);
        _colliders.push_back(collider);
        if (animator) {
            animator->IgnoreCarrier(*body);
            animator->IgnoreCarrier(*collider);
        }
    }
    // The animator now refers back to this component, and OnDestroy has to undo that.
    if (animator) animator->SetBoneDriver(this);
    // A new ragdoll is left animated by its warm-up, which matches kinematic bodies and disabled
    // colliders, so Flush has nothing to do yet.
    _dirty = false;
}

void RagdollComponent::OnEnable() {
    PhysicsRegistry::Add(PhysicsRegistry::Get().Ragdolls, this, &RagdollComponent::_enabledSlot);
    // Back from a pool or switched on: animated, with a limp ragdoll.
    SetSimulated(false);
}

// Goes straight to the ragdoll. The flags on the Rigidbody and collider components keep their
// values until OnEnable resets them.
void RagdollComponent::OnDisable() {
    if (_ragdoll) _ragdoll->Animate();
    PhysicsRegistry::Remove(PhysicsRegistry::Get().Ragdolls, this, &RagdollComponent::_enabledSlot);
}

void RagdollComponent::OnDestroy() {
    OnDisable();
    if (AnimatorComponent* animator = _animator.Get()) animator->SetBoneDriver(nullptr);
    _animator = nullptr;
    // The components stay on their bones but lose their pointers before the ragdoll destroys its
    // bodies below. With the owner null, a later Build can adopt them.
    for (Rigidbody* body : _bodies) {
        body->_ragdoll = nullptr;
        body->_body = nullptr;
        body->UpdateRegistration();
    }
    for (Collider* collider : _colliders) collider->_ragdoll = nullptr;
    _bodies.clear();
    _colliders.clear();
    _push.clear();
    if (_ragdoll) {
        PhysicsRegistry::Remove(PhysicsRegistry::Get().BuiltRagdolls, this, &RagdollComponent::_builtSlot);
        _ragdoll.reset();
    }
}

// Sets the wish on each part and forces a Flush, which does the actual switch. Before Build there
// is no ragdoll and the call does nothing.
void RagdollComponent::SetSimulated(bool simulated) {
    if (!_ragdoll) return;
    for (Rigidbody* body : _bodies) body->_kinematic = !simulated;
    for (Collider* collider : _colliders) collider->SetEnabled(simulated);
    _dirty = true;
    Flush();
}

// Pending changes are applied first, so the answer reflects flags set since the last Flush.
bool RagdollComponent::IsSimulated() {
    Flush();
    return _ragdoll && _ragdoll->IsSimulated();
}

// An animated ragdoll counts as at rest, and so does one not built.
bool RagdollComponent::IsAtRest() {
    Flush();
    return !_ragdoll || _ragdoll->IsAtRest();
}

void RagdollComponent::Flush() {
    if (!_dirty || !_ragdoll) return;
    // Cleared before the work, so a call that comes back into Flush from below returns at once.
    _dirty = false;
    bool simulated = false;
    // One body that is not kinematic makes the whole ragdoll simulate; it returns to animation
    // only when each body is kinematic again. With 12 parts, freeing one frees 12.
    for (Rigidbody* body : _bodies) simulated = simulated || !body->_kinematic;
    if (simulated && !_ragdoll->IsSimulated()) {
        // The animator may not have written each bone to its transform, so that happens first.
        // Reading earlier would start the bodies from an outdated pose.
        PlaceAnimatedBones();
        ReadBonesIntoPose();
        _ragdoll->Simulate(_pose);
        const AnimatorComponent* animator = _animator.Get();
        // Writing can wait only if the animator does not write all bones itself and nothing else
        // hangs on the moved ones. Otherwise attached objects would lag behind the bodies.
        _writeEveryStep = !animator || animator->GetBoneWrites() == AnimatorComponent::BoneWrites::All ||
                          MovedBonesCarrySomething();
        _bonesStale = false;
        // Reset so that the first step at rest of this new fall is still handled.
        _wroteAtRest = false;
    } else if (!simulated && _ragdoll->IsSimulated()) {
        _ragdoll->Animate();
        _bonesStale = false;
    }
    // Must follow Simulate, which turns collision on for each body. Here a part whose collider is
    // disabled loses it again.
    if (_ragdoll->IsSimulated()) {
        for (std::size_t i = 0; i < _colliders.size(); ++i)
            _ragdoll->PartBody(i).SetCollisionEnabled(_colliders[i]->IsEnabled());
    }
}

void RagdollComponent::PlaceAnimatedBones() {
    if (AnimatorComponent* animator = _animator.Get()) animator->WriteAllBones();
}

// Whether a bone the ragdoll moves carries anything but the skeleton and this ragdoll's parts.
bool RagdollComponent::MovedBonesCarrySomething() const {
    // Anything beyond the transform and the part's own Rigidbody and collider counts, and so does
    // a child object that is no bone, such as an item parented to a hand.
    for (std::size_t b = 0; b < _bones.size(); ++b) {
        if (!_moved[b]) continue;
        const Transform& bone = *_bones[b];
        const int part = _partOfBone[b];
        for (const auto& component : bone.GetGameObject().GetAllComponents()) {
            const Component* c = component.get();
            const bool own = c == &bone || (part >= 0 && (c == _bodies[static_cast<std::size_t>(part)] ||
                                                          c == _colliders[static_cast<std::size_t>(part)]));
            if (!own) return true;
        }
        for (const Transform* child : bone.GetChildren()) {
            bool skeleton = false;
            for (const Transform* other : _bones) skeleton = skeleton || other == child;
            if (!skeleton) return true;
        }
    }
    return false;
}

// After each physics step (see the header on what is written when).
void RagdollComponent::AfterStep() {
    if (!_ragdoll || !_ragdoll->IsSimulated()) return;
    const bool atRest = _ragdoll->IsAtRest();
    // A sleeping ragdoll's bones were up to date as it fell asleep.
    if (atRest && _wroteAtRest) return;
    // The first step at rest still passes and later ones are skipped: awake, awake, rest, rest
    // gives three updates.
    _wroteAtRest = atRest;
    if (_writeEveryStep) {
        WriteBones();
        _bonesStale = false;
    } else {
        _bonesStale = true;
    }
}

// However many steps have passed since the last write, the bones are written once, from the newest
// body poses.
void RagdollComponent::WriteBonesNow() {
    if (!_bonesStale) return;
    _bonesStale = false;
    WriteBones();
}

void RagdollComponent::ReadBonesIntoPose() {
    for (const Physics::RagdollPart& part : _definition->Parts()) {
        const auto b = static_cast<std::size_t>(part.Bone);
        _pose[b] = _bones[b]->GetLocalToWorldMatrix();
    }
}

void RagdollComponent::WriteBones() {
    if (!_ragdoll || !_ragdoll->IsSimulated()) return;
    _ragdoll->ReadPose(_pose);
    // Bones are listed parents first. Each bone's new world matrix is worked out here, down the
    // chain, instead of asking the transforms (which would recompute them after every write):
    // a part bone takes its body's pose, any other bone keeps its local placement.
    for (std::size_t b = 0; b < _bones.size(); ++b) {
        Transform* bone = _bones[b];
        if (!bone) continue;
        const int parent = _parents[b];
        // The matrix worked out earlier in this pass is valid only if the scene parent is also the
        // skeleton parent. With another object in between, the transform is asked instead.
        const bool parentKnown = parent >= 0 && _bones[static_cast<std::size_t>(parent)] &&
                                 bone->GetParent() == _bones[static_cast<std::size_t>(parent)];
        const glm::mat4 parentWorld = parentKnown         ? _world[static_cast<std::size_t>(parent)]
                                      : bone->GetParent() ? bone->GetParent()->GetLocalToWorldMatrix()
                                                          : glm::mat4(1.0f);
        if (_partOfBone[b] < 0) {
            _world[b] = Affine::Mul(parentWorld, LocalMatrix(*bone));
            continue;
        }
        // With the parent at x = 2 and the body at x = 5, both unrotated and unscaled, the local x
        // is 3. A parent scaled by 2 leaves columns of length 0.5, which RotationOf evens out.
        const glm::mat4 local = Affine::Mul(Affine::Inverse(parentWorld), _pose[b]);
        bone->SetLocalPosition(glm::vec3(local[3]));
        bone->SetLocalRotation(RotationOf(local));
        // Composed again from the transform instead of copied from the pose, because the bone
        // keeps its own local scale, which the body's pose lacks. Child bones must build on what
        // the transform really holds.
        _world[b] = Affine::Mul(parentWorld, LocalMatrix(*bone));
    }
}

}  // namespace Engine
