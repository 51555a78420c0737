/*
 * Checks how the player's language is chosen, stored and announced, and how text is looked up in
 * it. The fixture gives each test a temporary folder with two string tables and a store file, and
 * Make builds the service over them. A test that needs a different stored code, environment
 * variable or table puts it in place before calling Make. The service then picks its starting
 * locale, reads tables from the folder and writes a new choice back to the store. The last test
 * leaves the fixture aside and reads the tables found under the real asset root.
 */
#include "engine/resources/Localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using Engine::KeyValueStore;
using Engine::Locale;
using Engine::Localization;

// The folders come first because a stream does not create them. The stream is a temporary, so it
// is flushed and closed before the function returns and the code under test reads the whole file.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A store file and two small string tables of its own; the system language is cleared so the
// starting locale is English unless a test says otherwise.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is emptied before and after each test, so a completion left waiting by one
        // service cannot run in another test.
        Engine::MainThread::Clear();
        // An unset variable is kept as nullopt, which stays distinct from one set to an empty
        // string. TearDown needs that difference to put the environment back.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            unsetenv(name);
        }
        WriteFile(folder / "Locales/en.json", R"({"Play":"Play","Only in English":"Only in English"})");
        WriteFile(folder / "Locales/zh-Hans.json", R"({"Play":"开始游戏"})");
        store = std::make_unique<KeyValueStore>(folder / "store.sqlite3");
    }
    void TearDown() override {
        Engine::MainThread::Clear();
        // Only variables that had a value are written back. A test that sets one of the others has
        // to unset it itself, as the system language test does.
        for (const auto& [name, value] : saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
        }
    }
    std::unique_ptr<Localization> Make() {
        // The service is given a function, not the store itself, so a call reaches whatever
        // `store` points to at that moment. It captures the fixture, so a service must not be used
        // after its test has ended.
        return std::make_unique<Localization>([this]() -> KeyValueStore& { return *store; },
                                              folder / "Locales");
    }

    // Members are destroyed in reverse order, so the store is gone before the folder that holds
    // its file.
    StorageTest::TempFolder folder;
    std::unique_ptr<KeyValueStore> store;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(LocalizationTest, LocalesComeInAFixedOrderWithDisplayNames) {
    const auto& locales = Localization::AvailableLocales();
    // Stops the test here on a wrong size, since the lines below index both entries.
    ASSERT_EQ(locales.size(), 2u);
    EXPECT_EQ(locales[0].Code, "en");
    EXPECT_EQ(locales[0].DisplayName, "English");
    EXPECT_EQ(locales[1].Code, "zh-Hans");
    EXPECT_EQ(locales[1].DisplayName, "简体中文");
}

struct LookupCase {
    const char* locale;
    const char* key;
    const char* expected;
};

class LocalizationLookupTest : public LocalizationTest, public ::testing::WithParamInterface<LookupCase> {};

// With zh-Hans selected, "Play" is found in its own table, "Only in English" is absent there and
// gives the English text, and "Nowhere" is in neither table and comes back as the key itself.
TEST_P(LocalizationLookupTest, FallsBackToEnglishThenToTheKey) {
    auto localization = Make();
    localization->SetSelectedLocale(GetParam().locale);
    EXPECT_EQ(localization->GetString(GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, LocalizationLookupTest,
                         ::testing::Values(LookupCase{"zh-Hans", "Play", "开始游戏"},
                                           LookupCase{"zh-Hans", "Only in English", "Only in English"},
                                           LookupCase{"zh-Hans", "Nowhere", "Nowhere"},
                                           LookupCase{"en", "Play", "Play"},
                                           LookupCase{"en", "Nowhere", "Nowhere"}));

// The first service is destroyed at the end of the inner block and the store is then replaced, so
// the second service can learn the choice only from the file.
TEST_F(LocalizationTest, TheSelectedLocaleSurvivesARestart) {
    {
        auto localization = Make();
        EXPECT_EQ(localization->SelectedLocale().Code, "en");
        localization->SetSelectedLocale(Localization::AvailableLocales()[1]);
    }
    // A new process: the store is opened again from its file.
    store = std::make_unique<KeyValueStore>(folder / "store.sqlite3");
    auto localization = Make();
    EXPECT_EQ(localization->SelectedLocale().Code, "zh-Hans");
    EXPECT_EQ(localization->GetString("Play"), "开始游戏");

    // Selecting by code throws for a code that is not available, and the earlier selection stays
    // in force.
    EXPECT_THROW(localization->SetSelectedLocale("fr"), std::invalid_argument);
    EXPECT_EQ(localization->SelectedLocale().Code, "zh-Hans");
}

TEST_F(LocalizationTest, AStoredLocaleThatIsNotAvailableIsIgnored) {
    // Written straight to the store because SetSelectedLocale would throw for this code. The
    // service falls back to English and logs a single warning.
    store->SetString(Localization::kSelectedLocaleKey, "tlh");
    Engine::LogCapture log;
    EXPECT_EQ(Make()->SelectedLocale().Code, "en");
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning).size(), 1u);
}

struct SystemCase {
    const char* variable;
    const char* value;
    const char* expected;
};

class LocalizationSystemTest : public LocalizationTest, public ::testing::WithParamInterface<SystemCase> {};

TEST_P(LocalizationSystemTest, WithoutAStoredChoiceTheSystemLanguageDecides) {
    // Set before Make, so the service finds the variable in place however early it reads the
    // environment.
    setenv(GetParam().variable, GetParam().value, 1);
    EXPECT_EQ(Make()->SelectedLocale().Code, GetParam().expected);
    unsetenv(GetParam().variable);
}

// Both zh_CN and zh_SG lead to zh-Hans, while de_DE and C match no table and give English.
// LANGUAGE holds a list in order of preference: for "fr:zh_CN:en", fr is not available, so zh_CN
// decides before en is reached.
INSTANTIATE_TEST_SUITE_P(Environment, LocalizationSystemTest,
                         ::testing::Values(SystemCase{"LANG", "zh_CN.UTF-8", "zh-Hans"},
                                           SystemCase{"LANG", "de_DE.UTF-8", "en"},
                                           SystemCase{"LANG", "C", "en"},
                                           SystemCase{"LC_ALL", "zh_SG", "zh-Hans"},
                                           SystemCase{"LANGUAGE", "fr:zh_CN:en", "zh-Hans"}));

// The operation is created unfinished and completes when the main-thread queue runs, so a caller
// has time to attach a handler. Asking again returns the same object, both before and after
// completion.
TEST_F(LocalizationTest, InitialisationCompletesOnALaterFrame) {
    auto localization = Make();
    const Engine::AsyncOperationPtr operation = localization->InitializationOperation();
    ASSERT_TRUE(operation);
    EXPECT_EQ(localization->InitializationOperation(), operation);
    int completions = 0;
    operation->OnCompleted([&](Engine::AsyncOperation&) { ++completions; });
    EXPECT_FALSE(operation->IsDone());

    Engine::MainThread::RunPending();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(localization->InitializationOperation(), operation);
}

TEST_F(LocalizationTest, ChangesNotifySubscribersUntilTheyUnsubscribe) {
    auto localization = Make();
    std::vector<std::string> seen;
    // The returned handle owns the subscription, so it has to be kept for as long as the calls are
    // wanted.
    Engine::Subscription label = localization->LocaleChanged().Subscribe(
        [&](const Locale& locale) { seen.push_back("label:" + locale.Code); });

    localization->SetSelectedLocale("en");  // already selected: no change
    EXPECT_TRUE(seen.empty());
    localization->SetSelectedLocale("zh-Hans");
    EXPECT_EQ(seen, (std::vector<std::string>{"label:zh-Hans"}));

    label.Reset();
    localization->SetSelectedLocale("en");
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(localization->LocaleChanged().Count(), 0u);
}

// `remover` subscribed first and so is called first. It ends `later` while the notification is
// still going round, and the service must then skip it, or `seen` would hold two entries. `later`
// is declared ahead of the lambda that captures it by reference.
TEST_F(LocalizationTest, ASubscriberRemovedDuringANotificationIsNotCalled) {
    auto localization = Make();
    std::vector<std::string> seen;
    Engine::Subscription later;
    Engine::Subscription remover = localization->LocaleChanged().Subscribe([&](const Locale&) {
        seen.push_back("remover");
        later.Reset();
    });
    later = localization->LocaleChanged().Subscribe([&](const Locale&) { seen.push_back("later"); });

    localization->SetSelectedLocale("zh-Hans");
    EXPECT_EQ(seen, (std::vector<std::string>{"remover"}));
}

// Destroying the service makes the handle inactive, and resetting it afterwards must do nothing to
// the service that is gone.
TEST_F(LocalizationTest, ASubscriptionMayOutliveTheService) {
    Engine::Subscription subscription;
    {
        auto localization = Make();
        subscription = localization->LocaleChanged().Subscribe([](const Locale&) {});
        EXPECT_TRUE(subscription.IsActive());
    }
    EXPECT_FALSE(subscription.IsActive());
    subscription.Reset();
}

TEST_F(LocalizationTest, ABrokenTableIsReportedOnceAndKeysStillRead) {
    WriteFile(folder / "Locales/zh-Hans.json", R"({"Play":5})");
    auto localization = Make();
    localization->SetSelectedLocale("zh-Hans");
    // Capture starts after the locale is selected, so the error counted below comes from the
    // lookups. The second lookup must not log it again.
    Engine::LogCapture log;
    EXPECT_EQ(localization->GetString("Play"), "Play");
    EXPECT_EQ(localization->GetString("Play"), "Play");
    const auto errors = log.Texts(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("zh-Hans.json: /Play: expected a string"), std::string::npos) << errors[0];

    // With its table missing, English has no text for any key, so the key is returned. A new
    // service is made so that nothing read by the first one can answer.
    std::filesystem::remove(folder / "Locales/en.json");
    auto withoutEnglish = Make();
    withoutEnglish->SetSelectedLocale("en");
    log.Clear();
    EXPECT_EQ(withoutEnglish->GetString("Play"), "Play");
    ASSERT_EQ(log.Texts(Engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(Engine::LogLevel::Error)[0].find("en.json"), std::string::npos);
}

// The tables the game ships: both read cleanly, and every English string is translated.
TEST(LocalizationTables, ShippedTablesAreCompleteAndHoldTheMenuStrings) {
    // An empty path clears any override, so the root is taken from the environment or from beside
    // the executable.
    Engine::Resources::SetAssetRoot({});
    for (const Locale& locale : Localization::AvailableLocales()) {
        SCOPED_TRACE(locale.Code);
        std::map<std::string, std::string> english, table;
        Engine::Json::ReadInto(Engine::Resources::LoadJson("Locales/en"), english, "en");
        Engine::Json::ReadInto(Engine::Resources::LoadJson("Locales/" + locale.Code), table, locale.Code);
        for (const auto& [key, text] : english) {
            // operator[] adds an empty string for an absent key, so a missing translation and an
            // empty one both fail here.
            EXPECT_FALSE(table[key].empty()) << "missing or empty: " << key;
        }
        // Catches keys that English lacks. With English {A, B} and a table {A, C}, the loop above
        // has added B, so the sizes are 3 and 2.
        EXPECT_EQ(table.size(), english.size());
    }
    std::map<std::string, std::string> english;
    Engine::Json::ReadInto(Engine::Resources::LoadJson("Locales/en"), english, "en");
    for (const char* key : {"Play", "Characters", "Weapons", "Levels", "Settings", "Buy", "Upgrade", "Select",
                            "Language", "Reset progress"}) {
        EXPECT_TRUE(english.contains(key)) << key;
    }
}

}  // namespace
