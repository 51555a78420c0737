/*
 * Turns level triangles and agent settings into a Detour navigation mesh, keeps it in a cache file
 * and answers movement queries on it. BakeCached tries Load under a name made from the cache key
 * and falls back to Bake, then Save. Bake and Parse both end in Init, which hands the tile bytes
 * to Detour and sets up the query and its filter; the query methods need that to have run. The
 * mesh keeps pointers into _data, so that buffer must stay put while the mesh lives. Serialise and
 * Parse share one byte layout and must change together.
 */
#include "engine/nav/NavMesh.h"

#include "engine/base/Log.h"

#include "NavTileCheck.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace Engine::Nav {

namespace {

constexpr char kMagic[4] = {'B', 'F', 'N', 'M'};
// 2: the tile data is followed by its checksum. 3: the checksum covers the whole file.
constexpr std::uint32_t kVersion = 3;
// The settings in their declaration order, as they are written.
constexpr std::size_t kSettingsFields = 12;
// Magic, version, key, settings, data size.
constexpr std::size_t kHeaderBytes = 4 + 4 + 8 + kSettingsFields * sizeof(float) + 4;
// 64 MiB for the tile data alone; Load allows the header and checksum on top. The header comes to
// 4 + 4 + 8 + 48 + 4 = 68 bytes, so a complete file is the tile size plus 76.
constexpr std::size_t kMaxDataBytes = 64u << 20;

// Serialise writes this array and Parse compares against it, so the order here is the file format.
// A reordered or added setting needs a new kVersion, and an added one also a larger
// kSettingsFields.
std::array<float, kSettingsFields> SettingsFields(const NavMeshSettings& s) {
    return {s.AgentRadius,
            s.AgentHeight,
            s.AgentMaxClimb,
            s.AgentMaxSlope,
            s.CellSize,
            s.CellHeight,
            s.MinRegionArea,
            s.MergeRegionArea,
            s.MaxEdgeLength,
            s.MaxSimplificationError,
            s.DetailSampleDistance,
            s.DetailSampleMaxError};
}
// Detour polygons have room for DT_VERTS_PER_POLYGON corners, which is 6; dtCreateNavMeshData
// refuses a mesh with more.
constexpr int kMaxVertsPerPoly = 6;
// Bake sets this bit on the polygons and Init makes the query filter ask for it. If the two
// differed, no query would find a polygon.
constexpr unsigned short kWalkableFlag = 1;

// Recast objects must go back through Recast's own free functions. With these deleters a bake step
// that throws still releases what the earlier steps allocated.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// FNV-1a of the file. It catches a file damaged on disk (same size, a few bytes changed); a file
// made to pass it is caught by the comparison of the settings and the tile check (NavTileCheck.h).
std::uint64_t Checksum(const unsigned char* data, std::size_t size) {
    // The exclusive-or comes before the multiplication. Swapping them gives other sums, and Parse
    // would reject the files already written.
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}

[[noreturn]] void BakeFailed(const char* step) {
    throw std::runtime_error(std::string("Navigation bake failed: ") + step);
}

}  // namespace

// Both objects come from Detour's allocator, so plain delete would not match.
void NavMesh::MeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

// Moving keeps the raw pointers valid: a moved vector hands over its buffer at the same address,
// and the Detour mesh that the query points to stays where it is on the heap.
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;
// The query in turn points to the mesh, so it is released before it.
NavMesh::~NavMesh() {
    // The mesh reads the tile data in place: it goes first.
    _query.reset();
    _mesh.reset();
}

// Multiplication binds tighter than ^, so hashes of 2 and 5 give 62 ^ 5 ^ 3 = 56. With the version
// mixed in, a new file format also gets new file names.
std::uint64_t NavMesh::CacheKey(const NavGeometry& geometry, const NavMeshSettings& settings) {
    return geometry.Hash() * 31u ^ settings.Hash() ^ kVersion;
}

// Runs the Recast steps in their fixed order, from triangles to height field, regions, contours,
// polygons and detail mesh, then packs the result into one Detour tile. It throws invalid_argument
// for unusable input and runtime_error when a step fails or nothing is walkable.
NavMesh NavMesh::Bake(const NavGeometry& geometry, const NavMeshSettings& s) {
    if (geometry.Empty()) throw std::invalid_argument("Navigation bake: the geometry has no triangles");
    // The comparisons are negated so that a NaN is refused too, since it fails every comparison. A
    // radius of zero is allowed.
    if (!(s.CellSize > 0.0f) || !(s.CellHeight > 0.0f) || !(s.AgentRadius >= 0.0f) || !(s.AgentHeight > 0.0f))
        throw std::invalid_argument("Navigation bake: cell sizes and agent height must be positive");

    // Logging is off, so a failed step shows only in its return value; each of those is turned
    // into an exception below.
    rcContext context(false);
    rcConfig cfg{};
    cfg.cs = s.CellSize;
    cfg.ch = s.CellHeight;
    cfg.walkableSlopeAngle = s.AgentMaxSlope;
    // Recast counts in whole cells. Height and radius round up and climb rounds down, so rounding
    // never favours the agent: height 2.0 at cell height 0.3 gives 7 cells, radius 0.4 at cell
    // size 0.3 gives 2, climb 0.5 at cell height 0.2 gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.AgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.AgentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.MaxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.MaxSimplificationError;
    // The setting is the side of a square, in cells, while Recast wants its area: 8 becomes 64
    // cells.
    cfg.minRegionArea = static_cast<int>(s.MinRegionArea * s.MinRegionArea);
    cfg.mergeRegionArea = static_cast<int>(s.MergeRegionArea * s.MergeRegionArea);
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    // Recast runs out of memory on a zero sample distance with large polygons: never below a cell.
    cfg.detailSampleDist = std::max(s.DetailSampleDistance, cfg.cs);
    cfg.detailSampleMaxError = s.DetailSampleMaxError;
    const glm::vec3 lo = geometry.BoundsMin();
    const glm::vec3 hi = geometry.BoundsMax();
    cfg.bmin[0] = lo.x;
    cfg.bmin[1] = lo.y;
    cfg.bmin[2] = lo.z;
    cfg.bmax[0] = hi.x;
    // Perfectly flat ground has the same lowest and highest y; the agent's height gives the box a
    // vertical extent. Ground at 0 with an agent of 2 spans 0 to 2.
    cfg.bmax[1] = hi.y + s.AgentHeight;
    cfg.bmax[2] = hi.z;
    // Here height means the number of cells along z, not up. Sizes round to the nearest cell: 10
    // units at 0.3 give 33.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    const float* verts = geometry.Vertices().data();
    // Vertices are a flat run of x, y, z floats, hence the division by three.
    const int nverts = static_cast<int>(geometry.Vertices().size() / 3);
    const int* tris = geometry.Triangles().data();
    const int ntris = static_cast<int>(geometry.TriangleCount());

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        BakeFailed("out of memory for the height field");
    // Zero is RC_NULL_AREA. rcMarkWalkableTriangles writes only to triangles that are flat enough,
    // so the steep ones keep it.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
    // An obstacle's top is never ground, however flat and wide it is.
    const auto& obstacle = geometry.ObstacleFlags();
    // This must come after the slope marking, which would set the area again, and before
    // rasterising, which copies the areas into the spans. The flags share the triangles' indices
    // and must not outnumber them; an empty list changes nothing.
    for (std::size_t t = 0; t < obstacle.size(); ++t)
        if (obstacle[t]) areas[t] = RC_NULL_AREA;
    if (!rcRasterizeTriangles(&context, verts, nverts, tris, areas.data(), ntris, *solid, cfg.walkableClimb))
        BakeFailed("could not rasterise the triangles");
    // This filter can make spans walkable and the next two only take them away, so it goes first
    // and its additions are tested as well.
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        BakeFailed("could not build the compact height field");
    // The compact field holds what the later steps need, so the larger structure is freed before
    // they allocate. The compact one has to live until the detail mesh is built.
    solid.reset();
    // Shrinks the ground by the agent's radius, so that a path for the agent's centre leaves room
    // for its body. It has to precede the regions, which are built from what remains.
    if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *chf))
        BakeFailed("could not erode the walkable area");
    // rcBuildRegions grows its regions from this field and cannot run without it. Its border size
    // of 0 fits a single tile with no neighbours.
    if (!rcBuildDistanceField(&context, *chf)) BakeFailed("could not build the distance field");
    if (!rcBuildRegions(&context, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        BakeFailed("could not build the regions");

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&context, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        BakeFailed("could not build the contours");
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&context, *cset, cfg.maxVertsPerPoly, *pmesh))
        BakeFailed("could not build the polygons");
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&context, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        BakeFailed("could not build the detail mesh");
    // dtCreateNavMeshData would refuse an empty mesh as well, but without saying why. The same
    // goes for the vertex limit below, where 65534 is the highest count that passes.
    if (pmesh->npolys == 0)
        throw std::runtime_error(
            "Navigation bake: nothing is walkable (no upward surface wide and tall enough for the agent)");
    if (pmesh->nverts >= 0xffff)
        throw std::runtime_error("Navigation bake: too many vertices for one tile; raise the cell size");

    // A polygon whose flags stay 0 matches no include flag, so the filter set in Init would skip
    // it.
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = kWalkableFlag;
    }

    // The zeroed rest means no off-mesh links and tile position 0, 0, layer 0, which CheckTile
    // insists on when the file is read back.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg. They are stored unrounded,
    // and CheckTile later compares them exactly with the settings.
    params.walkableHeight = s.AgentHeight;
    params.walkableRadius = s.AgentRadius;
    params.walkableClimb = s.AgentMaxClimb;
    // Polygon vertices are cell counts from this corner, so the origin has to be the polygon
    // mesh's own. With cells of 0.3 and 0.2, vertex (10, 2, 5) lies at the corner plus (3.0, 0.4,
    // 1.5).
    std::memcpy(params.bmin, pmesh->bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, pmesh->bmax, sizeof(params.bmax));
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize))
        BakeFailed("could not create the Detour mesh data");
    // Copied into a vector so that baked and loaded tiles have the same owner; Detour's buffer
    // then goes back to Detour's allocator.
    std::vector<unsigned char> data(navData, navData + navDataSize);
    dtFree(navData);

    NavMesh mesh;
    mesh._settings = s;
    mesh._key = CacheKey(geometry, s);
    mesh.Init(std::move(data));
    return mesh;
}

// Takes over the tile bytes and builds mesh, query and filter on them, in that order, as each
// needs the one before. _data is filled first because Detour keeps its address and also writes the
// polygon links into it, so nothing may resize or replace it afterwards.
void NavMesh::Init(std::vector<unsigned char> data) {
    _data = std::move(data);
    _mesh.reset(dtAllocNavMesh());
    // Flags 0: the mesh reads _data in place and does not free it.
    if (!_mesh || dtStatusFailed(_mesh->init(_data.data(), static_cast<int>(_data.size()), 0)))
        throw std::runtime_error("Navigation mesh: the tile data is not a valid Detour mesh");
    _query.reset(dtAllocNavMeshQuery());
    // 4096 is the number of search nodes. A path search that needs more does not fail but returns
    // the best partial path it has.
    if (!_query || dtStatusFailed(_query->init(_mesh.get(), 4096)))
        throw std::runtime_error("Navigation mesh: could not set up the queries");
    _filter = std::make_unique<dtQueryFilter>();
    _filter->setIncludeFlags(kWalkableFlag);
}

// Layout: magic at byte 0, version at 4, key at 8, settings at 16, data size at 64, tile at 68,
// then the checksum. A tile of 1000 bytes makes 1076. Numbers are written as they lie in memory,
// so a file suits only machines with the same byte order.
std::vector<unsigned char> NavMesh::Serialise() const {
    std::vector<unsigned char> out;
    out.reserve(kHeaderBytes + _data.size() + sizeof(std::uint64_t));
    auto put = [&out](const void* bytes, std::size_t count) {
        const auto* begin = static_cast<const unsigned char*>(bytes);
        out.insert(out.end(), begin, begin + count);
    };
    const std::uint32_t size = static_cast<std::uint32_t>(_data.size());
    put(kMagic, 4);
    put(&kVersion, sizeof(kVersion));
    put(&_key, sizeof(_key));
    for (const float field : SettingsFields(_settings)) put(&field, sizeof(field));
    put(&size, sizeof(size));
    put(_data.data(), _data.size());
    // Taken before the checksum is appended, so it covers everything ahead of itself; Parse sums
    // the same range.
    const std::uint64_t checksum = Checksum(out.data(), out.size());
    put(&checksum, sizeof(checksum));
    return out;
}

void NavMesh::Save(const std::filesystem::path& file) const {
    // Into a file of its own, then renamed over the old one: a link in its place is replaced,
    // never followed, and a full disk leaves no empty or half-written cache behind.
    const std::filesystem::path temporary = file.string() + ".tmp";
    const std::vector<unsigned char> bytes = Serialise();
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the last buffered bytes, and a full disk may show only then, so the
        // stream is tested after it.
        if (out) out.close();
        if (!out) {
            // The error code keeps a failed removal from throwing in place of the message below.
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw std::runtime_error(file.string() + ": cannot write the navigation mesh");
        }
    }
    std::error_code error;
    // The temporary file sits in the target's folder, so the rename does not have to cross file
    // systems.
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw std::runtime_error(file.string() + ": cannot put the navigation mesh in place");
    }
}

NavMesh NavMesh::Load(const std::filesystem::path& file, std::uint64_t expectedKey,
                      const NavMeshSettings& expected) {
    // A cache is only ever a regular file of a plausible size: a FIFO would block, a device
    // never end.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error || !std::filesystem::is_regular_file(status))
        throw std::runtime_error(file.string() + ": not a regular file");
    // The size is limited before the buffer is allocated. An empty file gets through here and is
    // refused by Parse as too short.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMaxDataBytes + kHeaderBytes + sizeof(std::uint64_t))
        throw std::runtime_error(file.string() + ": not a navigation mesh (" + std::to_string(size) +
                                 " bytes)");
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error(file.string() + ": cannot read the navigation mesh");
    return Parse(bytes, expectedKey, expected, file.string());
}

// Reads what Serialise wrote and throws at the first mismatch, with source in front of the
// message. The length is tested first, since the reads at fixed offsets rely on it.
NavMesh NavMesh::Parse(std::span<const unsigned char> bytes, std::uint64_t expectedKey,
                       const NavMeshSettings& expected, const std::string& source) {
    auto fail = [&source](const std::string& problem) -> std::runtime_error {
        return std::runtime_error(source + ": " + problem);
    };
    // The whole file is checked before any of it is believed: header, settings and tile.
    if (bytes.size() < kHeaderBytes + sizeof(std::uint64_t) || std::memcmp(bytes.data(), kMagic, 4) != 0)
        throw fail("not a navigation mesh");
    std::uint32_t version = 0, size = 0;
    // Copied out rather than cast, because a span of bytes promises no alignment.
    std::memcpy(&version, bytes.data() + 4, sizeof(version));
    if (version != kVersion) throw fail("not a navigation mesh of this version");
    std::memcpy(&size, bytes.data() + kHeaderBytes - sizeof(size), sizeof(size));
    // The total must match exactly, so missing and surplus bytes both fail. Past this line the
    // tile and checksum lie wholly inside bytes.
    if (size == 0 || size > kMaxDataBytes || bytes.size() != kHeaderBytes + size + sizeof(std::uint64_t))
        throw fail("the mesh data size " + std::to_string(size) + " does not match the file's " +
                   std::to_string(bytes.size()) + " bytes");
    std::uint64_t checksum = 0;
    std::memcpy(&checksum, bytes.data() + kHeaderBytes + size, sizeof(checksum));
    if (checksum != Checksum(bytes.data(), kHeaderBytes + size)) throw fail("the file is damaged");

    NavMesh mesh;
    std::memcpy(&mesh._key, bytes.data() + 8, sizeof(mesh._key));
    // The key is a hash that two different settings could share, so the settings themselves are
    // compared next.
    if (mesh._key != expectedKey) throw fail("baked from other geometry or settings");
    std::array<float, kSettingsFields> fields{};
    std::memcpy(fields.data(), bytes.data() + 16, sizeof(fields));
    // Bit for bit what this bake would use (a NaN equals nothing, so it never passes).
    if (fields != SettingsFields(expected)) throw fail("baked with other settings");
    // Its own buffer: Detour reads the tile in place and needs it aligned.
    std::vector<unsigned char> data(bytes.begin() + kHeaderBytes, bytes.begin() + kHeaderBytes + size);
    // Has to run before Init, because Detour follows the counts and indices in a tile as they
    // stand.
    if (std::optional<std::string> problem = Detail::CheckTile(data.data(), data.size(), expected))
        throw fail("the tile is not a sound Detour mesh: " + *problem);
    mesh._settings = expected;
    mesh.Init(std::move(data));
    mesh._fromCache = true;
    return mesh;
}

// Sixteen hex digits with leading zeros, so key 0x2a gives navmesh-000000000000002a.bin. That is
// 28 characters and the terminator, within the 40 of the buffer.
std::string NavMesh::CacheFileName(std::uint64_t key) {
    char name[40];
    std::snprintf(name, sizeof(name), "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return name;
}

// The cache is optional: a file that cannot be loaded or written costs a log warning and a new
// bake or no file. Errors from Bake itself do reach the caller.
NavMesh NavMesh::BakeCached(const NavGeometry& geometry, const NavMeshSettings& settings,
                            const std::filesystem::path& folder) {
    const std::uint64_t key = CacheKey(geometry, settings);
    const std::filesystem::path file = folder / CacheFileName(key);
    std::error_code ec;
    // With an error code the call does not throw, and a failed lookup counts as no file.
    if (std::filesystem::exists(file, ec)) {
        try {
            return Load(file, key, settings);
        } catch (const std::exception& error) {
            Log::Warning(std::string("Navigation cache ignored, baking anew: ") + error.what());
        }
    }
    NavMesh mesh = Bake(geometry, settings);
    try {
        std::filesystem::create_directories(folder);
        mesh.Save(file);
    } catch (const std::exception& error) {
        Log::Warning(std::string("Navigation cache not written: ") + error.what());
    }
    return mesh;
}

int NavMesh::PolygonCount() const {
    // The const reference selects the public getTile; Detour's non-const one is private. The bake
    // makes a single tile, so index 0 is the whole mesh.
    const dtNavMesh& mesh = *_mesh;
    const dtMeshTile* tile = mesh.getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

std::optional<glm::vec3> NavMesh::NearestPoint(const glm::vec3& point, const glm::vec3& searchExtents) const {
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even if the box holds no polygon and leaves the reference 0, so both
    // are tested. The extents reach that far to each side of the point.
    if (dtStatusFailed(_query->findNearestPoly(&point.x, &searchExtents.x, _filter.get(), &ref, nearest)) ||
        !ref)
        return std::nullopt;
    return glm::vec3(nearest[0], nearest[1], nearest[2]);
}

// Slides from one point towards another without leaving the mesh, stopping or gliding at its
// borders. It returns from unchanged if no polygon is near, and the snapped start if the move
// itself fails.
glm::vec3 NavMesh::MoveAlongSurface(const glm::vec3& from, const glm::vec3& to) const {
    // The sideways reach grows with the agent: a radius of 0.4 searches 1.3 units each way.
    const glm::vec3 extents(_settings.AgentRadius * 2.0f + 0.5f, _settings.AgentHeight,
                            _settings.AgentRadius * 2.0f + 0.5f);
    dtPolyRef start = 0;
    float startPoint[3];
    if (dtStatusFailed(_query->findNearestPoly(&from.x, &extents.x, _filter.get(), &start, startPoint)) ||
        !start)
        return from;
    float result[3];
    dtPolyRef visited[32];
    int visitedCount = 0;
    if (dtStatusFailed(_query->moveAlongSurface(start, startPoint, &to.x, _filter.get(), result, visited,
                                                &visitedCount, 32)) ||
        visitedCount == 0)
        return glm::vec3(startPoint[0], startPoint[1], startPoint[2]);
    // moveAlongSurface does not fit y to the ground, so the height is looked up in the last
    // polygon visited. If that fails, y stays as the move left it.
    float height = result[1];
    if (dtStatusSucceed(_query->getPolyHeight(visited[visitedCount - 1], result, &height)))
        result[1] = height;
    return glm::vec3(result[0], result[1], result[2]);
}

// Finds the polygons between the two points, then pulls a straight line through them and returns
// its corners. The result is empty if either end has no polygon nearby. A goal that cannot be
// reached still gives a path, ending as close as the search came.
std::vector<glm::vec3> NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to) const {
    const glm::vec3 extents(2.0f, 4.0f, 2.0f);
    dtPolyRef startRef = 0, endRef = 0;
    float startPoint[3], endPoint[3];
    // The status can be ignored here: the references start at 0 and stay 0 if nothing is found,
    // which the next test catches.
    _query->findNearestPoly(&from.x, &extents.x, _filter.get(), &startRef, startPoint);
    _query->findNearestPoly(&to.x, &extents.x, _filter.get(), &endRef, endPoint);
    if (!startRef || !endRef) return {};
    dtPolyRef polys[256];
    int polyCount = 0;
    if (dtStatusFailed(_query->findPath(startRef, endRef, startPoint, endPoint, _filter.get(), polys,
                                        &polyCount, 256)) ||
        polyCount == 0)
        return {};
    float corners[256 * 3];
    int cornerCount = 0;
    _query->findStraightPath(startPoint, endPoint, polys, polyCount, corners, nullptr, nullptr, &cornerCount,
                             256);
    std::vector<glm::vec3> out;
    // Corners are packed in threes, so corner 2 is at indices 6, 7 and 8.
    for (int i = 0; i < cornerCount; ++i)
        out.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    return out;
}

}  // namespace Engine::Nav
