#pragma once
// The store platform's deployment settings (the game's ids and keys with the platform) and the
// knobs of the local backends that stand in for the platform's SDKs. They come from a settings
// file or the environment, never from the code; each is checked for its format, and a fault
// names the setting and where it came from, never its value, because most of them are secrets.
//
//   settings file   $BRINDLEFORT_PLATFORM_SETTINGS, else <data dir>/platform.json: a JSON
//                   object whose members are the field names below ("ClientId": "...")
//   environment     BRINDLEFORT_CLIENT_ID, BRINDLEFORT_CLIENT_TOKEN, BRINDLEFORT_MEDIA_ID,
//                   BRINDLEFORT_MEDIA_KEY, BRINDLEFORT_CHANNEL, BRINDLEFORT_SPACE_ID and
//                   BRINDLEFORT_ACCOUNT_BACKEND; a variable that is set wins over the file

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Services::Platform {

class PlatformSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How the local account backend answers a login.
enum class AccountBackendKind {
    LoginPage,  // shows its own login page; the player accepts or cancels
    LoggedIn,   // an account is already logged in when the game starts (after a logout: the page)
    Failing,    // every login fails with an error
};

struct LocalBackendSettings {
    AccountBackendKind AccountBackend = AccountBackendKind::LoginPage;  // "AccountBackend"
    int AdInitDelayMs = 400;  // until the ad SDK reports itself initialised, 0..60000 ms
    int AdLoadDelayMs = 800;  // until a video is loaded (or fails), 0..60000 ms
    // When set, every video load fails with this code (and message, which may be absent).
    std::optional<int> AdLoadErrorCode;
    std::optional<std::string> AdLoadErrorMessage;
    float AdVideoSeconds = 5.0f;  // length of the local video, 0.1..600 s of real time
};

struct PlatformSettings {
    std::string ClientId;     // 18 lower-case letters and digits
    std::string ClientToken;  // 40 letters and digits
    std::string MediaId;      // 7 digits
    std::string MediaKey;     // 64 letters and digits
    std::string Channel;      // the store channel's name: 1..32 letters, digits, '_', '-', '.'
    std::string SpaceId;      // 7 digits, the rewarded-video space
    LocalBackendSettings Local;
};

// Reads an environment variable; empty when it is not set.
using EnvironmentReader = std::function<std::optional<std::string>(std::string_view name)>;
std::optional<std::string> ProcessEnvironment(std::string_view name);

// $BRINDLEFORT_PLATFORM_SETTINGS when set, else <dataDir>/platform.json.
std::filesystem::path PlatformSettingsFile(const std::filesystem::path& dataDir,
                                           const EnvironmentReader& environment = ProcessEnvironment);

// Reads the file (it may be missing when the environment holds every setting) and the
// environment, and checks every setting. Throws PlatformSettingsError naming the setting.
PlatformSettings LoadPlatformSettings(const std::filesystem::path& file,
                                      const EnvironmentReader& environment = ProcessEnvironment);

}  // namespace Services::Platform
