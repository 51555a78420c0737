#pragma once
// Rigid (unskinned) models: a root node carrying one mesh, plus named marker nodes.

#include "ArtModel.h"
#include "MeshBuilder.h"

namespace ArtGen {

// Root node <name> with the builder's mesh on it.
inline ArtModel RigidModel(const std::string& name, MeshBuilder& mesh) {
    ArtModel m;
    m.Name = name;
    m.Meshes.push_back(mesh.Take());
    const int root = m.AddNode(name, -1, glm::vec3(0.0f));
    m.Nodes[static_cast<std::size_t>(root)].Mesh = 0;
    return m;
}

}  // namespace ArtGen
