#include "engine/anim/Skeleton.h"

#include <stdexcept>

namespace Engine::Anim {

glm::mat4 NodeTransform::Matrix() const
{
    glm::mat4 m = glm::mat4_cast(Rotation);
    m[0] *= Scale.x;
    m[1] *= Scale.y;
    m[2] *= Scale.z;
    m[3] = glm::vec4(Translation, 1.0f);
    return m;
}

Skeleton::Skeleton(const ModelAsset& model)
{
    _parents.reserve(model.Nodes.size());
    _rest.reserve(model.Nodes.size());
    for (std::size_t i = 0; i < model.Nodes.size(); ++i) {
        const ModelNode& n = model.Nodes[i];
        if (n.Parent >= static_cast<int>(i))
            throw std::invalid_argument(model.Path + ": node " + n.Name + " comes before its parent");
        _parents.push_back(n.Parent);
        _rest.push_back({n.Translation, n.Rotation, n.Scale});
    }
    // The palette follows the skin of the first skinned mesh node: our units have one skin.
    int skin = model.Skins.empty() ? -1 : 0;
    for (const ModelNode& n : model.Nodes)
        if (n.Mesh >= 0 && n.Skin >= 0) {
            skin = n.Skin;
            break;
        }
    if (skin >= 0) {
        _joints = model.Skins[static_cast<std::size_t>(skin)].Joints;
        _inverseBind = model.Skins[static_cast<std::size_t>(skin)].InverseBindMatrices;
    }
}

void Skeleton::ComputeModelMatrices(std::span<const NodeTransform> local, std::span<glm::mat4> model) const
{
    const std::size_t n = _parents.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int p = _parents[i];
        model[i] = p < 0 ? local[i].Matrix() : model[static_cast<std::size_t>(p)] * local[i].Matrix();
    }
}

void Skeleton::ComputePalette(std::span<const glm::mat4> model, std::span<glm::mat4> palette) const
{
    for (std::size_t j = 0; j < _joints.size(); ++j)
        palette[j] = model[static_cast<std::size_t>(_joints[j])] * _inverseBind[j];
}

}  // namespace Engine::Anim
