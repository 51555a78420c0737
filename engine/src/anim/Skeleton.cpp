/*
 * Flattens a model's node tree into parallel arrays of parents and rest transforms, then turns a
 * pose into skinning matrices. The constructor copies what it needs from the asset and picks one
 * skin. Each frame's path is local transforms, then ComputeModelMatrices, then ComputePalette,
 * which reads the model matrices the former wrote. Spans are indexed unchecked, so callers must
 * size them by node count and joint count.
 */
#include "engine/anim/Skeleton.h"

#include "engine/scene/Affine.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <stdexcept>

namespace Engine::Anim {

namespace {

// Exact comparison: a matrix off by a rounding error merely takes the longer route through the
// inverse.
bool IsIdentity(const glm::mat4& m) { return m == glm::mat4(1.0f); }

}  // namespace

glm::mat4 NodeTransform::Matrix() const { return Affine::Compose(Translation, Rotation, Scale); }

Skeleton::Skeleton(const ModelAsset& model) {
    _parents.reserve(model.Nodes.size());
    _rest.reserve(model.Nodes.size());
    for (std::size_t i = 0; i < model.Nodes.size(); ++i) {
        const ModelNode& n = model.Nodes[i];
        // ComputeModelMatrices relies on this order. Node 3 may have parent 2 or a negative one (a
        // root), but parent 3 or 5 throws.
        if (n.Parent >= static_cast<int>(i))
            throw std::invalid_argument(model.Path + ": node " + n.Name + " comes before its parent");
        _parents.push_back(n.Parent);
        _rest.push_back({n.Translation, n.Rotation, n.Scale});
    }
    // The palette follows the skin of the first skinned mesh node: our units have one skin.
    int skin = model.Skins.empty() ? -1 : 0;
    for (std::size_t i = 0; i < model.Nodes.size(); ++i)
        if (model.Nodes[i].Mesh >= 0 && model.Nodes[i].Skin >= 0) {
            skin = model.Nodes[i].Skin;
            _meshNode = static_cast<int>(i);
            break;
        }
    // Without a skin the joint list stays empty and ComputePalette writes nothing.
    if (skin >= 0) {
        _joints = model.Skins[static_cast<std::size_t>(skin)].Joints;
        _inverseBind = model.Skins[static_cast<std::size_t>(skin)].InverseBindMatrices;
    }
}

void Skeleton::ComputeModelMatrices(std::span<const NodeTransform> local, std::span<glm::mat4> model) const {
    const std::size_t n = _parents.size();
    // One forward pass is enough, because a parent's matrix is already final when its child reads
    // it.
    for (std::size_t i = 0; i < n; ++i) {
        const int p = _parents[i];
        model[i] =
            p < 0 ? local[i].Matrix() : Affine::Mul(model[static_cast<std::size_t>(p)], local[i].Matrix());
    }
}

void Skeleton::ComputePalette(std::span<const glm::mat4> model, std::span<glm::mat4> palette) const {
    // The mesh node usually sits at the model's origin; then model space is the mesh's space.
    if (_meshNode < 0 || IsIdentity(model[static_cast<std::size_t>(_meshNode)])) {
        for (std::size_t j = 0; j < _joints.size(); ++j)
            palette[j] = Affine::Mul(model[static_cast<std::size_t>(_joints[j])], _inverseBind[j]);
        return;
    }
    // Brings joints from model space into the mesh node's space. With the mesh node at x = 5 and a
    // joint at x = 7, unrotated and unscaled, the joint lands at x = 2.
    const glm::mat4 toMesh = glm::affineInverse(model[static_cast<std::size_t>(_meshNode)]);
    for (std::size_t j = 0; j < _joints.size(); ++j)
        palette[j] =
            Affine::Mul(toMesh, Affine::Mul(model[static_cast<std::size_t>(_joints[j])], _inverseBind[j]));
}

}  // namespace Engine::Anim
