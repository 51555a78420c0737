// Window and GL context creation over SDL2.

#include "SdlWindow.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace Engine {

namespace {

// Must run before SDL_CreateWindow, and again for each flavour tried. The reset matters on the
// second pass: the ES branch sets no context flags, so without it the forward-compatible flag of
// the core attempt would carry over into the ES request.
void SetContextAttributes(GLApi api) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    if (api == GLApi::Core33) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
}

const char* ApiName(GLApi api) { return api == GLApi::Core33 ? "OpenGL 3.3 core" : "OpenGL ES 3.0"; }

}  // namespace

SdlWindow::SdlWindow(const SdlWindowOptions& options) : _offscreen(options.hidden) {
    // The destructor doesn't run when a constructor throws, so each later failure path has to give
    // this reference on the video subsystem back by itself.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("SDL video could not start: ") + SDL_GetError());

    // The window is made for each context flavour in turn: SDL picks the pixel format and the
    // EGL/GLX configuration at window creation, from the attributes set before it.
    std::string failures;
    // BRINDLEFORT_GL=es skips core GL, so that the GLES path can be tried on a desktop.
    const char* forced = std::getenv("BRINDLEFORT_GL");
    // The null test comes first because a string_view can't be built from a null pointer. Only the
    // exact value "es" skips core; with anything else, or with the variable unset, both flavours
    // are tried in order.
    const bool onlyGles = forced && std::string_view(forced) == "es";
    for (GLApi api : {GLApi::Core33, GLApi::Gles30}) {
        if (onlyGles && api == GLApi::Core33) continue;
        SetContextAttributes(api);
        Uint32 flags = SDL_WINDOW_OPENGL;
#ifndef __EMSCRIPTEN__
        // In a page the page sizes the canvas (device pixels, capped): SDL must not scale it again.
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
        // Hidden wins over the other two options: an offscreen window is neither resizable nor
        // full screen, whatever the caller asked for.
        if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
        if (options.resizable && !options.hidden) flags |= SDL_WINDOW_RESIZABLE;
        if (options.fullScreen && !options.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
        if (!_window) {
            failures += std::string(" window for ") + ApiName(api) + ": " + SDL_GetError() + ";";
            continue;
        }
        if (TryCreateContext(api)) break;
        // SDL's error text is copied before the window is destroyed, since later SDL calls may
        // overwrite it. The window itself must go because its pixel format was chosen for the
        // flavour that just failed.
        failures += std::string(" ") + ApiName(api) + ": " + SDL_GetError() + ";";
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (!_context) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(
            "No GL context: neither OpenGL 3.3 core nor OpenGL ES 3.0 is available (video "
            "driver \"" +
            std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") +
            "\"):" + failures);
    }
    Log::Info(std::string("Window: ") + ApiName(_api) + " context on video driver \"" +
              SDL_GetCurrentVideoDriver() + "\", drawable " + std::to_string(DrawableSize().x) + "x" +
              std::to_string(DrawableSize().y));
}

// Sets _context and _api only on success. On failure both stay as they were and SDL's error holds
// the reason, which the constructor adds to its list.
bool SdlWindow::TryCreateContext(GLApi api) {
    SDL_GLContext context = SDL_GL_CreateContext(_window);
    if (!context) return false;
    int major = 0, minor = 0, profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    // A driver may hand out another version than the one requested, so the real one is checked.
    // For core, 4.6 and 3.3 pass and 3.2 fails; for ES, 3.0 and 3.1 pass and 2.0 fails.
    bool wanted = api == GLApi::Core33 ? (major > 3 || (major == 3 && minor >= 3)) : major >= 3;
    if (!wanted) {
        // Stored as SDL's own error so that the constructor reports a wrong version just as it
        // does a failed creation.
        SDL_SetError("got version %d.%d instead", major, minor);
        SDL_GL_DeleteContext(context);
        return false;
    }
    _context = context;
    _api = api;
    SDL_GL_MakeCurrent(_window, _context);
    return true;
}

SdlWindow::~SdlWindow() {
    // Torn down in reverse order of creation: the context belongs to the window, and both need the
    // video subsystem still running.
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Size in pixels, which can exceed WindowSize on a high-DPI display: a 1280x720 window at scale 2
// gives 2560x1440. WindowBackend uses the ratio of the two to turn mouse positions into pixels.
glm::ivec2 SdlWindow::DrawableSize() const {
    int w = 0, h = 0;
#ifdef __EMSCRIPTEN__
    // What is drawn is the canvas's own buffer, which the page sets whenever the page's size or
    // pixel ratio changes, without telling SDL.
    if (emscripten_get_canvas_element_size("#canvas", &w, &h) == EMSCRIPTEN_RESULT_SUCCESS && w > 0 && h > 0)
        return {w, h};
#endif
    SDL_GL_GetDrawableSize(_window, &w, &h);
    // Falls back to the window's size when SDL reports an empty drawable.
    if (w <= 0 || h <= 0) SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

void SdlWindow::MakeCurrent() { SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context)); }

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(_window); }

// On false, SDL's error is still set, and WindowBackend puts it in its warning.
bool SdlWindow::SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

// Full screen takes the desktop's resolution, so width and height are ignored there. Otherwise
// full screen is left first, so that the new size applies to an ordinary window. Screen isn't told
// from here; WindowBackend::ApplyPolicy updates it after the call.
void SdlWindow::SetSize(int width, int height, bool fullScreen) {
    SDL_SetWindowFullscreen(_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullScreen) SDL_SetWindowSize(_window, width, height);
}

}  // namespace Engine
