/*
 * Opens a hidden SDL window with an OpenGL context, so that rendering works with or without a
 * display. The constructor chooses a video driver, starts SDL video if it is not running, creates
 * the window, then tries OpenGL 3.3 core and falls back to OpenGL ES 3.0. A failed step undoes the
 * earlier ones and throws RenderError. On success the destructor later releases context, window
 * and video in that order.
 */
#include "engine/render/GlContext.h"

#include "engine/render/RenderError.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

namespace Engine {

namespace {

// SDL keeps these attributes globally and reads them when the context is created. Both branches
// therefore write the full set, so that a second try inherits nothing from the first. Returns null
// on failure.
SDL_GLContext TryContext(SDL_Window* window, GLApi api) {
    if (api == GLApi::Core33) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    return SDL_GL_CreateContext(window);
}

}  // namespace

GlContext::GlContext(int width, int height) : _size(width, height) {
    // Without a display there is nothing but the offscreen (EGL) driver; choose it rather than
    // failing on X11.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw RenderError(std::string("GlContext: no video driver for GL (") + SDL_GetError() +
                              "); set SDL_VIDEODRIVER=offscreen for rendering without a display");
        // Remembered so that cleanup shuts video down only if this object started it.
        _ownsVideo = true;
    }
    // Depth size and double buffering shape the window's pixel format, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    _window = SDL_CreateWindow("Brindlefort offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!_window) {
        // Copied first, because the cleanup's own SDL calls may replace the error text. A
        // constructor that throws gets no destructor call, so the cleanup has to happen here.
        std::string error = SDL_GetError();
        if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw RenderError("GlContext: cannot open a GL window of " + std::to_string(width) + "x" +
                          std::to_string(height) + " (" + error + ")");
    }
    _context = TryContext(_window, GLApi::Core33);
    _api = GLApi::Core33;
    if (!_context) {
        _context = TryContext(_window, GLApi::Gles30);
        _api = GLApi::Gles30;
    }
    if (!_context) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(_window);
        if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw RenderError("GlContext: neither OpenGL 3.3 core nor OpenGL ES 3.0 is available (" + error +
                          ")");
    }
    SDL_GL_MakeCurrent(_window, _context);
}

GlContext::~GlContext() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    SDL_DestroyWindow(_window);
    if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::MakeCurrent() { SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context)); }

}  // namespace Engine
