/*
 * Builds the target marker out of plain scene objects and line renderers, then the view that
 * refers to it. The tree is holder, marker, spinning node, arcs: the marker node carries the
 * position, and the node below it carries the rotation.
 */
#include "game/level/weapon/WeaponModuleSetup.h"

#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/level/weapon/TargetMarkerView.h"
#include "game/level/weapon/WeaponModuleView.h"

#include <glm/ext/scalar_constants.hpp>

#include <cmath>

namespace Game::Level::Weapon {

namespace {

constexpr float kMarkerRadius = 0.75f;
constexpr float kMarkerHeight = 0.06f;
constexpr int kMarkerArcs = 4;
constexpr int kPointsPerArc = 8;
// Each arc covers this share of its quarter; the gaps make the spin visible.
constexpr float kArcShare = 0.7f;
constexpr glm::vec4 kMarkerColor{1.0f, 0.25f, 0.15f, 0.9f};

void AddArc(Engine::Transform& parent, int arc) {
    Engine::GameObject& object = Engine::GameObject::Create("Arc" + std::to_string(arc), &parent);
    auto& line = object.AddComponent<Engine::LineRenderer>();
    // Points are local to the arc's node, so the ring follows the marker and turns with the
    // spinning node.
    line.UseWorldSpace = false;
    line.StartWidth = line.EndWidth = 0.12f;
    line.StartColor = line.EndColor = kMarkerColor;
    const float quarter = glm::two_pi<float>() / kMarkerArcs;
    std::vector<glm::vec3> points;
    for (int i = 0; i < kPointsPerArc; ++i) {
        // Dividing by kPointsPerArc - 1 puts the last point exactly on the arc's end, so at least
        // two points are needed. Arc 1 runs from 90 to 153 degrees (90 * 1.7), leaving a 27 degree
        // gap before arc 2 at 180.
        const float angle = quarter * (arc + kArcShare * static_cast<float>(i) / (kPointsPerArc - 1));
        points.emplace_back(std::cos(angle) * kMarkerRadius, kMarkerHeight, std::sin(angle) * kMarkerRadius);
    }
    line.SetPositions(std::move(points));
}

TargetMarkerView& AddTargetMarker(Engine::Transform& parent) {
    Engine::GameObject& marker = Engine::GameObject::Create("TargetMarker", &parent);
    Engine::GameObject& spinner = Engine::GameObject::Create("Rotation", &marker.GetTransform());
    for (int arc = 0; arc < kMarkerArcs; ++arc) AddArc(spinner.GetTransform(), arc);
    return marker.AddComponent<TargetMarkerView>(&spinner.GetTransform());
}

}  // namespace

WeaponModuleView& AddWeaponModuleView(Engine::GameObject& holder,
                                      const std::vector<std::string>& bulletPrefabs, int bulletsPerPool) {
    // The marker comes first because the view takes it in its constructor.
    TargetMarkerView& marker = AddTargetMarker(holder.GetTransform());
    return holder.AddComponent<WeaponModuleView>(&marker, bulletPrefabs, bulletsPerPool);
}

}  // namespace Game::Level::Weapon
