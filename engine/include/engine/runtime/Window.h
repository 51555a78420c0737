#pragma once
// The SDL window and its OpenGL context, as the renderer needs them. The window backend (and the
// headless backend with offscreen rendering) owns it; the renderer reaches it through
// FrameLoop::GetWindow(). The context is current on the main thread from creation on.

#include <glm/vec2.hpp>

struct SDL_Window;

namespace Engine {

// Which GL flavour the context speaks. GL 3.3 core is asked for first; GLES 3.0 is the fallback
// (the shaders' "#version 330 core" versus "#version 300 es"). The environment variable
// BRINDLEFORT_GL=es skips core GL, to try the GLES path on a desktop.
enum class GLApi { Core33, Gles30 };

class Window {
public:
    virtual ~Window() = default;

    // Escape hatches to SDL, for the runtime's own sources and its tests; SDL's headers are not
    // on the game's include path. The SDL_GLContext is a void* in SDL.
    virtual SDL_Window* GetSdlWindow() const = 0;
    virtual void* GetGLContext() const = 0;
    virtual GLApi GetGLApi() const = 0;
    // Size of the GL drawable in pixels (may differ from the window size on high-DPI screens).
    virtual glm::ivec2 DrawableSize() const = 0;
    // Size of the window in screen coordinates.
    virtual glm::ivec2 WindowSize() const = 0;
    // True for the hidden window of headless offscreen rendering.
    virtual bool IsOffscreen() const = 0;
    virtual void MakeCurrent() = 0;
    virtual void SwapBuffers() = 0;
};

}  // namespace Engine
