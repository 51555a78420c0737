/*
 * Creates materials, giving each constructed one an id from a shared atomic counter that starts at
 * 1, and converts materials of loaded models.
 */
#include "engine/render/Material.h"

#include "engine/base/Log.h"
#include "engine/render/RenderError.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<std::uint32_t> g_nextMaterialId{1};
}

Material::Material() : _id(g_nextMaterialId++) {}

Material::Material(std::string name, glm::vec4 color)
    : Name(std::move(name)), Color(color), _id(g_nextMaterialId++) {}

// Alpha-blended materials also stop casting shadows. Only a RenderError from the texture is
// caught; other exceptions reach the caller.
std::shared_ptr<Material> Material::FromModel(const Anim::ModelMaterial& source) {
    auto material = Create(source.Name, source.BaseColor);
    material->DoubleSided = source.DoubleSided;
    if (source.AlphaBlend) {
        material->Blend = Gl::Blend::Alpha;
        material->CastShadows = false;
    }
    if (!source.BaseColorTexture.empty()) {
        // A missing picture should not cost the whole model: it draws untextured, and says so.
        try {
            material->MainTexture = Texture::FromFile(source.BaseColorTexture);
        } catch (const RenderError& error) {
            Log::Warning("Material '" + source.Name + "': " + error.what());
        }
    }
    return material;
}

}  // namespace Engine
