#pragma once
// A ribbon left behind a moving object: every frame the object's world position is recorded
// (when it moved at least MinVertexDistance), points older than Time seconds fall off the end,
// and the ribbon tapers from StartWidth at the object to EndWidth at its oldest point. Clear()
// forgets the points; enabling the object clears too, so a pooled bullet never draws a streak
// from where it was before.

#include "engine/render/EffectGeometry.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

#include <deque>
#include <memory>
#include <vector>

namespace Engine {

class TrailRenderer : public Behaviour {
public:
    TrailRenderer();

    float GetTime() const { return _time; }
    void SetTime(float seconds) { _time = seconds; }
    float StartWidth = 0.08f;
    float EndWidth = 0.0f;
    glm::vec4 StartColor{1.0f, 0.9f, 0.6f, 1.0f};
    glm::vec4 EndColor{1.0f, 0.6f, 0.2f, 0.0f};
    float MinVertexDistance = 0.05f;
    bool Emitting = true;

    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }

    void Clear() { _points.clear(); }
    std::size_t GetPointCount() const { return _points.size(); }

    // Records the object's position at game time `now` and drops expired points (the renderer
    // calls it at collection with the game clock).
    void Step(double now);
    std::size_t AppendGeometry(std::vector<EffectVertex>& out, double now) const;

    static const std::vector<TrailRenderer*>& AllEnabled();
    void Submit(class Renderer& renderer, double now);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Point {
        glm::vec3 Position;
        double Time;
    };
    std::deque<Point> _points;
    float _time = 0.3f;
    std::shared_ptr<Material> _material;
};

}  // namespace Engine
