/*
 * Builds and queries the node tree of a model. Nodes refer to each other by index into Nodes, so
 * the indices AddNode returns stay valid as long as nodes are only appended.
 */
#include "ArtModel.h"

#include <glm/gtc/matrix_transform.hpp>

namespace ArtGen {

int ArtModel::AddNode(const std::string& name, int parent, glm::vec3 translation, glm::quat rotation) {
    ArtNode node;
    node.Name = name;
    node.Parent = parent;
    node.Translation = translation;
    node.Rotation = rotation;
    Nodes.push_back(node);
    return static_cast<int>(Nodes.size()) - 1;
}

int ArtModel::FindNode(const std::string& name) const {
    for (std::size_t i = 0; i < Nodes.size(); ++i)
        if (Nodes[i].Name == name) return static_cast<int>(i);
    // Also the value that Parent holds for a root.
    return -1;
}

glm::mat4 ArtModel::RestMatrix(int node) const {
    glm::mat4 m(1.0f);
    // Climbs from the node to its root, putting each parent's matrix on the left: root * ... *
    // node. A negative index gives the identity.
    for (int n = node; n >= 0; n = Nodes[static_cast<std::size_t>(n)].Parent) {
        const ArtNode& a = Nodes[static_cast<std::size_t>(n)];
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), a.Translation) * glm::mat4_cast(a.Rotation) *
                                glm::scale(glm::mat4(1.0f), a.Scale);
        m = local * m;
    }
    return m;
}

}  // namespace ArtGen
