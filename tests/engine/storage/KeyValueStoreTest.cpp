#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "support/FullDisk.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using Engine::KeyValueStore;
using Engine::LogCapture;
using Engine::LogLevel;

// Binary mode keeps the bytes as they are, which the later comparison with the renamed file needs.
// A file that cannot be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Replaces the whole content; empty bytes still leave a file of length zero behind.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

void RunSql(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file, which the case with another program's database depends
    // on. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message was allocated by SQLite and has to go back through its own function; null is
    // fine when there was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Finds renamed files by the marker in their names, since the rest of the name is not known
// beforehand.
std::vector<std::filesystem::path> SetAsideFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    StorageTest::TempFolder folder;
    // Built from folder, so it must stay declared after it: members are initialised in declaration
    // order.
    std::filesystem::path file = folder / "store.sqlite3";
};

TEST_F(KeyValueStoreTest, ValuesOfEveryKindSurviveReopening) {
    // Keys and values that would break SQL built from strings go through unchanged.
    const std::string sqlKey = "'; DROP TABLE entries; --";
    const std::string sqlValue = "x'); DELETE FROM entries; --";
    {
        KeyValueStore store(file);
        store.SetInt("2Lvl", 3);
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        // 0.35 has no exact binary form, so the equality check after reopening would expose any
        // loss of precision.
        store.SetFloat("volume", 0.35f);
        store.SetString("model", R"({"SelectedPlayer":0,"Cash":220})");
        store.SetString("empty", "");
        store.SetString("名字", "简体中文");
        store.SetString(sqlKey, sqlValue);
        // Written twice with different kinds before one save: the later text wins and the key
        // counts once.
        store.SetInt("replaced", 1);
        store.SetString("replaced", "now a text");
        ASSERT_TRUE(store.Save());
    }
    KeyValueStore store(file);
    // Ten Set calls above, but "replaced" was set twice, which leaves nine keys.
    EXPECT_EQ(store.Count(), 9u);
    EXPECT_EQ(store.GetInt("2Lvl"), 3);
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_EQ(store.GetFloat("volume"), 0.35f);
    EXPECT_EQ(store.GetString("model"), R"({"SelectedPlayer":0,"Cash":220})");
    EXPECT_TRUE(store.HasKey("empty"));
    // The non-empty default shows that a stored empty string is told apart from an absent key.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("名字"), "简体中文");
    EXPECT_EQ(store.GetString(sqlKey), sqlValue);
    EXPECT_EQ(store.GetString("replaced"), "now a text");

    // Absent keys and keys of another kind give the default.
    EXPECT_FALSE(store.HasKey("0Player"));
    EXPECT_EQ(store.GetInt("0Player", 7), 7);
    // The key now holds a text, so the integer getter falls back to its default; the two lines
    // below show that an integer is not converted to a float or a text either.
    EXPECT_EQ(store.GetInt("replaced", -1), -1);
    EXPECT_EQ(store.GetFloat("2Lvl", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("2Lvl", "none"), "none");
}

TEST_F(KeyValueStoreTest, ChangesReachTheFileOnlyOnSave) {
    KeyValueStore writer(file);
    writer.SetInt("kept", 1);
    writer.SetInt("deleted", 2);
    ASSERT_TRUE(writer.Save());

    writer.SetInt("new", 3);
    writer.SetInt("kept", 10);
    writer.DeleteKey("deleted");
    EXPECT_TRUE(writer.HasUnsavedChanges());
    // The writer sees its own deletion at once, although the file still has the key.
    EXPECT_FALSE(writer.HasKey("deleted"));
    {
        // Opened while the writer has unsaved changes, so it must see the state of the first save:
        // 1 and 2, and no "new".
        KeyValueStore reader(file);
        EXPECT_EQ(reader.GetInt("kept"), 1);
        EXPECT_EQ(reader.GetInt("deleted"), 2);
        EXPECT_FALSE(reader.HasKey("new"));
    }
    ASSERT_TRUE(writer.Save());
    EXPECT_FALSE(writer.HasUnsavedChanges());
    KeyValueStore reader(file);
    EXPECT_EQ(reader.GetInt("kept"), 10);
    EXPECT_FALSE(reader.HasKey("deleted"));
    EXPECT_EQ(reader.GetInt("new"), 3);
}

TEST_F(KeyValueStoreTest, UnsavedChangesAreDroppedWithTheStore) {
    {
        KeyValueStore store(file);
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Save());
        store.SetInt("a", 2);
        // Two kinds of pending change, a new value and a full deletion, are left when the store
        // goes out of scope. Destroying it must not save either.
        store.DeleteAll();
    }
    KeyValueStore store(file);
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST_F(KeyValueStoreTest, DeleteAllEmptiesTheFileOnSave) {
    {
        KeyValueStore store(file);
        // Ten keys here and "model" below make the eleven that the reader still counts after
        // DeleteAll.
        for (int i = 0; i < 10; ++i) store.SetInt(std::to_string(i) + "Weapon", 1);
        store.SetString("model", "{}");
        ASSERT_TRUE(store.Save());

        store.DeleteAll();
        EXPECT_EQ(store.Count(), 0u);
        EXPECT_FALSE(store.HasKey("model"));
        {
            KeyValueStore reader(file);
            EXPECT_EQ(reader.Count(), 11u);
        }
        // A key written after DeleteAll in the same save survives it.
        store.SetInt("0Player", 1);
        ASSERT_TRUE(store.Save());
    }
    KeyValueStore store(file);
    // One key proves both halves: the eleven old ones are gone and the later one was kept.
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_EQ(store.GetInt("0Player"), 1);
}

// Also: only saves that reached the file are announced to the saved listener (the browser build
// copies the data folder to the page's storage then), once each.
TEST_F(KeyValueStoreTest, AFailedSaveKeepsTheChangesForTheNextSave) {
    std::vector<std::filesystem::path> announced;
    KeyValueStore::SetSavedListener([&](const std::filesystem::path& path) { announced.push_back(path); });
    struct ListenerReset {
        ~ListenerReset() { KeyValueStore::SetSavedListener({}); }
    } listenerReset;
    KeyValueStore store(file);
    store.SetInt("cash", 100);
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(store.Save());  // nothing new: nothing written, nothing announced
    EXPECT_EQ(announced, (std::vector<std::filesystem::path>{file}));
    store.SetInt("cash", 200);

    // Another connection holds the write lock for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        EXPECT_FALSE(store.Save());
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        EXPECT_NE(log.Texts(LogLevel::Error)[0].find(file.string()), std::string::npos);
    }
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(announced.size(), 1u);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store.Save());
    EXPECT_EQ(announced.size(), 2u);
    KeyValueStore reader(file);
    EXPECT_EQ(reader.GetInt("cash"), 200);
}

// Only a regular file is a store: SQLite would wait forever on a FIFO.
TEST_F(KeyValueStoreTest, AFolderOrFifoInThePlaceOfTheStoreIsRefusedByName) {
    for (const bool fifo : {false, true}) {
        std::filesystem::remove_all(file);
        if (fifo)
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(file);
        try {
            KeyValueStore store(file);
            ADD_FAILURE() << "opened a " << (fifo ? "FIFO" : "folder");
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(file.string() + " is not a regular file"),
                      std::string::npos)
                << error.what();
        }
        EXPECT_TRUE(SetAsideFiles(folder.Path()).empty()) << "nothing of the player's is moved";
    }
}

// A healthy store the system will not let us write is the player's progress, not a damaged
// file: it opens read-only, reads as it stands, and every save fails keeping its changes.
TEST_F(KeyValueStoreTest, AStoreTheSystemWillNotLetUsWriteOpensReadOnly) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
    {
        KeyValueStore store(file);
        store.SetInt("cash", 1250);
        ASSERT_TRUE(store.Save());
    }
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    std::filesystem::permissions(folder.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    LogCapture log;
    {
        KeyValueStore store(file);
        EXPECT_TRUE(store.IsReadOnly());
        EXPECT_EQ(store.GetInt("cash"), 1250);
        store.SetInt("cash", 1300);
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(store.LastSaveProblem(), KeyValueStore::SaveProblem::ReadOnly);
        EXPECT_TRUE(store.HasUnsavedChanges());
    }
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
    EXPECT_TRUE(SetAsideFiles(folder.Path()).empty());
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("opened it read-only"), std::string::npos) << errors[0];
}

// A disk that takes no more: the save fails, says why, and the next one after room was made
// writes everything.
TEST_F(KeyValueStoreTest, ASaveOnAFullDiskFailsSaysWhyAndGoesThroughLater) {
    KeyValueStore store(file);
    store.SetInt("cash", 100);
    ASSERT_TRUE(store.Save());
    store.SetString("big", std::string(1 << 20, 'x'));
    {
        // Files this process writes stop growing at their current size, as on a full disk.
        const FullDisk full(std::filesystem::file_size(file));
        EXPECT_FALSE(store.Save());
    }
    EXPECT_NE(store.LastSaveProblem(), KeyValueStore::SaveProblem::None);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.LastSaveProblem(), KeyValueStore::SaveProblem::None);
    EXPECT_EQ(KeyValueStore(file).GetString("big").size(), std::size_t{1} << 20);
}

// A good store with some progress, then one byte of its header changed.
void MakeStoreWithHeaderByte(const std::filesystem::path& file, bool wal, std::size_t offset, char value) {
    {
        // The inner scope closes the store before its file is edited from outside.
        KeyValueStore store(file);
        store.SetInt("cash", 100);
        store.Save();
    }
    // WAL mode is recorded in the file itself, so it outlasts this connection. It has to be set
    // before the byte is changed, while SQLite still accepts the file.
    if (wal) RunSql(file, "PRAGMA journal_mode = WAL");
    std::string bytes = ReadBytes(file);
    // SQLite stores header numbers with the highest byte first, so offset 47 is the last byte of
    // the field at 44-47. Putting 5 there makes the whole field 5.
    bytes[offset] = value;
    WriteBytes(file, bytes);
}

// A file that is not a readable store of ours is renamed, never overwritten.
struct BadFileCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; all they get
    // is the path.
    void (*make)(const std::filesystem::path& file);
    const char* logged;  // part of the error line
};

// Each entry builds one unusable file and gives words that only need to occur in the error line,
// so the test can tell which check rejected the file.
const BadFileCase kBadFiles[] = {
    {"text file", [](const std::filesystem::path& f) { WriteBytes(f, "{\"Cash\": 100}\nnot a database\n"); },
     "cannot be read"},
    {"random bytes", [](const std::filesystem::path& f) { WriteBytes(f, std::string(8192, '\x5a')); },
     "cannot be read"},
    {"another program's database",
     [](const std::filesystem::path& f) {
         // A healthy database with a foreign table: it is refused for what it holds, not for being
         // damaged.
         RunSql(f, "CREATE TABLE notes (id INTEGER, text TEXT); INSERT INTO notes VALUES (1, 'x');");
     },
     "is not a Brindlefort store"},
    {"a newer store format",
     [](const std::filesystem::path& f) {
         { KeyValueStore store(f); }
         // The store was created and closed just before, so the version number is all that sets
         // this file apart from a good one.
         RunSql(f, "PRAGMA user_version = 99");
     },
     "store format 99"},
    {"damaged pages",
     [](const std::filesystem::path& f) {
         {
             KeyValueStore store(f);
             // Enough entries to fill many pages: the values alone take 400 * 200 = 80000 bytes.
             for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
             store.Save();
         }
         // Overwrite the middle of the file, leaving the header intact.
         std::string bytes = ReadBytes(f);
         // With more than 80000 bytes in the file, the damage starts beyond byte 26000. That is
         // far past the 100-byte header, and the 3000 bytes fit before the end.
         for (std::size_t i = bytes.size() / 3; i < bytes.size() / 3 + 3000; ++i) bytes[i] = '\x01';
         WriteBytes(f, bytes);
     },
     "integrity check"},
    // Header bytes 44-47 hold the schema format (1 to 4); SQLite refuses any other as an
    // "unsupported file format", which is as unreadable as a damaged page.
    {"an unknown schema format",
     [](const std::filesystem::path& f) { MakeStoreWithHeaderByte(f, false, 47, 5); }, "cannot be read"},
    {"an unknown schema format in WAL mode",
     [](const std::filesystem::path& f) { MakeStoreWithHeaderByte(f, true, 47, 5); }, "cannot be read"},
    // Byte 18 is the version SQLite needs to write the file: a newer one opens read-only, so
    // every save would fail.
    // Bytes 56-59 name the text encoding (1 to 3); with another, the file opens and passes its
    // checks, then fails at the first read of the entries.
    {"an unknown text encoding",
     [](const std::filesystem::path& f) { MakeStoreWithHeaderByte(f, false, 59, 4); },
     "entries that cannot be read"},
    {"an unknown write version",
     [](const std::filesystem::path& f) { MakeStoreWithHeaderByte(f, false, 18, 3); }, "cannot be written"},
};

class KeyValueStoreBadFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(KeyValueStoreBadFileTest, IsSetAsideWithALogLineAndAnEmptyStoreTakesItsPlace) {
    StorageTest::TempFolder folder;
    const std::filesystem::path file = folder / "store.sqlite3";
    GetParam().make(file);
    // Taken after the file is made and before the store opens it, to compare with the renamed file
    // later.
    const std::string original = ReadBytes(file);

    // Starts after the file was made, so lines logged while building it are not counted.
    LogCapture log;
    {
        KeyValueStore store(file);
        EXPECT_EQ(store.Count(), 0u);
        store.SetInt("fresh", 1);
        // The replacement has to be a working store at the original path, not just an empty view
        // in memory.
        ASSERT_TRUE(store.Save());
    }
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().logged), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("moved it aside"), std::string::npos) << errors[0];

    const auto aside = SetAsideFiles(folder.Path());
    ASSERT_EQ(aside.size(), 1u);
    // The renamed file must hold the same bytes as before, so opening may not have altered it.
    EXPECT_EQ(ReadBytes(aside[0]), original);
    // The log line also has to say where the old file went, so that it can be found again.
    EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];

    // The replacement is a good store, opened quietly the next time.
    log.Clear();
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Files, KeyValueStoreBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& param) {
                             // Test names may hold only letters, digits and underscores, so "text
                             // file" becomes text_file. The cast below is needed because isalnum
                             // is undefined for negative char values.
                             std::string name = param.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST_F(KeyValueStoreTest, AnEmptyFileBecomesAStoreWithoutComplaint) {
    // SQLite treats a file of length zero as a new, empty database, so it is not a bad file.
    WriteBytes(file, "");
    LogCapture log;
    KeyValueStore store(file);
    EXPECT_EQ(store.Count(), 0u);
    // No line of any level is allowed here, not only no errors.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(SetAsideFiles(folder.Path()).empty());
}

}  // namespace
