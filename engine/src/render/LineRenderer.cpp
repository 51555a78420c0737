/*
 * Turns a list of positions into a ribbon and hands it to the renderer as effect geometry. Submit
 * drives the work: WorldPoints gives each position its world place, width and colour,
 * AppendGeometry turns those into vertices, and the renderer receives them with the material.
 * Enabled lines are kept in a registry that AllEnabled exposes.
 */
#include "engine/render/LineRenderer.h"

#include "Registry.h"
#include "SharedResource.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

#include <glm/common.hpp>

#include <stdexcept>
#include <string>

namespace Engine {

namespace {
Detail::Registry<LineRenderer> g_lines;
}

const std::shared_ptr<Material>& LineRenderer::DefaultMaterial() {
    static std::shared_ptr<Material> material;
    return Detail::SharedResource(material, [] {
        auto m = Material::Create("line", glm::vec4(1.0f));
        m->Unlit = true;
        m->Blend = Gl::Blend::Alpha;
        m->DoubleSided = true;
        m->CastShadows = false;
        return m;
    });
}

LineRenderer::LineRenderer() : _material(DefaultMaterial()) {}

// Replaces an existing position only; an index past the end throws and does not grow the list.
void LineRenderer::SetPosition(std::size_t index, glm::vec3 position) {
    if (index >= _positions.size())
        throw std::out_of_range("LineRenderer '" + GetName() + "': position " + std::to_string(index) +
                                " of " + std::to_string(_positions.size()));
    _positions[index] = position;
}

std::vector<LinePoint> LineRenderer::WorldPoints() const {
    std::vector<LinePoint> points;
    points.reserve(_positions.size());
    const std::size_t n = _positions.size();
    const glm::mat4* local = UseWorldSpace ? nullptr : &GetTransform().GetLocalToWorldMatrix();
    for (std::size_t i = 0; i < n; ++i) {
        // The blend runs by index, not by distance: the third of five points gets t = 0.5 however
        // far apart they lie. A single point gets 0, which avoids dividing by zero.
        float t = n > 1 ? float(i) / float(n - 1) : 0.0f;
        glm::vec3 p = local ? glm::vec3(*local * glm::vec4(_positions[i], 1.0f)) : _positions[i];
        points.push_back({p, glm::mix(StartWidth, EndWidth, t), glm::mix(StartColor, EndColor, t)});
    }
    return points;
}

std::size_t LineRenderer::AppendGeometry(std::vector<EffectVertex>& out) const {
    auto points = WorldPoints();
    return EffectGeometry::AppendRibbon(out, points, Loop);
}

const std::vector<LineRenderer*>& LineRenderer::AllEnabled() { return g_lines.Items(); }
void LineRenderer::OnEnable() { g_lines.Add(this); }
void LineRenderer::OnDisable() { g_lines.Remove(this); }

void LineRenderer::Submit(Renderer& renderer) const {
    // A ribbon needs at least two points.
    if (!_material || _positions.size() < 2) return;
    auto& out = renderer.BeginEffect();
    // The effect buffer may already hold other vertices, so EndEffect is told where this line's
    // begin. The geometry must be appended between BeginEffect and EndEffect.
    std::size_t first = out.size();
    AppendGeometry(out);
    glm::vec3 centre = UseWorldSpace ? _positions.front() : GetTransform().GetPosition();
    renderer.EndEffect(*_material, first, centre, GetGameObject().GetLayer());
}

}  // namespace Engine
