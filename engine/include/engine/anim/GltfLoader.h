#pragma once
// Loads glTF 2.0 models (.gltf with its buffers, or .glb) into ModelAsset, through tinygltf.
// Load() keeps what it parsed in a small cache keyed by path, so every unit that uses a model
// shares one parse; Engine::Services empties it when it ends. Main thread only.
//
// Failures throw GltfError with the file's path and what is wrong in it ("broken JSON", a
// missing buffer, an accessor type the engine cannot read, a node that is its own ancestor).

#include "engine/anim/ModelAsset.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace Engine::Anim {

class GltfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GltfLoader {
public:
    // The model at path, parsed once and then shared. Throws GltfError.
    static std::shared_ptr<const ModelAsset> Load(const std::string& path);
    // Parses the file anew, bypassing the cache. Throws GltfError.
    static ModelAsset Parse(const std::string& path);
    // Forgets every cached model (holders keep theirs alive); the engine's services' end does.
    static void ClearCache();
    static std::size_t CachedCount();
};

}  // namespace Engine::Anim
