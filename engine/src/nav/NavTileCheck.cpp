/*
 * Decides whether a block of bytes can serve Detour as the single tile of a baked mesh, and says
 * in words what is wrong if not. CheckTile copies the header out, has CheckHeader test its counts
 * against limits and the byte size, and only then turns them into section pointers for the vertex,
 * polygon and tree checks. That order matters, since the later checks index with the counts the
 * header check has bounded. Each check returns nothing on success or the first problem it meets.
 */
#include "NavTileCheck.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Engine::Nav::Detail {

namespace {

// Counts past these are no bake of ours (one tile; 16-bit vertex indices; Detour's poly bits).
constexpr std::int64_t kMaxPolys = 1 << 16;
constexpr std::int64_t kMaxVerts = 0xffff;
constexpr std::int64_t kMaxCount = 1 << 24;

// Rounds up to a multiple of four: 13 becomes 16, and 16 stays 16.
std::int64_t Align4(std::int64_t bytes) { return (bytes + 3) & ~std::int64_t{3}; }

// Needed besides the range tests, because a NaN is neither below a minimum nor above a maximum and
// would pass them.
bool Finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// The sections in Detour's order, each starting where the last ended.
struct Layout {
    std::int64_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMesh, end;
};

// Expects counts that are already range-checked, as CheckHeader does before calling it. The 12 is
// three floats per vertex, the 4 three corner indices and a flag byte per detail triangle.
Layout LayoutOf(const dtMeshHeader& h) {
    Layout l{};
    l.verts = Align4(sizeof(dtMeshHeader));
    l.polys = l.verts + Align4(std::int64_t{12} * h.vertCount);
    l.links = l.polys + Align4(std::int64_t{sizeof(dtPoly)} * h.polyCount);
    l.detailMeshes = l.links + Align4(std::int64_t{sizeof(dtLink)} * h.maxLinkCount);
    l.detailVerts = l.detailMeshes + Align4(std::int64_t{sizeof(dtPolyDetail)} * h.detailMeshCount);
    l.detailTris = l.detailVerts + Align4(std::int64_t{12} * h.detailVertCount);
    l.bvTree = l.detailTris + Align4(std::int64_t{4} * h.detailTriCount);
    l.offMesh = l.bvTree + Align4(std::int64_t{sizeof(dtBVNode)} * h.bvNodeCount);
    l.end = l.offMesh + Align4(std::int64_t{sizeof(dtOffMeshConnection)} * h.offMeshConCount);
    return l;
}

// The order counts: each range is tested before a later line calculates with it.
std::optional<std::string> CheckHeader(const dtMeshHeader& h, std::size_t size, const NavMeshSettings& s) {
    if (h.magic != DT_NAVMESH_MAGIC) return "not a Detour tile";
    if (h.version != DT_NAVMESH_VERSION) return "Detour tile version " + std::to_string(h.version);
    if (h.x != 0 || h.y != 0 || h.layer != 0) return "not the one tile of a level";
    if (h.polyCount < 1 || h.polyCount > kMaxPolys) return "polygon count " + std::to_string(h.polyCount);
    if (h.vertCount < 3 || h.vertCount > kMaxVerts) return "vertex count " + std::to_string(h.vertCount);
    // Detour builds its free list from the last link down: none at all writes before the first.
    if (h.maxLinkCount < 1 || h.maxLinkCount > kMaxCount)
        return "link count " + std::to_string(h.maxLinkCount);
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return "off-mesh links, which no bake makes";
    // CheckPolys reads the detail record at the polygon's own index, so the two counts have to
    // agree.
    if (h.detailMeshCount != h.polyCount) return "a detail mesh count other than the polygon count";
    if (h.detailVertCount < 0 || h.detailVertCount > kMaxCount || h.detailTriCount < 0 ||
        h.detailTriCount > kMaxCount)
        return "detail counts out of range";
    // A binary tree with one polygon per leaf has 2n - 1 nodes: 100 polygons need 199, within the
    // limit of 200.
    if (h.bvNodeCount < 0 || h.bvNodeCount > 2 * h.polyCount)
        return "bounding-volume node count out of range";
    if (LayoutOf(h).end != static_cast<std::int64_t>(size))
        return "counts that do not add up to the data's " + std::to_string(size) + " bytes";
    // The bake writes the agent it was made for; a tile for another agent is not this mesh.
    if (h.walkableHeight != s.AgentHeight || h.walkableRadius != s.AgentRadius ||
        h.walkableClimb != s.AgentMaxClimb)
        return "an agent other than the settings'";
    if (!Finite(h.bmin, 3) || !Finite(h.bmax, 3)) return "bounds that are not numbers";
    for (int axis = 0; axis < 3; ++axis)
        if (!(h.bmax[axis] > h.bmin[axis]) || h.bmax[axis] - h.bmin[axis] > 1e6f)
            return "empty or vast bounds";
    // Exact equality holds for a real bake, because Detour computes this same quotient from the
    // cell size Bake gives it.
    if (!std::isfinite(h.bvQuantFactor) || h.bvQuantFactor != 1.0f / s.CellSize)
        return "a quantisation other than the settings' cell size";
    // Query boxes are clamped to the bounds and quantised to 16 bits.
    for (int axis = 0; axis < 3; ++axis)
        if ((h.bmax[axis] - h.bmin[axis]) * h.bvQuantFactor >= 65535.0f) return "bounds too wide to quantise";
    return std::nullopt;
}

std::optional<std::string> CheckVertices(const float* verts, std::int64_t count, const dtMeshHeader& h,
                                         const char* what) {
    // A margin above and below: the detail mesh follows the ground, the polygons sit on it.
    const float margin = 1.0f + (h.bmax[1] - h.bmin[1]);
    for (std::int64_t i = 0; i < count; ++i) {
        const float* v = verts + i * 3;
        if (!Finite(v, 3)) return std::string(what) + " " + std::to_string(i) + " is not a number";
        for (int axis = 0; axis < 3; ++axis)
            if (v[axis] < h.bmin[axis] - margin || v[axis] > h.bmax[axis] + margin)
                return std::string(what) + " " + std::to_string(i) + " lies outside the tile";
    }
    return std::nullopt;
}

// Checks each polygon's corners, neighbours and detail triangles against the counts in the header,
// so every index Detour follows from them stays inside its section.
std::optional<std::string> CheckPolys(const dtPoly* polys, const dtPolyDetail* details,
                                      const unsigned char* tris, const dtMeshHeader& h) {
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = polys[i];
        const std::string at = "polygon " + std::to_string(i);
        if (p.getType() != DT_POLYTYPE_GROUND) return at + " is not ground";
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON)
            return at + " has " + std::to_string(p.vertCount) + " corners";
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount) return at + " names a vertex past the last";
            const unsigned short nei = p.neis[j];
            if (nei & DT_EXT_LINK) {
                if ((nei & 0xff) > 7) return at + " names an edge direction past the eight";
            } else if (nei > h.polyCount) {
                return at + " names a neighbour past the last polygon";
            }
        }
        const dtPolyDetail& d = details[i];
        // The bases are 32-bit unsigned; adding in 64 bits keeps a huge base from wrapping round
        // to a small sum.
        if (std::int64_t{d.vertBase} + d.vertCount > h.detailVertCount ||
            std::int64_t{d.triBase} + d.triCount > h.detailTriCount)
            return at + "'s detail mesh lies past the detail data";
        // Detour takes the nearest point of a polygon from its detail triangles' edges, and of a
        // point outside it from their boundary edges; with none of either it reads through null.
        if (d.triCount == 0) return at + " has no detail triangles";
        bool boundary = false;
        for (int t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = tris + (std::int64_t{d.triBase} + t) * 4;
            for (int k = 0; k < 3; ++k) {
                // Low indices name the polygon's own corners and the rest its extra detail
                // vertices: with 4 corners and 2 extras, 0 to 5 are valid.
                if (tri[k] >= p.vertCount + d.vertCount)
                    return at + "'s detail triangle names a vertex it lacks";
                // The fourth byte packs two flag bits per edge, so edge 2 uses bits 4 and 5.
                boundary = boundary || (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY) != 0;
            }
        }
        if (!boundary) return at + "'s detail triangles have no edge on its boundary";
    }
    return std::nullopt;
}

// Detour walks the nodes as a flat list. A node with i of zero or more is a leaf for that polygon;
// a negative i says how many nodes to go forward when the box is missed. Node 4 with -6 goes on at
// node 10, which in a tree of 10 ends the walk.
std::optional<std::string> CheckTree(const dtBVNode* nodes, const dtMeshHeader& h) {
    for (int n = 0; n < h.bvNodeCount; ++n) {
        const dtBVNode& node = nodes[n];
        for (int axis = 0; axis < 3; ++axis)
            if (node.bmin[axis] > node.bmax[axis])
                return "bounding-volume node " + std::to_string(n) + " is inside out";
        if (node.i >= 0) {
            if (node.i >= h.polyCount)
                return "bounding-volume node " + std::to_string(n) + " names a polygon past the last";
        } else if (node.i == std::numeric_limits<int>::min() ||
                   n + static_cast<std::int64_t>(-node.i) > h.bvNodeCount) {
            // A skipped subtree ends inside the tree: at most at its end.
            return "bounding-volume node " + std::to_string(n) + " skips past the tree";
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckTile(const unsigned char* data, std::size_t size,
                                     const NavMeshSettings& settings) {
    if (size < sizeof(dtMeshHeader)) return "shorter than a Detour tile header";
    // The sections hold floats and ints that are read in place through casts, which needs
    // four-byte alignment.
    if (reinterpret_cast<std::uintptr_t>(data) % 4 != 0) return "not aligned";
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (auto problem = CheckHeader(h, size, settings)) return problem;
    // CheckHeader has matched the end of this layout with size, so the pointers below stay inside
    // the data.
    const Layout l = LayoutOf(h);
    const auto* verts = reinterpret_cast<const float*>(data + l.verts);
    const auto* polys = reinterpret_cast<const dtPoly*>(data + l.polys);
    const auto* details = reinterpret_cast<const dtPolyDetail*>(data + l.detailMeshes);
    const auto* detailVerts = reinterpret_cast<const float*>(data + l.detailVerts);
    const auto* tris = data + l.detailTris;
    const auto* nodes = reinterpret_cast<const dtBVNode*>(data + l.bvTree);
    if (auto problem = CheckVertices(verts, h.vertCount, h, "vertex")) return problem;
    if (auto problem = CheckVertices(detailVerts, h.detailVertCount, h, "detail vertex")) return problem;
    if (auto problem = CheckPolys(polys, details, tris, h)) return problem;
    return CheckTree(nodes, h);
}

}  // namespace Engine::Nav::Detail
