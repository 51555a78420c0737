/*
 * Builds a PlatformSettings from a JSON object and an environment reader, or throws
 * PlatformSettingsError at the first fault. LoadPlatformSettings parses the file into a Source,
 * runs a table of required texts through Lookup and a length and character check, then lays the
 * optional local-backend knobs over their defaults. Lookup asks the environment before the
 * document, while the numeric knobs and the ad error message come from the document alone. Errors
 * built here carry a setting's name and origin but not the text found, and a new check must keep
 * to that.
 */
#include "services/platform/PlatformSettings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/base/FileRead.h"
#include "engine/storage/Json.h"

namespace Services::Platform {

namespace {

// The inputs of one load. Environment is a reference, so the reader passed in has to outlive the
// Source.
struct Source {
    std::filesystem::path File;
    Engine::Json::Value Document = Engine::Json::Value::object();
    const EnvironmentReader& Environment;
};

// Where a setting was found, for the messages: never its value.
struct Found {
    std::string Value;
    std::string From;
};

// The environment answers first, and then the document's member is not even looked at, so a wrong
// type there goes unreported. From the file only a JSON string will do: "MediaId": 1234567 without
// quotes throws. Empty result: neither place has the setting.
std::optional<Found> Lookup(const Source& source, std::string_view member, std::string_view variable) {
    if (auto value = source.Environment(variable))
        return Found{*value, "the environment (" + std::string(variable) + ")"};
    auto it = source.Document.find(std::string(member));
    if (it == source.Document.end()) return std::nullopt;
    const std::string from = source.File.string() + ": /" + std::string(member);
    if (!it->is_string())
        throw PlatformSettingsError("platform setting " + std::string(member) + " in " + from +
                                    ": must be a text");
    return Found{it->get<std::string>(), from};
}

bool AllOf(const std::string& text, int (*accepts)(int)) {
    // The <cctype> functions are undefined for negative values other than EOF, so each char is
    // widened as unsigned. An empty text passes; the length check has to reject it.
    for (unsigned char c : text)
        if (!accepts(c)) return false;
    return true;
}

int IsLowerOrDigit(int c) { return std::islower(c) || std::isdigit(c); }
int IsLetterOrDigit(int c) { return std::isalnum(c); }
int IsDigit(int c) { return std::isdigit(c); }
int IsChannelChar(int c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; }

struct Rule {
    std::string_view Member;
    std::string_view Variable;
    std::string PlatformSettings::*Field;
    std::size_t MinLength, MaxLength;
    int (*Accepts)(int);
    std::string_view Format;
};

// Table order is the order of checking, so it decides which of several faults is reported. Format
// is only the wording for the message and must be kept in step with the lengths and Accepts by
// hand.
const Rule kRules[] = {
    {"ClientId", "BRINDLEFORT_CLIENT_ID", &PlatformSettings::ClientId, 18, 18, IsLowerOrDigit,
     "18 lower-case letters and digits"},
    {"ClientToken", "BRINDLEFORT_CLIENT_TOKEN", &PlatformSettings::ClientToken, 40, 40, IsLetterOrDigit,
     "40 letters and digits"},
    {"MediaId", "BRINDLEFORT_MEDIA_ID", &PlatformSettings::MediaId, 7, 7, IsDigit, "7 digits"},
    {"MediaKey", "BRINDLEFORT_MEDIA_KEY", &PlatformSettings::MediaKey, 64, 64, IsLetterOrDigit,
     "64 letters and digits"},
    {"Channel", "BRINDLEFORT_CHANNEL", &PlatformSettings::Channel, 1, 32, IsChannelChar,
     "1 to 32 letters, digits, '_', '-' or '.'"},
    {"SpaceId", "BRINDLEFORT_SPACE_ID", &PlatformSettings::SpaceId, 7, 7, IsDigit, "7 digits"},
};

void ReadDeploymentSetting(const Source& source, const Rule& rule, PlatformSettings& out) {
    const std::optional<Found> found = Lookup(source, rule.Member, rule.Variable);
    if (!found)
        throw PlatformSettingsError("platform setting " + std::string(rule.Member) + " is missing: set " +
                                    std::string(rule.Variable) + " or the member \"" +
                                    std::string(rule.Member) + "\" of " + source.File.string());
    const std::string& value = found->Value;
    // Length counts bytes and nothing is trimmed: a 7-digit MediaId with a trailing newline is 8
    // long and is refused. A variable set to an empty text also ends here, since it was found and
    // hid the file's member.
    if (value.size() < rule.MinLength || value.size() > rule.MaxLength || !AllOf(value, rule.Accepts))
        throw PlatformSettingsError("platform setting " + std::string(rule.Member) + " from " + found->From +
                                    ": must be " + std::string(rule.Format));
    out.*rule.Field = value;
}

std::string MemberPath(const Source& source, std::string_view member) {
    return source.File.string() + ": /" + std::string(member);
}

int ReadInt(const Source& source, std::string_view member, int min, int max, int fallback) {
    auto it = source.Document.find(std::string(member));
    if (it == source.Document.end()) return fallback;
    // The type test comes first so that get runs only on an integer; 400.5 is refused. The range
    // is compared as long long, so 3000000000 is seen as above the maximum before anything is
    // narrowed to int.
    if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > max)
        throw PlatformSettingsError(MemberPath(source, member) + ": must be a whole number from " +
                                    std::to_string(min) + " to " + std::to_string(max));
    return it->get<int>();
}

void ReadLocalBackend(const Source& source, LocalBackendSettings& local) {
    // Optional, unlike the table's settings: absent from both places, the default kind stays. The
    // match is exact, so "loginpage" throws.
    if (auto kind = Lookup(source, "AccountBackend", "BRINDLEFORT_ACCOUNT_BACKEND")) {
        if (kind->Value == "LoginPage")
            local.AccountBackend = AccountBackendKind::LoginPage;
        else if (kind->Value == "LoggedIn")
            local.AccountBackend = AccountBackendKind::LoggedIn;
        else if (kind->Value == "Failing")
            local.AccountBackend = AccountBackendKind::Failing;
        else
            throw PlatformSettingsError("platform setting AccountBackend from " + kind->From +
                                        ": must be LoginPage, LoggedIn or Failing");
    }
    // The present value is passed as the fallback, so the struct's defaults (400 and 800 ms) have
    // their one home in the header.
    local.AdInitDelayMs = ReadInt(source, "AdInitDelayMs", 0, 60000, local.AdInitDelayMs);
    local.AdLoadDelayMs = ReadInt(source, "AdLoadDelayMs", 0, 60000, local.AdLoadDelayMs);
    // Presence itself matters: setting the optional makes every load fail, even with code 0. Hence
    // the test before the read, which leaves the fallback 0 unused.
    if (source.Document.contains("AdLoadErrorCode"))
        local.AdLoadErrorCode = ReadInt(source, "AdLoadErrorCode", -100000, 100000, 0);
    if (auto it = source.Document.find("AdLoadErrorMessage"); it != source.Document.end()) {
        if (!it->is_string() && !it->is_null())
            throw PlatformSettingsError(MemberPath(source, "AdLoadErrorMessage") +
                                        ": must be a text or null");
        // A null leaves the message unset, the same as leaving the member out.
        if (it->is_string()) local.AdLoadErrorMessage = it->get<std::string>();
    }
    if (auto it = source.Document.find("AdVideoSeconds"); it != source.Document.end()) {
        // A whole number such as 5 is accepted as well as 5.0; both limits are inclusive.
        if (!it->is_number() || it->get<double>() < 0.1 || it->get<double>() > 600.0)
            throw PlatformSettingsError(MemberPath(source, "AdVideoSeconds") +
                                        ": must be a number from 0.1 to 600");
        local.AdVideoSeconds = it->get<float>();
    }
}

Engine::Json::Value ReadDocument(const std::filesystem::path& file) {
    std::error_code missing;
    // An absent file becomes an empty object, so lookups in it find nothing and the environment
    // can supply the required settings alone.
    if (!std::filesystem::exists(file, missing)) return Engine::Json::Value::object();
    std::string text;
    try {
        text = Engine::Files::ReadAll(file, Engine::Files::kMaxSettingsBytes, "platform settings file");
    } catch (const Engine::Files::FileReadError& error) {
        // Rethrown as the settings' own type, so a caller has one exception to catch for read,
        // parse and format faults.
        throw PlatformSettingsError(error.what());
    }
    Engine::Json::Value document;
    try {
        document = Engine::Json::Parse(text, file.string());
    } catch (const std::exception&) {
        // The parser's message may quote the text near the fault, and the text holds secrets.
        throw PlatformSettingsError(file.string() + ": is not a valid JSON document");
    }
    if (!document.is_object()) throw PlatformSettingsError(file.string() + ": must hold a JSON object");
    return document;
}

}  // namespace

std::optional<std::string> ProcessEnvironment(std::string_view name) {
    // getenv needs a terminated string, which a string_view does not promise; hence the copy.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

std::filesystem::path PlatformSettingsFile(const std::filesystem::path& dataDir,
                                           const EnvironmentReader& environment) {
    // An empty variable counts as unset here, unlike in Lookup, where it wins over the file.
    if (auto file = environment("BRINDLEFORT_PLATFORM_SETTINGS"); file && !file->empty()) return *file;
    return dataDir / "platform.json";
}

PlatformSettings LoadPlatformSettings(const std::filesystem::path& file,
                                      const EnvironmentReader& environment) {
    const Source source{file, ReadDocument(file), environment};
    PlatformSettings settings;
    // The deployment settings are required even when only local backends will run. A throw leaves
    // the caller with no half-filled result.
    for (const Rule& rule : kRules) ReadDeploymentSetting(source, rule, settings);
    ReadLocalBackend(source, settings.Local);
    return settings;
}

}  // namespace Services::Platform
