#pragma once
// A box collider: Size is the full size along the object's local axes, around Center.

#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider final : public Collider {
public:
    explicit BoxCollider(const glm::vec3& size = glm::vec3(1.0f)) : _size(size) {}

    const glm::vec3& GetSize() const { return _size; }
    void SetSize(const glm::vec3& size);

    std::shared_ptr<const Physics::Shape> BuildShape(const glm::vec3& scale) const override;

private:
    glm::vec3 _size;
};

}  // namespace Engine
