/*
 * Turns a loaded model asset into meshes, materials and rest-pose placements that many scene
 * objects can share. Construction flattens the node tree into parts, one per primitive of each
 * node with a mesh, and measures the bounds of the whole model. Get hands out cached instances by
 * path, while Instantiate creates the node objects for one placement and AddRenderers attaches
 * renderers to them that share the parts' meshes and materials.
 */
#include "engine/render/RenderModel.h"

#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/GltfLoader.h"
#include "engine/anim/ModelNodeTree.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>
#include <map>

namespace Engine {

namespace {

// Held strongly: renderers keep only meshes and materials, and a model placed again later must
// reuse them, or every placement would become a batch of its own.
std::map<std::string, std::shared_ptr<const RenderModel>>& Cache() {
    static std::map<std::string, std::shared_ptr<const RenderModel>> cache;
    return cache;
}

glm::mat4 LocalMatrix(const Anim::ModelNode& n) {
    return glm::translate(glm::mat4(1.0f), n.Translation) * glm::mat4_cast(n.Rotation) *
           glm::scale(glm::mat4(1.0f), n.Scale);
}

}  // namespace

RenderModel::RenderModel(std::shared_ptr<const Anim::ModelAsset> model) : _model(std::move(model)) {
    const Anim::ModelAsset& m = *_model;
    std::vector<glm::mat4> rest(m.Nodes.size());
    for (std::size_t i = 0; i < m.Nodes.size(); ++i) {
        const Anim::ModelNode& n = m.Nodes[i];
        // Reads the parent's finished matrix, so parents must come before their children in Nodes.
        rest[i] = n.Parent >= 0 ? rest[std::size_t(n.Parent)] * LocalMatrix(n) : LocalMatrix(n);
    }
    std::vector<std::shared_ptr<Material>> materials;
    for (const Anim::ModelMaterial& source : m.Materials) materials.push_back(Material::FromModel(source));
    // Used by primitives whose material index is negative or out of range.
    auto fallback = Material::Create(m.Path + " default");

    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (std::size_t i = 0; i < m.Nodes.size(); ++i) {
        const Anim::ModelNode& n = m.Nodes[i];
        if (n.Mesh < 0) continue;
        const Anim::ModelMesh& mesh = m.Meshes[std::size_t(n.Mesh)];
        for (std::size_t p = 0; p < mesh.Primitives.size(); ++p) {
            const Anim::MeshPrimitive& primitive = mesh.Primitives[p];
            Part part;
            part.MeshPtr = Mesh::Create(primitive, m.Path + ": " + mesh.Name + "/" + std::to_string(p));
            part.MaterialPtr = primitive.Material >= 0 && std::size_t(primitive.Material) < materials.size()
                                   ? materials[std::size_t(primitive.Material)]
                                   : fallback;
            part.Node = int(i);
            part.RestMatrix = rest[i];
            // A node can name a skin while its mesh carries no skinning data; such a part gets a
            // plain MeshRenderer.
            part.Skinned = n.Skin >= 0 && part.MeshPtr->IsSkinned();
            const Bounds& b = part.MeshPtr->GetBounds();
            // Transforms all eight corners, since under rotation the box's Min and Max alone no
            // longer give the extremes. Bits pick the side per axis: c = 5 is Max.x, Min.y, Max.z.
            for (int c = 0; c < 8; ++c) {
                glm::vec3 corner((c & 1) ? b.Max.x : b.Min.x, (c & 2) ? b.Max.y : b.Min.y,
                                 (c & 4) ? b.Max.z : b.Min.z);
                glm::vec3 p3 = glm::vec3(rest[i] * glm::vec4(corner, 1.0f));
                lo = glm::min(lo, p3);
                hi = glm::max(hi, p3);
            }
            _parts.push_back(std::move(part));
        }
    }
    // With no parts, lo and hi still hold their inverted start values, so default bounds are used.
    _bounds = _parts.empty() ? Bounds{} : Bounds{lo, hi};
}

std::shared_ptr<const RenderModel> RenderModel::Get(std::shared_ptr<const Anim::ModelAsset> model) {
    auto& slot = Cache()[model->Path];
    // The path is only the key. If the asset was loaded anew under the same path, the pointers
    // differ and the entry is rebuilt; holders of the old RenderModel keep it alive.
    if (slot && slot->_model == model) return slot;
    auto made = std::make_shared<const RenderModel>(std::move(model));
    slot = made;
    return made;
}

std::shared_ptr<const RenderModel> RenderModel::Get(const std::string& path) {
    return Get(Anim::GltfLoader::Load(path));
}

void RenderModel::ClearCache() { Cache().clear(); }

// Expects nodes in the order of the model's Nodes, because Part::Node indexes both. Parts whose
// node is null or past the end of the list are skipped.
void RenderModel::AddRenderers(const std::vector<Transform*>& nodes) const {
    AnimatorComponent* animator = nullptr;
    if (!nodes.empty() && nodes.front())
        animator = nodes.front()->GetGameObject().GetComponentInParent<AnimatorComponent>();
    for (const Part& part : _parts) {
        Transform* node = std::size_t(part.Node) < nodes.size() ? nodes[std::size_t(part.Node)] : nullptr;
        if (!node) continue;
        GameObject& object = node->GetGameObject();
        if (part.Skinned) {
            auto& r = object.AddComponent<SkinnedMeshRenderer>(part.MeshPtr, part.MaterialPtr);
            // When the lookup from the first node found nothing, each skinned object searches its
            // own parents until one succeeds; that animator then serves the remaining parts.
            if (!animator) animator = object.GetComponentInParent<AnimatorComponent>();
            if (animator) r.SetAnimator(animator);
        } else {
            object.AddComponent<MeshRenderer>(part.MeshPtr, part.MaterialPtr);
        }
    }
}

GameObject& RenderModel::Instantiate(Transform* parent) const {
    std::vector<Transform*> nodes;
    GameObject& root = CreateModelNodeTree(*_model, parent, &nodes);
    AddRenderers(nodes);
    return root;
}

}  // namespace Engine
