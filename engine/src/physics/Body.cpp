/*
 * Wraps one Bullet rigid body and keeps its flags, mass, activation and world membership in line
 * with its type: static, kinematic or dynamic. Bullet fixes the collision filters when a body is
 * added, so a change of type or collision takes the body out and adds it afresh through
 * UpdateMembership. Forces, velocities and sleep act on dynamic bodies only; on the others those
 * calls return without effect. The physics world is held by reference and used in the destructor,
 * so it has to outlive its bodies.
 */
#include "engine/physics/Body.h"

#include "engine/physics/PhysicsWorld.h"

#include "BulletMath.h"

#include <stdexcept>
#include <string>

namespace Engine::Physics {

namespace {

// Compares the squared length, which saves a root: lengths from about 0.995 to 1.005 pass. A zero
// or NaN quaternion fails.
bool IsUnitQuat(const glm::quat& q) {
    const float len = glm::dot(q, q);
    return len > 0.99f && len < 1.01f;
}

}  // namespace

Body::Body(PhysicsWorld& world, const BodyDesc& desc)
    : _world(world),
      _shape(desc.Collider),
      _type(desc.Type),
      _mass(desc.Mass),
      _collisionEnabled(desc.CollisionEnabled),
      _useGravity(desc.UseGravity),
      _group(desc.CollisionGroup),
      _userData(desc.UserData) {
    if (!_shape) throw std::invalid_argument("Physics body: a body needs a collider shape");
    if (_type != BodyType::Static && !(_mass > 0.0f))
        throw std::invalid_argument("Physics body: mass must be positive, got " + std::to_string(_mass));
    if (_type != BodyType::Static && _shape->Kind() == ShapeKind::Mesh)
        throw std::invalid_argument("Physics body: a triangle mesh collider can only be static");
    if (_type == BodyType::Static) _mass = 0.0f;

    // Bullet takes zero mass as immovable, so a kinematic body is built with zero while _mass
    // keeps the real value for a later switch to dynamic. With no motion state, poses are read
    // from and written to the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(
        _type == BodyType::Dynamic ? _mass : 0.0f, nullptr, &_shape->Native(),
        ToBt(_shape->LocalInertia(_type == BodyType::Dynamic ? _mass : 0.0f)));
    // A rotation that is not of unit length is replaced by none at all here, whereas SetPose
    // normalises it.
    info.m_startWorldTransform =
        ToBt(desc.Position, IsUnitQuat(desc.Rotation) ? desc.Rotation : glm::quat(1, 0, 0, 0));
    info.m_friction = desc.Friction;
    info.m_restitution = desc.Restitution;
    info.m_linearDamping = desc.LinearDamping;
    info.m_angularDamping = desc.AngularDamping;
    info.m_linearSleepingThreshold = desc.SleepLinearSpeed;
    info.m_angularSleepingThreshold = desc.SleepAngularSpeed;
    _body = std::make_unique<btRigidBody>(info);
    // Leads from Bullet's object back to this one, so a Body must keep its address while it
    // exists.
    _body->setUserPointer(this);
    _body->setUserIndex(_group);
    // Rolling resistance keeps capsules and spheres from rolling for ever on flat ground.
    _body->setRollingFriction(0.02f);
    _body->setSpinningFriction(0.02f);

    // Fast limbs are swept so a hard push does not shoot them through the ground.
    const glm::vec3 half = _shape->HalfExtents();
    const float smallest = std::min(half.x, std::min(half.y, half.z));
    // Sweeping starts once a step moves the body further than this. Half extents of 0.1, 0.5 and
    // 0.3 give a threshold of 0.05 and a swept sphere of 0.04, small enough to fit inside the
    // shape.
    _body->setCcdMotionThreshold(smallest * 0.5f);
    _body->setCcdSweptSphereRadius(smallest * 0.4f);

    int flags = _body->getCollisionFlags();
    if (_type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (_type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    _body->setCollisionFlags(flags);
    // Set before the body is added, because adding hands the world's gravity to each dynamic body
    // without this flag.
    if (!_useGravity) _body->setFlags(_body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // A kinematic body is moved from outside and may rest for long, so it is kept from falling
    // asleep.
    if (_type == BodyType::Kinematic) _body->forceActivationState(DISABLE_DEACTIVATION);
    UpdateMembership();
}

Body::~Body() {
    // The world keeps a plain pointer to the body, which must be gone before the body is freed.
    if (_inWorld) _world.Native().removeRigidBody(_body.get());
}

// Safe to call at any time after the body exists: it takes the body out if needed, then decides
// afresh from type and collision whether and how to add it.
void Body::UpdateMembership() {
    auto& world = _world.Native();
    if (_inWorld) {
        world.removeRigidBody(_body.get());
        _inWorld = false;
    }
    // A kinematic or static body without collision has no effect on anything: leave it out.
    if (!_collisionEnabled && _type != BodyType::Dynamic) return;
    const int group = _type == BodyType::Dynamic
                          ? btBroadphaseProxy::DefaultFilter
                          : (_type == BodyType::Static ? btBroadphaseProxy::StaticFilter
                                                       : btBroadphaseProxy::KinematicFilter);
    int mask = btBroadphaseProxy::AllFilter;
    // AllFilter has every bit set, so the xor clears just these two. Static and kinematic bodies
    // then ignore one another and meet only dynamic ones.
    if (_type != BodyType::Dynamic)
        mask ^= btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter;
    // A dynamic body without collision stays in the world: it still falls and takes forces but
    // touches nothing.
    if (!_collisionEnabled) mask = 0;
    world.addRigidBody(_body.get(), group, mask);
    if (!_useGravity) _body->setGravity(btVector3(0, 0, 0));
    _inWorld = true;
}

// Bullet also sets its static flag when the mass is zero and clears it otherwise, so this has to
// run on each change of type. _mass itself is left alone.
void Body::ApplyMassProperties() {
    if (_type == BodyType::Dynamic) {
        _body->setMassProps(_mass, ToBt(_shape->LocalInertia(_mass)));
    } else {
        _body->setMassProps(0.0f, btVector3(0, 0, 0));
    }
    _body->updateInertiaTensor();
}

void Body::SetKinematic(bool kinematic) {
    if (ChangeType(kinematic)) UpdateMembership();
}

// Changes both settings with a single removal and re-adding, so the body is never in the world
// with one of them outdated.
void Body::SetKinematicAndCollision(bool kinematic, bool collisionEnabled) {
    const bool changed = ChangeType(kinematic);
    if (!changed && collisionEnabled == _collisionEnabled) return;
    _collisionEnabled = collisionEnabled;
    UpdateMembership();
}

// Returns whether the type changed. It leaves the world's filters as they were, so the caller has
// to run UpdateMembership afterwards.
bool Body::ChangeType(bool kinematic) {
    if (_type == BodyType::Static)
        throw std::logic_error("Physics body: a static body cannot become kinematic or simulated");
    const BodyType wanted = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
    if (wanted == _type) return false;
    _type = wanted;
    int flags = _body->getCollisionFlags();
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    _body->setCollisionFlags(flags);
    ApplyMassProperties();
    // The body starts its new type at rest. A velocity it should carry over has to be set after
    // the switch.
    _body->setLinearVelocity(btVector3(0, 0, 0));
    _body->setAngularVelocity(btVector3(0, 0, 0));
    _body->clearForces();
    // The kinematic pose starts from where the body is, so the first step sees no jump.
    _body->setInterpolationWorldTransform(_body->getWorldTransform());
    // Forced, because the ordinary setter ignores requests while deactivation is disabled, and a
    // body leaving the kinematic type could then never sleep.
    _body->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    _body->setDeactivationTime(0.0f);
    return true;
}

void Body::SetMass(float kilograms) {
    if (!(kilograms > 0.0f))
        throw std::invalid_argument("Physics body: mass must be positive, got " + std::to_string(kilograms));
    // The value was tested first, so a bad mass throws for static bodies too. A kinematic body
    // stores it, and Bullet gets it once the body turns dynamic.
    if (_type == BodyType::Static) return;
    _mass = kilograms;
    ApplyMassProperties();
}

void Body::SetCollisionEnabled(bool enabled) {
    if (enabled == _collisionEnabled) return;
    _collisionEnabled = enabled;
    UpdateMembership();
    // A sleeping body would not react to what it now overlaps.
    if (enabled && _type == BodyType::Dynamic) _body->activate(true);
}

void Body::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (useGravity) {
        _body->setFlags(_body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // The world gives out its gravity only when a body is added or the world's own gravity
        // changes, so it is passed on by hand here.
        _body->setGravity(_world.Native().getGravity());
    } else {
        _body->setFlags(_body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        _body->setGravity(btVector3(0, 0, 0));
    }
    // A body asleep in mid-air would otherwise hang there after gravity returns.
    _body->activate(true);
}

void Body::SetDamping(float linear, float angular) { _body->setDamping(linear, angular); }

glm::vec3 Body::Position() const { return ToGlm(_body->getWorldTransform().getOrigin()); }

glm::quat Body::Rotation() const { return ToGlm(_body->getWorldTransform().getRotation()); }

// Teleports: with both transforms equal no velocity arises from the jump, and the existing
// velocity stays.
void Body::SetPose(const glm::vec3& position, const glm::quat& rotation) {
    const btTransform pose = ToBt(position, glm::normalize(rotation));
    _body->setWorldTransform(pose);
    _body->setInterpolationWorldTransform(pose);
    // Refreshes the bounds so that queries made before the next step find the body at its new
    // place.
    if (_inWorld) _world.Native().updateSingleAabb(_body.get());
    if (_type == BodyType::Dynamic) _body->activate(true);
}

void Body::MoveKinematic(const glm::vec3& position, const glm::quat& rotation) {
    // Only a kinematic body gets its velocity from the change of pose, so the others are simply
    // teleported.
    if (_type != BodyType::Kinematic) {
        SetPose(position, rotation);
        return;
    }
    // The interpolation transform keeps the last step's pose: the step derives the body's
    // velocity from the difference, so contacts are pushed along.
    _body->setWorldTransform(ToBt(position, glm::normalize(rotation)));
}

glm::vec3 Body::LinearVelocity() const { return ToGlm(_body->getLinearVelocity()); }
glm::vec3 Body::AngularVelocity() const { return ToGlm(_body->getAngularVelocity()); }

void Body::SetLinearVelocity(const glm::vec3& velocity) {
    if (_type != BodyType::Dynamic) return;
    _body->setLinearVelocity(ToBt(velocity));
    _body->activate(true);
}

void Body::SetAngularVelocity(const glm::vec3& velocity) {
    if (_type != BodyType::Dynamic) return;
    _body->setAngularVelocity(ToBt(velocity));
    _body->activate(true);
}

// Force and Acceleration add up until the next step, while the other two change the velocity at
// once. The mass factor makes a mode independent of mass: at mass 4 a VelocityChange of 3 adds 3
// to the speed, an Impulse of 3 adds 0.75.
void Body::AddForce(const glm::vec3& force, ForceMode mode) {
    if (_type != BodyType::Dynamic) return;
    _body->activate(true);
    switch (mode) {
        case ForceMode::Force:
            _body->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            _body->applyCentralForce(ToBt(force * _mass));
            break;
        case ForceMode::Impulse:
            _body->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            _body->applyCentralImpulse(ToBt(force * _mass));
            break;
    }
}

void Body::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (_type != BodyType::Dynamic) return;
    _body->activate(true);
    // Bullet wants the offset from the centre of mass, not a world point. The further the force's
    // line passes from the centre, the more it spins the body.
    const btVector3 rel = ToBt(worldPoint) - _body->getCenterOfMassPosition();
    const bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    const btVector3 f = ToBt(perMass ? force * _mass : force);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        _body->applyForce(f, rel);
    } else {
        _body->applyImpulse(f, rel);
    }
}

void Body::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (_type != BodyType::Dynamic) return;
    _body->activate(true);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        _body->applyTorque(ToBt(torque));
    } else {
        _body->applyTorqueImpulse(ToBt(torque));
    }
}

bool Body::IsSleeping() const {
    // Static and kinematic bodies count as awake, even when they never move.
    if (_type != BodyType::Dynamic) return false;
    return _body->getActivationState() == ISLAND_SLEEPING || !_inWorld;
}

void Body::Sleep() {
    if (_type != BodyType::Dynamic) return;
    // Motion and pending forces are cleared first, or the body would carry on with them when
    // something wakes it.
    _body->setLinearVelocity(btVector3(0, 0, 0));
    _body->setAngularVelocity(btVector3(0, 0, 0));
    _body->clearForces();
    _body->forceActivationState(ISLAND_SLEEPING);
}

void Body::WakeUp() {
    if (_type != BodyType::Dynamic) return;
    _body->forceActivationState(ACTIVE_TAG);
    // The time spent at rest starts again from zero, so the body does not drop off again on the
    // next step.
    _body->setDeactivationTime(0.0f);
}

}  // namespace Engine::Physics
