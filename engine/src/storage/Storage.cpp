/*
 * Keeps a single process-wide store, opened on first use and closed by an explicit shutdown.
 * Default() resolves the data folder and hands out the same object until Shutdown() saves and
 * destroys it, so references to it end there. A folder override is accepted only while no store is
 * open.
 */
#include "engine/storage/Storage.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace Engine::Storage {

namespace {

struct StorageState {
    std::filesystem::path directory;
    std::unique_ptr<KeyValueStore> store;
};

StorageState& State() {
    static StorageState state;
    return state;
}

// An environment variable that holds an absolute path (XDG says relative ones are ignored).
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // Unset and empty count alike; the empty path returned is what DataDirectory() tests for.
    if (!value || !*value) return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

}  // namespace

void SetDataDirectory(const std::filesystem::path& directory) {
    StorageState& state = State();
    if (state.store) {
        throw std::logic_error("Storage: the data folder cannot change while the store " +
                               state.store->Path().string() + " is open; call Storage::Shutdown() first");
    }
    // An empty path drops the override, and the environment decides again.
    state.directory = directory;
}

std::filesystem::path DataDirectory() {
    const StorageState& state = State();
    if (!state.directory.empty()) return state.directory;
    // With XDG_DATA_HOME=data, a relative path, and HOME=/home/u, the result is
    // /home/u/.local/share/brindlefort.
    if (auto xdg = AbsoluteFromEnvironment("XDG_DATA_HOME"); !xdg.empty()) return xdg / "brindlefort";
    if (auto home = AbsoluteFromEnvironment("HOME"); !home.empty())
        return home / ".local" / "share" / "brindlefort";
    throw std::runtime_error(
        "Storage: no data folder: neither XDG_DATA_HOME nor HOME holds an absolute path; pass --data-dir");
}

KeyValueStore& Default() {
    StorageState& state = State();
    // If opening throws, the pointer stays null and the next call tries again.
    if (!state.store) state.store = std::make_unique<KeyValueStore>(DataDirectory() / kStoreFileName);
    return *state.store;
}

bool IsOpen() { return State().store != nullptr; }

void Shutdown() {
    StorageState& state = State();
    if (!state.store) return;
    const bool saved = state.store->Save();
    // Copied before the reset, as the error below needs it after the store is gone.
    const std::string path = state.store->Path().string();
    state.store.reset();
    // The last chance to save: what it could not keep is lost, and the run must not say it went well.
    if (!saved)
        throw std::runtime_error("Storage: " + path +
                                 ": the progress since the last save could not be saved and is lost");
}

}  // namespace Engine::Storage
