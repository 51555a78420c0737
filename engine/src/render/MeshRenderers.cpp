// MeshRenderer and SkinnedMeshRenderer: registration and submission.

#include "Registry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
// Each list holds the enabled components of its kind. OnEnable and OnDisable keep it current, and
// Registry ignores a second Add or a Remove of something not listed.
Detail::Registry<MeshRenderer> g_meshRenderers;
Detail::Registry<SkinnedMeshRenderer> g_skinnedRenderers;
}  // namespace

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : _mesh(std::move(mesh)), _material(std::move(material)) {}

const std::vector<MeshRenderer*>& MeshRenderer::AllEnabled() { return g_meshRenderers.Items(); }
void MeshRenderer::OnEnable() { g_meshRenderers.Add(this); }
void MeshRenderer::OnDisable() { g_meshRenderers.Remove(this); }

void MeshRenderer::Submit(Renderer& renderer) const {
    // A renderer without a mesh or a material draws nothing.
    if (!_mesh || !_material) return;
    // _local applies first, in the object's own space, and the transform then carries the result
    // into the world.
    renderer.DrawMesh(*_mesh, *_material, GetTransform().GetLocalToWorldMatrix() * _local, _tint,
                      GetGameObject().GetLayer(), _flash);
}

SkinnedMeshRenderer::SkinnedMeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : _mesh(std::move(mesh)), _material(std::move(material)) {}

const std::vector<SkinnedMeshRenderer*>& SkinnedMeshRenderer::AllEnabled() {
    return g_skinnedRenderers.Items();
}
void SkinnedMeshRenderer::OnEnable() { g_skinnedRenderers.Add(this); }
void SkinnedMeshRenderer::OnDisable() { g_skinnedRenderers.Remove(this); }

// An animator component wins over a directly set animator, and the stored palette serves when
// neither exists. The span only views the matrices, so their owner must keep them in place while
// it is used.
std::span<const glm::mat4> SkinnedMeshRenderer::CurrentPalette() const {
    if (const AnimatorComponent* component = _animatorComponent.Get()) return component->SkinPalette();
    if (_animator) return _animator->SkinPalette();
    return _palette;
}

void SkinnedMeshRenderer::Submit(Renderer& renderer) const {
    if (!_mesh || !_material) return;
    const glm::mat4& world = GetTransform().GetLocalToWorldMatrix();
    // A mesh without joint data goes the plain way and its palette is never asked for.
    if (_mesh->IsSkinned())
        renderer.DrawSkinnedMesh(*_mesh, *_material, world, CurrentPalette(), _tint,
                                 GetGameObject().GetLayer(), _flash);
    else
        renderer.DrawMesh(*_mesh, *_material, world, _tint, GetGameObject().GetLayer(), _flash);
}

}  // namespace Engine
