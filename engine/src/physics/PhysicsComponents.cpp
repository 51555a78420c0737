/*
 * Ties collider and Rigidbody components to bodies in the main physics world. A collider with no
 * Rigidbody beside it owns a static body once enabled, while a Rigidbody gets its body on first
 * use in GetBody and drops it when its collider changes. Parts of a ragdoll leave their bodies to
 * the ragdoll. Through the registry lists the physics step copies transforms into static and
 * kinematic bodies before it runs, and dynamic bodies back to transforms afterwards.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RagdollComponent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include "PhysicsRegistry.h"

#include <stdexcept>
#include <string>

namespace Engine {

PhysicsRegistry& PhysicsRegistry::Get() {
    static PhysicsRegistry registry;
    return registry;
}

namespace {

void CheckPositive(float value, const char* what, const Component& owner) {
    // Written as a negated test so that NaN, which fails every ordered comparison, is rejected
    // too.
    if (!(value > 0.0f))
        throw std::invalid_argument(std::string(what) + " of " + owner.GetGameObject().GetName() +
                                    " must be positive, got " + std::to_string(value));
}

float MaxAbs(const glm::vec3& v) {
    return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z)));
}

}  // namespace

// --- Collider ----------------------------------------------------------------------------

Collider::Collider(const Collider& other)
    : Behaviour(other), _center(other._center), _ragdollPart(other._ragdollPart) {}

Collider::~Collider() { DestroyStatic(); }

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    MarkChanged();
}

Rigidbody* Collider::GetAttachedRigidbody() const { return GetComponent<Rigidbody>(); }

// One owner takes the shape: the ragdoll, else the Rigidbody on the same object, else a static
// body made here. A Rigidbody outside a ragdoll only drops its body and reads the shape when it
// builds the next.
void Collider::OnEnable() {
    if (_ragdoll) {
        _ragdoll->PartChanged();
    } else if (Rigidbody* body = GetAttachedRigidbody()) {
        body->ColliderChanged();
    } else {
        CreateStatic();
    }
}

void Collider::OnDisable() {
    if (_ragdoll) {
        _ragdoll->PartChanged();
    } else if (Rigidbody* body = GetAttachedRigidbody()) {
        body->ColliderChanged();
    }
    DestroyStatic();
}

void Collider::OnDestroy() { DestroyStatic(); }

// A disabled collider needs no work, since OnEnable builds from the values current by then. A
// static body is destroyed first because CreateStatic returns early while one exists.
void Collider::MarkChanged() {
    if (!IsActiveAndEnabled() || _ragdoll) return;
    if (Rigidbody* body = GetAttachedRigidbody()) {
        body->ColliderChanged();
        return;
    }
    DestroyStatic();
    CreateStatic();
}

void Collider::CreateStatic() {
    if (_static) return;
    const Transform& t = GetTransform();
    Physics::BodyDesc desc;
    desc.Type = Physics::BodyType::Static;
    // BuildShape throws on a size that is not positive. It runs before CreateBody, so a failure
    // leaves no body and no registry entry.
    desc.Collider = BuildShape(t.GetLossyScale());
    desc.Position = t.TransformPoint(_center);
    desc.Rotation = t.GetRotation();
    desc.UserData = this;
    _static = &Physics::PhysicsWorld::Main().CreateBody(desc);
    _seenChange = t.GetChangeCount();
    PhysicsRegistry::Add(PhysicsRegistry::Get().Statics, this, &Collider::_registrySlot);
}

// PhysicsSystem::Stop sets _static to null for listed colliders, so one destroyed later returns at
// the first line and does not ask for a main world that is gone.
void Collider::DestroyStatic() {
    if (!_static) return;
    PhysicsRegistry::Remove(PhysicsRegistry::Get().Statics, this, &Collider::_registrySlot);
    Physics::PhysicsWorld::Main().DestroyBody(*_static);
    _static = nullptr;
}

void Collider::SyncStatic() {
    const Transform& t = GetTransform();
    if (!_static || t.GetChangeCount() == _seenChange) return;
    _seenChange = t.GetChangeCount();
    _static->SetPose(t.TransformPoint(_center), t.GetRotation());
}

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    MarkChanged();
}

// Half extents per axis, with the sign of a mirrored scale dropped: size (2, 1, 4) at scale (1,
// -2, 0.5) gives (1, 1, 1). A zero on one axis is enough to throw.
std::shared_ptr<const Physics::Shape> BoxCollider::BuildShape(const glm::vec3& scale) const {
    const glm::vec3 half = glm::abs(_size * scale) * 0.5f;
    CheckPositive(std::min(half.x, std::min(half.y, half.z)), "BoxCollider size", *this);
    return Physics::Shape::Box(half);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    MarkChanged();
}

std::shared_ptr<const Physics::Shape> SphereCollider::BuildShape(const glm::vec3& scale) const {
    CheckPositive(_radius, "SphereCollider radius", *this);
    return Physics::Shape::Sphere(_radius * MaxAbs(scale));
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    MarkChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    MarkChanged();
}

// The range check matters because BuildShape uses the value as a vector index and casts it to
// Physics::Axis.
void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2)
        throw std::invalid_argument("CapsuleCollider direction of " + GetGameObject().GetName() +
                                    " must be 0 (X), 1 (Y) or 2 (Z), got " + std::to_string(direction));
    _direction = direction;
    MarkChanged();
}

std::shared_ptr<const Physics::Shape> CapsuleCollider::BuildShape(const glm::vec3& scale) const {
    CheckPositive(_radius, "CapsuleCollider radius", *this);
    CheckPositive(_height, "CapsuleCollider height", *this);
    const glm::vec3 s = glm::abs(scale);
    const float along = s[_direction];
    // The radius follows the larger of the two other axes. For direction 1, radius 0.5, height 2
    // and scale (2, 3, 1), along is 3 and across is 2, so the capsule gets radius 1 and height 6.
    const float across =
        _direction == 0 ? std::max(s.y, s.z) : (_direction == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    return Physics::Shape::Capsule(_radius * across, _height * along, static_cast<Physics::Axis>(_direction));
}

// --- Rigidbody ---------------------------------------------------------------------------

Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour(other),
      _mass(other._mass),
      _kinematic(other._kinematic),
      _useGravity(other._useGravity),
      _drag(other._drag),
      _angularDrag(other._angularDrag),
      _ragdollPart(other._ragdollPart) {}

Rigidbody::~Rigidbody() { DestroyBody(); }

void Rigidbody::OnEnable() {
    _enabled = true;
    UpdateRegistration();
}

void Rigidbody::OnDisable() {
    DestroyBody();
    _enabled = false;
    UpdateRegistration();
}

// Lists the component only while it is enabled and belongs to no ragdoll. Add and Remove ignore
// repeats, so this can be called after a change to either condition; PhysicsSync::Drop relies on
// it when a part loses its ragdoll.
void Rigidbody::UpdateRegistration() {
    auto& list = PhysicsRegistry::Get().Rigidbodies;
    if (_enabled && !_ragdoll)
        PhysicsRegistry::Add(list, this, &Rigidbody::_registrySlot);
    else
        PhysicsRegistry::Remove(list, this, &Rigidbody::_registrySlot);
}

void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::DestroyBody() {
    // A part's body belongs to its ragdoll and must not be destroyed here.
    if (_ragdoll || !_body) return;
    Physics::PhysicsWorld::Main().DestroyBody(*_body);
    _body = nullptr;
}

void Rigidbody::ColliderChanged() {
    if (_ragdoll) {
        _ragdoll->PartChanged();
        return;
    }
    // Rebuilt with the new shape on next use, where the object is then.
    DestroyBody();
}

// Builds the body on first use from the fields as they are then, so setters called earlier need no
// body. The result can be null, as for an inactive component, and callers must check it.
Physics::Body* Rigidbody::GetBody() {
    if (_ragdoll) {
        _ragdoll->Flush();
        return _body;
    }
    if (_body || !IsActiveAndEnabled()) return _body;
    const Transform& t = GetTransform();
    Collider* collider = GetComponent<Collider>();
    Physics::BodyDesc desc;
    desc.Type = _kinematic ? Physics::BodyType::Kinematic : Physics::BodyType::Dynamic;
    if (collider && collider->IsActiveAndEnabled()) {
        desc.Collider = collider->BuildShape(t.GetLossyScale());
        // Kept scaled but not rotated, because PullFromTransform and PushToTransform apply the
        // rotation of the moment. A center of (0, 1, 0) at scale 2 becomes (0, 2, 0), so an
        // unrotated object at (5, 0, 0) has its body at (5, 2, 0).
        _center = collider->GetCenter() * t.GetLossyScale();
    } else {
        // No collider: a point mass that touches nothing.
        desc.Collider = Physics::Shape::Sphere(0.05f);
        desc.CollisionEnabled = false;
        _center = glm::vec3(0.0f);
    }
    desc.Mass = _mass;
    desc.Position = t.GetPosition() + t.GetRotation() * _center;
    desc.Rotation = t.GetRotation();
    desc.LinearDamping = _drag;
    desc.AngularDamping = _angularDrag;
    desc.UseGravity = _useGravity;
    desc.UserData = this;
    _body = &Physics::PhysicsWorld::Main().CreateBody(desc);
    return _body;
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    _kinematic = kinematic;
    if (_ragdoll) {
        _ragdoll->PartChanged();
        return;
    }
    if (_body) _body->SetKinematic(kinematic);
}

void Rigidbody::SetMass(float mass) {
    if (!(mass > 0.0f))
        throw std::invalid_argument("Rigidbody mass of " + GetGameObject().GetName() +
                                    " must be positive, got " + std::to_string(mass));
    _mass = mass;
    if (_body) _body->SetMass(mass);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (_body) _body->SetUseGravity(useGravity);
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    // SetDamping takes both values, so the angular one is passed again unchanged.
    if (_body) _body->SetDamping(_drag, _angularDrag);
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = drag;
    if (_body) _body->SetDamping(_drag, _angularDrag);
}

// Not const, because asking may build the body. Without one the velocity reads as zero.
glm::vec3 Rigidbody::GetVelocity() {
    Physics::Body* body = GetBody();
    return body ? body->LinearVelocity() : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (Physics::Body* body = GetBody()) body->SetLinearVelocity(velocity);
}

glm::vec3 Rigidbody::GetAngularVelocity() {
    Physics::Body* body = GetBody();
    return body ? body->AngularVelocity() : glm::vec3(0.0f);
}

glm::vec3 Rigidbody::GetPosition() {
    Physics::Body* body = GetBody();
    if (_ragdoll && _ragdoll->GetRagdoll() && !_ragdoll->GetRagdoll()->IsSimulated()) {
        _ragdoll->PlaceAnimatedBones();
        return GetTransform().GetPosition();  // parked parts are wherever the animated bone is
    }
    return body ? body->Position() : GetTransform().GetPosition();
}

glm::quat Rigidbody::GetRotation() {
    Physics::Body* body = GetBody();
    if (_ragdoll && _ragdoll->GetRagdoll() && !_ragdoll->GetRagdoll()->IsSimulated()) {
        _ragdoll->PlaceAnimatedBones();
        return GetTransform().GetRotation();
    }
    return body ? body->Rotation() : GetTransform().GetRotation();
}

void Rigidbody::AddForce(const glm::vec3& force, Physics::ForceMode mode) {
    if (Physics::Body* body = GetBody()) body->AddForce(force, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                                   Physics::ForceMode mode) {
    if (Physics::Body* body = GetBody()) body->AddForceAtPosition(force, position, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, Physics::ForceMode mode) {
    if (Physics::Body* body = GetBody()) body->AddTorque(torque, mode);
}

bool Rigidbody::IsSleeping() {
    Physics::Body* body = GetBody();
    // A ragdoll's part sleeps while its ragdoll lies frozen at rest (its body is kinematic then).
    if (body && _ragdoll && _ragdoll->GetRagdoll()->IsSimulated() && _ragdoll->GetRagdoll()->IsAtRest())
        return true;
    return body && body->IsSleeping();
}

void Rigidbody::Sleep() {
    if (Physics::Body* body = GetBody()) body->Sleep();
}

void Rigidbody::WakeUp() {
    if (Physics::Body* body = GetBody()) body->WakeUp();
}

// Needs a body: PhysicsSync::Before calls GetBody first and skips the component when that gives
// null.
void Rigidbody::PullFromTransform() {
    const Transform& t = GetTransform();
    _body->MoveKinematic(t.GetPosition() + t.GetRotation() * _center, t.GetRotation());
}

// Undoes the offset GetBody added: a body at (5, 2, 0) with _center (0, 2, 0) and no rotation puts
// the object back at (5, 0, 0). The body's new rotation turns the offset, since the transform
// still holds the one from before the step.
void Rigidbody::PushToTransform() {
    Transform& t = GetTransform();
    const glm::quat rotation = _body->Rotation();
    t.SetPosition(_body->Position() - rotation * _center);
    t.SetRotation(rotation);
}

}  // namespace Engine
