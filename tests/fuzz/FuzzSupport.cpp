#include "FuzzSupport.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>

#include "FuzzTargets.h"
#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/services/Services.h"
#include "game/config/PrefabCatalog.h"

namespace Fuzz {

namespace {

struct Scratch {
    std::filesystem::path path;
    Scratch() {
        path = std::filesystem::temp_directory_path() / ("brindlefort-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~Scratch() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

// The generated assets beside the executable (bin/assets), unless BRINDLEFORT_ASSETS says.
std::filesystem::path FindAssets() {
    if (const char* set = std::getenv("BRINDLEFORT_ASSETS")) return set;
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return exe.parent_path() / "assets";
}

}  // namespace

const std::filesystem::path& ScratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

std::filesystem::path WriteScratch(const std::string& name, std::span<const std::uint8_t> data) {
    const std::filesystem::path path = ScratchFolder() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return path;
}

void Initialize() {
    static bool done = false;
    if (done) return;
    done = true;
    // A warning per input would cost more than the input itself.
    Engine::Log::SetConsoleEnabled(false);
    Engine::Resources::SetAssetRoot(FindAssets());
    // The loaders reach prefabs and localisation through the engine's services, as in the game;
    // one set runs for the whole process.
    static Engine::Services services;
    // The configuration checks the prefabs it names against the shipped descriptions.
    Game::Config::PrefabCatalog::LoadAll();
    ScratchFolder();
}

std::span<const Target> Targets() {
    static const Target targets[] = {
        {"game_config", GameConfig},
        {"enemy_config", EnemyConfig},
        {"prefab", Prefab},
        {"progress", Progress},
        {"locale", Locale},
        {"gltf", Gltf},
        {"glb", Glb},
        {"rich_text", RichText},
        {"utf8", Utf8},
        {"command_line", CommandLine},
        {"input_script", InputScript},
        {"store", Store},
        {"level_scene", LevelScene},
        {"nav_mesh", NavMesh},
    };
    return targets;
}

}  // namespace Fuzz
