#pragma once
// The SDL window with its GL context, shared by the window backend and the headless backend's
// offscreen rendering. Private to engine_runtime.

#include <string>

#include "engine/runtime/Window.h"

namespace Engine {

struct SdlWindowOptions {
    std::string title;
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool resizable = true;
    bool hidden = false;  // the offscreen window of headless rendering
};

class SdlWindow : public Window {
public:
    // Initialises SDL's video (its own reference on the subsystem), creates the window and a GL
    // 3.3 core context, falling back to GLES 3.0. Throws std::runtime_error with SDL's message.
    explicit SdlWindow(const SdlWindowOptions& options);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* GetSdlWindow() const override { return _window; }
    void* GetGLContext() const override { return _context; }
    GLApi GetGLApi() const override { return _api; }
    glm::ivec2 DrawableSize() const override;
    glm::ivec2 WindowSize() const override;
    bool IsOffscreen() const override { return _offscreen; }
    void MakeCurrent() override;
    void SwapBuffers() override;

    // Applies a swap interval; returns false when the driver refuses it.
    bool SetSwapInterval(int interval);
    void SetSize(int width, int height, bool fullScreen);

private:
    bool TryCreateContext(GLApi api);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    GLApi _api = GLApi::Core33;
    bool _offscreen = false;
};

}  // namespace Engine
