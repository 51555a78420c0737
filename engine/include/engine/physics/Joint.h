#pragma once
// A joint between two bodies of one world: a ball joint with a swing cone and a twist range
// (shoulders, hips, spine, neck), a hinge with an angle range (knees, elbows), or a fixed weld.
// Owned by the world (PhysicsWorld::CreateJoint / DestroyJoint). Jointed bodies never collide.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>

class btTypedConstraint;

namespace Engine::Physics {

class Body;
class PhysicsWorld;

enum class JointType { Fixed, Hinge, ConeTwist };

// The joint frame is given once in world space (at the pose both bodies have when the joint is
// made); each body then keeps it in its own frame. For a hinge the frame's X axis is the hinge
// axis; for a cone-twist joint the frame's X axis is the twist axis (along the child bone) and
// the swing cone opens around it.
struct JointDesc {
    bool Enabled = true;
    JointType Type = JointType::ConeTwist;
    Body* A = nullptr;                           // parent side
    Body* B = nullptr;                           // child side
    glm::vec3 Position{0.0f};                    // world anchor
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world joint frame
    // Limits in degrees. Hinge: angle about X in [LowAngle, HighAngle]. Cone-twist: swing up to
    // Swing1 about the frame's Z and Swing2 about its Y, twist within ±Twist about X.
    float LowAngle = -45.0f;
    float HighAngle = 45.0f;
    float Swing1 = 30.0f;
    float Swing2 = 30.0f;
    float Twist = 20.0f;
};

class Joint {
public:
    Joint(PhysicsWorld& world, const JointDesc& desc);
    ~Joint();
    Joint(const Joint&) = delete;
    Joint& operator=(const Joint&) = delete;

    JointType Type() const { return _type; }
    // A disabled joint is out of the world and costs nothing (a parked ragdoll's joints).
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return _inWorld; }
    Body& A() const { return *_a; }
    Body& B() const { return *_b; }
    // The Bullet constraint, for the physics module's own sources (the ragdoll tunes its limits).
    btTypedConstraint& Native() { return *_constraint; }

private:
    friend class PhysicsWorld;
    PhysicsWorld& _world;
    std::size_t _index = 0;  // the place in the world's list
    std::unique_ptr<btTypedConstraint> _constraint;
    bool _inWorld = false;
    JointType _type;
    Body* _a;
    Body* _b;
};

}  // namespace Engine::Physics
