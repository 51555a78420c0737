#pragma once
// A GL context of our own for tests, tools and benchmarks: a hidden SDL window with an OpenGL
// 3.3 core context (GLES 3.0 as the fallback). With SDL_VIDEODRIVER=offscreen it runs on EGL
// without any display. The game itself gets its context from the runtime's Window instead.
//
//     Engine::GlContext context(640, 360);   // throws RenderError when no GL can be had
//     Engine::Renderer renderer(context.Api());

#include "engine/runtime/Window.h"

#include <glm/vec2.hpp>

namespace Engine {

class GlContext {
public:
    // Initialises SDL's video subsystem if needed, opens the hidden window and makes the context
    // current. Throws RenderError saying why when there is no usable GL (no driver, no EGL).
    GlContext(int width, int height);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    GLApi Api() const { return _api; }
    glm::ivec2 Size() const { return _size; }
    void MakeCurrent();

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    GLApi _api = GLApi::Core33;
    glm::ivec2 _size{0};
    bool _ownsVideo = false;
};

}  // namespace Engine
