#pragma once
// Static batching: the rigid meshes under a root that never move (ground tiles, walls, cars,
// trees) merged into one mesh per look, so a whole level of props is a couple of draws. The
// merged renderers are disabled and one MeshRenderer per look is added to the root. A look is
// everything that shades the same: colour, texture, blend, sides, lighting and shadow flags.

namespace Engine {

class GameObject;

class StaticBatching {
public:
    // Merges every enabled MeshRenderer of a rigid mesh at or below `root`, in world space at
    // the time of the call. Returns the number of renderers merged.
    static int Combine(GameObject& root);
};

}  // namespace Engine
