#pragma once
// Draws a skinned mesh deformed on the GPU by a palette of joint matrices (model space, as
// Anim::Animator::SkinPalette gives them) at its object's transform, the model's root.
// Renderers of the same mesh and material share one instanced draw: their palettes go into one
// float texture, indexed by instance.

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <memory>
#include <span>
#include <vector>

namespace Engine {

class SkinnedMeshRenderer : public Behaviour {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetTint(glm::vec4 tint) { _tint = tint; }
    glm::vec4 GetTint() const { return _tint; }
    // 0..1: how far the surface is washed to white (a hit's flash); 0 by default.
    void SetFlash(float flash) { _flash = flash; }
    float GetFlash() const { return _flash; }

    // Where the palette comes from each frame: the animator component of the unit's tree
    // (followed into a clone of the tree), a plain animator (not owned; its owner keeps it alive
    // while this renderer can draw), or a fixed palette. Without any the mesh draws in its bind
    // pose.
    void SetAnimator(AnimatorComponent* animator) { _animatorComponent = animator; }
    void SetAnimator(const Anim::Animator* animator) { _animator = animator; }
    void SetPalette(std::vector<glm::mat4> palette) { _palette = std::move(palette); }
    std::span<const glm::mat4> CurrentPalette() const;

    static const std::vector<SkinnedMeshRenderer*>& AllEnabled();
    void Submit(class Renderer& renderer) const;

    void OnCloned(const CloneMap& map) override { _animatorComponent = map.Remap(_animatorComponent); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
    glm::vec4 _tint{1.0f};
    float _flash = 0.0f;
    Handle<AnimatorComponent> _animatorComponent;
    const Anim::Animator* _animator = nullptr;
    std::vector<glm::mat4> _palette;
};

}  // namespace Engine
