// Display and run policy, held here and applied by the backends.

#include "engine/runtime/Application.h"

#include "engine/base/Log.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <utility>

namespace Engine {

namespace {

// Keeps the display and run policy as process-wide values that callers set and backends read or
// carry out. Window and lifecycle changes arrive through RaiseEvent, which updates a flag first,
// then tells the listeners, and reports a pause only when the combined state flips. A wish for
// another window size travels the other way: SetResolution stores it and a backend collects it
// with TakeResolutionRequest, so nothing here touches a window. Apart from the quit flag the state
// has no synchronisation and belongs to one thread. Application::Reset and Screen::Reset each
// restore the defaults of their own half.
struct AppState {
    int targetFrameRate = 60;
    int vSyncCount = 0;
    bool runInBackground = true;
    bool focused = true;
    bool minimized = false;
    bool inBackground = false;
    bool headless = false;
    std::filesystem::path persistentDataPath;
};

// width and height are the size last reported through SetSize, or these defaults before that. The
// requested fields hold one pending wish and mean something only while resolutionRequested is
// true.
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 0.0f;
    bool fullScreen = false;
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeLeft = true;
    bool landscapeRight = true;
    bool resolutionRequested = false;
    int requestedWidth = 0;
    int requestedHeight = 0;
    bool requestedFullScreen = false;
};

AppState g_app;
// Apart from the policy, so that Reset can swap them for fresh lists (old subscriptions then
// read as ended instead of pointing at a list that was cleared under them).
struct AppListeners {
    CallbackList<ApplicationEvent> events;
    CallbackList<bool> pauseChanged;
};
AppListeners g_listeners;
ScreenState g_screen;
// Set from signal handlers too, so it lives apart from the rest and is lock-free.
std::atomic<bool> g_quitRequested{false};
int g_exitCode = 0;

}  // namespace

int Application::TargetFrameRate() { return g_app.targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { g_app.targetFrameRate = framesPerSecond; }
int Application::VSyncCount() { return g_app.vSyncCount; }

// A count outside the range throws before anything is stored, so the previous setting survives a
// bad call.
void Application::SetVSyncCount(int count) {
    if (count < 0 || count > 4)
        throw std::invalid_argument("Application::SetVSyncCount: expected 0 to 4, got " +
                                    std::to_string(count));
    g_app.vSyncCount = count;
}

bool Application::RunInBackground() { return g_app.runInBackground; }
void Application::SetRunInBackground(bool run) { g_app.runInBackground = run; }
bool Application::IsFocused() { return g_app.focused; }
bool Application::IsMinimized() { return g_app.minimized; }
bool Application::IsInBackground() { return g_app.inBackground; }
// Derived on each call and not stored, so it cannot drift from the two flags. Losing focus alone
// does not count as a pause.
bool Application::IsPaused() { return g_app.minimized || g_app.inBackground; }
CallbackList<ApplicationEvent>& Application::Events() { return g_listeners.events; }
CallbackList<bool>& Application::PauseChanged() { return g_listeners.pauseChanged; }

const char* ApplicationEventName(ApplicationEvent event) {
    switch (event) {
        case ApplicationEvent::FocusLost:
            return "FocusLost";
        case ApplicationEvent::FocusGained:
            return "FocusGained";
        case ApplicationEvent::Minimized:
            return "Minimized";
        case ApplicationEvent::Restored:
            return "Restored";
        case ApplicationEvent::EnteredBackground:
            return "EnteredBackground";
        case ApplicationEvent::EnteredForeground:
            return "EnteredForeground";
    }
    return "?";
}

// Compares against ApplicationEventName, so both directions share one set of spellings. The match
// is exact, case included. A new event must join this list as well as the switch above, or its
// name will not be found here.
std::optional<ApplicationEvent> ApplicationEventFromName(std::string_view name) {
    for (ApplicationEvent event : {ApplicationEvent::FocusLost, ApplicationEvent::FocusGained,
                                   ApplicationEvent::Minimized, ApplicationEvent::Restored,
                                   ApplicationEvent::EnteredBackground, ApplicationEvent::EnteredForeground})
        if (name == ApplicationEventName(event)) return event;
    return std::nullopt;
}

// Each pair of opposite events shares one flag: the switch picks the flag and the value the event
// gives it. For Restored that is minimized and false.
void Application::RaiseEvent(ApplicationEvent event) {
    bool* flag = nullptr;
    bool value = false;
    switch (event) {
        case ApplicationEvent::FocusLost:
        case ApplicationEvent::FocusGained:
            flag = &g_app.focused;
            value = event == ApplicationEvent::FocusGained;
            break;
        case ApplicationEvent::Minimized:
        case ApplicationEvent::Restored:
            flag = &g_app.minimized;
            value = event == ApplicationEvent::Minimized;
            break;
        case ApplicationEvent::EnteredBackground:
        case ApplicationEvent::EnteredForeground:
            flag = &g_app.inBackground;
            value = event == ApplicationEvent::EnteredBackground;
            break;
    }
    // A repeated event changes nothing and reaches no listener; a second Minimized in a row ends
    // here. The null test covers a value outside the enumeration.
    if (!flag || *flag == value) return;
    // Must be read before the flag changes, since IsPaused looks at the live flags.
    const bool wasPaused = IsPaused();
    *flag = value;
    const bool paused = IsPaused();
    // A line per change: bug reports then tell whether the game was sent away mid-run.
    Log::Info(std::string("Application: ") + ApplicationEventName(event));
    // Listeners run after the flag is set, so IsFocused or IsPaused already give the new state
    // inside a callback.
    g_listeners.events.Notify(event);
    // Minimized followed by EnteredBackground notifies once, with true. Restored then leaves the
    // game paused and silent here, and only EnteredForeground sends false.
    if (paused != wasPaused) g_listeners.pauseChanged.Notify(paused);
}
void Application::Quit() { g_quitRequested.store(true); }
void Application::Quit(int exitCode) {
    SetExitCode(exitCode);
    Quit();
}
// The first non-zero code wins, so a later, tidier shutdown cannot hide an earlier failure:
// Quit(3) followed by Quit(0) or Quit(5) still exits with 3.
void Application::SetExitCode(int exitCode) {
    if (g_exitCode == 0) g_exitCode = exitCode;
}
int Application::ExitCode() { return g_exitCode; }
bool Application::IsQuitRequested() { return g_quitRequested.load(); }
bool Application::IsHeadless() { return g_app.headless; }
const std::filesystem::path& Application::PersistentDataPath() { return g_app.persistentDataPath; }
void Application::SetPersistentDataPath(const std::filesystem::path& path) {
    g_app.persistentDataPath = path;
}

const std::string& Application::Version() {
    static const std::string version = "0.1.0";
    return version;
}

// Puts back the policy, the listeners, the quit flag and the exit code. The screen state is left
// alone; Screen::Reset handles that.
void Application::Reset() {
    g_app = AppState{};
    g_listeners = AppListeners{};
    g_quitRequested.store(false);
    g_exitCode = 0;
}

// Sets the flag without notifying anyone, unlike RaiseEvent. HeadlessBackend uses it to establish
// the starting state.
void Application::SetFocused(bool focused) { g_app.focused = focused; }
void Application::SetHeadless(bool headless) { g_app.headless = headless; }
// Leaves the exit code as it is; only Application::Reset returns that to zero.
void Application::ClearQuitRequest() { g_quitRequested.store(false); }

int Screen::Width() { return g_screen.width; }
int Screen::Height() { return g_screen.height; }
float Screen::Dpi() { return g_screen.dpi; }
bool Screen::FullScreen() { return g_screen.fullScreen; }

// Starts from a pending request when there is one, so that the two calls combine. After
// SetResolution(800, 600, false), SetFullScreen(true) asks for 800x600 full screen and not for the
// old window size.
void Screen::SetFullScreen(bool fullScreen) {
    int width = g_screen.resolutionRequested ? g_screen.requestedWidth : g_screen.width;
    int height = g_screen.resolutionRequested ? g_screen.requestedHeight : g_screen.height;
    SetResolution(width, height, fullScreen);
}

// Records a request without changing Width or Height. Another call before a backend collects it
// replaces the first.
void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1)
        throw std::invalid_argument("Screen::SetResolution: size must be at least 1x1, got " +
                                    std::to_string(width) + "x" + std::to_string(height));
    // The size is turned now, under the orientation rules in force at this moment; changing them
    // later does not turn a request already stored.
    ApplyOrientationPolicy(width, height);
    g_screen.resolutionRequested = true;
    g_screen.requestedWidth = width;
    g_screen.requestedHeight = height;
    g_screen.requestedFullScreen = fullScreen;
}

ScreenOrientation Screen::Orientation() { return g_screen.orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { g_screen.orientation = orientation; }
bool Screen::AutorotateToPortrait() { return g_screen.portrait; }
bool Screen::AutorotateToPortraitUpsideDown() { return g_screen.portraitUpsideDown; }
bool Screen::AutorotateToLandscapeLeft() { return g_screen.landscapeLeft; }
bool Screen::AutorotateToLandscapeRight() { return g_screen.landscapeRight; }
void Screen::SetAutorotateToPortrait(bool allowed) { g_screen.portrait = allowed; }
void Screen::SetAutorotateToPortraitUpsideDown(bool allowed) { g_screen.portraitUpsideDown = allowed; }
void Screen::SetAutorotateToLandscapeLeft(bool allowed) { g_screen.landscapeLeft = allowed; }
void Screen::SetAutorotateToLandscapeRight(bool allowed) { g_screen.landscapeRight = allowed; }

// A fixed orientation decides by itself; the autorotate switches count only under AutoRotation,
// where one allowed portrait direction is enough.
bool Screen::AllowsPortrait() {
    switch (g_screen.orientation) {
        case ScreenOrientation::Portrait:
        case ScreenOrientation::PortraitUpsideDown:
            return true;
        case ScreenOrientation::LandscapeLeft:
        case ScreenOrientation::LandscapeRight:
            return false;
        case ScreenOrientation::AutoRotation:
            break;
    }
    return g_screen.portrait || g_screen.portraitUpsideDown;
}

// Swaps in place, and only from portrait to landscape: with the defaults 720x1280 becomes
// 1280x720. Square and landscape sizes stay as they are, even when the orientation is fixed to
// portrait.
void Screen::ApplyOrientationPolicy(int& width, int& height) {
    if (!AllowsPortrait() && height > width) std::swap(width, height);
}

void Screen::Reset() { g_screen = ScreenState{}; }

void Screen::SetSize(int width, int height) {
    g_screen.width = width;
    g_screen.height = height;
}

void Screen::SetDpi(float dpi) { g_screen.dpi = dpi; }

// Hands a request over once. On false the three outputs are left untouched, so the caller must not
// rely on them.
bool Screen::TakeResolutionRequest(int& width, int& height, bool& fullScreen) {
    if (!g_screen.resolutionRequested) return false;
    g_screen.resolutionRequested = false;
    width = g_screen.requestedWidth;
    height = g_screen.requestedHeight;
    fullScreen = g_screen.requestedFullScreen;
    // Full screen counts as applied from here on, while the size does not: the backend reports the
    // real one through SetSize.
    g_screen.fullScreen = fullScreen;
    return true;
}

}  // namespace Engine
