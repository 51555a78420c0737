#pragma once
// The base of the collider components (BoxCollider, SphereCollider, CapsuleCollider). A collider
// on an object without a Rigidbody is a static part of the level (ground, props, walls) that the
// navigation bake also sees; with a Rigidbody on the same object it is that body's shape.
// Disabling the component turns its collision off.
//
// Sizes are in the object's local space and scaled by its lossy scale when the body is made.

#include "engine/physics/Shape.h"
#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace Engine {

namespace Physics {
class Body;
}
class RagdollComponent;
class Rigidbody;

class Collider : public Behaviour {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    const glm::vec3& GetCenter() const { return _center; }
    void SetCenter(const glm::vec3& center);

    // The Rigidbody this collider belongs to (on the same object), or nullptr for a static one.
    Rigidbody* GetAttachedRigidbody() const;

    // The shape at the given world scale, and its world bounds half size (for the level bake).
    virtual std::shared_ptr<const Physics::Shape> BuildShape(const glm::vec3& scale) const = 0;

    // The static body of a collider without a Rigidbody (nullptr otherwise or while disabled).
    Physics::Body* GetStaticBody() const { return _static; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // A size changed: bodies are rebuilt at the next physics step.
    void MarkChanged();

private:
    friend class RagdollComponent;
    friend class Rigidbody;
    friend struct PhysicsSync;

    void CreateStatic();
    void DestroyStatic();
    void SyncStatic();

    glm::vec3 _center{0.0f};
    Physics::Body* _static = nullptr;
    std::size_t _registrySlot = static_cast<std::size_t>(-1);  // in PhysicsRegistry::Statics
    std::uint64_t _seenChange = 0;
    RagdollComponent* _ragdoll = nullptr;  // set on the parts of a ragdoll
    int _part = -1;
    bool _ragdollPart = false;  // made by a ragdoll (kept by clones, to be re-bound)
};

}  // namespace Engine
