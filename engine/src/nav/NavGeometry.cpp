/*
 * Collects triangle soup for navmesh baking and fingerprints it together with the bake settings.
 * Each adder appends corners to one flat float array, widens the bounds, and appends triangles
 * whose indices are offset by the vertices already there, so shapes can be added in sequence.
 * Obstacle boxes also mark their triangles in a parallel array of flags. The two hashes run over
 * raw bytes, so equal input in the same order gives an equal value.
 */
#include "engine/nav/NavGeometry.h"

#include "engine/nav/NavMeshSettings.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace Engine::Nav {

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// FNV-1a, 64 bits: xor in a byte, then multiply. The running hash is passed in and returned, so
// calls chain over several arrays; zero bytes leave it unchanged.
std::uint64_t Fnv(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= kFnvPrime;
    }
    return hash;
}

}  // namespace

void NavGeometry::AddTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices) {
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("NavGeometry: the index count " + std::to_string(indices.size()) +
                                    " is not a multiple of 3");
    // Three floats make one vertex. Read this before appending, since the caller's indices count
    // from zero within its own vertices.
    const int base = static_cast<int>(_vertices.size() / 3);
    for (const glm::vec3& v : vertices) {
        _vertices.insert(_vertices.end(), {v.x, v.y, v.z});
        _min = glm::min(_min, v);
        _max = glm::max(_max, v);
    }
    // Models wind their front faces the other way round from what the baker expects (see
    // ModelAsset): each triangle is flipped so that a floor faces up.
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        // With base 10, indices 4, 5, 6 are stored as 14, 16, 15.
        for (std::size_t k : {0u, 2u, 1u}) {
            if (indices[i + k] >= vertices.size())
                throw std::invalid_argument("NavGeometry: index " + std::to_string(i + k) + " is " +
                                            std::to_string(indices[i + k]) + ", past the " +
                                            std::to_string(vertices.size()) + " vertices");
            _triangles.push_back(base + static_cast<int>(indices[i + k]));
        }
    }
}

void NavGeometry::AddBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation) {
    const int base = static_cast<int>(_vertices.size() / 3);
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: corner 5 (binary 101) lies at +x, -y, +z. The face table
        // below depends on this numbering.
        const glm::vec3 local((i & 1) ? halfExtents.x : -halfExtents.x,
                              (i & 2) ? halfExtents.y : -halfExtents.y,
                              (i & 4) ? halfExtents.z : -halfExtents.z);
        corners[i] = center + rotation * local;
        _vertices.insert(_vertices.end(), {corners[i].x, corners[i].y, corners[i].z});
        _min = glm::min(_min, corners[i]);
        _max = glm::max(_max, corners[i]);
    }
    // Six faces as corner quads; each triangle is wound so cross(b - a, c - a) points outwards.
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces) {
        const glm::vec3 faceCenter = (corners[f[0]] + corners[f[1]] + corners[f[2]] + corners[f[3]]) * 0.25f;
        const glm::vec3 outward = faceCenter - center;
        const int tris[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
        for (const auto& t : tris) {
            const glm::vec3 n = glm::cross(corners[t[1]] - corners[t[0]], corners[t[2]] - corners[t[0]]);
            // The table's order need not be outward. For half extents of 1, face {0, 2, 6, 4}
            // gives n = (4, 0, 0) against outward (-1, 0, 0), so its last two corners are swapped.
            if (glm::dot(n, outward) >= 0.0f) {
                _triangles.insert(_triangles.end(), {base + t[0], base + t[1], base + t[2]});
            } else {
                _triangles.insert(_triangles.end(), {base + t[0], base + t[2], base + t[1]});
            }
        }
    }
}

void NavGeometry::AddObstacle(const glm::vec3& center, const glm::vec3& halfExtents,
                              const glm::quat& rotation) {
    const std::size_t first = TriangleCount();
    AddBox(center, halfExtents, rotation);
    // Flags are filled in only here: the first resize gives 0 to plain triangles added since the
    // last obstacle, the second gives 1 to this box's twelve. After a ground of two triangles, the
    // sizes go 2, then 14.
    _obstacle.resize(first, 0);
    _obstacle.resize(TriangleCount(), 1);
}

void NavGeometry::AddGround(const glm::vec2& min, const glm::vec2& max, float y) {
    const int base = static_cast<int>(_vertices.size() / 3);
    const glm::vec3 corners[4] = {{min.x, y, min.y}, {min.x, y, max.y}, {max.x, y, max.y}, {max.x, y, min.y}};
    for (const glm::vec3& c : corners) {
        _vertices.insert(_vertices.end(), {c.x, c.y, c.z});
        _min = glm::min(_min, c);
        _max = glm::max(_max, c);
    }
    // (min, min) -> (min, max) -> (max, max) turns so that cross(b - a, c - a) points up.
    _triangles.insert(_triangles.end(), {base + 0, base + 1, base + 2, base + 0, base + 2, base + 3});
}

// The bounds are left out because they follow from the vertices. Adding the same shapes in another
// order changes the result.
std::uint64_t NavGeometry::Hash() const {
    std::uint64_t hash = kFnvOffset;
    hash = Fnv(hash, _vertices.data(), _vertices.size() * sizeof(float));
    hash = Fnv(hash, _triangles.data(), _triangles.size() * sizeof(int));
    hash = Fnv(hash, _obstacle.data(), _obstacle.size());
    return hash;
}

std::uint64_t NavMeshSettings::Hash() const {
    // Copying into a float array keeps struct padding out of the hash. A setting missing from this
    // list would not affect it.
    const float fields[] = {
        AgentRadius,          AgentHeight,         AgentMaxClimb,   AgentMaxSlope, CellSize,
        CellHeight,           MinRegionArea,       MergeRegionArea, MaxEdgeLength, MaxSimplificationError,
        DetailSampleDistance, DetailSampleMaxError};
    return Fnv(kFnvOffset, fields, sizeof(fields));
}

}  // namespace Engine::Nav
