/*
 * Keeps a list of enabled billboards and turns each into one camera-independent quad of effect
 * vertices, queued with the renderer under its material.
 */
#include "engine/render/Billboard.h"

#include "Registry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
Detail::Registry<Billboard> g_billboards;
}

Billboard::Billboard() : _material(ParticleSystem::DefaultMaterial()) {}

const std::vector<Billboard*>& Billboard::AllEnabled() { return g_billboards.Items(); }
void Billboard::OnEnable() { g_billboards.Add(this); }
void Billboard::OnDisable() { g_billboards.Remove(this); }

void Billboard::Submit(Renderer& renderer) const {
    if (!_material) return;
    glm::vec3 centre = GetTransform().GetPosition();
    auto& out = renderer.BeginEffect();
    // Taken before appending, because EndEffect needs to know where this quad's vertices begin in
    // the buffer.
    std::size_t first = out.size();
    EffectGeometry::AppendBillboard(out, centre, Size, Rotation, Color);
    renderer.EndEffect(*_material, first, centre, GetGameObject().GetLayer());
}

}  // namespace Engine
