#pragma once
// The headless backend: no window, no devices, a driven clock (every frame lasts exactly
// `FrameStep`), so that a run is reproducible frame for frame. With OffscreenRendering it also
// creates a hidden window with a GL context (SDL's "offscreen" video driver, EGL on Mesa) so that
// the renderer can draw and take screenshots without a display.

#include <memory>
#include <vector>

#include "engine/runtime/ApplicationEvent.h"
#include "engine/runtime/Backend.h"

namespace Engine {

class SdlWindow;

struct HeadlessOptions {
    double FrameStep = 1.0 / 60.0;  // seconds per frame, > 0
    int Width = 1280;               // Screen size in pixels (and the offscreen drawable's)
    int Height = 720;
    bool OffscreenRendering = false;
};

class HeadlessBackend : public Backend {
public:
    // Throws std::invalid_argument for a bad step or size, std::runtime_error when the offscreen
    // GL context cannot be made.
    explicit HeadlessBackend(const HeadlessOptions& options = {});
    ~HeadlessBackend() override;

    bool PumpEvents() override;
    double Now() override { return _now; }
    double BeginFrame() override;
    Window* GetWindow() override;
    bool IsHeadless() const override { return true; }

    // Reports a focus or background change as a platform would: the application hears of it in
    // the Input phase of the next frame, after the changes reported before it.
    void RaiseApplicationEvent(ApplicationEvent event) { _pendingEvents.push_back(event); }

private:
    std::vector<ApplicationEvent> _pendingEvents;
    HeadlessOptions _options;
    double _now = 0.0;
    std::unique_ptr<SdlWindow> _window;
};

}  // namespace Engine
