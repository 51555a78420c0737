#pragma once
// The spinning ring shown over the enemy last fired at. The weapon module moves it each frame;
// it only turns its spinning node, by speedRotation degrees a frame about the node's own up axis.

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}

namespace Game::Level::Weapon {

class TargetMarkerView : public Engine::Behaviour {
public:
    static constexpr float speedRotation = -2.0f;

    TargetMarkerView() = default;
    explicit TargetMarkerView(Engine::Transform* rotationNode) : _rotationNode(rotationNode) {}

    // World position of the marker's own node.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    // Shows or hides the marker's object.
    void Visibility(bool value);
    bool IsShown() const;

    Engine::Transform* RotationNode() const { return _rotationNode.Get(); }

    void OnCloned(const Engine::CloneMap& map) override;

protected:
    void Update() override;

private:
    Engine::Handle<Engine::Transform> _rotationNode;
};

}  // namespace Game::Level::Weapon
