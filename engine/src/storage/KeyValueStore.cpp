#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"

namespace Engine {

namespace {

// A failure of SQLite itself; the code tells a damaged file from a busy or missing one.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), _code(code) {}
    int Code() const { return _code; }
    int PrimaryCode() const { return _code & 0xff; }

private:
    int _code;
};

[[noreturn]] void Fail(sqlite3* db, int code, std::string_view doing) {
    std::string message(doing);
    message += ": ";
    message += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw SqliteError(code, message);
}

using StatementPtr = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

StatementPtr Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) Fail(db, code, sql);
    return StatementPtr(statement, &sqlite3_finalize);
}

void Execute(sqlite3* db, const char* sql) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) Fail(db, code, sql);
}

// Runs a statement that returns one integer (a PRAGMA).
std::int64_t QueryInt(sqlite3* db, const char* sql) {
    StatementPtr statement = Prepare(db, sql);
    const int code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW) Fail(db, code, sql);
    return sqlite3_column_int64(statement.get(), 0);
}

void Step(sqlite3* db, sqlite3_stmt* statement, std::string_view doing) {
    const int code = sqlite3_step(statement);
    if (code != SQLITE_DONE) Fail(db, code, doing);
}

void BindText(sqlite3* db, sqlite3_stmt* statement, int index, std::string_view text) {
    const int code =
        sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code != SQLITE_OK) Fail(db, code, "binding a value");
}

// "20261223-002536", local time, for the name of a file set aside.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The names SQLite gives the files that go with a database.
constexpr const char* kSidecarSuffixes[] = {"-journal", "-wal", "-shm"};

// A file SQLite cannot read as a database. A header it does not understand (a schema format
// other than 1 to 4) comes back as a plain SQLITE_ERROR, told apart by its message.
bool IsUnreadable(const SqliteError& error) {
    const int code = error.PrimaryCode();
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) return true;
    return code == SQLITE_ERROR &&
           std::string_view(error.what()).find("unsupported file format") != std::string_view::npos;
}

// A header that needs a newer SQLite to write (byte 18 past 2), or a file the system will not
// let us change, opens read-only: every save would then fail. A write that is rolled back
// tells, before the game relies on the store. (A folder where the journal cannot be made fails
// to open it.)
std::optional<std::string> WriteProblem(sqlite3* db) {
    try {
        Execute(db, "BEGIN IMMEDIATE");
        Execute(db, "CREATE TABLE write_probe (x)");
        Execute(db, "ROLLBACK");
        return std::nullopt;
    } catch (const SqliteError& error) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (error.PrimaryCode() != SQLITE_READONLY && error.PrimaryCode() != SQLITE_CANTOPEN) throw;
        return std::string("cannot be written (") + error.what() + ")";
    }
}

// Whether the system lets this process change the file and make a journal beside it (a
// read-only file, folder or disk does not); a store that passes but still cannot be written
// was made by a newer SQLite.
bool SystemAllowsWriting(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    return ::access(file.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
}

KeyValueStore::SaveProblem ProblemOf(const SqliteError& error) {
    switch (error.PrimaryCode()) {
        case SQLITE_FULL:
            return KeyValueStore::SaveProblem::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
            return KeyValueStore::SaveProblem::ReadOnly;
        default:
            return KeyValueStore::SaveProblem::WriteFailed;
    }
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file)
    : _path(std::move(file)), _db(nullptr, &sqlite3_close_v2) {
    if (_path.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(_path.parent_path(), error);
        if (error)
            throw std::runtime_error("Storage: cannot create the folder " + _path.parent_path().string() +
                                     ": " + error.message());
    }
    CheckFileKind();
    OpenChecked();
    LoadEntries();
}

KeyValueStore::~KeyValueStore() = default;

// SQLite would wait forever on a FIFO and fail late, and vaguely, on a folder or a device.
void KeyValueStore::CheckFileKind() const {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(_path, error);
    if (error && error != std::errc::no_such_file_or_directory)
        throw std::runtime_error("Storage: cannot open " + _path.string() + ": " + error.message());
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw std::runtime_error("Storage: " + _path.string() +
                                 " is not a regular file (a folder, FIFO or device); move it away");
}

// Opens the file and makes sure it is a store of ours; anything else is set aside once and an
// empty store takes its place.
void KeyValueStore::OpenChecked() {
    std::optional<std::string> problem = Open();
    if (!problem) return;
    SetAside(*problem);
    problem = Open();
    if (problem) throw std::runtime_error("Storage: " + _path.string() + ": a new store " + *problem);
}

std::optional<std::string> KeyValueStore::Open() {
    _db.reset();
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(
        _path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    _db.reset(raw);  // closed even when the open failed
    if (code != SQLITE_OK) {
        throw std::runtime_error("Storage: cannot open " + _path.string() + ": " +
                                 (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)));
    }
    sqlite3* db = _db.get();
    sqlite3_extended_result_codes(db, 1);
    // Another process holding the file gets a moment before we give up.
    sqlite3_busy_timeout(db, 2000);

    try {
        Execute(db, "PRAGMA synchronous = FULL");
        // The first read of the file: a file that is not SQLite fails here. A journal left by
        // a crash is rolled back here too, so the checks below see the last committed state.
        const std::int64_t applicationId = QueryInt(db, "PRAGMA application_id");

        StatementPtr check = Prepare(db, "PRAGMA integrity_check");
        int stepCode = sqlite3_step(check.get());
        if (stepCode != SQLITE_ROW) Fail(db, stepCode, "PRAGMA integrity_check");
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string firstLine = verdict ? verdict : "";
        if (firstLine != "ok") return "failed SQLite's integrity check (" + firstLine + ")";
        check.reset();

        const std::int64_t tables = QueryInt(db, "SELECT count(*) FROM sqlite_schema");
        if (applicationId == 0 && tables == 0) {
            // A new (or empty) file: make it ours.
            Execute(db, "BEGIN IMMEDIATE");
            Execute(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
            Execute(db, ("PRAGMA user_version = " + std::to_string(kFormatVersion)).c_str());
            Execute(db, "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
            Execute(db, "COMMIT");
            return std::nullopt;
        }
        if (applicationId != kApplicationId) {
            char id[16];
            std::snprintf(id, sizeof id, "0x%08x", static_cast<unsigned>(applicationId));
            return std::string("is not a Brindlefort store (a SQLite database with application id ") + id +
                   ")";
        }
        const std::int64_t version = QueryInt(db, "PRAGMA user_version");
        if (version != kFormatVersion) {
            return "has store format " + std::to_string(version) + ", this build reads format " +
                   std::to_string(kFormatVersion);
        }
        sqlite3_stmt* probe = nullptr;
        const int probeCode =
            sqlite3_prepare_v2(db, "SELECT key, value FROM entries LIMIT 0", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (probeCode != SQLITE_OK) return "has no readable entries table";
        std::optional<std::string> writeProblem = WriteProblem(db);
        if (writeProblem && !SystemAllowsWriting(_path)) {
            // A good store: set aside, the player's progress would start from nothing.
            _readOnly = true;
            Log::Error("Storage: " + _path.string() + " " + *writeProblem +
                       "; opened it read-only, progress made now cannot be saved");
            return std::nullopt;
        }
        return writeProblem;
    } catch (const SqliteError& error) {
        if (IsUnreadable(error)) return std::string("cannot be read (") + error.what() + ")";
        if (error.PrimaryCode() == SQLITE_BUSY || error.PrimaryCode() == SQLITE_LOCKED)
            throw std::runtime_error("Storage: " + _path.string() + " is in use by another process");
        throw std::runtime_error("Storage: cannot open " + _path.string() + ": " + error.what());
    }
}

// Renames the file (and whatever journal SQLite left beside it) out of the way, never
// deleting it: the player's progress may still be recovered from it by hand.
void KeyValueStore::SetAside(const std::string& problem) {
    _db.reset();
    const std::string base = _path.string() + ".corrupt-" + Timestamp();
    std::string aside = base;
    for (int n = 2; std::filesystem::exists(aside); ++n) aside = base + "-" + std::to_string(n);

    std::error_code error;
    std::filesystem::rename(_path, aside, error);
    if (error) {
        throw std::runtime_error("Storage: " + _path.string() + " " + problem +
                                 ", and it cannot be moved aside to " + aside + ": " + error.message());
    }
    for (const char* suffix : kSidecarSuffixes) {
        const std::filesystem::path sidecar = _path.string() + suffix;
        if (std::filesystem::exists(sidecar, error)) std::filesystem::rename(sidecar, aside + suffix, error);
    }
    Log::Error("Storage: " + _path.string() + " " + problem + "; moved it aside to " + aside +
               " and started an empty store");
}

void KeyValueStore::LoadEntries() {
    sqlite3* db = _db.get();
    try {
        StatementPtr select = Prepare(db, "SELECT key, value FROM entries");
        int code;
        while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = select.get();
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            if (!keyText) continue;
            std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
            switch (sqlite3_column_type(row, 1)) {
                case SQLITE_INTEGER:
                    _entries[key] = static_cast<std::int64_t>(sqlite3_column_int64(row, 1));
                    break;
                case SQLITE_FLOAT:
                    _entries[key] = sqlite3_column_double(row, 1);
                    break;
                // SQLite keeps a NaN as NULL.
                case SQLITE_NULL:
                    _entries[key] = std::numeric_limits<double>::quiet_NaN();
                    break;
                case SQLITE_TEXT: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
                    _entries[key] = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
                    break;
                }
                default:
                    Log::Warning("Storage: " + _path.string() + ": entry \"" + key +
                                 "\" is not a number or a text; ignored");
            }
        }
        if (code != SQLITE_DONE) Fail(db, code, "reading the entries");
    } catch (const SqliteError& error) {
        const int code = error.PrimaryCode();
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            throw std::runtime_error("Storage: " + _path.string() + " is in use by another process");
        if (code == SQLITE_IOERR || code == SQLITE_NOMEM)
            throw std::runtime_error("Storage: cannot read " + _path.string() + ": " + error.what());
        // The file passed the checks of Open but its entries do not read (a header whose text
        // encoding contradicts the schema, say): as unusable as a damaged file. The empty store
        // that replaces it reads at once.
        _entries.clear();
        SetAside(std::string("has entries that cannot be read (") + error.what() + ")");
        if (std::optional<std::string> problem = Open())
            throw std::runtime_error("Storage: " + _path.string() + ": a new store " + *problem);
    }
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return defaultValue;
    const auto* value = std::get_if<std::int64_t>(&it->second);
    if (!value || !std::in_range<int>(*value)) return defaultValue;
    return static_cast<int>(*value);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return defaultValue;
    const auto* value = std::get_if<double>(&it->second);
    return value ? static_cast<float>(*value) : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return std::string(defaultValue);
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int value) { Set(key, static_cast<std::int64_t>(value)); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Set(key, static_cast<double>(value)); }
void KeyValueStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void KeyValueStore::Set(std::string_view key, Value value) {
    auto it = _entries.find(key);
    if (it == _entries.end()) it = _entries.emplace(std::string(key), Value{}).first;
    it->second = std::move(value);
    _dirtyKeys.emplace(key);
}

bool KeyValueStore::HasKey(std::string_view key) const { return _entries.find(key) != _entries.end(); }

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = _entries.find(key);
    if (it == _entries.end()) return;
    _entries.erase(it);
    _dirtyKeys.emplace(key);
}

void KeyValueStore::DeleteAll() {
    _entries.clear();
    _dirtyKeys.clear();
    _clearPending = true;
}

namespace {
std::function<void(const std::filesystem::path&)>& SavedListener() {
    static std::function<void(const std::filesystem::path&)> listener;
    return listener;
}
}  // namespace

void KeyValueStore::SetSavedListener(std::function<void(const std::filesystem::path&)> listener) {
    SavedListener() = std::move(listener);
}

bool KeyValueStore::Save() {
    if (!HasUnsavedChanges()) return true;
    if (_readOnly) {
        _lastSaveProblem = SaveProblem::ReadOnly;
        Log::Error("Storage: " + _path.string() + " is read-only, the changes stay unsaved");
        return false;
    }
    try {
        Commit();
    } catch (const SqliteError& error) {
        if (!sqlite3_get_autocommit(_db.get()))
            sqlite3_exec(_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        _lastSaveProblem = ProblemOf(error);
        Log::Error("Storage: saving " + _path.string() +
                   " failed, the changes stay unsaved: " + error.what());
        return false;
    }
    _dirtyKeys.clear();
    _clearPending = false;
    _lastSaveProblem = SaveProblem::None;
    if (SavedListener()) SavedListener()(_path);
    return true;
}

// One transaction: either every change since the last save reaches the file or none does.
void KeyValueStore::Commit() {
    sqlite3* db = _db.get();
    Execute(db, "BEGIN IMMEDIATE");
    if (_clearPending) Execute(db, "DELETE FROM entries");
    StatementPtr upsert = Prepare(db,
                                  "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO "
                                  "UPDATE SET value = excluded.value");
    StatementPtr remove = Prepare(db, "DELETE FROM entries WHERE key = ?1");
    for (const std::string& key : _dirtyKeys) {
        auto it = _entries.find(key);
        sqlite3_stmt* statement = it == _entries.end() ? remove.get() : upsert.get();
        sqlite3_reset(statement);
        BindText(db, statement, 1, key);
        if (it != _entries.end()) {
            int code = SQLITE_OK;
            if (const auto* i = std::get_if<std::int64_t>(&it->second)) {
                code = sqlite3_bind_int64(statement, 2, *i);
            } else if (const auto* d = std::get_if<double>(&it->second)) {
                code =
                    std::isnan(*d) ? sqlite3_bind_null(statement, 2) : sqlite3_bind_double(statement, 2, *d);
            } else {
                BindText(db, statement, 2, std::get<std::string>(it->second));
            }
            if (code != SQLITE_OK) Fail(db, code, "binding a value");
        }
        Step(db, statement, "writing an entry");
    }
    upsert.reset();
    remove.reset();
    Execute(db, "COMMIT");
}

}  // namespace Engine
