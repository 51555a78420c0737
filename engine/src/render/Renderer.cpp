// Renderer: queuing, the per-frame flow (collect, upload, cameras, overlays, read-back) and the
// passes of one camera (shadow, opaque, blended, effects).

#include "engine/render/Renderer.h"

#include "RendererImpl.h"
#include "SceneCollect.h"
#include "ViewVolumes.h"
#include "engine/base/ColdWork.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderError.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/ScreenshotHook.h"
#include "engine/scene/SceneManager.h"

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace Engine {

namespace {

// The constructor sets this, so the newest renderer is the current one; the destructor clears it
// only if it still points to the renderer being destroyed.
Renderer* g_current = nullptr;

// Packs two values into one float: each is clamped to 0..1 and rounded to a byte, the first
// weighted by 256. For 1.0 and 0.5 that gives 255 * 256 + 128 = 65408. The largest result, 65535,
// is still a whole number a float holds exactly.
float PackPair(float a, float b) {
    auto q = [](float v) { return std::floor(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return q(a) * 256.0f + q(b);
}

}  // namespace

glm::mat4 CameraView::ViewMatrix() const { return CameraMath::ViewMatrix(Position, Rotation); }

glm::vec4 CameraView::PixelViewport(glm::ivec2 size) const {
    return {std::round(ViewportRect.x * float(size.x)), std::round(ViewportRect.y * float(size.y)),
            std::round(ViewportRect.z * float(size.x)), std::round(ViewportRect.w * float(size.y))};
}

Renderer::Renderer(GLApi api) : _impl(std::make_unique<Impl>(api)), _api(api) {
    g_current = this;
    // The hook captures this renderer, which is why the destructor has to clear it. It captures at
    // the size of the latest Render().
    ScreenshotHook::Set([this](const std::filesystem::path& path) {
        try {
            Screenshot::Capture(path, _screenSize.x, _screenSize.y);
        } catch (const RenderError& error) {
            throw std::runtime_error(error.what());
        }
    });
}

Renderer::~Renderer() {
    if (_sceneLoaded) SceneManager::SceneLoaded().Remove(_sceneLoaded);
    // If a newer renderer has taken over, the pointer and the screenshot hook are its own and must
    // stay.
    if (g_current == this) {
        g_current = nullptr;
        ScreenshotHook::Clear();
    }
}

Renderer* Renderer::Current() { return g_current; }

void Renderer::Install(FrameLoop& loop) {
    // A level's first frames load and warm what it draws: they say nothing of how it will run.
    if (!_sceneLoaded)
        _sceneLoaded =
            SceneManager::SceneLoaded().Add([this](Scene&, LoadSceneMode) { _scale.HoldForLoad(); });
    // The system keeps this renderer and the loop by reference, so both must still exist whenever
    // it runs.
    loop.AddSystem(Phase::Render, "render", [this, &loop] {
        Window* window = loop.GetWindow();
        if (!window) return;
        // The frame before this one, as the loop timed it: what automatic render scale goes by.
        if (loop.FramesRun() > 0) {
            const int before = _scale.Percent();
            // Runs before Render(), so a step taken here already applies to the frame drawn below:
            // SetSetting() in Render() returns early while the setting is unchanged.
            _scale.AddFrame(loop.LastFrameMilliseconds());
            if (_scale.Percent() != before)
                Log::Info("Render scale " + std::to_string(_scale.Percent()) + "% from frame " +
                          std::to_string(_frames) + " (frames took " +
                          std::to_string(std::lround(loop.LastFrameMilliseconds())) + " ms, smoothed " +
                          std::to_string(std::lround(_scale.SmoothedMilliseconds())) + " ms)");
        }
        Render(window->DrawableSize());
    });
}

const Gl::DrawStats& Renderer::LastFrameStats() const { return _impl->lastStats; }

void Renderer::DrawMesh(const Mesh& mesh, const Material& material, const glm::mat4& world, glm::vec4 tint,
                        int layer, float flash) {
    // With an empty palette, a skinned mesh gets identity matrices for its joints.
    DrawSkinnedMesh(mesh, material, world, {}, tint, layer, flash);
}

// Draws nothing yet: it finds or makes the batch, appends the palette and the instance record, and
// leaves the drawing to Render(). The batch keeps bare pointers to mesh and material, so both must
// live until that Render() is done.
void Renderer::DrawSkinnedMesh(const Mesh& mesh, const Material& material, const glm::mat4& world,
                               std::span<const glm::mat4> palette, glm::vec4 tint, int layer, float flash) {
    Detail::FrameQueue& q = _impl->queue;
    if (mesh.FirstDraw()) ColdWork::Note(ColdWork::Kind::FirstDraw, mesh.GetName());
    const bool skinned = mesh.IsSkinned();
    // Mesh id in the high half, material id in the low half: mesh 3 with material 7 gives 3 * 2^32
    // + 7. Material ids must fit in 32 bits, or they would run into the mesh's half.
    std::uint64_t key = (std::uint64_t(mesh.Id()) << 32) | material.Id();
    // A mirroring matrix turns the winding over: such instances need the other front face, so
    // they go into a batch of their own (one more draw, whatever their number).
    const bool mirrored = glm::determinant(glm::mat3(world)) < 0.0f;
    // One index map for each winding. The value offered is the slot the next batch will take, so a
    // new entry is right only because the batch is pushed straight after.
    auto [it, added] = q.BatchIndex[mirrored].try_emplace(key, std::uint32_t(q.Batches.size()));
    if (added)
        q.Batches.push_back(
            {&mesh, &material, skinned, mesh.IsRigid(), material.IsTransparent(), mirrored, {}});
    Detail::Batch& batch = q.Batches[it->second];

    float paletteBase = 0.0f;
    if (skinned) {
        // A palette shorter than the mesh needs would read other units' bones: pad with identity.
        paletteBase = float(q.PaletteRows.size() / Shaders::kJointTexels);
        // At least one joint is written, so the palette base always has rows of its own behind it.
        std::size_t joints = std::max<std::size_t>(std::size_t(mesh.JointsUsed()), 1);
        for (std::size_t j = 0; j < joints; ++j) {
            const glm::mat4 m = j < palette.size() ? palette[j] : glm::mat4(1.0f);
            // glm stores columns, so m[column][row] gathers one row here. Three rows are enough
            // for an affine matrix, since its last is always 0, 0, 0, 1; a projective matrix would
            // lose its last row.
            q.PaletteRows.push_back({m[0][0], m[1][0], m[2][0], m[3][0]});
            q.PaletteRows.push_back({m[0][1], m[1][1], m[2][1], m[3][1]});
            q.PaletteRows.push_back({m[0][2], m[1][2], m[2][2], m[3][2]});
        }
    }
    Detail::InstanceRecord r;
    r.Rows[0] = {world[0][0], world[1][0], world[2][0], world[3][0]};
    r.Rows[1] = {world[0][1], world[1][1], world[2][1], world[3][1]};
    r.Rows[2] = {world[0][2], world[1][2], world[2][2], world[3][2]};
    // Packing limits the tint to 0..1 in 256 steps per channel, so brighter tints are cut off;
    // flash has a float to itself.
    r.Extra = {PackPair(tint.r, tint.g), PackPair(tint.b, tint.a), paletteBase,
               std::clamp(flash, 0.0f, 1.0f)};
    const Detail::Sphere sphere = Detail::InstanceSphere(mesh, world);
    r.Center = sphere.Center;
    r.Radius = sphere.Radius;
    r.Batch = it->second;
    // The clamp keeps the shift within 32 bits, beyond which it would be undefined: layer 40
    // counts as 31.
    r.LayerBit = 1u << (std::clamp(layer, 0, 31));
    // Taken before the push below, so the size is the index the record is about to get.
    batch.Records.push_back(std::uint32_t(q.Records.size()));
    q.Records.push_back(r);
}

void Renderer::DrawEffect(const Material& material, std::span<const EffectVertex> vertices, glm::vec3 center,
                          int layer) {
    auto& out = BeginEffect();
    std::size_t first = out.size();
    // The vertices must not lie in the queue's own vector, as inserting a vector's range into
    // itself is undefined.
    out.insert(out.end(), vertices.begin(), vertices.end());
    EndEffect(material, first, center, layer);
}

// Hands out the frame's shared vertex vector. The caller notes its size, appends, then passes that
// size to EndEffect(). A run reaches to the vector's end, so a second effect must not start before
// the first has ended.
std::vector<EffectVertex>& Renderer::BeginEffect() { return _impl->queue.EffectVertices; }

void Renderer::EndEffect(const Material& material, std::size_t firstVertex, glm::vec3 center, int layer) {
    auto& q = _impl->queue;
    // Without new vertices no run is recorded. The test also keeps the unsigned subtraction below
    // from wrapping. With a first vertex of 12 and a size of 18, the run holds 6.
    if (q.EffectVertices.size() <= firstVertex) return;
    q.EffectRuns.push_back({std::uint32_t(firstVertex), std::uint32_t(q.EffectVertices.size() - firstVertex),
                            &material, center, 1u << std::clamp(layer, 0, 31)});
}

// Good for one frame: Render() empties this list after taking the views over.
void Renderer::AddCameraView(const CameraView& view) { _impl->extraViews.push_back(view); }

int Renderer::AddOverlayPass(std::string name, OverlayPass pass) {
    // Overlays, camera passes and frame hooks draw their ids from one counter, so an id is never
    // shared between the three lists.
    _overlays.push_back({_nextHookId, std::move(name), std::move(pass)});
    return _nextHookId++;
}

void Renderer::RemoveOverlayPass(int id) {
    std::erase_if(_overlays, [id](const Hook& h) { return h.Id == id; });
}

int Renderer::AddCameraPass(std::string name, CameraPass pass) {
    for (Impl::CameraPassHook& hook : _impl->cameraPasses)
        if (hook.Name == name) {
            // A pass of the same name is replaced in place: it keeps its position and id, so an id
            // handed out earlier now removes the new pass.
            hook.Pass = std::move(pass);
            return hook.Id;
        }
    _impl->cameraPasses.push_back({_nextHookId, std::move(name), std::move(pass)});
    return _nextHookId++;
}

void Renderer::RemoveCameraPass(int id) {
    std::erase_if(_impl->cameraPasses, [id](const Impl::CameraPassHook& h) { return h.Id == id; });
}

int Renderer::AddFrameHook(FrameHook hook) {
    _frameHooks.emplace_back(_nextHookId, std::move(hook));
    return _nextHookId++;
}

void Renderer::RemoveFrameHook(int id) {
    std::erase_if(_frameHooks, [id](const auto& h) { return h.first == id; });
}

// Holds one request at a time, a later call replacing a pending one. A frame number already past
// is met by the next Render().
void Renderer::ScheduleScreenshot(std::filesystem::path file, std::int64_t frame) {
    _screenshotFile = std::move(file);
    _screenshotFrame = frame;
    _screenshotError.clear();
}

Image Renderer::ReadScreen() const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return Screenshot::ReadFramebuffer(_screenSize.x, _screenSize.y);
}

void Renderer::Render(glm::ivec2 screenSize) {
    Gl::Device::BeginFrame();
    Gl::Device::InvalidateState();
    _screenSize = screenSize;
    // Numbers start from the value before the increment, the same one the render scale log names
    // just before the call.
    const std::int64_t frame = _frames++;
    Impl& impl = *_impl;
    impl.frame = frame;

    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    };
    Clock::time_point mark = Clock::now();
    std::vector<CameraView> cameras;
    Detail::CollectScene(*this, cameras, impl.extraViews);
    // Added after collection, so views that collecting the scene itself adds are drawn this frame
    // too.
    cameras.insert(cameras.end(), impl.extraViews.begin(), impl.extraViews.end());
    impl.extraViews.clear();

    _timings.Collect = since(mark);
    mark = Clock::now();
    // Once per frame, whatever the number of cameras: palettes and effect vertices.
    impl.paletteTexture.Upload(impl.queue.PaletteRows);
    {
        // Effects of one material are made contiguous, so each material is one draw.
        auto& runs = impl.queue.EffectRuns;
        // The sort is stable, so effects sharing a material keep the order in which they were
        // queued.
        std::stable_sort(runs.begin(), runs.end(),
                         [](const Detail::EffectRun& a, const Detail::EffectRun& b) {
                             return a.MaterialPtr->Id() < b.MaterialPtr->Id();
                         });
        // Kept between frames to reuse its memory.
        thread_local std::vector<EffectVertex> sorted;
        sorted.clear();
        sorted.reserve(impl.queue.EffectVertices.size());
        for (auto& run : runs) {
            std::uint32_t first = std::uint32_t(sorted.size());
            sorted.insert(sorted.end(), impl.queue.EffectVertices.begin() + run.First,
                          impl.queue.EffectVertices.begin() + run.First + run.Count);
            // The buffer receives the sorted copy, so each run must point there. Take run A (first
            // 0, count 6, material 9) and run B (first 6, count 12, material 4): B moves to 0 and
            // A to 12.
            run.First = first;
        }
        glBindBuffer(GL_ARRAY_BUFFER, impl.effectVbo);
        std::size_t bytes = sorted.size() * sizeof(EffectVertex);
        if (bytes > impl.effectCapacity) {
            // Grows at least twofold to make reallocation rare: with 1000 bytes held, a need for
            // 1200 allocates 2000.
            impl.effectCapacity = std::max(bytes, impl.effectCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(impl.effectCapacity), nullptr, GL_STREAM_DRAW);
        }
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), sorted.data());
    }

    _timings.Upload = since(mark);
    mark = Clock::now();
    // Cameras with a render texture go first, whatever their depth, so the screen's cameras can
    // show this frame's content. Equal depths keep their collected order.
    std::stable_sort(cameras.begin(), cameras.end(), [](const CameraView& a, const CameraView& b) {
        if (bool(a.Target) != bool(b.Target)) return bool(a.Target);
        return a.Depth < b.Depth;
    });
    // Below full scale the screen's cameras draw into a smaller target, stretched over the screen
    // before the overlays, which keep the screen's full resolution.
    _scale.SetSetting(RenderScale::Setting());
    const bool toScreen = std::any_of(cameras.begin(), cameras.end(), [](auto& c) { return !c.Target; });
    impl.screenTarget = toScreen ? impl.ScreenTargetFor(screenSize, _scale.Percent()) : nullptr;
    // A null target means the cameras draw straight to the screen, so full scale is reported
    // whatever the controller chose.
    _drawnScale = impl.screenTarget ? _scale.Percent() : RenderScaleController::kMaxPercent;
    for (const CameraView& camera : cameras) impl.RenderCamera(camera, screenSize);
    if (impl.screenTarget) impl.StretchToScreen(screenSize);
    impl.screenTarget = nullptr;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenSize.x, screenSize.y);
    if (!toScreen) {
        // Nothing draws to the screen: show the fog colour rather than last frame's leftovers.
        glm::vec3 c = RenderSettings::FogColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    _timings.Cameras = since(mark);
    mark = Clock::now();
    OverlayContext overlay{screenSize, _api};
    // Loops over a copy, so a pass may add or remove overlays while running; such changes take
    // effect next frame.
    for (const Hook& hook : std::vector<Hook>(_overlays)) {
        Gl::Device::SetDepth(Gl::DepthTest::Off, false);
        Gl::Device::SetBlend(Gl::Blend::Alpha);
        Gl::Device::SetCull(Gl::Cull::None);
        try {
            hook.Pass(overlay);
        } catch (const std::exception& error) {
            Log::Error("Overlay pass '" + hook.Name + "' failed: " + error.what());
        }
        // A pass may have changed GL behind the device's back, so the remembered state is dropped
        // and the screen bound again for the next one.
        Gl::Device::InvalidateState();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screenSize.x, screenSize.y);
    }

    _timings.Overlay = since(mark);

    if (!_screenshotFile.empty() && frame >= _screenshotFrame) {
        // The request is cleared before the capture, so a failed one is not tried again each
        // frame. Coming after the overlays, the picture includes them.
        std::filesystem::path file = std::move(_screenshotFile);
        _screenshotFile.clear();
        try {
            Screenshot::Capture(file, screenSize.x, screenSize.y);
            Log::Info("Screenshot written to " + file.string());
        } catch (const RenderError& error) {
            _screenshotError = error.what();
            Log::Error(_screenshotError);
        }
    }
    for (const auto& hook : std::vector<std::pair<int, FrameHook>>(_frameHooks)) hook.second(frame);

    impl.lastStats = Gl::Device::Current();
    impl.queue.Clear();
    glBindVertexArray(0);
}

}  // namespace Engine
