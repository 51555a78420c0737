#pragma once
// Draws a mesh with a material at its object's transform. Renderers of the same mesh and
// material are drawn together in one instanced draw, whatever their number.

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Behaviour.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <vector>

namespace Engine {

class MeshRenderer : public Behaviour {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    // Multiplies the material colour for this renderer only (batching is kept).
    void SetTint(glm::vec4 tint) { _tint = tint; }
    glm::vec4 GetTint() const { return _tint; }
    // 0..1: how far the surface is washed to white (a hit's flash); 0 by default.
    void SetFlash(float flash) { _flash = flash; }
    float GetFlash() const { return _flash; }
    // Placement of the mesh relative to the object (e.g. a model node's rest matrix).
    void SetLocalMatrix(const glm::mat4& matrix) { _local = matrix; }
    const glm::mat4& GetLocalMatrix() const { return _local; }

    static const std::vector<MeshRenderer*>& AllEnabled();
    // Queues this renderer's draw (the renderer calls it at collection).
    void Submit(class Renderer& renderer) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
    glm::vec4 _tint{1.0f};
    float _flash = 0.0f;
    glm::mat4 _local{1.0f};
};

}  // namespace Engine
