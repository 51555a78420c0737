#pragma once
// Checks a Detour tile read from a file before Detour sees it. Detour trusts every count,
// offset and index inside a tile (a poly's vertex, its neighbour, a detail triangle's corner, a
// bounding-volume node's escape), so a tile that was not made by this build's bake, whatever
// its checksum, reads and writes outside the data. What passes here is a tile Detour can load
// and query without leaving it.

#include "engine/nav/NavMeshSettings.h"

#include <cstddef>
#include <optional>
#include <string>

namespace Engine::Nav::Detail {

// What is wrong with the tile (`data`, `size` bytes, 4-byte aligned) for a mesh baked with
// `settings`; nothing when it is sound.
std::optional<std::string> CheckTile(const unsigned char* data, std::size_t size,
                                     const NavMeshSettings& settings);

}  // namespace Engine::Nav::Detail
