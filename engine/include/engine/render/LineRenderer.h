#pragma once
// A polyline drawn as a flat ribbon that always faces the camera: a list of points in the
// object's local space or in world space, a width (start to end), a colour (start to end), and
// an optional loop that closes the last point back to the first (range rings, outlines).

#include "engine/render/EffectGeometry.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <vector>

namespace Engine {

class LineRenderer : public Behaviour {
public:
    LineRenderer();

    void SetPositions(std::vector<glm::vec3> positions) { _positions = std::move(positions); }
    void SetPosition(std::size_t index, glm::vec3 position);  // throws std::out_of_range
    const std::vector<glm::vec3>& GetPositions() const { return _positions; }
    std::size_t GetPositionCount() const { return _positions.size(); }

    // True: positions are world points; false: local to the object (moving with it).
    bool UseWorldSpace = true;
    bool Loop = false;
    float StartWidth = 0.1f;
    float EndWidth = 0.1f;
    glm::vec4 StartColor{1.0f};
    glm::vec4 EndColor{1.0f};

    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }

    // The points as drawn: in world space, with width and colour interpolated along the line.
    std::vector<LinePoint> WorldPoints() const;
    // Appends the ribbon's vertices; returns how many.
    std::size_t AppendGeometry(std::vector<EffectVertex>& out) const;

    static const std::vector<LineRenderer*>& AllEnabled();
    void Submit(class Renderer& renderer) const;

    // The default material of lines and trails: unlit, alpha blended, double sided.
    static const std::shared_ptr<Material>& DefaultMaterial();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<glm::vec3> _positions;
    std::shared_ptr<Material> _material;
};

}  // namespace Engine
