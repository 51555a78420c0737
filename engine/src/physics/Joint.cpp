/*
 * Ties two bodies together with a Bullet constraint built once from a JointDesc, then adds it to
 * or takes it out of the world on demand. The constructor turns one world-space joint frame into a
 * local frame for each body, so both agree about the joint at the pose they have at that moment.
 * The constraint object outlives a disable, so enabling again needs no rebuild.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsWorld.h"

#include "BulletMath.h"

#include <glm/gtc/constants.hpp>

#include <stdexcept>

namespace Engine::Physics {

namespace {

// Inverse body pose times world frame: a body at x = 2 and a joint at x = 5, both unrotated, give
// a local offset of 3.
btTransform LocalFrame(const Body& body, const btTransform& worldFrame) {
    return body.Native().getWorldTransform().inverse() * worldFrame;
}

}  // namespace

Joint::Joint(PhysicsWorld& world, const JointDesc& desc)
    : _world(world), _type(desc.Type), _a(desc.A), _b(desc.B) {
    if (!_a || !_b) throw std::invalid_argument("Physics joint: both bodies must be given");
    if (_a == _b) throw std::invalid_argument("Physics joint: a body cannot be jointed to itself");
    const btTransform frame = ToBt(desc.Position, glm::normalize(desc.Rotation));
    btRigidBody& a = _a->Native();
    btRigidBody& b = _b->Native();
    switch (_type) {
        case JointType::Fixed:
            _constraint =
                std::make_unique<btFixedConstraint>(a, b, LocalFrame(*_a, frame), LocalFrame(*_b, frame));
            break;
        case JointType::Hinge: {
            // Bullet hinges turn about the frame's Z axis; ours about X.
            btTransform hingeFrame = frame;
            // A quarter turn about Y carries Z onto X, so the new frame's Z column is the old
            // frame's X axis.
            hingeFrame.setBasis(frame.getBasis() *
                                btMatrix3x3(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI)));
            auto hinge = std::make_unique<btHingeConstraint>(a, b, LocalFrame(*_a, hingeFrame),
                                                             LocalFrame(*_b, hingeFrame));
            hinge->setLimit(glm::radians(desc.LowAngle), glm::radians(desc.HighAngle), 0.9f, 0.3f, 1.0f);
            _constraint = std::move(hinge);
            break;
        }
        case JointType::ConeTwist: {
            auto cone =
                std::make_unique<btConeTwistConstraint>(a, b, LocalFrame(*_a, frame), LocalFrame(*_b, frame));
            cone->setLimit(glm::radians(desc.Swing1), glm::radians(desc.Swing2), glm::radians(desc.Twist),
                           0.9f, 0.3f, 1.0f);
            _constraint = std::move(cone);
            break;
        }
    }
    SetEnabled(desc.Enabled);
}

Joint::~Joint() { SetEnabled(false); }

// Bullet would hold the constraint twice if it were added twice, so _inWorld makes repeated calls
// do nothing.
void Joint::SetEnabled(bool enabled) {
    if (enabled == _inWorld) return;
    if (enabled) {
        // The true switches off collisions between the two jointed bodies.
        _world.Native().addConstraint(_constraint.get(), true);
    } else {
        _world.Native().removeConstraint(_constraint.get());
    }
    _inWorld = enabled;
}

}  // namespace Engine::Physics
