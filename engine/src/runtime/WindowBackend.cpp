// The windowed backend: SDL events into Input, the display policy into SDL, frame pacing.

#include "engine/runtime/WindowBackend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Gamepads.h"
#include "SdlWindow.h"
#include "engine/base/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/PageVisibility.h"

namespace Engine {

namespace {

// Keys by physical position (scancodes), so WASD sits under the left hand on every layout.
KeyCode KeyFromScancode(SDL_Scancode code) {
    // Each range maps by offset, so KeyCode has to list these keys in the same unbroken order as
    // SDL: SDL_SCANCODE_C is A + 2 and becomes KeyCode::A + 2.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    // SDL places 0 after 9, not before 1, so 0 has its own case in the switch below.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        default:
            // HandleEvent still passes None on to Input for a key without a mapping.
            return KeyCode::None;
    }
}

// SDL numbers the middle button before the right one; here right is 1 and middle is 2. Other
// buttons, such as the side ones, give -1, which HandleEvent passes on unchanged.
int MouseButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Seconds since the first call, which sets the zero point. The statics are initialised before the
// counter is read again below, so the unsigned difference cannot wrap on that first call.
double SecondsNow() {
    static const Uint64 frequency = SDL_GetPerformanceFrequency();
    static const Uint64 start = SDL_GetPerformanceCounter();
    return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);
}

}  // namespace

WindowBackend::WindowBackend(const WindowOptions& options) {
    // Touch gives touch events only: the joystick and the UI tell touch from mouse themselves.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    int width = options.Width, height = options.Height;
    if (width < 1 || height < 1)
        throw std::invalid_argument("WindowBackend: window size must be at least 1x1, got " +
                                    std::to_string(width) + "x" + std::to_string(height));
    Screen::ApplyOrientationPolicy(width, height);
    SdlWindowOptions windowOptions;
    windowOptions.title = options.Title;
    windowOptions.width = width;
    windowOptions.height = height;
    windowOptions.fullScreen = options.FullScreen;
    windowOptions.resizable = options.Resizable;
    _window = std::make_unique<SdlWindow>(windowOptions);
    _gamepads = std::make_unique<GamepadSet>(options.GamepadMappings);
    // Needs the window to exist, since the size is read from its drawable.
    UpdateScreenSize();
    int displayIndex = SDL_GetWindowDisplayIndex(_window->GetSdlWindow());
    // SDL_GetDisplayDPI returns 0 on success. When the display or its density is unknown, SetDpi
    // is not called and Screen keeps the value it had.
    float dpi = 0.0f;
    if (displayIndex >= 0 && SDL_GetDisplayDPI(displayIndex, &dpi, nullptr, nullptr) == 0)
        Screen::SetDpi(dpi);
    // PumpEvents waits while the application is unfocused, so the flag is set here rather than
    // left to the first focus event.
    Application::SetFocused(true);
}

// The explicit resets fix the order, gamepads before window, the reverse of construction, whatever
// the order of the members in the class.
WindowBackend::~WindowBackend() {
    _gamepads.reset();
    _window.reset();
}

void WindowBackend::Start() {
    ApplyPolicy();
    // The schedule starts here, not in the constructor, so time spent loading in between does not
    // count as lateness in Pace.
    _nextFrameTime = SecondsNow();
}

// Screen works in drawable pixels, which on high-density displays can outnumber the window's own
// units.
void WindowBackend::UpdateScreenSize() {
    glm::ivec2 size = _window->DrawableSize();
    Screen::SetSize(size.x, size.y);
}

void WindowBackend::ApplyPolicy() {
    int vsync = Application::VSyncCount();
    if (vsync != _appliedVSync) {
        // Drivers without swap control never wait for the blank, so refusing "off" is no news.
        if (!_window->SetSwapInterval(vsync) && vsync > 0)
            Log::Warning("Vertical sync " + std::to_string(vsync) +
                         " refused by the driver: " + SDL_GetError());
        // Stored even after a refusal, so a driver that says no is asked, and warned about, once
        // per change of the setting and not on every pump.
        _appliedVSync = vsync;
    }
    int width = 0, height = 0;
    bool fullScreen = false;
    if (Screen::TakeResolutionRequest(width, height, fullScreen)) {
        _window->SetSize(width, height, fullScreen);
        // Screen is right at once, without waiting for the resize event to come through the queue.
        UpdateScreenSize();
    }
}

// Only ever sets quit to true, so the caller starts it at false and one flag can serve a whole run
// of events.
void WindowBackend::HandleEvent(const void* rawEvent, bool& quit) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(rawEvent);
    const glm::ivec2 drawable = _window->DrawableSize();
    const glm::ivec2 window = _window->WindowSize();
    // Window coordinates (top-left origin, points) to screen pixels from the bottom-left.
    auto toPixels = [&](int x, int y) {
        // With an 800x600 window and a 1600x1200 drawable both scales are 2, so (100, 50) becomes
        // (200, 1200 - 100) = (200, 1100). A window side of 0 uses scale 1 to avoid dividing by
        // zero.
        float sx = window.x > 0 ? static_cast<float>(drawable.x) / static_cast<float>(window.x) : 1.0f;
        float sy = window.y > 0 ? static_cast<float>(drawable.y) / static_cast<float>(window.y) : 1.0f;
        return glm::vec2(static_cast<float>(x) * sx,
                         static_cast<float>(drawable.y) - static_cast<float>(y) * sy);
    };
    // Touch positions come normalised to [0, 1] from the top-left.
    auto fingerPixels = [&](float x, float y) {
        // On a 1600x1200 drawable (0.25, 0.25) becomes (400, 900): only y is flipped.
        return glm::vec2(x * static_cast<float>(drawable.x), (1.0f - y) * static_cast<float>(drawable.y));
    };
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quit = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    // One resize can send both events; the second merely reads the same size
                    // again.
                    UpdateScreenSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Application::RaiseEvent(ApplicationEvent::FocusGained);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Input::DeviceReleaseAll();  // keys released elsewhere would otherwise stick
                    Application::RaiseEvent(ApplicationEvent::FocusLost);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Input::DeviceReleaseAll();  // what was held goes up unseen while away
                    Application::RaiseEvent(ApplicationEvent::Minimized);
                    break;
                // A minimised window may come back maximised; either ends the minimised state.
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    Application::RaiseEvent(ApplicationEvent::Restored);
                    break;
                default:
                    break;
            }
            break;
        // Phones and tablets: the platform moved the whole application out of or back into view.
        case SDL_APP_DIDENTERBACKGROUND:
            Input::DeviceReleaseAll();  // a finger down when the app left would stay down
            Application::RaiseEvent(ApplicationEvent::EnteredBackground);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Application::RaiseEvent(ApplicationEvent::EnteredForeground);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // One call serves all three phases: the first flag marks the start, the second the
            // end, and a motion has both false. The finger id tells simultaneous touches apart.
            Input::DeviceTouch(static_cast<std::int64_t>(e.tfinger.fingerId),
                               fingerPixels(e.tfinger.x, e.tfinger.y), e.type == SDL_FINGERDOWN,
                               e.type == SDL_FINGERUP);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) Input::DeviceMouseMove(toPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // The position goes first, so the press or release is registered where it happened
            // even if no motion event came before it.
            Input::DeviceMouseMove(toPixels(e.button.x, e.button.y));
            Input::DeviceMouseButton(MouseButtonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // The precise values keep fractions of a notch from touchpads and fine wheels. SDL
            // reports a flipped direction with the signs reversed, and the factor -1 turns them
            // back.
            Input::DeviceMouseWheel(glm::vec2(e.wheel.preciseX, e.wheel.preciseY) *
                                    (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Holding a key makes SDL send repeated SDL_KEYDOWN events; they are passed on as
            // further "down" reports.
            Input::DeviceKey(KeyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            break;
        default:
            _gamepads->HandleEvent(e);
            break;
    }
}

bool WindowBackend::PumpEvents() {
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(&event, quit);
    PageVisibility::DispatchPending();
#ifndef __EMSCRIPTEN__
    // Out of focus or out of view without running in the background: wait to be back (or for a
    // quit) instead of running frames.
    auto away = [] { return !Application::IsFocused() || Application::IsPaused(); };
    while (!quit && away() && !Application::RunInBackground() && !Application::IsQuitRequested()) {
        if (SDL_WaitEventTimeout(&event, 100)) HandleEvent(&event, quit);
        _nextFrameTime = SecondsNow();
    }
#endif
    // A page never waits: the browser stops calling frames while it is hidden.
    ApplyPolicy();
    return !quit;
}

double WindowBackend::Now() { return SecondsNow(); }

double WindowBackend::BeginFrame() {
    double now = SecondsNow();
    // A negative start marks the first frame, which has no predecessor to measure from. It gets a
    // nominal step of at most 1/60 s: a target of 30 or none gives 1/60, a target of 120 gives
    // 1/120.
    double delta =
        _lastFrameStart < 0.0 ? 1.0 / std::max(Application::TargetFrameRate(), 60) : now - _lastFrameStart;
    _lastFrameStart = now;
    return delta;
}

void WindowBackend::Present() { _window->SwapBuffers(); }

void WindowBackend::Pace() {
#ifdef __EMSCRIPTEN__
    // The browser calls one frame per display refresh; sleeping would freeze the page.
#else
    int target = Application::TargetFrameRate();
    if (Application::VSyncCount() > 0 || target <= 0) {
        _nextFrameTime = SecondsNow();
        return;
    }
    const double period = 1.0 / target;
    double now = SecondsNow();
    _nextFrameTime += period;
    // Fell behind by more than a frame: start the schedule again instead of rushing to catch up.
    if (_nextFrameTime < now - period) _nextFrameTime = now;
    // Sleep most of the wait, then spin the last millisecond: sleeps overshoot.
    double wait = _nextFrameTime - now;
    if (wait > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(wait - 0.001));
    while (SecondsNow() < _nextFrameTime) std::this_thread::yield();
#endif
}

// The backend keeps ownership; the pointer is good only as long as the backend lives.
Window* WindowBackend::GetWindow() { return _window.get(); }

}  // namespace Engine
