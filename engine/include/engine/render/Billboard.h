#pragma once
// A quad at its object's position that always faces the camera: markers, glows, sprites.

#include "engine/render/EffectGeometry.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <vector>

namespace Engine {

class Billboard : public Behaviour {
public:
    Billboard();

    glm::vec2 Size{1.0f};  // world units
    glm::vec4 Color{1.0f};
    float Rotation = 0.0f;  // degrees in the view plane
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }

    static const std::vector<Billboard*>& AllEnabled();
    void Submit(class Renderer& renderer) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> _material;
};

}  // namespace Engine
