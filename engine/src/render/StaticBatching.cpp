/*
 * Bakes the enabled, unskinned meshes under a root into one world-space mesh per distinct look, so
 * that many small renderers become a few large ones. Combine walks the renderers, LookOf turns
 * each one's material, tint and layer into a map key, and Append adds the transformed vertices to
 * the group under that key. The sources are switched off, not destroyed, and each group then gets
 * a child object holding its merged mesh.
 */
#include "engine/render/StaticBatching.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <map>
#include <tuple>

namespace Engine {

namespace {

// Everything that must be equal for two renderers to share a batch; the layer last, so that a
// batch stays visible to exactly the cameras that saw its renderers.
using Look =
    std::tuple<float, float, float, float, const Texture*, int, bool, bool, bool, bool, bool, float, int>;

// The tint is multiplied in first, so a white material tinted red and a red material with a white
// tint share a batch.
Look LookOf(const Material& m, glm::vec4 tint, int layer) {
    glm::vec4 c = m.Color * tint;
    return {c.r,          c.g,           c.b,     c.a,           m.MainTexture.get(),
            int(m.Blend), m.DoubleSided, m.Unlit, m.CastShadows, m.ReceiveShadows,
            m.Fog,        m.Emission,    layer};
}

void Append(MeshData& out, const MeshData& in, const glm::mat4& world) {
    const std::uint32_t base = std::uint32_t(out.Positions.size());
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(world));
    for (std::size_t i = 0; i < in.Positions.size(); ++i) {
        out.Positions.push_back(glm::vec3(world * glm::vec4(in.Positions[i], 1.0f)));
        // Missing attributes get defaults because meshes with and without them can land in one
        // batch, and the arrays must stay equally long.
        out.Normals.push_back(in.Normals.empty() ? glm::vec3(0, 1, 0)
                                                 : glm::normalize(normalMatrix * in.Normals[i]));
        out.Colors.push_back(in.Colors.empty() ? glm::vec4(1.0f) : in.Colors[i]);
        out.Uvs.push_back(in.Uvs.empty() ? glm::vec2(0.0f) : in.Uvs[i]);
    }
    // Baked through a mirroring matrix, every triangle would face inwards: turn its winding back.
    const bool mirrored = glm::determinant(glm::mat3(world)) < 0.0f;
    // Indices are shifted past the vertices already there: with 24 in the batch, index 5 becomes
    // 29. Leftover indices that make no full triangle are dropped.
    for (std::size_t i = 0; i + 2 < in.Indices.size(); i += 3) {
        out.Indices.push_back(base + in.Indices[i]);
        out.Indices.push_back(base + in.Indices[mirrored ? i + 2 : i + 1]);
        out.Indices.push_back(base + in.Indices[mirrored ? i + 1 : i + 2]);
    }
}

}  // namespace

int StaticBatching::Combine(GameObject& root) {
    struct Group {
        std::shared_ptr<Material> MaterialPtr;
        MeshData Data;
    };
    std::map<Look, Group> groups;
    int merged = 0;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->IsActiveAndEnabled() || !r->GetMesh() || !r->GetMaterial() || r->GetMesh()->IsSkinned())
            continue;
        Group& g = groups[LookOf(*r->GetMaterial(), r->GetTint(), r->GetGameObject().GetLayer())];
        if (!g.MaterialPtr) {
            // A copy, so that folding the tint into the colour leaves the source material
            // unchanged for its other users.
            g.MaterialPtr = std::make_shared<Material>(*r->GetMaterial());
            g.MaterialPtr->Color *= r->GetTint();
            g.MaterialPtr->Name += " (static batch)";
        }
        Append(g.Data, r->GetMesh()->Data(), r->GetTransform().GetLocalToWorldMatrix() * r->GetLocalMatrix());
        r->SetEnabled(false);
        ++merged;
    }
    // The batches are in world space: their renderers sit on children kept at the world origin.
    int n = 0;
    for (auto& [look, g] : groups) {
        GameObject& holder = GameObject::Create("Static Batch " + std::to_string(n++), &root.GetTransform());
        holder.GetTransform().SetPosition(glm::vec3(0.0f));
        holder.GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
        // Index 12 is the layer's place in Look; a field added before it moves this index.
        holder.SetLayer(std::get<12>(look));
        holder.AddComponent<MeshRenderer>(Mesh::Create(g.Data, root.GetName() + " static batch"),
                                          g.MaterialPtr);
    }
    return merged;
}

}  // namespace Engine
