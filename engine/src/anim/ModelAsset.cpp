/*
 * Finds nodes and clips by exact name with a linear scan; the first match wins and -1 means there
 * is none.
 */
#include "engine/anim/ModelAsset.h"

namespace Engine::Anim {

int ModelAsset::FindNode(const std::string& name) const {
    for (std::size_t i = 0; i < Nodes.size(); ++i)
        if (Nodes[i].Name == name) return static_cast<int>(i);
    return -1;
}

int ModelAsset::FindClip(const std::string& name) const {
    for (std::size_t i = 0; i < Clips.size(); ++i)
        if (Clips[i].Name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace Engine::Anim
