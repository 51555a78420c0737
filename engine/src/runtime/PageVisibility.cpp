#include "engine/runtime/PageVisibility.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"

namespace Engine::PageVisibility {
namespace {

bool g_hidden = false;     // what the page last said
bool g_announced = false;  // what the application was last told

}  // namespace

void SetHidden(bool hidden) { g_hidden = hidden; }

bool IsHidden() { return g_hidden; }

void DispatchPending() {
    if (g_hidden == g_announced) return;
    g_announced = g_hidden;
    if (g_hidden) {
        Input::DeviceReleaseAll();  // a finger down when the page went away would stay down
        Application::RaiseEvent(ApplicationEvent::EnteredBackground);
    } else {
        Application::RaiseEvent(ApplicationEvent::EnteredForeground);
    }
}

}  // namespace Engine::PageVisibility
