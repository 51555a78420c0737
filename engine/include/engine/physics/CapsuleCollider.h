#pragma once
// A capsule collider: Height is the full length tip to tip along Direction (0 = X, 1 = Y,
// 2 = Z of the object), Radius the radius of its caps, around Center.

#include "engine/physics/Collider.h"

namespace Engine {

class CapsuleCollider final : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int direction = 1)
        : _radius(radius), _height(height), _direction(direction) {}

    float GetRadius() const { return _radius; }
    void SetRadius(float radius);
    float GetHeight() const { return _height; }
    void SetHeight(float height);
    int GetDirection() const { return _direction; }
    void SetDirection(int direction);

    std::shared_ptr<const Physics::Shape> BuildShape(const glm::vec3& scale) const override;

private:
    float _radius;
    float _height;
    int _direction;
};

}  // namespace Engine
