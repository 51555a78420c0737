#pragma once
// The engine's log: information, warning, error and exception channels, written to stderr and,
// once a file is opened, to a log file. Everything is UTF-8 and line based.
//
// When to use each level:
//   Info       progress a developer may want to follow (state changes, saves); can be noisy.
//   Warning    something was wrong but was handled (unknown member ignored, progress repaired).
//   Error      something failed and a feature will not work as expected.
//   Exception  a caught failure, written with its message (and type where known).
//
// Main thread only. Listeners let tests and tools see the lines without parsing stderr.

#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

namespace Log {

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Exception(const std::exception& error);
void Write(LogLevel level, std::string_view message);

// Opens (appends to) a log file; the folder is created if needed. Throws std::runtime_error
// naming the path when the file cannot be opened.
void OpenFile(const std::filesystem::path& path);
void CloseFile();
std::filesystem::path FilePath();

// Console output is on by default; tests and benchmarks may turn it off.
void SetConsoleEnabled(bool enabled);
bool IsConsoleEnabled();

using Listener = std::function<void(LogLevel, std::string_view)>;
int AddListener(Listener listener);
void RemoveListener(int id);

}  // namespace Log

// Records every line written while it lives; for tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    // Lines of one level, texts only.
    std::vector<std::string> Texts(LogLevel level) const;
    // Whether any line contains the given text.
    bool Contains(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    int _id = 0;
    bool _consoleWasEnabled = true;
};

}  // namespace Engine
