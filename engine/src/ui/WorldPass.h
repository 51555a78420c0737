#pragma once
// The drawing of world canvases (WorldCanvas), internal to the UI service. Once per rendered
// frame, at the first camera, every enabled world canvas is laid out and meshed in canvas
// units into one batch; then for each camera the canvases it sees (layer in its culling mask,
// bounds in its frustum) are ordered back to front and copied into one vertex buffer whose
// vertices carry the canvas's anchor and a camera-facing offset, drawn in one call per run of
// the same texture.

#include "engine/render/Program.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Handle.h"
#include "engine/ui/TextureAtlas.h"
#include "engine/ui/UIBatch.h"
#include "engine/ui/UISystem.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine::UI {

class WorldCanvas;

// A world canvas's share of the frame's batch.
struct WorldEntry {
    Handle<WorldCanvas> canvas;
    glm::vec3 anchor{0.0f};
    float scale = 1.0f;
    float radius = 0.0f;  // world units, around the anchor
    std::uint32_t layerBit = 1;
    int firstVertex = 0, vertexCount = 0;
};

class WorldPass {
public:
    WorldPass() = default;
    ~WorldPass();
    WorldPass(const WorldPass&) = delete;
    WorldPass& operator=(const WorldPass&) = delete;

    void Register(WorldCanvas& canvas);
    void Unregister(WorldCanvas& canvas);
    const std::vector<Handle<WorldCanvas>>& Canvases() const { return _canvases; }

    // The frame's batch, filled by the UI system before the first camera draws (see NeedsBuild).
    bool NeedsBuild(std::int64_t frame) const { return frame != _builtFrame; }
    UIBatch& BeginBuild(std::int64_t frame);
    void AddEntry(const WorldEntry& entry) { _entries.push_back(entry); }
    const std::vector<WorldEntry>& Entries() const { return _entries; }

    // Draws what `camera` sees of the batch (needs GL). Returns the draw calls.
    int Draw(const CameraPassContext& camera, TextureAtlas& atlas);
    const WorldFrameStats& Stats() const { return _stats; }

    void ReleaseGl();
    void Reset();

private:
    struct Vertex {
        glm::vec3 anchor;
        glm::vec2 offset;  // world units along the camera's right and up
        glm::vec2 uv;
        float layer;
        std::uint32_t color;
    };
    struct Run {
        unsigned texture;
        int first, count;
    };
    void Create();
    void Collect(const CameraPassContext& camera);

    std::vector<Handle<WorldCanvas>> _canvases;
    UIBatch _batch;
    std::vector<WorldEntry> _entries;
    std::int64_t _builtFrame = -1;
    std::vector<std::uint32_t> _order;
    std::vector<Vertex> _vertices;
    std::vector<Run> _runs;
    WorldFrameStats _stats;
    std::unique_ptr<Gl::Program> _program;
    unsigned _vao = 0, _vbo = 0;
    std::size_t _capacity = 0;
};

}  // namespace Engine::UI
