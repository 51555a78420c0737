#pragma once
// What the platform tests share: well-formed deployment settings, a settings file of the local
// backends' knobs in a folder of its own, and the environment set for one test and restored.

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace PlatformTest {

// Well-formed values; the canary test uses values of its own.
inline std::map<std::string, std::string> DeploymentSettings() {
    return {{"BRINDLEFORT_CLIENT_ID", "abcdefghij01234567"},
            {"BRINDLEFORT_CLIENT_TOKEN", "ABCDEFGHIJabcdefghij0123456789ABCDEFGHIJ"},
            {"BRINDLEFORT_MEDIA_ID", "1234567"},
            {"BRINDLEFORT_MEDIA_KEY", "ABCDEFGHIJabcdefghij0123456789ABCDEFGHIJabcdefghij0123456789ABCD"},
            {"BRINDLEFORT_CHANNEL", "local-store"},
            {"BRINDLEFORT_SPACE_ID", "7654321"}};
}

// Sets environment variables for the test's lifetime and puts the old values back after.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    explicit ScopedEnvironment(const std::map<std::string, std::string>& values) {
        for (const auto& [name, value] : values) Set(name, value);
    }
    ~ScopedEnvironment() {
        for (const auto& [name, old] : _old) {
            if (old)
                setenv(name.c_str(), old->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const std::string& name, const std::string& value) {
        Remember(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void Unset(const std::string& name) {
        Remember(name);
        unsetenv(name.c_str());
    }

private:
    void Remember(const std::string& name) {
        if (_old.count(name)) return;
        const char* old = std::getenv(name.c_str());
        _old[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> _old;
};

// A folder of its own under the temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder() {
        _path = std::filesystem::temp_directory_path() /
                ("brindlefort-platform-" + std::to_string(getpid()) + "-" + std::to_string(_count++));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(_path / name) << text;
        return _path / name;
    }

private:
    std::filesystem::path _path;
    static inline int _count = 0;
};

}  // namespace PlatformTest
