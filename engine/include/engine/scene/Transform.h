#pragma once
// The scene node of a GameObject: its place in the hierarchy (parent, ordered children) and
// its placement (position, rotation, scale), local to the parent and in the world. Every
// GameObject has exactly one, as its first component.
//
// World convention: left-handed, +X right, +Y up, +Z forward. Euler angles are in degrees,
// applied Z, then X, then Y (roll, pitch, yaw): yaw about +Y turns +Z toward +X, positive
// pitch tips +Z downward. The world matrix and rotation are cached and recomputed on demand
// after a change, and so is the world-to-local matrix (an affine inverse, made once per change:
// setting a world position under a parent that stands still costs no inverse at all);
// GetChangeCount() grows whenever this node's world placement may have changed.

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

class TreeCloner;

class Scene;

class Transform final : public Component {
public:
    Transform() = default;
    Transform(const Transform&) = delete;
    ~Transform() override;

    // --- hierarchy ---------------------------------------------------------------------
    Transform* GetParent() const { return _parent; }
    // Moves this node under `parent` (nullptr: to the root of its scene), as its last child.
    // worldPositionStays = true keeps the world position, rotation and (as far as a scale
    // can be kept under a rotated, scaled parent) scale; false keeps the local values.
    // Moving under a node of another scene moves the whole subtree into that scene. The same
    // parent again changes nothing (the sibling index stays; see SetAsLastSibling).
    // Throws std::invalid_argument when `parent` is this node or one of its descendants.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t GetChildCount() const { return _children.size(); }
    // Throws std::out_of_range naming the object when `index` is past the last child.
    Transform& GetChild(std::size_t index) const;
    const std::vector<Transform*>& GetChildren() const { return _children; }
    // A direct child by name, or a path of names below this node ("Body/Arm/Hand"); nullptr
    // when there is none. Inactive children are found too.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;  // true for the node itself too
    Transform& GetRoot();

    // Position among the parent's children (or among the scene's root objects).
    std::size_t GetSiblingIndex() const;
    // Clamped to the last position; the other siblings keep their order.
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // --- placement ---------------------------------------------------------------------
    const glm::vec3& GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& position);
    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& position);

    const glm::quat& GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& rotation);

    // Degrees, each in [0, 360).
    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // Turns by `degrees` about the node's own axes (Z, X, Y order like the Euler angles).
    void Rotate(const glm::vec3& degrees);
    // Turns by `degrees` about `axis` given in local space.
    void Rotate(const glm::vec3& axis, float degrees);

    const glm::vec3& GetLocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& scale);
    // The world scale, exact as long as no parent combines rotation with non-uniform scale.
    glm::vec3 GetLossyScale() const;

    // World-space unit axes of the node.
    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;
    // Turns the node so that Forward() points at `point` and Up() leans toward `up`.
    // Does nothing when `point` is the node's own position.
    void LookAt(const glm::vec3& point, const glm::vec3& up = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    const glm::mat4& GetLocalToWorldMatrix() const;
    const glm::mat4& GetWorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    // Rotation only (no scale): a direction stays a unit vector.
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    // Rotation and scale, no translation.
    glm::vec3 TransformVector(const glm::vec3& vector) const;

    // Grows whenever the world placement of this node may have changed (its own change or a
    // parent's), so a renderer can skip nodes whose count it has already seen.
    std::uint64_t GetChangeCount() const { return _changeCount; }

private:
    friend class GameObject;
    friend class Scene;
    friend class TreeCloner;
    friend class World;

    void MarkDirty();
    void SetLocalPlacement(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);
    std::vector<Transform*>& Siblings() const;
    void DetachFromSiblings();
    Scene* GetOwnerScene() const;

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::mat4 _worldToLocal{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Clean means _localToWorld and _worldRotation are up to date; _worldToLocal is made on its
    // first use after that. A dirty node's descendants are dirty too.
    mutable bool _dirty = true;
    mutable bool _inverseValid = false;
    std::uint64_t _changeCount = 1;
};

}  // namespace Engine
