#pragma once
// The UI service: the shared atlas with its fonts and sprites, the canvases, the layout and
// draw passes, the event system and the immediate-mode labels. One instance (UISystem::Get()),
// owned by Engine::Services; Get() throws ServiceNotRunning outside its life.
//
//   auto& ui = Engine::UI::UISystem::Get();
//   ui.LoadTheme();                         // assets/ui/theme.json (generated at build time)
//   ui.Install(loop);                       // events in Update; UI drawn in the Render phase
//   // or: renderer.AddOverlayPass("ui", [&](auto& o) { ui.Render(o.ScreenSize); });
//
// Frame: the event system runs first in the Update phase (so behaviours see this frame's
// clicks); Render lays out every canvas (scale factor, rectangles, layout groups, fitters),
// rebuilds the meshes of changed widgets, batches everything into as few draws as textures
// allow, then draws the queued immediate-mode labels on top.
//
// World canvases (WorldCanvas) are drawn by the renderer's cameras instead, inside the 3D view:
//   ui.InstallWorldPass(renderer);          // a camera pass; RenderWorld below

#include "engine/scene/Handle.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/TextureAtlas.h"
#include "engine/ui/UIBatch.h"
#include "engine/ui/UIRenderer.h"

#include <cstdint>
#include <filesystem>
#include <glm/mat4x4.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class FrameLoop;
class Renderer;
class Services;
class Transform;
struct CameraPassContext;
}  // namespace Engine

namespace Engine::UI {

class Canvas;
class Graphic;
class RectTransform;
class WorldCanvas;
class WorldPass;

struct UIFrameStats {
    int DrawCalls = 0;
    int Vertices = 0;
    int Graphics = 0;
    int MeshesRebuilt = 0;
};

// A graphic of a screen canvas as the last draw placed it (see UISystem::LastDrawn).
struct DrawnGraphic {
    Handle<Graphic> Widget;
    glm::mat4 ToScreen{1.0f};  // its local units to screen pixels
    bool Clipped = false;      // an ancestor clips it ...
    Rect Clip{0, 0, 0, 0};     // ... to this rectangle, screen pixels
    int SortingOrder = 0;      // of its canvas
};

// The world canvases' pass of one camera (see WorldCanvas).
struct WorldFrameStats {
    int Canvases = 0;   // enabled world canvases, laid out and meshed this frame
    int Drawn = 0;      // of them, seen by the camera
    int DrawCalls = 0;  // made for the camera
    int Vertices = 0;   // drawn for the camera
};

class UISystem {
public:
    static UISystem& Get();
    static bool IsRunning() { return s_current != nullptr; }
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    TextureAtlas& Atlas() { return *_atlas; }
    // Created on first use; throws std::runtime_error naming missing fonts.
    FontLibrary& Fonts();
    SpriteLibrary& Sprites() { return *_sprites; }
    // Loads a theme (default: the generated ui/theme.json under the asset root, see
    // Resources::AssetRoot). Throws naming the file when it is missing or wrong.
    void LoadTheme(std::optional<std::filesystem::path> jsonPath = std::nullopt);
    static std::filesystem::path DefaultThemePath();

    // The screen size the canvases lay out for: the override if set (tests, offscreen renders),
    // else the size of the last Render (so hit tests match what was drawn), else Screen's size.
    glm::vec2 ScreenSize() const;
    void SetScreenSizeOverride(std::optional<glm::vec2> size) { _screenOverride = size; }

    // Lays out every canvas; called by events and rendering, callable by anyone who needs
    // up-to-date rectangles now.
    void Layout();
    // Lays out, batches and draws into the current framebuffer (needs GL). Returns the draw calls.
    int Render(glm::ivec2 screenSize);
    // Lays out and batches without GL (tests, measurements).
    const UIBatch& BuildBatch();
    const UIFrameStats& LastFrameStats() const { return _stats; }
    // Forces every widget to rebuild its mesh on the next pass (a font or theme change).
    void InvalidateAll() { ++_generation; }
    unsigned Generation() const { return _generation; }
    void NoteMeshRebuilt() { ++_stats.MeshesRebuilt; }

    EventSystem& Events() { return _events; }
    // Keyboard and gamepad focus over the buttons (see FocusNavigator), run after the events.
    FocusNavigator& Focus() { return _focus; }

    // Adds the event system to the Update phase (first) and, when drawWithoutRenderer, the UI
    // pass to the Render phase (use the renderer's overlay hook instead when there is one).
    void Install(FrameLoop& loop, bool drawWithoutRenderer = false);

    // --- World canvases ---
    // Adds the camera pass that draws world canvases to `renderer` (a second call on the same
    // renderer changes nothing). Every camera then draws the world canvases on the layers of its
    // culling mask; after ReleaseGl the pass makes its GL objects anew when it next draws.
    void InstallWorldPass(Renderer& renderer);
    // The camera pass: at the first camera of a rendered frame, lays out and meshes every world
    // canvas; then draws those this camera sees. Returns its draw calls (needs GL).
    int RenderWorld(const CameraPassContext& camera);
    // Of the last camera that drew world canvases.
    const WorldFrameStats& LastWorldStats() const;
    void Register(WorldCanvas& canvas);
    void Unregister(WorldCanvas& canvas);

    // The topmost raycast-target graphic under a screen point, or nullptr.
    Graphic* RaycastGraphic(glm::vec2 screenPoint) const;
    // The live raycast-target graphics of the screen canvases as of the last layout, bottom first.
    std::vector<Graphic*> RaycastTargets() const;
    // Every graphic the last draw of the screen canvases drew, bottom first (layout checks,
    // tools). Kept until the next draw; a graphic destroyed since reads as gone.
    const std::vector<DrawnGraphic>& LastDrawn() const { return _drawn; }

    // Canvases register themselves while enabled.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    // Frees GL objects while the context is alive.
    void ReleaseGl();
    // Forgets canvases, pointers and labels (sprites and glyphs stay); for tests and restarts.
    void Reset();

private:
    friend class Engine::Services;
    UISystem();
    static inline UISystem* s_current = nullptr;

    void BuildWorld(std::int64_t frame);
    struct HitEntry {
        Handle<Graphic> graphic;
        glm::mat4 toScreen;
        bool clipped;
        Rect clip;
    };
    void Traverse(Transform& node, bool draw, std::vector<Rect>& clips);
    void RunLayout(bool draw);
    void DrawGuiLabels();

    std::unique_ptr<TextureAtlas> _atlas;
    std::unique_ptr<FontLibrary> _fonts;
    std::unique_ptr<SpriteLibrary> _sprites;
    UIRenderer _renderer;
    UIBatch _batch;
    EventSystem _events;
    FocusNavigator _focus;
    std::vector<Handle<Canvas>> _canvases;
    std::vector<HitEntry> _hits;
    std::vector<DrawnGraphic> _drawn;
    int _sortingOrder = 0;  // of the canvas being traversed
    std::optional<glm::vec2> _screenOverride;
    std::optional<glm::vec2> _renderedSize;
    UIFrameStats _stats;
    unsigned _generation = 0;
    // While a world canvas is traversed: where its graphics go and what brings the world
    // matrices of its objects into canvas units (no hits, no clipping there).
    UIBatch* _target = &_batch;
    std::optional<glm::mat4> _toCanvas;
    std::unique_ptr<WorldPass> _world;
};

}  // namespace Engine::UI
