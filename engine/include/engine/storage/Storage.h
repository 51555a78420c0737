#pragma once
// The process-wide key-value store the game keeps its progress and settings in, in the user's
// data folder. Opened on first use; the app saves and closes it on a clean quit.
//
//   Engine::Storage::SetDataDirectory(dir);        // app: --data-dir, before first use
//   Engine::Storage::Default().SetInt("0Player", 1);
//   Engine::Storage::Default().Save();
//   Engine::Storage::Shutdown();                   // app: on quit (saves, then closes)

#include <filesystem>

#include "engine/storage/KeyValueStore.h"

namespace Engine::Storage {

// File name of the default store inside the data folder.
inline constexpr const char* kStoreFileName = "store.sqlite3";

// Overrides the data folder. Throws std::logic_error once the default store is open (close it
// with Shutdown() first); an empty path returns to the user's data folder.
void SetDataDirectory(const std::filesystem::path& directory);
// The folder given to SetDataDirectory, else $XDG_DATA_HOME/brindlefort when that variable holds
// an absolute path, else $HOME/.local/share/brindlefort. Throws std::runtime_error when none of
// them can be found.
std::filesystem::path DataDirectory();

// The default store, opened at DataDirectory()/store.sqlite3 on first use.
KeyValueStore& Default();
bool IsOpen();
// Saves the default store (if open) and closes it; the next Default() opens it again. Throws
// std::runtime_error naming the file when changes could not be saved (they are lost).
void Shutdown();

}  // namespace Engine::Storage
