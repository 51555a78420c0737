// The deployment settings: read from a file or the environment, format-checked, and every fault
// named by its setting and source, never by its value.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>

#include "PlatformSupport.h"
#include "services/platform/PlatformSettings.h"

namespace {

using Services::Platform::AccountBackendKind;
using Services::Platform::LoadPlatformSettings;
using Services::Platform::PlatformSettingsError;

// An environment of the test's own, so the process's variables play no part.
struct FakeEnvironment {
    // Keyed by variable name. A name that is absent reads as unset, while an entry with an empty
    // text would still read as set.
    std::map<std::string, std::string> Values;
    Services::Platform::EnvironmentReader Reader() const {
        // The lambda holds a pointer to this object, not a copy of the map, so the object must
        // outlive the reader, and later edits to Values show through it.
        return [this](std::string_view name) -> std::optional<std::string> {
            // The map's default comparison takes only std::string keys, so the string_view is
            // copied into one for the lookup.
            auto it = Values.find(std::string(name));
            if (it == Values.end()) return std::nullopt;
            return it->second;
        };
    }
};

// Loads the settings and discards them, turning the outcome into text that tests can search. Only
// PlatformSettingsError counts as a fault; an exception of another type passes through and fails
// the calling test.
std::string FaultOf(const std::filesystem::path& file, const FakeEnvironment& environment) {
    try {
        LoadPlatformSettings(file, environment.Reader());
    } catch (const PlatformSettingsError& error) {
        return error.what();
    }
    // Tests compare with this exact text, so a change here must be made in them too.
    return "(no fault)";
}

TEST(PlatformSettingsTest, TheFileGivesEverySettingAndTheEnvironmentWins) {
    PlatformTest::TempFolder folder;
    const auto file = folder.Write("platform.json", R"({
        "ClientId": "abcdefghij01234567", "ClientToken": "ABCDEFGHIJabcdefghij0123456789ABCDEFGHIJ",
        "MediaId": "1234567", "MediaKey": "ABCDEFGHIJabcdefghij0123456789ABCDEFGHIJabcdefghij0123456789ABCD",
        "Channel": "store.main_1", "SpaceId": "7654321",
        "AccountBackend": "Failing", "AdInitDelayMs": 5, "AdLoadErrorCode": 5, "AdLoadErrorMessage": null})");
    // Both variables clash with members of the file: SpaceId 7654321 must give way to 1111111, and
    // AccountBackend Failing to LoggedIn. The other settings can only come from the file.
    FakeEnvironment environment{
        {{"BRINDLEFORT_SPACE_ID", "1111111"}, {"BRINDLEFORT_ACCOUNT_BACKEND", "LoggedIn"}}};
    const auto settings = LoadPlatformSettings(file, environment.Reader());
    EXPECT_EQ(settings.ClientId, "abcdefghij01234567");
    EXPECT_EQ(settings.Channel, "store.main_1");
    EXPECT_EQ(settings.SpaceId, "1111111");
    EXPECT_EQ(settings.Local.AccountBackend, AccountBackendKind::LoggedIn);
    EXPECT_EQ(settings.Local.AdInitDelayMs, 5);
    EXPECT_EQ(settings.Local.AdLoadErrorCode, 5);
    // A JSON null is accepted for the message and leaves it without a value, rather than being
    // rejected as a wrong type.
    EXPECT_FALSE(settings.Local.AdLoadErrorMessage.has_value());
}

TEST(PlatformSettingsTest, AMissingFileIsFineWhenTheEnvironmentHoldsEverySetting) {
    FakeEnvironment environment{PlatformTest::DeploymentSettings()};
    const auto settings = LoadPlatformSettings("/nonexistent/platform.json", environment.Reader());
    EXPECT_EQ(settings.MediaId, "1234567");
    // Neither source names an account backend here, so this pins the default.
    EXPECT_EQ(settings.Local.AccountBackend, AccountBackendKind::LoginPage);
}

TEST(PlatformSettingsTest, AMalformedSettingIsNamedWithItsFormatButNotItsValue) {
    struct Case {
        const char* variable;
        const char* value;
        const char* expected;
    };
    // Each value breaks one rule: 17 characters where 18 are needed, a capital J among 18, a
    // hyphen as the last of 40, a letter among 7, 9 characters instead of 64, a space, 8 digits
    // instead of 7, and an unknown backend name.
    const Case cases[] = {
        {"BRINDLEFORT_CLIENT_ID", "abcdefghij0123456",
         "ClientId from the environment (BRINDLEFORT_CLIENT_ID): must be 18 lower-case letters and digits"},
        {"BRINDLEFORT_CLIENT_ID", "abcdefghiJ01234567", "must be 18 lower-case letters and digits"},
        {"BRINDLEFORT_CLIENT_TOKEN", "ABCDEFGHIJabcdefghij0123456789ABCDEFGHI-",
         "ClientToken from the environment (BRINDLEFORT_CLIENT_TOKEN): must be 40 letters and digits"},
        {"BRINDLEFORT_MEDIA_ID", "123456a",
         "MediaId from the environment (BRINDLEFORT_MEDIA_ID): must be 7 digits"},
        {"BRINDLEFORT_MEDIA_KEY", "short0key",
         "MediaKey from the environment (BRINDLEFORT_MEDIA_KEY): must be 64 letters and digits"},
        {"BRINDLEFORT_CHANNEL", "store channel",
         "Channel from the environment (BRINDLEFORT_CHANNEL): must be 1 to 32"},
        {"BRINDLEFORT_SPACE_ID", "12345678",
         "SpaceId from the environment (BRINDLEFORT_SPACE_ID): must be 7 digits"},
        {"BRINDLEFORT_ACCOUNT_BACKEND", "Guest",
         "AccountBackend from the environment (BRINDLEFORT_ACCOUNT_BACKEND): must be LoginPage, LoggedIn or "
         "Failing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable + std::string("=") + c.value);
        // Starts each case from a complete, well-formed set, so the one value replaced below is
        // the only thing left to complain about.
        FakeEnvironment environment{PlatformTest::DeploymentSettings()};
        environment.Values[c.variable] = c.value;
        const std::string fault = FaultOf("/nonexistent/platform.json", environment);
        EXPECT_NE(fault.find(c.expected), std::string::npos) << fault;
        EXPECT_EQ(fault.find(c.value), std::string::npos) << fault;
    }
}

TEST(PlatformSettingsTest, FaultsOfTheFileNameTheFileAndMemberButQuoteNothing) {
    // 64 letters and digits, the format a MediaKey must have, so the faults below come from the
    // document around it and not from the key.
    const std::string secret = "Secret0Secret0Secret0Secret0Secret0Secret0Secret0Secret0Secret00";
    struct Case {
        std::string document;
        std::string expected;
    };
    // The first document breaks off after a comma and the second is an array. The numbers lie just
    // outside their ranges: -1 below 0, and 0 below 0.1.
    const Case cases[] = {
        {"{\"MediaKey\": \"" + secret + "\", ", "is not a valid JSON document"},
        {"[\"" + secret + "\"]", "must hold a JSON object"},
        {"{\"MediaKey\": 42}", "platform.json: /MediaKey: must be a text"},
        {"{\"AdLoadDelayMs\": -1}", "platform.json: /AdLoadDelayMs: must be a whole number from 0 to 60000"},
        {"{\"AdVideoSeconds\": 0}", "platform.json: /AdVideoSeconds: must be a number from 0.1 to 600"},
        {"{}", ""},  // every setting from the environment
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        PlatformTest::TempFolder folder;
        const auto file = folder.Write("platform.json", c.document);
        FakeEnvironment environment{PlatformTest::DeploymentSettings()};
        // The environment wins over the file, so its key is taken away wherever the document has a
        // MediaKey member of its own.
        if (c.document.find("MediaKey") != std::string::npos)
            environment.Values.erase("BRINDLEFORT_MEDIA_KEY");
        const std::string fault = FaultOf(file, environment);
        // Searching for an empty text succeeds in any string, so the faultless case needs this
        // exact comparison instead.
        if (c.expected.empty()) {
            EXPECT_EQ(fault, "(no fault)");
            continue;
        }
        EXPECT_NE(fault.find(c.expected), std::string::npos) << fault;
        EXPECT_NE(fault.find(file.string()), std::string::npos) << fault;
        // Looks for the repeating piece rather than the whole key, so that a shortened quotation
        // is caught as well.
        EXPECT_EQ(fault.find("Secret0"), std::string::npos) << fault;
    }
}

// /dev/zero as the settings file grew to all memory; a FIFO blocked for ever, deaf to SIGTERM.
TEST(PlatformSettingsTest, OnlyARegularFileOfASettingsFilesSizeIsRead) {
    PlatformTest::TempFolder folder;
    const std::filesystem::path fifo = folder.Write("platform.json", "");
    // Write left a regular file at this path, and mkfifo fails if the path already exists.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path big = folder.Write("big.json", "{}");
    // One byte over the limit: 1048576 + 1.
    std::filesystem::resize_file(big, (1u << 20) + 1);
    const FakeEnvironment environment{PlatformTest::DeploymentSettings()};
    // The loop's element type is deduced from the first entry, which spells out the pair; the bare
    // braces after it are converted to that type.
    for (const auto& [file, fault] :
         {std::pair<std::filesystem::path, std::string>{"/dev/zero", "(a device)"},
          {fifo, "(a FIFO)"},
          {big, "more than the 1048576"}}) {
        const std::string message = FaultOf(file, environment);
        EXPECT_NE(message.find(file.string() + ": the platform settings file"), std::string::npos) << message;
        EXPECT_NE(message.find(fault), std::string::npos) << message;
    }
}

TEST(PlatformSettingsTest, AMissingSettingSaysWhereToSetIt) {
    FakeEnvironment environment{PlatformTest::DeploymentSettings()};
    environment.Values.erase("BRINDLEFORT_CHANNEL");
    // Compares the whole message, since it must name both places where the setting can be given.
    EXPECT_EQ(FaultOf("/data/platform.json", environment),
              "platform setting Channel is missing: set BRINDLEFORT_CHANNEL or the member \"Channel\" of "
              "/data/platform.json");
}

TEST(PlatformSettingsTest, TheSettingsFileIsNamedByTheEnvironmentOrLivesInTheDataFolder) {
    FakeEnvironment none;
    EXPECT_EQ(Services::Platform::PlatformSettingsFile("/data", none.Reader()), "/data/platform.json");
    // From the outside in, the braces open the struct, its map and one name and value pair.
    FakeEnvironment named{{{"BRINDLEFORT_PLATFORM_SETTINGS", "/etc/brindlefort/platform.json"}}};
    EXPECT_EQ(Services::Platform::PlatformSettingsFile("/data", named.Reader()),
              "/etc/brindlefort/platform.json");
}

}  // namespace
