/*
 * Checks which data folder the storage layer picks and how its shared default store opens, pins
 * that folder and saves on shutdown. The folder override and the default store are state of the
 * whole process, so the tests call Shutdown before they set or clear the override, which is
 * refused while a store is open. Tests that depend on environment variables change them through a
 * scoped helper that restores them even when a test ends early.
 */
#include "engine/storage/Storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "tests/engine/storage/TempFolder.h"

namespace {

namespace Storage = Engine::Storage;

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    // The old value is copied into a string before the change, because setenv may invalidate the
    // pointer getenv returned. A null value unsets the variable, which is not the same as setting
    // it to "".
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        _saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Undoes the changes newest first, so a name set twice gets its first value back: /a set to /b
    // and then /c saved /a and /b, and is restored to /b, then /a.
    ~ScopedEnvironment() {
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

// An empty explicitFolder means no override. A null xdgDataHome unsets the variable, while ""
// leaves it set but empty; both must fall back to home.
struct FolderCase {
    const char* explicitFolder;
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

class StorageDataDirectoryTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(StorageDataDirectoryTest, FollowsTheOverrideThenXdgThenHome) {
    const FolderCase& c = GetParam();
    ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", c.xdgDataHome);
    environment.Set("HOME", c.home);
    Storage::Shutdown();
    Storage::SetDataDirectory(c.explicitFolder);
    EXPECT_EQ(Storage::DataDirectory(), std::filesystem::path(c.expected));
    // Clears the override, which would otherwise carry over into later tests of the same process.
    Storage::SetDataDirectory({});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StorageDataDirectoryTest,
    ::testing::Values(FolderCase{"/srv/saves", "/x", "/home/p", "/srv/saves"},
                      FolderCase{"", "/x/data", "/home/p", "/x/data/brindlefort"},
                      // XDG ignores relative paths.
                      FolderCase{"", "relative/data", "/home/p", "/home/p/.local/share/brindlefort"},
                      FolderCase{"", "", "/home/p", "/home/p/.local/share/brindlefort"},
                      FolderCase{"", nullptr, "/home/p", "/home/p/.local/share/brindlefort"}));

TEST(StorageDefault, OpensInTheDataFolderAndShutdownSavesWhatIsPending) {
    StorageTest::TempFolder folder;
    Storage::Shutdown();
    Storage::SetDataDirectory(folder / "data");
    Storage::Default().SetInt("0Player", 1);
    EXPECT_EQ(Storage::Default().Path(), folder / "data" / Storage::kStoreFileName);

    // The folder cannot move under an open store.
    EXPECT_THROW(Storage::SetDataDirectory(folder / "elsewhere"), std::logic_error);

    Storage::Shutdown();  // the app's clean quit
    EXPECT_FALSE(Storage::IsOpen());
    {
        // The default store is closed by now, so the 1 read here can only come from the file.
        Engine::KeyValueStore reopened(folder / "data" / Storage::kStoreFileName);
        EXPECT_EQ(reopened.GetInt("0Player"), 1);
    }
    Storage::SetDataDirectory({});
}

TEST(StorageDefault, NoDataFolderIsAClearError) {
    ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", nullptr);
    environment.Set("HOME", nullptr);
    Storage::Shutdown();
    Storage::SetDataDirectory({});
    try {
        Storage::DataDirectory();
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("--data-dir"), std::string::npos) << error.what();
    }
}

}  // namespace
