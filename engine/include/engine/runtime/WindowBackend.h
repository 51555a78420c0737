#pragma once
// The windowed backend: an SDL2 window with an OpenGL 3.3 core context (GLES 3.0 when core GL
// cannot be had), SDL events fed to Input (touches, mouse, keys, gamepads), vertical sync and
// frame pacing to Application's target frame rate.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/runtime/Backend.h"

namespace Engine {

class SdlWindow;
class GamepadSet;

struct WindowOptions {
    std::string Title = "Brindlefort";
    int Width = 1280;  // pixels; a portrait size is swapped while the screen is landscape only
    int Height = 720;
    bool FullScreen = false;  // desktop-sized borderless full screen
    bool Resizable = true;
    // Extra gamepad mappings in SDL's gamecontrollerdb.txt format, added to SDL's own when the
    // file exists (empty: none).
    std::filesystem::path GamepadMappings;
};

class WindowBackend : public Backend {
public:
    // Throws std::runtime_error naming what failed (SDL video, the window, both GL contexts).
    explicit WindowBackend(const WindowOptions& options);
    ~WindowBackend() override;

    void Start() override;
    bool PumpEvents() override;
    double Now() override;
    double BeginFrame() override;
    void Present() override;
    void Pace() override;
    Window* GetWindow() override;
    bool IsHeadless() const override { return false; }

private:
    void HandleEvent(const void* event, bool& quit);
    void ApplyPolicy();
    void UpdateScreenSize();

    std::unique_ptr<SdlWindow> _window;
    std::unique_ptr<GamepadSet> _gamepads;
    double _lastFrameStart = -1.0;
    double _nextFrameTime = 0.0;
#ifndef __EMSCRIPTEN__
    int _appliedVSync = -1;  // a page has no swap interval of its own (see ApplyPolicy)
#endif
};

}  // namespace Engine
