/*
 * Turns asset names into paths below one root folder and reads text or JSON from them. Names are
 * checked before they are joined to the root, and the root is worked out anew on each lookup, so
 * SetAssetRoot affects the lookups after it.
 */
#include "engine/resources/Resources.h"

#include "engine/base/FileRead.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace Engine::Resources {

namespace {

std::filesystem::path& ExplicitRoot() {
    static std::filesystem::path root;
    return root;
}

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Where the link cannot be read, the working directory stands in for the executable's folder.
    if (error) return std::filesystem::current_path();
    return exe.parent_path();
}

// A name is a relative path below the root: no root, no "..", no NUL.
void CheckName(std::string_view name) {
    auto reject = [&](const char* why) {
        throw std::invalid_argument("Resources: asset name \"" + std::string(name) + "\" " + why);
    };
    if (name.empty()) reject("is empty");
    if (name.find('\0') != std::string_view::npos) reject("holds a NUL character");
    const std::filesystem::path path(name);
    // Joining an absolute path with operator/ would discard the root altogether.
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
        reject("is absolute; names are relative to the asset root");
    for (const auto& part : path) {
        // Whole components are compared: "a..b" passes, but "units/../x" is refused although it
        // would stay inside.
        if (part == "..") reject("leaves the asset root (\"..\")");
    }
}

}  // namespace

void SetAssetRoot(const std::filesystem::path& root) { ExplicitRoot() = root; }

std::filesystem::path AssetRoot() {
    // An explicit root wins over the environment variable, and an empty value of either counts as
    // unset.
    if (!ExplicitRoot().empty()) return ExplicitRoot();
    if (const char* env = std::getenv("BRINDLEFORT_ASSETS"); env && *env) return env;
    return ExecutableFolder() / "assets";
}

std::filesystem::path ResolvePath(std::string_view relative) {
    CheckName(relative);
    return (AssetRoot() / std::filesystem::path(relative)).lexically_normal();
}

bool Exists(std::string_view relative) {
    std::error_code error;
    // A file system error reads as false, but a bad name still throws.
    return std::filesystem::is_regular_file(ResolvePath(relative), error);
}

std::filesystem::path AssetPath(std::string_view name) {
    // Checked before the suffix is added, because an empty name would become ".json" and pass the
    // check in ResolvePath.
    CheckName(name);
    return ResolvePath(std::string(name) + ".json");
}

std::string LoadText(std::string_view name) {
    const std::filesystem::path path = AssetPath(name);
    std::error_code error;
    // Tested ahead of the read so that the message can name the asset root, the likeliest thing to
    // be set wrongly.
    if (!std::filesystem::exists(path, error)) {
        throw std::runtime_error("Resources: no data asset \"" + std::string(name) + "\": " + path.string() +
                                 " does not exist (asset root " + AssetRoot().string() + ")");
    }
    return Files::ReadAll(path, Files::kMaxContentBytes, "data asset");
}

Json::Value LoadJson(std::string_view name) {
    const std::string text = LoadText(name);
    // The path goes along as the label of the parsed text.
    return Json::Parse(text, AssetPath(name).string());
}

}  // namespace Engine::Resources
