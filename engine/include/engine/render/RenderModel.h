#pragma once
// The GPU side of a loaded model: a Mesh and a Material per primitive, with the model-space rest
// matrix of the node that carries it. Made once per model file and shared (RenderModel::Get
// caches by path). AddRenderers puts renderers on a unit's node objects (as
// CreateModelNodeTree builds them): a SkinnedMeshRenderer driven by the tree's animator on the
// skinned mesh's node, a MeshRenderer on every rigid mesh's node.

#include "engine/anim/ModelAsset.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

class RenderModel {
public:
    struct Part {
        std::shared_ptr<Mesh> MeshPtr;
        std::shared_ptr<Material> MaterialPtr;
        int Node = -1;               // index into the model's Nodes
        glm::mat4 RestMatrix{1.0f};  // the node's model-space matrix in the rest pose
        bool Skinned = false;
    };

    // Uploads every primitive. Needs a current GL context; throws RenderError naming the model.
    explicit RenderModel(std::shared_ptr<const Anim::ModelAsset> model);

    // The cached GPU model of the file (loading it through GltfLoader when needed). Throws
    // Anim::GltfError or RenderError naming the file.
    static std::shared_ptr<const RenderModel> Get(const std::string& path);
    static std::shared_ptr<const RenderModel> Get(std::shared_ptr<const Anim::ModelAsset> model);
    // Drops the cached models (renderers keep what they use); before the GL context goes.
    static void ClearCache();

    const Anim::ModelAsset& Model() const { return *_model; }
    const std::shared_ptr<const Anim::ModelAsset>& ModelPtr() const { return _model; }
    const std::vector<Part>& Parts() const { return _parts; }
    // Model-space bounds of the rest pose.
    const Bounds& GetBounds() const { return _bounds; }

    // Adds the renderers to the node objects of `nodes` (by node index, as CreateModelNodeTree
    // fills it). Skinned parts read their palette from the AnimatorComponent found on the tree's
    // root, or draw in the bind pose when there is none.
    void AddRenderers(const std::vector<Transform*>& nodes) const;
    // Builds the model's node tree under `parent` and adds the renderers; returns its root.
    GameObject& Instantiate(Transform* parent = nullptr) const;

private:
    std::shared_ptr<const Anim::ModelAsset> _model;
    std::vector<Part> _parts;
    Bounds _bounds;
};

}  // namespace Engine
