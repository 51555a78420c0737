#pragma once
// What the renderer gathered for one frame: instance records grouped into batches (one per
// pipeline, mesh and material), blended mesh draws, bone palette rows and effect geometry.
// Internal to the renderer; filled by Renderer::Draw* and read by the passes.

#include "engine/render/EffectGeometry.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Engine {

class Material;
class Mesh;

namespace Detail {

struct InstanceRecord {
    glm::vec4 Rows[3];  // world matrix, affine rows
    glm::vec4 Extra;    // packed tint, palette base (see Shaders.h)
    glm::vec3 Center;   // world bounding sphere
    float Radius;
    std::uint32_t Batch;
    std::uint32_t LayerBit;
};

struct Batch {
    const Mesh* MeshPtr = nullptr;
    const Material* MaterialPtr = nullptr;
    bool Skinned = false;
    bool Rigid = false;  // skinned with every vertex on one joint
    bool Blended = false;
    bool Mirrored = false;  // world matrices with a negative determinant: front face flipped
    std::vector<std::uint32_t> Records;
};

struct EffectRun {
    std::uint32_t First = 0;
    std::uint32_t Count = 0;
    const Material* MaterialPtr = nullptr;
    glm::vec3 Center{0.0f};
    std::uint32_t LayerBit = 1;
};

struct FrameQueue {
    std::vector<InstanceRecord> Records;
    std::vector<Batch> Batches;
    // Batch of a mesh and material (key: mesh id << 32 | material id), unmirrored and mirrored.
    std::unordered_map<std::uint64_t, std::uint32_t> BatchIndex[2];
    std::vector<glm::vec4> PaletteRows;
    std::vector<EffectVertex> EffectVertices;
    std::vector<EffectRun> EffectRuns;

    void Clear() {
        Records.clear();
        Batches.clear();
        BatchIndex[0].clear();
        BatchIndex[1].clear();
        PaletteRows.clear();
        EffectVertices.clear();
        EffectRuns.clear();
    }
};

}  // namespace Detail
}  // namespace Engine
