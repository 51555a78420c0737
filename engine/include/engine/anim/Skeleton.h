#pragma once
// The animated side of a model: its node tree as flat arrays (parents first), its rest pose and
// the joints of its first skin. Turns a local pose into node matrices and a skinning palette.
// Built once per model and shared by every animator of that model.

#include "engine/anim/ModelAsset.h"

#include <span>
#include <vector>

namespace Engine::Anim {

// A node's local transform, applied as translate * rotate * scale.
struct NodeTransform {
    glm::vec3 Translation{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};

    glm::mat4 Matrix() const;
};

class Skeleton {
public:
    explicit Skeleton(const ModelAsset& model);

    std::size_t NodeCount() const { return _parents.size(); }
    std::size_t JointCount() const { return _joints.size(); }
    int Parent(std::size_t node) const { return _parents[node]; }
    const std::vector<NodeTransform>& RestPose() const { return _rest; }
    // Node index of each palette entry (the first skin's joints; empty for a rigid model).
    const std::vector<int>& Joints() const { return _joints; }

    // Node matrices relative to the model's root from local transforms (both NodeCount long).
    void ComputeModelMatrices(std::span<const NodeTransform> local, std::span<glm::mat4> model) const;
    // The node carrying the skinned mesh (-1 for a rigid model).
    int SkinnedMeshNode() const { return _meshNode; }
    // palette[j] = inverse(model matrix of the skinned mesh node) * model matrix of joint j * its
    // inverse bind matrix (JointCount long): takes a bind-pose vertex bound to joint j to its
    // posed place in the space of the mesh's node. A renderer on the mesh node's object therefore
    // draws it right even when the game moves a node above both mesh and skeleton (a unit's
    // "Model" node); with our assets, where the mesh node rests at the model's origin, that is
    // also model space.
    void ComputePalette(std::span<const glm::mat4> model, std::span<glm::mat4> palette) const;

private:
    std::vector<int> _parents;
    std::vector<NodeTransform> _rest;
    std::vector<int> _joints;
    std::vector<glm::mat4> _inverseBind;
    int _meshNode = -1;
};

}  // namespace Engine::Anim
