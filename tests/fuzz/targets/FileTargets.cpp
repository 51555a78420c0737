// Files read whole from disk: models, the store, and the command line that names them.

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "app/GameOptions.h"
#include "engine/anim/GltfLoader.h"
#include "engine/runtime/CommandLine.h"
#include "engine/runtime/InputScript.h"
#include "engine/storage/KeyValueStore.h"

namespace Fuzz {

namespace {

void Model(const char* name, std::span<const std::uint8_t> data) {
    const std::filesystem::path path = WriteScratch(name, data);
    try {
        Engine::Anim::GltfLoader::Parse(path.string());
    } catch (const Engine::Anim::GltfError&) {
    }
}

}  // namespace

void Gltf(std::span<const std::uint8_t> data) { Model("model.gltf", data); }
void Glb(std::span<const std::uint8_t> data) { Model("model.glb", data); }

// Arguments separated by NUL bytes, as the system hands them over.
void CommandLine(std::span<const std::uint8_t> data) {
    const std::string_view text = AsText(data);
    std::vector<std::string_view> args;
    for (std::size_t start = 0; start <= text.size() && args.size() < 64;) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    try {
        // The game's table too: its flags' checks and the rules between them.
        static const Engine::CommandLineTable game = App::GameCommandLine();
        const Engine::LaunchOptions options = Engine::ParseCommandLine(args, game);
        options.EffectiveScreenshotFrame();
        App::ReadGameOptions(options);
    } catch (const Engine::CommandLineError&) {
    }
}

// A script of gestures, as --input-script reads it; a bad line is an InputScriptError.
void InputScript(std::span<const std::uint8_t> data) {
    try {
        Engine::ParseInputScript(AsText(data), "fuzz/run.txt");
    } catch (const Engine::InputScriptError&) {
    }
}

// Whatever the file holds, the store opens (setting a bad file aside) and saves.
void Store(std::span<const std::uint8_t> data) {
    const std::filesystem::path folder = ScratchFolder() / "store";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = WriteScratch("store/progress.sqlite3", data);
    Engine::KeyValueStore store(path);
    store.GetInt("model");
    store.GetString("model");
    store.SetInt("1Player", 1);
    if (!store.Save()) __builtin_trap();
}

}  // namespace Fuzz
