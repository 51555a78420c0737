// The headless backend: a driven clock and, on request, a hidden GL context.

#include "engine/runtime/HeadlessBackend.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "SdlWindow.h"
#include "engine/runtime/Application.h"

namespace Engine {

HeadlessBackend::HeadlessBackend(const HeadlessOptions& options) : _options(options) {
    if (!(options.FrameStep > 0.0) || !std::isfinite(options.FrameStep))
        throw std::invalid_argument("HeadlessBackend: the frame step must be a positive number of seconds");
    if (options.Width < 1 || options.Height < 1)
        throw std::invalid_argument("HeadlessBackend: screen size must be at least 1x1, got " +
                                    std::to_string(options.Width) + "x" + std::to_string(options.Height));
    int width = options.Width, height = options.Height;
    Screen::ApplyOrientationPolicy(width, height);
    if (options.OffscreenRendering) {
        // Without a display of its own choosing, SDL draws into an EGL pbuffer.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (!driver || !*driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SdlWindowOptions windowOptions;
        windowOptions.title = "Brindlefort (offscreen)";
        windowOptions.width = width;
        windowOptions.height = height;
        windowOptions.resizable = false;
        windowOptions.hidden = true;
        _window = std::make_unique<SdlWindow>(windowOptions);
        glm::ivec2 drawable = _window->DrawableSize();
        width = drawable.x;
        height = drawable.y;
    }
    Screen::SetSize(width, height);
    Application::SetFocused(true);
}

HeadlessBackend::~HeadlessBackend() = default;

bool HeadlessBackend::PumpEvents() {
    // No devices; a hidden window's event queue is drained so it never fills up.
    if (_window) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    }
    // A listener may report another change; that one waits for the next frame.
    std::vector<ApplicationEvent> events;
    events.swap(_pendingEvents);
    for (ApplicationEvent event : events) Application::RaiseEvent(event);
    // Headless runs do not resize; a resolution request only updates the policy's numbers.
    int width = 0, height = 0;
    bool fullScreen = false;
    if (Screen::TakeResolutionRequest(width, height, fullScreen) && !_window) Screen::SetSize(width, height);
    return true;
}

double HeadlessBackend::BeginFrame() {
    _now += _options.FrameStep;
    return _options.FrameStep;
}

Window* HeadlessBackend::GetWindow() { return _window.get(); }

}  // namespace Engine
