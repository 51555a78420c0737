#pragma once
// The changes of the application's focus and visibility that the platform reports; the
// backends and scripted input raise them through Application::RaiseEvent.

#include <optional>
#include <string_view>

namespace Engine {

// What the platform tells of the application's place on the screen. Each is raised only when it
// changes something: a second FocusLost in a row is not raised.
enum class ApplicationEvent {
    FocusLost,          // the window lost the input focus (another window is in front)
    FocusGained,        // the window has the input focus again
    Minimized,          // the window was minimised (iconified)
    Restored,           // the window is shown again after being minimised
    EnteredBackground,  // the platform sent the application to the background (a phone's home key)
    EnteredForeground,  // the application is back in the foreground
};

// "FocusLost", "Minimized", ... (for logs and input scripts).
const char* ApplicationEventName(ApplicationEvent event);
// The event of that name, or nothing for a name that is none of them.
std::optional<ApplicationEvent> ApplicationEventFromName(std::string_view name);

}  // namespace Engine
