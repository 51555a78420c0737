/*
 * Checks mesh data held on the CPU, converts it to the interleaved vertices the shaders read and
 * uploads them, with a second set of joint boxes for skinned meshes. The constructor does this in
 * a fixed order: validation, conversion, flags and bounds, then GL objects if a context exists.
 * DrawBatches in the render passes binds either the full mesh or the boxes and takes the matching
 * index count. The copied source data stays with the mesh because the boxes are built from it.
 */
#include "engine/render/Mesh.h"

#include "engine/base/ColdWork.h"

#include "engine/render/Device.h"
#include "engine/render/RenderError.h"
#include "engine/render/VertexLayout.h"

#include <epoxy/gl.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <limits>

namespace Engine {

namespace {

// Interleaved vertex as the shaders read it (attribute locations 0..5).
struct GpuVertex {
    glm::vec3 Position;
    glm::vec3 Normal;
    glm::u8vec4 Color;
    glm::vec2 Uv;
    glm::u8vec4 Joints;
    glm::u8vec4 Weights;
};

// Starts at 1, and the atomic increment gives distinct ids to meshes built on different threads.
// The id forms the upper half of the batch key, so two live meshes must not share one.
std::atomic<std::uint32_t> g_nextMeshId{1};

// Points the bound VAO's attributes 0..5 at a buffer of GpuVertex.
void SetVertexLayout() {
    using Attribute = Gl::VertexAttribute;
    // The attribute pointers capture the buffer bound to GL_ARRAY_BUFFER at this moment, so both
    // the VAO and its vertex buffer must be bound before the call.
    Gl::SetVertexLayout(sizeof(GpuVertex), {{Attribute::Float, 3, offsetof(GpuVertex, Position)},
                                            {Attribute::Float, 3, offsetof(GpuVertex, Normal)},
                                            {Attribute::UnitBytes, 4, offsetof(GpuVertex, Color)},
                                            {Attribute::Float, 2, offsetof(GpuVertex, Uv)},
                                            {Attribute::IntegerBytes, 4, offsetof(GpuVertex, Joints)},
                                            {Attribute::UnitBytes, 4, offsetof(GpuVertex, Weights)}});
}

// Index of the heaviest joint of a vertex.
unsigned MainJoint(const glm::u16vec4& joints, const glm::vec4& weights) {
    int best = 0;
    // The strict comparison lets the lowest slot win a tie; with all weights zero the result is
    // the joint in slot 0.
    for (int k = 1; k < 4; ++k)
        if (weights[k] > weights[best]) best = k;
    return joints[best];
}

// Rounds to the nearest step instead of truncating: 0.5 gives 127.5 + 0.5 = 128. Values outside
// 0..1 are clamped first.
std::uint8_t ToUnorm8(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void CheckLength(const std::string& name, const char* field, std::size_t length, std::size_t expected) {
    // An empty array means the attribute is absent and passes; the constructor then fills in a
    // default.
    if (length != 0 && length != expected)
        throw RenderError("Mesh '" + name + "': " + field + " has " + std::to_string(length) +
                          " entries for " + std::to_string(expected) + " positions");
}

}  // namespace

float Bounds::Radius() const { return glm::length(Extents()); }

// The explicit checks all throw before the first GL object is made, so a rejected mesh leaves
// nothing to delete on the GPU.
Mesh::Mesh(const MeshData& data, std::string name)
    : _name(std::move(name)), _data(data), _id(g_nextMeshId++) {
    const std::size_t n = data.Positions.size();
    if (n == 0 || data.Indices.empty()) throw RenderError("Mesh '" + _name + "': no triangles");
    if (data.Indices.size() % 3 != 0)
        throw RenderError("Mesh '" + _name + "': " + std::to_string(data.Indices.size()) +
                          " indices is not a whole number of triangles");
    CheckLength(_name, "Normals", data.Normals.size(), n);
    CheckLength(_name, "Colors", data.Colors.size(), n);
    CheckLength(_name, "Uvs", data.Uvs.size(), n);
    CheckLength(_name, "Joints", data.Joints.size(), n);
    CheckLength(_name, "Weights", data.Weights.size(), n);
    if (data.Joints.empty() != data.Weights.empty())
        throw RenderError("Mesh '" + _name + "': joints without weights or weights without joints");
    // An index past the last vertex would make the GPU read outside the vertex buffer.
    for (std::uint32_t index : data.Indices)
        if (index >= n)
            throw RenderError("Mesh '" + _name + "': index " + std::to_string(index) + " past the " +
                              std::to_string(n) + " vertices");

    _skinned = !data.Joints.empty();
    bool rigid = true;
    std::vector<GpuVertex> vertices(n);
    // Inverted limits, so the first position replaces both corners. At least one vertex exists by
    // now, so the box ends up valid.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (std::size_t i = 0; i < n; ++i) {
        GpuVertex& v = vertices[i];
        v.Position = data.Positions[i];
        lo = glm::min(lo, v.Position);
        hi = glm::max(hi, v.Position);
        v.Normal = data.Normals.empty() ? glm::vec3(0, 1, 0) : data.Normals[i];
        glm::vec4 c = data.Colors.empty() ? glm::vec4(1.0f) : data.Colors[i];
        v.Color = {ToUnorm8(c.r), ToUnorm8(c.g), ToUnorm8(c.b), ToUnorm8(c.a)};
        v.Uv = data.Uvs.empty() ? glm::vec2(0.0f) : data.Uvs[i];
        v.Joints = glm::u8vec4(0);
        // Without skin data a vertex rests fully on joint 0.
        v.Weights = glm::u8vec4(255, 0, 0, 0);
        if (_skinned) {
            for (int k = 0; k < 4; ++k) {
                unsigned joint = data.Joints[i][k];
                // Joints are stored as bytes. A larger index is refused even in a slot whose
                // weight is zero.
                if (joint > 255)
                    throw RenderError("Mesh '" + _name + "': joint index " + std::to_string(joint) +
                                      " (at most 255 joints per skin)");
                v.Joints[k] = std::uint8_t(joint);
                // Counts up to the highest joint with a positive weight; UploadShadowProxy sizes
                // its arrays from it.
                if (data.Weights[i][k] > 0.0f) _jointsUsed = std::max(_jointsUsed, int(joint) + 1);
            }
            // Quantised weights still sum to one: the remainder goes to the heaviest joint.
            glm::vec4 w = data.Weights[i];
            float sum = w.x + w.y + w.z + w.w;
            // A vertex whose weights are all zero skips the division, and the remainder step below
            // then gives slot 0 the full 255.
            if (sum > 0.0f) w /= sum;
            int total = 0, heaviest = 0;
            for (int k = 0; k < 4; ++k) {
                v.Weights[k] = ToUnorm8(w[k]);
                total += v.Weights[k];
                if (w[k] > w[heaviest]) heaviest = k;
            }
            // Weights 0.5, 0.25, 0.25 round to 128, 64, 64, which is 256 in total; the heaviest
            // becomes 128 + 255 - 256 = 127 and the sum is 255 again.
            v.Weights[heaviest] = std::uint8_t(std::clamp(int(v.Weights[heaviest]) + 255 - total, 0, 255));
            // The rigid path reads the first joint only: move a lone joint there.
            if (v.Weights[heaviest] == 255 && heaviest != 0) {
                std::swap(v.Joints[0], v.Joints[heaviest]);
                std::swap(v.Weights[0], v.Weights[heaviest]);
            }
            // Tested on the quantised weight, so 0.999 and 0.001 become 255 and 0 and still count
            // as rigid. One blended vertex clears the flag for the whole mesh.
            rigid = rigid && v.Weights[0] == 255;
        }
    }
    _rigid = _skinned && rigid;
    _bounds = {lo, hi};
    _vertexCount = std::uint32_t(n);
    _indexCount = std::uint32_t(data.Indices.size());

    // Without a GL context the mesh still has its data, flags, bounds and counts, but no buffers.
    if (!Gl::Device::HasContext()) return;
    ColdWork::Note(ColdWork::Kind::MeshUploaded, _name);
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GpuVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &_ibo);
    // The element buffer binding is stored in the bound VAO, so this has to happen while _vao is
    // bound; Bind then needs only the VAO.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.Indices.size() * sizeof(std::uint32_t)),
                 data.Indices.data(), GL_STATIC_DRAW);
    SetVertexLayout();
    glBindVertexArray(0);
    if (_skinned) UploadShadowProxy();
}

// Builds one box per joint that carries vertices, each fully weighted to its joint, so the shadow
// pass can draw a few boxes in place of the whole skinned mesh. A vertex counts only towards its
// heaviest joint.
void Mesh::UploadShadowProxy() {
    // Bind-pose bounds of the vertices each joint carries.
    const std::size_t joints = std::size_t(std::max(_jointsUsed, 1));
    std::vector<glm::vec3> lo(joints, glm::vec3(std::numeric_limits<float>::max()));
    std::vector<glm::vec3> hi(joints, glm::vec3(-std::numeric_limits<float>::max()));
    for (std::size_t i = 0; i < _data.Positions.size(); ++i) {
        const unsigned j = MainJoint(_data.Joints[i], _data.Weights[i]);
        // A vertex without any positive weight falls to the joint in slot 0, which _jointsUsed did
        // not count and which may lie past these arrays.
        if (j >= joints) continue;
        lo[j] = glm::min(lo[j], _data.Positions[i]);
        hi[j] = glm::max(hi[j], _data.Positions[i]);
    }
    std::vector<GpuVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Faces of a box with corners numbered by bits (x, y, z), counter-clockwise seen from outside
    // (the shadow pass culls back faces like the main pass).
    static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (std::size_t j = 0; j < joints; ++j) {
        // Such a joint still has its inverted start limits.
        if (lo[j].x > hi[j].x) continue;  // no vertex on this joint
        // Joints can be skipped, so the first corner's number comes from the vertices written so
        // far, not from j.
        const auto base = std::uint32_t(vertices.size());
        for (int c = 0; c < 8; ++c) {
            GpuVertex v{};
            // Corner 5 has bits x and z set, giving hi.x, lo.y, hi.z.
            v.Position = {(c & 1) ? hi[j].x : lo[j].x, (c & 2) ? hi[j].y : lo[j].y,
                          (c & 4) ? hi[j].z : lo[j].z};
            v.Normal = glm::vec3(0, 1, 0);
            v.Color = glm::u8vec4(255);
            v.Joints = glm::u8vec4(std::uint8_t(j), 0, 0, 0);
            v.Weights = glm::u8vec4(255, 0, 0, 0);
            vertices.push_back(v);
        }
        // Each face becomes two triangles sharing its first corner: with base 8, the face 0, 2, 6,
        // 4 gives 8, 10, 14 and 8, 14, 12. A box takes 36 indices.
        for (const auto& f : kFaces)
            for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + std::uint32_t(f[k]));
    }
    if (indices.empty()) return;
    glGenVertexArrays(1, &_proxyVao);
    glBindVertexArray(_proxyVao);
    glGenBuffers(1, &_proxyVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _proxyVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GpuVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &_proxyIbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _proxyIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    SetVertexLayout();
    glBindVertexArray(0);
    _proxyIndexCount = std::uint32_t(indices.size());
}

// Callers check HasShadowProxy first and draw with ShadowProxyIndexCount, as the full mesh's count
// does not fit these buffers.
void Mesh::BindShadowProxy() const { glBindVertexArray(_proxyVao); }

Mesh::~Mesh() {
    // GL names can be deleted only while a context exists.
    if (!Gl::Device::HasContext()) return;
    if (_proxyIbo) glDeleteBuffers(1, &_proxyIbo);
    if (_proxyVbo) glDeleteBuffers(1, &_proxyVbo);
    if (_proxyVao) glDeleteVertexArrays(1, &_proxyVao);
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

void Mesh::Bind() const { glBindVertexArray(_vao); }

}  // namespace Engine
