#pragma once
// How a surface is shaded: a base colour (multiplying the vertex colours and the texture), an
// optional texture, the blend mode (opaque surfaces are batched; blended ones are drawn after
// them, back to front), culling, and whether the sun, shadows and fog apply. Shared by
// reference: renderers hold a shared_ptr, and draws are grouped by material identity.

#include "engine/anim/ModelAsset.h"
#include "engine/render/Device.h"
#include "engine/render/Texture.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class Material {
public:
    Material();
    explicit Material(std::string name, glm::vec4 color = glm::vec4(1.0f));

    static std::shared_ptr<Material> Create(std::string name, glm::vec4 color = glm::vec4(1.0f)) {
        return std::make_shared<Material>(std::move(name), color);
    }
    // A material from a model file's material (colour, texture file, blend, sides).
    static std::shared_ptr<Material> FromModel(const Anim::ModelMaterial& source);

    std::string Name;
    glm::vec4 Color{1.0f};                 // linear RGBA
    std::shared_ptr<Texture> MainTexture;  // null: white
    Gl::Blend Blend = Gl::Blend::Opaque;
    bool DoubleSided = false;
    bool Unlit = false;  // colour as is: no sun, ambient or shadow (fog still applies)
    bool CastShadows = true;
    // A skinned mesh casts its shadow proxy (a box per joint, see Mesh) instead of its full
    // triangles: for crowds, where the shadow pass would otherwise cost as much as the view.
    bool ProxyShadows = false;
    bool ReceiveShadows = true;
    bool Fog = true;
    float Emission = 0.0f;  // 0..1: how much of the colour shows regardless of light

    bool IsTransparent() const { return Blend != Gl::Blend::Opaque; }
    std::uint32_t Id() const { return _id; }

private:
    std::uint32_t _id;
};

}  // namespace Engine
