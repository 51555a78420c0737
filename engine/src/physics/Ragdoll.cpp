#include "engine/physics/Ragdoll.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Affine.h"

#include "BulletHeap.h"
#include "BulletMath.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace Engine::Physics {

// A joint's frames in its two bodies as made in the rest pose, kept to mirror them.
struct Ragdoll::JointFrames {
    btTransform A;
    btTransform B;
    float Low = 0.0f;
    float High = 0.0f;
};

namespace {

std::atomic<int> nextGroup{1};

// Below this speed (m/s) for kCalmTime seconds a ragdoll is twitching, not moving.
constexpr float kTwitchSpeed = 1.0f;
constexpr float kCalmTime = 0.3f;

// Conjugation by the mirror on X: what a frame becomes when the whole pose is mirrored, written
// again as a proper rotation.
btTransform Mirrored(const btTransform& t) {
    btMatrix3x3 b = t.getBasis();
    b[0][1] = -b[0][1];
    b[0][2] = -b[0][2];
    b[1][0] = -b[1][0];
    b[2][0] = -b[2][0];
    btVector3 o = t.getOrigin();
    o.setX(-o.x());
    return btTransform(b, o);
}

glm::mat4 MirrorConjugate(const glm::mat4& m) {
    glm::mat4 f(1.0f);
    f[0][0] = -1.0f;
    return f * m * f;
}

}  // namespace

Ragdoll::Ragdoll(PhysicsWorld& world, std::shared_ptr<const RagdollDefinition> definition)
    : _world(world), _definition(std::move(definition)), _group(nextGroup++) {
    if (!_definition) throw std::invalid_argument("Ragdoll: no definition given");
    const auto& parts = _definition->Parts();
    _bodies.reserve(parts.size());
    _joints.assign(parts.size(), nullptr);
    _frames.resize(parts.size());
    for (const RagdollPart& part : parts) {
        BodyDesc desc;
        desc.Type = BodyType::Kinematic;
        desc.Collider = part.Collider;
        desc.Mass = part.Mass;
        desc.Position = part.RestPosition;
        desc.Rotation = part.RestRotation;
        desc.CollisionEnabled = false;
        desc.CollisionGroup = _group;
        // Limbs settle quickly: strong angular damping and generous sleep speeds, as ragdolls
        // otherwise twitch on the ground for seconds.
        desc.LinearDamping = 0.05f;
        desc.AngularDamping = 0.85f;
        desc.SleepLinearSpeed = 0.5f;
        desc.SleepAngularSpeed = 1.2f;
        desc.Friction = 0.8f;
        desc.UserData = this;
        _bodies.push_back(&world.CreateBody(desc));
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const RagdollPart& part = parts[i];
        if (part.ParentPart < 0) continue;
        JointDesc desc;
        desc.Enabled = false;
        desc.A = _bodies[static_cast<std::size_t>(part.ParentPart)];
        desc.B = _bodies[i];
        desc.Position = part.JointPosition;
        desc.Rotation = part.JointRotation;
        switch (part.Joint.Type) {
            case RagdollJointType::Fixed:
                desc.Type = JointType::Fixed;
                break;
            case RagdollJointType::Hinge:
                desc.Type = JointType::Hinge;
                break;
            case RagdollJointType::ConeTwist:
                desc.Type = JointType::ConeTwist;
                break;
        }
        desc.LowAngle = part.Joint.Low;
        desc.HighAngle = part.Joint.High;
        desc.Swing1 = part.Joint.Swing1;
        desc.Swing2 = part.Joint.Swing2;
        desc.Twist = part.Joint.Twist;
        Joint& joint = world.CreateJoint(desc);
        _joints[i] = &joint;
        JointFrames& frames = _frames[i];
        frames.Low = glm::radians(desc.LowAngle);
        frames.High = glm::radians(desc.HighAngle);
        btTypedConstraint& native = joint.Native();
        if (auto* cone = dynamic_cast<btConeTwistConstraint*>(&native)) {
            frames.A = cone->getAFrame();
            frames.B = cone->getBFrame();
        } else if (auto* hinge = dynamic_cast<btHingeConstraint*>(&native)) {
            frames.A = hinge->getAFrame();
            frames.B = hinge->getBFrame();
        } else if (auto* fixed = dynamic_cast<btGeneric6DofSpring2Constraint*>(&native)) {
            frames.A = fixed->getFrameOffsetA();
            frames.B = fixed->getFrameOffsetB();
        }
    }
    for (const RagdollPart& part : parts) {
        const glm::mat4 offset = Affine::Compose(part.OffsetPosition, part.OffsetRotation);
        _boneFromBody[0].push_back(Affine::RigidInverse(offset));
        _boneFromBody[1].push_back(Affine::RigidInverse(MirrorConjugate(offset)));
    }
    Warm();
    _listener = world.AddStepListener([this](float dt) { AfterStep(dt); });
}

// A ragdoll is made with its unit, at load time or when its pool fills; its first death must
// cost what later ones do. So the switch runs once here: Bullet's code is paged in, every body's
// list of joints has its room, and the blocks this ragdoll's bodies hold in the broadphase
// while it lies dead are put aside in the heap's free lists, for its death to take.
void Ragdoll::Warm() {
    const BulletHeap::Tally before = BulletHeap::Taken();
    const auto& parts = _definition->Parts();
    for (std::size_t i = 0; i < parts.size(); ++i)
        Release(*_bodies[i], parts[i].RestPosition, parts[i].RestRotation);
    for (Joint* joint : _joints) {
        if (joint) joint->SetEnabled(true);
    }
    Animate();
    // The broadphase's trees each keep one freed node aside and hand it out before asking the
    // heap, so a death can take one block more than this run did: a spare per class covers it.
    BulletHeap::Tally blocks = BulletHeap::Between(before, BulletHeap::Taken());
    for (std::size_t& count : blocks) count += count > 0 ? 1 : 0;
    BulletHeap::Reserve(blocks);
    _heapReserve.assign(blocks.begin(), blocks.end());
}

Ragdoll::~Ragdoll() {
    _world.RemoveStepListener(_listener);
    for (Joint* joint : _joints) {
        if (joint) _world.DestroyJoint(*joint);
    }
    for (Body* body : _bodies) _world.DestroyBody(*body);
    BulletHeap::Tally blocks{};
    std::copy(_heapReserve.begin(), _heapReserve.end(), blocks.begin());
    BulletHeap::Unreserve(blocks);
}

void Ragdoll::ApplyMirror(bool mirrored) {
    for (std::size_t i = 0; i < _joints.size(); ++i) {
        if (!_joints[i]) continue;
        const JointFrames& f = _frames[i];
        const btTransform a = mirrored ? Mirrored(f.A) : f.A;
        const btTransform b = mirrored ? Mirrored(f.B) : f.B;
        btTypedConstraint& native = _joints[i]->Native();
        if (auto* cone = dynamic_cast<btConeTwistConstraint*>(&native)) {
            cone->setFrames(a, b);
        } else if (auto* hinge = dynamic_cast<btHingeConstraint*>(&native)) {
            hinge->setFrames(a, b);
            // A mirror turns the sense of rotation about the hinge around.
            if (mirrored) {
                hinge->setLimit(-f.High, -f.Low, 0.9f, 0.3f, 1.0f);
            } else {
                hinge->setLimit(f.Low, f.High, 0.9f, 0.3f, 1.0f);
            }
        } else if (auto* fixed = dynamic_cast<btGeneric6DofSpring2Constraint*>(&native)) {
            fixed->setFrames(a, b);
        }
    }
    _mirrored = mirrored;
}

// One body out of the animation: at the pose, simulated, still, awake.
void Ragdoll::Release(Body& body, const glm::vec3& position, const glm::quat& rotation) {
    body.SetPose(position, rotation);
    body.SetKinematicAndCollision(false, true);
    body.SetLinearVelocity(glm::vec3(0.0f));
    body.SetAngularVelocity(glm::vec3(0.0f));
    body.WakeUp();
}

void Ragdoll::Simulate(std::span<const glm::mat4> boneWorld) {
    const auto& parts = _definition->Parts();
    if (boneWorld.size() < _definition->BoneCount())
        throw std::invalid_argument(_definition->Source() + ": the pose has " +
                                    std::to_string(boneWorld.size()) + " bones, the skeleton " +
                                    std::to_string(_definition->BoneCount()));
    const glm::mat4& root = boneWorld[static_cast<std::size_t>(parts[0].Bone)];
    const bool mirrored = glm::determinant(glm::mat3(root)) < 0.0f;
    if (mirrored != _mirrored) ApplyMirror(mirrored);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const RagdollPart& part = parts[i];
        const glm::mat4& bone = boneWorld[static_cast<std::size_t>(part.Bone)];
        glm::mat4 proper(glm::vec4(glm::normalize(glm::vec3(bone[0])), 0.0f),
                         glm::vec4(glm::normalize(glm::vec3(bone[1])), 0.0f),
                         glm::vec4(glm::normalize(glm::vec3(bone[2])), 0.0f), bone[3]);
        glm::mat4 offset = Affine::Compose(part.OffsetPosition, part.OffsetRotation);
        if (mirrored) {
            proper[0] = -proper[0];
            offset = MirrorConjugate(offset);
        }
        const glm::mat4 pose = proper * offset;
        Release(*_bodies[i], glm::vec3(pose[3]), glm::quat_cast(glm::mat3(pose)));
    }
    for (Joint* joint : _joints) {
        if (joint) joint->SetEnabled(true);
    }
    _simulated = true;
    _resting = false;
    _fallTime = 0.0f;
    _calmTime = 0.0f;
}

void Ragdoll::Animate() {
    for (Joint* joint : _joints) {
        if (joint) joint->SetEnabled(false);
    }
    for (Body* body : _bodies) body->SetKinematicAndCollision(true, false);
    _simulated = false;
    _resting = false;
    _fallTime = 0.0f;
}

void Ragdoll::ReadPose(std::span<glm::mat4> boneWorld) const {
    if (boneWorld.size() < _definition->BoneCount())
        throw std::invalid_argument(_definition->Source() + ": the pose has " +
                                    std::to_string(boneWorld.size()) + " bones, the skeleton " +
                                    std::to_string(_definition->BoneCount()));
    const auto& parts = _definition->Parts();
    const std::vector<glm::mat4>& boneFromBody = _boneFromBody[_mirrored ? 1 : 0];
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Body& body = *_bodies[i];
        glm::mat4 bone = Affine::Mul(Affine::Compose(body.Position(), body.Rotation()), boneFromBody[i]);
        if (_mirrored) bone[0] = -bone[0];
        boneWorld[static_cast<std::size_t>(parts[i].Bone)] = bone;
    }
}

void Ragdoll::AddPushForce(const glm::vec3& force, ForceMode mode) {
    const auto& parts = _definition->Parts();
    bool anyMarked = false;
    for (const RagdollPart& part : parts) anyMarked = anyMarked || part.Push;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].Push || !anyMarked) _bodies[i]->AddForce(force, mode);
    }
}

bool Ragdoll::IsAtRest() const { return !_simulated || _resting; }

void Ragdoll::AfterStep(float dt) {
    if (!_simulated) return;
    _fallTime += dt;
    if (_resting) return;
    bool asleep = true, calm = true;
    for (const Body* body : _bodies) {
        asleep = asleep && body->IsSleeping();
        calm = calm && glm::length(body->LinearVelocity()) <= kTwitchSpeed;
    }
    _calmTime = calm ? _calmTime + dt : 0.0f;
    // Past the limit, a ragdoll that has only twitched for a while is put to rest. One still
    // flying or toppling is left to land: freezing it then would hang it in the air or leave it
    // standing.
    if (asleep || (_fallTime >= _forceSleepAfter && _calmTime >= kCalmTime)) Freeze();
}

// Kinematic with collision: dynamic bodies still land on it; kinematic and static ones (other
// frozen dead, the ground) do not pair with it at all. Put to sleep, so the step neither moves
// it nor refreshes its bounds.
void Ragdoll::Freeze() {
    for (Joint* joint : _joints) {
        if (joint) joint->SetEnabled(false);
    }
    for (Body* body : _bodies) {
        body->SetKinematicAndCollision(true, true);
        body->Native().forceActivationState(ISLAND_SLEEPING);
    }
    _resting = true;
}

}  // namespace Engine::Physics
