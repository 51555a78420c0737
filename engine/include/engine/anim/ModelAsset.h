#pragma once
// The CPU-side data of a loaded model (a glTF 2.0 file): its node tree, meshes, materials,
// skins and animation clips, as plain data. The renderer uploads meshes and skins from it, the
// animator samples its clips, physics builds ragdolls from its skeleton.
//
// Frame: everything is in the engine's left-handed frame (+X right, +Y up, +Z forward). glTF
// files are right-handed; the loader mirrors them on X (positions, normals, translations,
// rotations, inverse bind matrices), which leaves a model looking exactly as in any glTF
// viewer. Triangles are counter-clockwise on screen when seen from their front through the
// engine's left-handed camera (GL's default front face); in numbers, for a front triangle
// a, b, c with outward normal n, dot(cross(b - a, c - a), n) < 0 in the engine frame.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Anim {

// One node of the model's tree. Nodes are ordered parents first (Parent < own index), so one
// forward pass over Nodes computes every world matrix.
struct ModelNode {
    std::string Name;
    int Parent = -1;              // index into ModelAsset::Nodes; -1 for a root
    std::vector<int> Children;    // indices into ModelAsset::Nodes, in file order
    glm::vec3 Translation{0.0f};  // local rest pose
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};
    int Mesh = -1;  // index into ModelAsset::Meshes; -1 for none
    int Skin = -1;  // index into ModelAsset::Skins; -1 when the mesh is rigid
};

// One draw of a mesh: triangles with one material. Attribute arrays are either empty (absent
// in the file) or as long as Positions.
struct MeshPrimitive {
    std::vector<glm::vec3> Positions;
    std::vector<glm::vec3> Normals;
    std::vector<glm::vec4> Colors;       // linear RGBA; u8 and u16 colours are normalised to floats
    std::vector<glm::vec2> Uvs;          // first texture coordinate set
    std::vector<glm::u16vec4> Joints;    // four indices into the skin's Joints (u8 widened)
    std::vector<glm::vec4> Weights;      // four weights per vertex, summing to 1
    std::vector<std::uint32_t> Indices;  // triangle list; generated 0..n-1 when the file has none
    int Material = -1;                   // index into ModelAsset::Materials; -1 for the default
};

struct ModelMesh {
    std::string Name;
    std::vector<MeshPrimitive> Primitives;
};

struct ModelMaterial {
    std::string Name;
    glm::vec4 BaseColor{1.0f};     // linear RGBA factor; multiplies vertex colour and texture
    std::string BaseColorTexture;  // file path resolved against the model's folder; empty for none
    bool FlatShaded = false;       // normals are per face (vertices are not shared between faces)
    bool AlphaBlend = false;       // glTF alphaMode BLEND
    bool DoubleSided = false;
};

// A skeleton binding: which nodes deform the mesh and their bind poses.
struct Skin {
    std::string Name;
    std::vector<int> Joints;                     // node indices; a vertex's Joints index this array
    std::vector<glm::mat4> InverseBindMatrices;  // one per joint (identity when the file has none)
    int Skeleton = -1;                           // common root node, -1 when the file names none
};

// Keyframes of one property of one node. Times are ascending seconds; Values has one entry per
// time (linear or step interpolation) — cubic spline tangents are dropped by the loader.
template <typename T>
struct KeyTrack {
    std::vector<float> Times;
    std::vector<T> Values;
    bool Step = false;  // hold each key until the next (glTF STEP)
    bool Empty() const { return Times.empty(); }
};

// Everything a clip animates on one node.
struct NodeChannel {
    int Node = -1;  // index into ModelAsset::Nodes
    KeyTrack<glm::vec3> Translation;
    KeyTrack<glm::quat> Rotation;
    KeyTrack<glm::vec3> Scale;
};

struct AnimationClip {
    std::string Name;
    float Duration = 0.0f;              // seconds: the last key time over all channels
    std::vector<NodeChannel> Channels;  // at most one per node
};

struct ModelAsset {
    std::string Path;  // the file it was loaded from
    std::vector<ModelNode> Nodes;
    std::vector<int> Roots;  // nodes of the default scene without a parent
    std::vector<ModelMesh> Meshes;
    std::vector<ModelMaterial> Materials;
    std::vector<Skin> Skins;
    std::vector<AnimationClip> Clips;

    // Index of the first node / clip with that name, or -1.
    int FindNode(const std::string& name) const;
    int FindClip(const std::string& name) const;
};

}  // namespace Engine::Anim
