#pragma once
// Where a screenshot asked for on the command line (--screenshot FILE) comes from. The renderer
// installs the function that reads the frame back and writes the file; the app calls Take at the
// end of the Render phase of the chosen frame, with the GL context current and before the frame
// is presented.

#include <filesystem>
#include <functional>

namespace Engine::ScreenshotHook {

// Writes the current frame to the path; throws std::runtime_error naming the path on failure.
using Function = std::function<void(const std::filesystem::path&)>;

void Set(Function function);
void Clear();
bool IsSet();
// Calls the installed function. Throws std::logic_error when none is installed.
void Take(const std::filesystem::path& path);

}  // namespace Engine::ScreenshotHook
