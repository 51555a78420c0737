/*
 * Sends each message to the console if enabled, then to the log file if one is open, then to the
 * listeners. The settings, the file and the listeners live in one shared state that the Log
 * functions reach through State(). LogCapture is built on the same calls: it registers a listener
 * that collects lines while the object lives, and can silence the console meanwhile.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace Engine {

namespace {

struct LogState {
    std::ofstream file;
    std::filesystem::path filePath;
    bool console = true;
    int nextListenerId = 1;
    std::vector<std::pair<int, Log::Listener>> listeners;
};

LogState& State() {
    // Made on first use, so logging works even from another file's static initialisers.
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "?";
}

namespace Log {

void Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    if (state.console) {
        FILE* out = level == LogLevel::Info ? stdout : stderr;
        // A string_view need not end in a zero, so its length is passed along.
        std::fprintf(out, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
        std::fflush(out);
    }
    if (state.file.is_open()) {
        state.file << '[' << LogLevelName(level) << "] " << message << '\n';
        state.file.flush();
    }
    // Copy so that a listener may remove itself while being told.
    auto listeners = state.listeners;
    // A listener added during this loop first hears the next message; one removed during it still
    // hears this one.
    for (auto& [id, listener] : listeners) listener(level, message);
}

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }

void Exception(const std::exception& error) { Write(LogLevel::Exception, error.what()); }

void OpenFile(const std::filesystem::path& path) {
    LogState& state = State();
    // The old file is closed first, so if opening the new one throws, no log file is open.
    CloseFile();
    std::error_code ec;
    // An error here is not reported at once: without the folder, the open below fails and throws.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // A link in the log's place is replaced by a file of our own (made beside it and renamed
    // over it), never followed: the log must not append to whatever the link names.
    const std::filesystem::file_status link = std::filesystem::symlink_status(path, ec);
    if (std::filesystem::is_symlink(link)) {
        const std::filesystem::path fresh = path.string() + ".tmp";
        std::ofstream(fresh, std::ios::trunc).close();
        // Renaming replaces the link itself and leaves its target untouched.
        std::filesystem::rename(fresh, path, ec);
        if (ec) throw std::runtime_error("cannot open log file " + path.string() + ": " + ec.message());
    } else if (std::filesystem::exists(link) && !std::filesystem::is_regular_file(link)) {
        // A path where nothing exists yet passes both tests and is created by the open below.
        throw std::runtime_error("cannot open log file " + path.string() + ": not a regular file");
    }
    state.file.open(path, std::ios::app | std::ios::binary);
    if (!state.file.is_open()) throw std::runtime_error("cannot open log file " + path.string());
    state.filePath = path;
}

void CloseFile() {
    LogState& state = State();
    if (state.file.is_open()) state.file.close();
    state.filePath.clear();
}

std::filesystem::path FilePath() { return State().filePath; }

void SetConsoleEnabled(bool enabled) { State().console = enabled; }
bool IsConsoleEnabled() { return State().console; }

int AddListener(Listener listener) {
    LogState& state = State();
    // Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
    int id = state.nextListenerId++;
    state.listeners.emplace_back(id, std::move(listener));
    return id;
}

void RemoveListener(int id) {
    auto& listeners = State().listeners;
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace Log

LogCapture::LogCapture(bool silenceConsole) {
    _consoleWasEnabled = Log::IsConsoleEnabled();
    if (silenceConsole) Log::SetConsoleEnabled(false);
    // The listener holds this object's address, so the object must stay in place until its
    // destructor removes the listener.
    _id = Log::AddListener([this](LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveListener(_id);
    // Restores the setting found at construction, so nested captures must end in reverse order.
    Log::SetConsoleEnabled(_consoleWasEnabled);
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> texts;
    for (const Line& line : _lines)
        if (line.level == level) texts.push_back(line.text);
    return texts;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const Line& line : _lines)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace Engine
