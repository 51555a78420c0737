#pragma once
// A sphere collider of Radius around Center (scaled by the largest axis of the object's scale).

#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider final : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f) : _radius(radius) {}

    float GetRadius() const { return _radius; }
    void SetRadius(float radius);

    std::shared_ptr<const Physics::Shape> BuildShape(const glm::vec3& scale) const override;

private:
    float _radius;
};

}  // namespace Engine
