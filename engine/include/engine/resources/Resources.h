#pragma once
// Data assets loaded by name from the asset root, and paths of other files under it.
//
//   auto config = Engine::Resources::Load<SettingsData>("Settings");  // assets/Settings.json
//   Engine::Json::Value walker = Engine::Resources::LoadJson("Characters/Walker");
//   std::filesystem::path icon = Engine::Resources::ResolvePath("Icons/Star.png");
//
// The asset root is, in this order: the folder given to SetAssetRoot (the app's --assets), the
// BRINDLEFORT_ASSETS environment variable, or the "assets" folder beside the executable.
// Names are relative paths with '/' between folders; a name that is empty, absolute or has a
// ".." part is rejected with std::invalid_argument, so no name reaches outside the root.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/Json.h"
#include "engine/storage/JsonRecord.h"

namespace Engine::Resources {

// An empty path returns to the environment variable or the folder beside the executable.
void SetAssetRoot(const std::filesystem::path& root);
std::filesystem::path AssetRoot();

// The path of `relative` under the asset root (the file need not exist). Throws
// std::invalid_argument for names that would leave the root.
std::filesystem::path ResolvePath(std::string_view relative);
bool Exists(std::string_view relative);

// The path of the data asset `name`: <root>/<name>.json.
std::filesystem::path AssetPath(std::string_view name);
// The text of the data asset `name`. Throws std::runtime_error naming the path when it is
// missing or unreadable.
std::string LoadText(std::string_view name);
// The data asset parsed; a syntax error throws JsonError naming the file.
Json::Value LoadJson(std::string_view name);

// The data asset read into a record (see JsonRecord.h); members it lacks keep their defaults.
// Errors name the file and the member ("assets/Settings.json: /Items/2/Levels: ...").
template <class T>
void LoadInto(std::string_view name, T& out) {
    const std::string source = AssetPath(name).string();
    Json::ReadInto(LoadJson(name), out, source);
}
template <class T>
T Load(std::string_view name) {
    T out{};
    LoadInto(name, out);
    return out;
}

}  // namespace Engine::Resources
