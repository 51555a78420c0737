// The screenshot hook: filled by the renderer, called by the app.

#include "engine/runtime/ScreenshotHook.h"

#include <stdexcept>
#include <utility>

namespace Engine::ScreenshotHook {

namespace {
Function g_function;
}

void Set(Function function) { g_function = std::move(function); }
void Clear() { g_function = nullptr; }
bool IsSet() { return static_cast<bool>(g_function); }

void Take(const std::filesystem::path& path) {
    if (!g_function)
        throw std::logic_error("Screenshot of \"" + path.string() +
                               "\" asked for, but no renderer installed a screenshot function");
    g_function(path);
}

}  // namespace Engine::ScreenshotHook
