/*
 * Draws a fading ribbon behind a moving object. Submit lets Step drop expired points and record
 * the current position, then AppendGeometry turns what is left into vertices in the renderer's
 * effect buffer. Points are kept oldest first, which both the expiry at the front and the ribbon's
 * order rely on.
 */
#include "engine/render/TrailRenderer.h"

#include "Registry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Engine {

namespace {
Detail::Registry<TrailRenderer> g_trails;
}

TrailRenderer::TrailRenderer() : _material(LineRenderer::DefaultMaterial()) {}

// With _time at 0.5, a point made at 10.0 is kept at 10.5 and dropped at 10.6. Expiry comes before
// the Emitting check, so a trail that stopped emitting still runs out.
void TrailRenderer::Step(double now) {
    while (!_points.empty() && now - _points.front().Time > double(_time)) _points.pop_front();
    if (!Emitting) return;
    glm::vec3 p = GetTransform().GetPosition();
    if (_points.empty() || glm::distance(_points.back().Position, p) >= MinVertexDistance)
        _points.push_back({p, now});
}

std::size_t TrailRenderer::AppendGeometry(std::vector<EffectVertex>& out, double now) const {
    if (_points.empty() || _time <= 0.0f) return 0;
    thread_local std::vector<LinePoint> points;
    points.clear();
    // Oldest first; a point's age sets its width and colour, fading towards the end.
    for (const Point& p : _points) {
        // With _time at 2, a point half a second old has age 0.25, so a width going from 1 to 0 is
        // 0.75 there.
        float age = float(std::clamp((now - p.Time) / double(_time), 0.0, 1.0));
        points.push_back(
            {p.Position, glm::mix(StartWidth, EndWidth, age), glm::mix(StartColor, EndColor, age)});
    }
    // The ribbon reaches the object itself, not only the last point far enough to be kept.
    if (Emitting) points.push_back({GetTransform().GetPosition(), StartWidth, StartColor});
    return EffectGeometry::AppendRibbon(out, points, false);
}

const std::vector<TrailRenderer*>& TrailRenderer::AllEnabled() { return g_trails.Items(); }

void TrailRenderer::OnEnable() {
    Clear();
    g_trails.Add(this);
}

void TrailRenderer::OnDisable() { g_trails.Remove(this); }

void TrailRenderer::Submit(Renderer& renderer, double now) {
    Step(now);
    if (!_material) return;
    auto& out = renderer.BeginEffect();
    std::size_t first = out.size();
    if (AppendGeometry(out, now) == 0) return;
    // A non-zero count means _points is not empty, so back() is valid here.
    renderer.EndEffect(*_material, first, _points.back().Position, GetGameObject().GetLayer());
}

}  // namespace Engine
