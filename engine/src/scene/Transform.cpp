/*
 * Keeps each node's place in the scene tree and its placement relative to its parent, and derives
 * world-space values from those on demand. Setters store local values, the world-space ones
 * converting through the parent first, and then call MarkDirty, which invalidates the node and its
 * subtree. World-space getters go through GetLocalToWorldMatrix, which refreshes stale parents
 * before the node itself and caches the matrix together with the world rotation. Children sit in
 * their parent's ordered list and parentless nodes in their scene's root list, so ordering and
 * reparenting treat both alike.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/Affine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {

glm::quat FromEuler(const glm::vec3& degrees) { return Rotation::Euler(degrees); }
glm::vec3 ToEuler(const glm::quat& rotation) { return Rotation::EulerAngles(rotation); }

}  // namespace

Transform::~Transform() = default;

// --- hierarchy -------------------------------------------------------------------------

Scene* Transform::GetOwnerScene() const { return &GetGameObject().GetScene(); }

std::vector<Transform*>& Transform::Siblings() const {
    return _parent ? _parent->_children : GetOwnerScene()->_roots;
}

// Relies on this node being in the list Siblings() picks, since erasing end() is undefined. Run it
// while _parent still points at the old parent.
void Transform::DetachFromSiblings() {
    std::vector<Transform*>& siblings = Siblings();
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // IsChildOf counts a node as its own child, so this refuses both self-parenting and a cycle
    // that would make the upward walks endless.
    if (parent && parent->IsChildOf(*this))
        throw std::invalid_argument("Transform::SetParent: '" + parent->GetGameObject().GetName() + "' is '" +
                                    GetGameObject().GetName() + "' or below it");
    // Read before any relinking, because these getters go through the old _parent chain.
    const glm::vec3 worldPosition = GetPosition();
    const glm::quat worldRotation = GetRotation();
    const glm::vec3 worldScale = GetLossyScale();

    DetachFromSiblings();
    Scene* oldScene = GetOwnerScene();
    Scene* newScene = parent ? parent->GetOwnerScene() : oldScene;
    _parent = parent;
    Siblings().push_back(this);
    if (newScene != oldScene) {
        // The subtree changes owner with its parent's scene.
        std::vector<Transform*> subtree{this};
        // The list grows while it is walked, so parents precede their children: A with children B
        // and C, and D under B, gives A, B, C, D.
        for (std::size_t i = 0; i < subtree.size(); ++i)
            subtree.insert(subtree.end(), subtree[i]->_children.begin(), subtree[i]->_children.end());
        for (Transform* node : subtree) newScene->Adopt(oldScene->Release(node->GetGameObject()));
    }

    if (worldPositionStays) {
        if (_parent) {
            const glm::vec3 parentScale = _parent->GetLossyScale();
            glm::vec3 scale = worldScale;
            // A world scale of 2 under a parent scale of 4 becomes 0.5. Where the parent's axis is
            // practically zero there is no usable quotient, and the world value is kept.
            for (int axis = 0; axis < 3; ++axis)
                if (std::abs(parentScale[axis]) > 1e-12f) scale[axis] /= parentScale[axis];
            SetLocalPlacement(_parent->InverseTransformPoint(worldPosition),
                              glm::normalize(glm::inverse(_parent->GetRotation()) * worldRotation), scale);
        } else {
            SetLocalPlacement(worldPosition, worldRotation, worldScale);
        }
    } else {
        MarkDirty();
    }
    GetGameObject().ApplyActivityChange();
}

Transform& Transform::GetChild(std::size_t index) const {
    if (index >= _children.size())
        throw std::out_of_range("Transform::GetChild: '" + GetGameObject().GetName() + "' has " +
                                std::to_string(_children.size()) + " children, asked for index " +
                                std::to_string(index));
    return *_children[index];
}

// Each level follows the first child with the name and does not go back to try a namesake. An
// empty path gives null, and a trailing slash changes nothing: "arm/" finds the same node as
// "arm".
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : node->_children)
            if (child->GetGameObject().GetName() == name) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return node == this ? nullptr : const_cast<Transform*>(node);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* node = this; node; node = node->_parent)
        if (node == &ancestor) return true;
    return false;
}

Transform& Transform::GetRoot() {
    Transform* node = this;
    while (node->_parent) node = node->_parent;
    return *node;
}

std::size_t Transform::GetSiblingIndex() const {
    const std::vector<Transform*>& siblings = Siblings();
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index counts positions with this node already taken out: in A, B, C, moving A to 1 gives B,
// A, C. Larger values are clamped to the end, which SetAsLastSibling relies on.
void Transform::SetSiblingIndex(std::size_t index) {
    std::vector<Transform*>& siblings = Siblings();
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(GetSiblingIndex()));
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(Siblings().size()); }

// --- placement -------------------------------------------------------------------------

void Transform::MarkDirty() {
    // Rises on each call, but a descendant that is already dirty is skipped below, so its count
    // does not register every change above it.
    ++_changeCount;
    _dirty = true;
    _inverseValid = false;
    // A dirty node's descendants are dirty already (a node is only cleaned after its parent).
    for (Transform* child : _children)
        if (!child->_dirty) child->MarkDirty();
}

// Sets all three parts with a single MarkDirty. The rotation is stored as given, whereas
// SetLocalRotation normalizes it, so pass a unit quaternion.
void Transform::SetLocalPlacement(const glm::vec3& position, const glm::quat& rotation,
                                  const glm::vec3& scale) {
    _localPosition = position;
    _localRotation = rotation;
    _localScale = scale;
    MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    _localPosition = position;
    MarkDirty();
}

glm::vec3 Transform::GetPosition() const { return glm::vec3(GetLocalToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    _localRotation = glm::normalize(rotation);
    MarkDirty();
}

glm::quat Transform::GetRotation() const {
    // Called for its side effect: it refreshes _worldRotation when the node is dirty.
    GetLocalToWorldMatrix();
    return _worldRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    SetLocalRotation(_parent ? glm::inverse(_parent->GetRotation()) * rotation : rotation);
}

glm::vec3 Transform::GetLocalEulerAngles() const { return ToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }
glm::vec3 Transform::GetEulerAngles() const { return ToEuler(GetRotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }

// Multiplying on the right turns the node about its own axes, not its parent's.
void Transform::Rotate(const glm::vec3& degrees) { SetLocalRotation(_localRotation * FromEuler(degrees)); }

void Transform::Rotate(const glm::vec3& axis, float degrees) {
    SetLocalRotation(_localRotation * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    _localScale = scale;
    MarkDirty();
}

glm::vec3 Transform::GetLossyScale() const {
    // Undo the world rotation; what is left on the diagonal is the scale.
    const glm::mat3 scaled = glm::mat3_cast(glm::inverse(GetRotation())) * glm::mat3(GetLocalToWorldMatrix());
    // A rotated child of an unevenly scaled parent is also sheared; that part lies off the
    // diagonal and is dropped, so the result is approximate there.
    return {scaled[0][0], scaled[1][1], scaled[2][2]};
}

glm::vec3 Transform::Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Up() const { return GetRotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Right() const { return GetRotation() * glm::vec3(1, 0, 0); }

void Transform::LookAt(const glm::vec3& point, const glm::vec3& up) {
    const glm::vec3 offset = point - GetPosition();
    // This is a squared length, so targets nearer than about 1e-6 units give no direction and
    // leave the rotation alone. A transform told to look at itself ends here too.
    if (glm::dot(offset, offset) < 1e-12f) return;
    const glm::vec3 direction = glm::normalize(offset);
    glm::vec3 upHint = glm::dot(up, up) > 1e-12f ? glm::normalize(up) : glm::vec3(0, 1, 0);
    // 0.9999 is the cosine of about 0.8 degrees, and abs also catches looking against the hint.
    // Forward() is at right angles to Up(), so it can stand in when Up() is parallel as well.
    if (std::abs(glm::dot(direction, upHint)) > 0.9999f) {
        // Looking along the up hint: any roll is as good; keep the one nearest the current.
        upHint = std::abs(glm::dot(direction, Up())) < 0.9999f ? Up() : Forward();
    }
    SetRotation(Rotation::LookRotation(direction, upHint));
}

void Transform::LookAt(const Transform& target, const glm::vec3& up) { LookAt(target.GetPosition(), up); }

const glm::mat4& Transform::GetLocalToWorldMatrix() const {
    if (_dirty) {
        const glm::mat4 local = Affine::Compose(_localPosition, _localRotation, _localScale);
        if (_parent) {
            _localToWorld = Affine::Mul(_parent->GetLocalToWorldMatrix(), local);
            // The matrix call above has just refreshed the parent, so its _worldRotation can be
            // read directly.
            _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
        } else {
            _localToWorld = local;
            _worldRotation = _localRotation;
        }
        _dirty = false;
    }
    return _localToWorld;
}

const glm::mat4& Transform::GetWorldToLocalMatrix() const {
    const glm::mat4& toWorld = GetLocalToWorldMatrix();
    if (!_inverseValid) {
        _worldToLocal = Affine::Inverse(toWorld);
        _inverseValid = true;
    }
    return _worldToLocal;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(GetWorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    return GetRotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(GetRotation()) * direction;
}

// With w = 0 the translation drops out but rotation and scale apply; TransformPoint uses w = 1,
// and TransformDirection only rotates.
glm::vec3 Transform::TransformVector(const glm::vec3& vector) const {
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(vector, 0.0f));
}

}  // namespace Engine
