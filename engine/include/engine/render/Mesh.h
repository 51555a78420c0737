#pragma once
// Triangles on the GPU: one vertex buffer (position, normal, colour, uv, and for skinned meshes
// four joints and weights), a 32-bit index buffer and the local bounds. Made from the CPU data
// the model loader produces (Anim::MeshPrimitive) or that MeshBuilder builds. Immutable once
// uploaded; shared by every renderer that shows it. Without a GL context (a headless run that
// renders nothing) only the CPU-side facts (bounds, counts) are kept.

#include "engine/anim/ModelAsset.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Engine {

// The CPU side of a mesh: what the model loader and MeshBuilder fill.
using MeshData = Anim::MeshPrimitive;

struct Bounds {
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};
    glm::vec3 Center() const { return (Min + Max) * 0.5f; }
    glm::vec3 Extents() const { return (Max - Min) * 0.5f; }
    float Radius() const;  // of the sphere around the box
};

class Mesh {
public:
    // Throws RenderError naming the mesh when the data is inconsistent (an attribute array of
    // the wrong length, an index past the vertices, a joint index above 255).
    Mesh(const MeshData& data, std::string name);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    static std::shared_ptr<Mesh> Create(const MeshData& data, std::string name) {
        return std::make_shared<Mesh>(data, std::move(name));
    }

    const std::string& GetName() const { return _name; }
    const Bounds& GetBounds() const { return _bounds; }
    bool IsSkinned() const { return _skinned; }
    // Skinned with every vertex wholly on one joint: drawn by the cheaper rigid skinning path.
    bool IsRigid() const { return _rigid; }
    std::uint32_t IndexCount() const { return _indexCount; }
    std::uint32_t VertexCount() const { return _vertexCount; }
    // Highest joint index used + 1 (0 for a rigid mesh): the palette must be at least this long.
    int JointsUsed() const { return _jointsUsed; }
    // The CPU copy of the triangles (static batching merges meshes from it).
    const MeshData& Data() const { return _data; }
    // A number unique among live meshes, for sorting draws.
    std::uint32_t Id() const { return _id; }

    void Bind() const;
    // True the first time it is asked: the mesh's first draw, counted as first-use work.
    bool FirstDraw() const { return !std::exchange(_drawn, true); }

    // A skinned mesh's low-poly stand-in for the shadow pass: one box per joint around the
    // bind-pose vertices bound (most) to that joint, skinned rigidly by it. A blocky unit casts
    // nearly the same shadow from a tenth of the vertices (see Material::ProxyShadows).
    bool HasShadowProxy() const { return _proxyIndexCount > 0; }
    std::uint32_t ShadowProxyIndexCount() const { return _proxyIndexCount; }
    void BindShadowProxy() const;

private:
    std::string _name;
    MeshData _data;
    Bounds _bounds;
    bool _skinned = false;
    bool _rigid = false;
    std::uint32_t _indexCount = 0;
    std::uint32_t _vertexCount = 0;
    int _jointsUsed = 0;
    std::uint32_t _id = 0;
    mutable bool _drawn = false;
    std::uint32_t _vao = 0;
    std::uint32_t _vbo = 0;
    std::uint32_t _ibo = 0;
    std::uint32_t _proxyIndexCount = 0;
    std::uint32_t _proxyVao = 0;
    std::uint32_t _proxyVbo = 0;
    std::uint32_t _proxyIbo = 0;

    void UploadShadowProxy();
};

}  // namespace Engine
