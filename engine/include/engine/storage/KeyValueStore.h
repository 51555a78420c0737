#pragma once
// A persistent key-value store of integers, floats and strings, kept in one SQLite file.
// Reads and writes work on memory; Save() commits every change since the last save in one
// transaction, so the file always holds one whole saved state, whatever moment a crash hits.
//
//   Engine::KeyValueStore store("/path/store.sqlite3");   // opens, checks, or creates
//   store.SetInt("2Lvl", 3);
//   int level = store.GetInt("2Lvl", 0);
//   store.Save();                                         // nothing reaches the disk before this
//
// Opening checks the file (SQLite's integrity check and our own format marks). A file that is
// not a readable store of ours is never overwritten: it is renamed to
// "<name>.corrupt-<date>-<time>" beside itself, an error line says so in the log, and the store
// starts empty. A good store the system will not let us write (a read-only file, folder or
// disk) is opened read-only instead, and said so: it reads as usual, and every save fails and
// keeps its changes in memory. Only a regular file (or none) is a store: a folder, FIFO or
// device is refused by name before SQLite sees it. Main thread only. Keep one store per file open for
// writing: each one holds its own copy in memory, and their saves would replace each other's.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace Engine {

class KeyValueStore {
public:
    // Opens the store at `file`, creating it (and its folder) if absent. Throws
    // std::runtime_error naming the path when the folder or file cannot be created or opened,
    // or is not a regular file (a file that opens but is not a store of ours is set aside
    // instead, see above).
    explicit KeyValueStore(std::filesystem::path file);
    // Closes the file. Changes not saved are dropped: saving is always an explicit decision.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A getter returns `defaultValue` when the key is absent or holds another kind of value.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // A setter replaces whatever the key held, of any kind.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every change since the last save in one transaction (synchronous=FULL), then
    // returns true. On failure the file keeps its last saved state, the changes stay pending
    // for the next save, an error line names the file and the cause, and it returns false.
    bool Save();
    bool HasUnsavedChanges() const { return _clearPending || !_dirtyKeys.empty(); }

    // Why the last Save failed, for the player; None after one that succeeded (or before any).
    enum class SaveProblem { None, DiskFull, ReadOnly, WriteFailed };
    SaveProblem LastSaveProblem() const { return _lastSaveProblem; }
    // Whether the store was opened read-only (the system refuses writes to its file or folder).
    bool IsReadOnly() const { return _readOnly; }
    // Called with the file's path after every save that reached the file, by any store of the
    // process (the browser build copies the data folder to the page's lasting storage then).
    // One listener; an empty function removes it. Main thread only.
    static void SetSavedListener(std::function<void(const std::filesystem::path&)> listener);

    const std::filesystem::path& Path() const { return _path; }
    std::size_t Count() const { return _entries.size(); }

    // Format marks written into the file (PRAGMA application_id and user_version).
    static constexpr std::int32_t kApplicationId = 0x42524446;  // "BRDF"
    static constexpr std::int32_t kFormatVersion = 1;

private:
    using Value = std::variant<std::int64_t, double, std::string>;

    // Opens the file; returns what is wrong with it when it is not a store of ours.
    std::optional<std::string> Open();
    void OpenChecked();
    void CheckFileKind() const;
    void SetAside(const std::string& problem);
    void LoadEntries();
    void Set(std::string_view key, Value value);
    void Commit();

    std::filesystem::path _path;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> _db;
    std::map<std::string, Value, std::less<>> _entries;
    std::set<std::string, std::less<>> _dirtyKeys;
    bool _clearPending = false;
    bool _readOnly = false;
    SaveProblem _lastSaveProblem = SaveProblem::None;
};

}  // namespace Engine
