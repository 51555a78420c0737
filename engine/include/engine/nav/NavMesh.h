#pragma once
// A baked navigation mesh (Recast, Detour) with the queries the engine needs: nearest point on
// the mesh, moving along the surface (blocked by walls and props, never leaving the mesh) and
// paths. Agents walk on it through a NavCrowd.
//
// Usage:
//   NavGeometry level;  level.AddGround({-20, -20}, {20, 20});  level.AddBox({3, 1, 0}, {1, 1, 1});
//   NavMesh mesh = NavMesh::Bake(level, {});                 // tens of milliseconds for a level
//   NavMesh cached = NavMesh::BakeCached(level, {}, "cache"); // loads the file when the key matches
//
// A bake that finds nothing walkable throws; so does a cache file that is not, in every byte, a
// mesh this build would bake from the same geometry and settings (BakeCached then bakes anew).

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSettings.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace Engine::Nav {

class NavMesh {
public:
    static NavMesh Bake(const NavGeometry& geometry, const NavMeshSettings& settings);
    // Bakes, or loads <folder>/navmesh-<key>.bin when it was baked before from the same geometry
    // and settings. A cache that fails its checks is logged once, baked anew and replaced; one
    // that cannot be written only costs a warning.
    static NavMesh BakeCached(const NavGeometry& geometry, const NavMeshSettings& settings,
                              const std::filesystem::path& folder);
    // Reads a cache file (a regular file, 64 MB at most). The file is untrusted: its checksum
    // covers every byte, its key and settings must equal the ones given, and every count and
    // index of its Detour tile is checked against the data before Detour sees it. Throws
    // std::runtime_error naming the file and what is wrong.
    static NavMesh Load(const std::filesystem::path& file, std::uint64_t expectedKey,
                        const NavMeshSettings& expected);
    // The same checks on the bytes of a file; `source` names it in messages.
    static NavMesh Parse(std::span<const unsigned char> bytes, std::uint64_t expectedKey,
                         const NavMeshSettings& expected, const std::string& source);
    // Writes the file through a temporary one renamed into place. Throws naming the file.
    void Save(const std::filesystem::path& file) const;
    // The bytes Save writes.
    std::vector<unsigned char> Serialise() const;
    static std::uint64_t CacheKey(const NavGeometry& geometry, const NavMeshSettings& settings);
    // "navmesh-<key as 16 hex digits>.bin": the file name of a mesh of that key in a cache folder.
    static std::string CacheFileName(std::uint64_t key);

    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;
    ~NavMesh();

    const NavMeshSettings& Settings() const { return _settings; }
    std::uint64_t Key() const { return _key; }
    int PolygonCount() const;
    bool LoadedFromCache() const { return _fromCache; }

    // The nearest point of the mesh within `searchExtents` (half sizes of a box around point).
    std::optional<glm::vec3> NearestPoint(const glm::vec3& point, const glm::vec3& searchExtents) const;
    // Slides from `from` (which must be on the mesh) towards `to` along the surface, stopping at
    // walls and the mesh's edge; returns where it got to (on the mesh, at the mesh's height).
    glm::vec3 MoveAlongSurface(const glm::vec3& from, const glm::vec3& to) const;
    // Corner points of the shortest path, start and end included; empty when there is none.
    std::vector<glm::vec3> FindPath(const glm::vec3& from, const glm::vec3& to) const;

    // Escape hatches to Detour, for the crowd (NavCrowd is built on them) and the benchmark that
    // drives DetourCrowd directly; Detour's headers are not on the game's include path.
    dtNavMesh& Native() const { return *_mesh; }
    dtNavMeshQuery& Query() const { return *_query; }
    const dtQueryFilter& Filter() const { return *_filter; }

private:
    NavMesh() = default;
    void Init(std::vector<unsigned char> data);

    NavMeshSettings _settings;
    std::uint64_t _key = 0;
    bool _fromCache = false;
    std::vector<unsigned char> _data;  // the tile as Detour serialises it; kept for Save
    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> _mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> _query;
    std::unique_ptr<dtQueryFilter> _filter;
};

}  // namespace Engine::Nav
