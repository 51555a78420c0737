#pragma once
// The renderer: draws every camera's view of the frame's renderables, then the overlay (UI)
// passes, then reads back a screenshot when one is due. One instance, made once a GL context is
// current (the window's, or a GlContext for tests and tools); Renderer::Current() finds it.
//
// Frame (Render(), called in the loop's Render phase):
//   1. Collect   every enabled renderer component (mesh, skinned mesh, line, trail, particles,
//                billboard) queues its draws; code may also queue with DrawMesh/DrawSkinnedMesh/
//                DrawEffect. Collection happens once per frame, not once per camera.
//   2. Upload    every skinned instance's bone palette goes into one float texture, effect
//                vertices into one buffer (instance data, world matrix and tint, per camera).
//   3. Cameras   cameras drawing into render textures first, then screen cameras, each group by
//                ascending Depth. Per camera: shadow pass (sun depth map fitted to the camera's
//                shadow distance; opaque casters only), clear, opaque pass (sorted by pipeline,
//                then mesh, then material: each group is one instanced draw; instances whose
//                world matrix mirrors, a negative determinant, form a batch of their own drawn
//                with the front face flipped), blended pass (blended meshes back to front, then
//                effects grouped by material), then the camera passes (AddCameraPass).
//                Below full render scale (RenderScale.h) the screen's cameras draw into an
//                offscreen target of that share of the screen, which is then stretched over
//                the screen with linear filtering; their camera passes draw into it too.
//   4. Overlay   AddOverlayPass hooks in registration order, on the screen (framebuffer 0), at
//                the screen's full resolution whatever the render scale.
//   5. Readback  a due screenshot is written (see ScheduleScreenshot), then frame hooks run.
//   6. The queues are cleared for the next frame.
//
// GL state: depth test and culling on for meshes; blended passes write no depth; overlays get
// depth test off, blending on (straight alpha), culling off, and may change any state: the
// device cache is invalidated after each overlay. Shaders are "#version 330 core" (or
// "#version 300 es") and use nothing beyond GLES 3.0: instance data comes as instanced vertex
// attributes (re-pointed per draw, there being no base instance), bone palettes are fetched
// with texelFetch from an RGBA32F texture at the instance's palette base.

#include "engine/render/CameraMath.h"
#include "engine/render/Device.h"
#include "engine/render/EffectGeometry.h"
#include "engine/render/Image.h"
#include "engine/render/RenderScale.h"
#include "engine/runtime/Window.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class FrameLoop;
class Material;
class Mesh;
class RenderTexture;

enum class ClearFlags { ColorAndDepth, DepthOnly, Nothing };

// Everything the renderer needs of one camera for one frame (what the Camera component fills).
struct CameraView {
    glm::vec3 Position{0.0f};
    glm::mat4 Rotation{1.0f};  // the camera's world rotation (forward = +Z)
    Projection Lens;
    glm::vec4 ViewportRect{0, 0, 1, 1};  // normalised (x, y, width, height) of the target
    ClearFlags Clear = ClearFlags::ColorAndDepth;
    glm::vec4 ClearColor{0.5f, 0.6f, 0.7f, 1.0f};
    std::shared_ptr<RenderTexture> Target;  // null: the screen
    std::uint32_t CullingMask = 0xffffffffu;
    float Depth = 0.0f;  // order among cameras of the same target kind
    bool Shadows = true;
    bool Effects = true;  // lines, trails, particles, billboards
    bool Fog = true;      // distance fog (RenderSettings) applies

    glm::mat4 ViewMatrix() const;
    // Pixel rectangle (x, y, width, height) for a target of the given size.
    glm::vec4 PixelViewport(glm::ivec2 targetSize) const;
};

// Where the CPU time of the last Render() went, in milliseconds (wall clock of this thread; with
// a software rasteriser "Cameras" includes its vertex work).
struct FrameTimings {
    double Collect = 0.0;  // components queued their draws (palettes copied)
    double Upload = 0.0;   // palette texture and effect vertices sent to GL
    double Cameras = 0.0;  // culling, instance upload and the passes of every camera
    double Overlay = 0.0;  // the overlay (UI) passes
};

struct OverlayContext {
    glm::ivec2 ScreenSize{0};
    GLApi Api = GLApi::Core33;
};

// What a camera pass gets (see AddCameraPass).
struct CameraPassContext {
    const CameraView& Camera;
    glm::mat4 ViewProj{1.0f};
    // Of what the camera draws into: its render texture, the screen, or below full render scale
    // the screen's smaller 3D view.
    glm::ivec2 TargetSize{0};
    std::int64_t Frame = 0;  // index of the frame being rendered (the same for every camera)
    GLApi Api = GLApi::Core33;
};

class Renderer {
public:
    // Compiles the shaders and makes the shared GL objects. Needs a current context of `api`.
    // Throws RenderError naming the shader when one does not compile.
    explicit Renderer(GLApi api);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static Renderer* Current();

    // Adds the Render-phase system that calls Render() with the window's drawable size.
    void Install(FrameLoop& loop);

    // --- Queuing, valid until the end of the next Render() ---
    // `layer` 0..31 is tested against each camera's CullingMask. `flash` 0..1 washes the
    // surface towards white after lighting (a hit's flash): 0 leaves it as it is.
    void DrawMesh(const Mesh& mesh, const Material& material, const glm::mat4& world,
                  glm::vec4 tint = glm::vec4(1.0f), int layer = 0, float flash = 0.0f);
    // `palette` (copied) holds model-space joint matrices, at least mesh.JointsUsed() long.
    void DrawSkinnedMesh(const Mesh& mesh, const Material& material, const glm::mat4& world,
                         std::span<const glm::mat4> palette, glm::vec4 tint = glm::vec4(1.0f), int layer = 0,
                         float flash = 0.0f);
    // World-space effect geometry (see EffectGeometry); `center` orders blended effects.
    void DrawEffect(const Material& material, std::span<const EffectVertex> vertices, glm::vec3 center,
                    int layer = 0);
    // Where effect geometry can be built in place: append to the returned vector, then call
    // EndEffect with the material (saves a copy for particle systems and trails).
    std::vector<EffectVertex>& BeginEffect();
    void EndEffect(const Material& material, std::size_t firstVertex, glm::vec3 center, int layer = 0);

    // A camera for this frame only, drawn with the scene's Camera components (tests and tools
    // draw without a scene this way).
    void AddCameraView(const CameraView& view);

    // Draws the frame (see the header comment) into the screen of the given size.
    void Render(glm::ivec2 screenSize);

    // --- Hooks ---
    using OverlayPass = std::function<void(const OverlayContext&)>;
    int AddOverlayPass(std::string name, OverlayPass pass);
    void RemoveOverlayPass(int id);
    // A pass drawn by every camera after its own passes (world-space UI): into the camera's
    // target, viewport set, depth buffer as the camera's meshes left it. The pass may change any
    // state (the device cache is invalidated after it); it filters by the camera's CullingMask
    // itself. A pass that throws is logged and skipped for that camera. Adding a pass under a
    // name already there replaces that pass (same id, same place), so installing twice is safe.
    using CameraPass = std::function<void(const CameraPassContext&)>;
    int AddCameraPass(std::string name, CameraPass pass);
    void RemoveCameraPass(int id);
    // Runs after the read-back of every frame, with the frame's index (0 for the first).
    using FrameHook = std::function<void(std::int64_t frame)>;
    int AddFrameHook(FrameHook hook);
    void RemoveFrameHook(int id);

    // Writes the screen to `file` (PNG) right after the overlays of rendered frame `frame`
    // (counting from 0 like --screenshot-frame; a frame already past is taken at the next one).
    // A failed write is logged and kept in LastScreenshotError(). The renderer also installs
    // the runtime's ScreenshotHook, which the app calls at the end of the Render phase.
    void ScheduleScreenshot(std::filesystem::path file, std::int64_t frame);
    bool ScreenshotPending() const { return !_screenshotFile.empty(); }
    const std::string& LastScreenshotError() const { return _screenshotError; }
    // The screen as it is now (after the last Render), top row first.
    Image ReadScreen() const;

    // --- Figures ---
    std::int64_t FramesRendered() const { return _frames; }
    const Gl::DrawStats& LastFrameStats() const;
    const FrameTimings& LastFrameTimings() const { return _timings; }
    GLApi Api() const { return _api; }
    glm::ivec2 ScreenSize() const { return _screenSize; }
    // The render scale: its setting comes from RenderScale::Setting() at each Render(); the
    // frame loop's Render system feeds automatic the frames' times (a scene's load holds it).
    // DrawnScalePercent() is the scale the last frame's 3D view was drawn at (100 when nothing drew to the
    // screen).
    const RenderScaleController& GetRenderScale() const { return _scale; }
    int DrawnScalePercent() const { return _drawnScale; }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    GLApi _api;
    glm::ivec2 _screenSize{0};
    std::int64_t _frames = 0;
    FrameTimings _timings;
    RenderScaleController _scale;
    int _drawnScale = RenderScaleController::kMaxPercent;
    int _sceneLoaded = 0;  // the SceneLoaded listener that holds automatic render scale
    std::filesystem::path _screenshotFile;
    std::int64_t _screenshotFrame = 0;
    std::string _screenshotError;
    struct Hook {
        int Id;
        std::string Name;
        OverlayPass Pass;
    };
    std::vector<Hook> _overlays;
    std::vector<std::pair<int, FrameHook>> _frameHooks;
    int _nextHookId = 1;
};

}  // namespace Engine
