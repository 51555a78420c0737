#pragma once
// What the art generator builds before writing it out: a node tree, flat-shaded meshes with
// vertex colours (each vertex bound to one joint, or none), and clips of per-node keys. Authored
// in the engine's frame (+X right, +Y up, +Z forward); the writer turns it into glTF's frame.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace ArtGen {

struct ArtNode {
    std::string Name;
    int Parent = -1;
    glm::vec3 Translation{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};
    int Mesh = -1;         // index into ArtModel::Meshes
    bool Skinned = false;  // the mesh is bound to ArtModel::Joints (vertices in model space)
};

struct ArtMesh {
    std::string Name;
    std::vector<glm::vec3> Positions;
    std::vector<glm::vec3> Normals;
    std::vector<glm::vec4> Colors;     // linear RGBA
    std::vector<std::uint8_t> Joints;  // one joint per vertex (rigid skinning); empty when rigid
    std::vector<std::uint32_t> Indices;
};

struct ArtTrack {
    int Node = -1;
    std::vector<float> Times;
    std::vector<glm::quat> Rotations;     // empty or as long as Times
    std::vector<glm::vec3> Translations;  // empty or as long as Times
};

struct ArtClip {
    std::string Name;
    std::vector<ArtTrack> Tracks;
};

struct ArtModel {
    std::string Name;            // also the file name (<Name>.glb) and the root node's name
    std::vector<ArtNode> Nodes;  // parents first
    std::vector<ArtMesh> Meshes;
    std::vector<int> Joints;  // skin joints (node indices); empty for rigid models
    std::vector<ArtClip> Clips;

    int AddNode(const std::string& name, int parent, glm::vec3 translation,
                glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    int FindNode(const std::string& name) const;
    // World (model-space) matrix of a node in the rest pose.
    glm::mat4 RestMatrix(int node) const;
};

}  // namespace ArtGen
