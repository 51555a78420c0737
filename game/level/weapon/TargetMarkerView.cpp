/*
 * Places, shows and spins the target marker. Moving acts on the marker's own node and spinning on
 * a separate node, so neither disturbs the other.
 */
#include "game/level/weapon/TargetMarkerView.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Game::Level::Weapon {

glm::vec3 TargetMarkerView::Position() const { return GetTransform().GetPosition(); }

void TargetMarkerView::SetPosition(const glm::vec3& position) { GetTransform().SetPosition(position); }

void TargetMarkerView::Visibility(bool value) { GetGameObject().SetActive(value); }

// Reads the object's own flag, whatever its parents' state.
bool TargetMarkerView::IsShown() const { return GetGameObject().ActiveSelf(); }

void TargetMarkerView::Update() {
    // The step is not scaled by frame time: -2 degrees a frame is 120 degrees a second at 60
    // frames.
    if (Engine::Transform* node = _rotationNode.Get())
        node->Rotate(glm::vec3(0.0f, 1.0f, 0.0f), speedRotation);
}

void TargetMarkerView::OnCloned(const Engine::CloneMap& map) { _rotationNode = map.Remap(_rotationNode); }

}  // namespace Game::Level::Weapon
