#pragma once
// The localisation service: the locales the game is translated into, the one the player chose
// (kept in the key-value store, so it survives a restart), and the strings of each locale.
//
//   auto& loc = Engine::Localization::Get();
//   loc.InitializationOperation();                        // completes on a later frame
//   label.SetText(loc.GetString("Play"));                 // "Play", or "开始" in zh-Hans
//   auto sub = loc.LocaleChanged().Subscribe([&](const Engine::Locale&) { Redraw(); });
//   loc.SetSelectedLocale(loc.AvailableLocales()[1]);     // persisted; notifies subscribers
//
// String tables are assets/Locales/<code>.json, one flat JSON object from key to text. A key
// missing in the selected locale's table reads from English, and failing that is the key
// itself. A table that is missing or malformed is reported in the log once and treated as
// empty. Main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/CallbackList.h"
#include "engine/base/MainThread.h"

namespace Engine {

class KeyValueStore;
class Services;

struct Locale {
    std::string Code;         // "en", "zh-Hans"; also the name of the string table
    std::string DisplayName;  // in the locale's own language, for a language picker

    bool operator==(const Locale& other) const { return Code == other.Code; }
};

class Localization {
public:
    // The store key holding the selected locale's code.
    static constexpr const char* kSelectedLocaleKey = "Engine.SelectedLocale";
    static constexpr const char* kFallbackCode = "en";

    // The process-wide service, on the default store (Storage::Default()) and
    // Resources::ResolvePath("Locales"). Engine::Services owns it; Get() throws
    // ServiceNotRunning outside its life.
    static Localization& Get();
    static bool IsRunning() { return s_current != nullptr; }

    // A service on a given store and table folder (tests, tools). `store` returns the store to
    // read and write the selected locale in; it is called on each use, never kept.
    Localization(std::function<KeyValueStore&()> store, std::filesystem::path tablesFolder);

    // In a fixed order: English, Simplified Chinese. A language picker lists them in this order.
    static const std::vector<Locale>& AvailableLocales();
    // The locale with this code, or nullptr.
    static const Locale* FindLocale(std::string_view code);

    // The stored choice if there is a valid one, else the system's language (LANGUAGE, LC_ALL,
    // LC_MESSAGES, LANG) when it is one we have, else English.
    const Locale& SelectedLocale();
    // Selects, stores and saves the choice, then notifies LocaleChanged if it changed.
    // Throws std::invalid_argument for a locale that is not available.
    void SetSelectedLocale(const Locale& locale);
    void SetSelectedLocale(std::string_view code);

    // Starts the service (choice and string tables) on the first call; the same operation on
    // later calls. It completes on a later frame, when the frame loop runs posted work.
    AsyncOperationPtr InitializationOperation();

    // The text of `key` in the selected locale, else in English, else the key itself.
    std::string GetString(std::string_view key);
    bool HasString(std::string_view key);

    // Called with the new locale after the selected locale changed.
    CallbackList<const Locale&>& LocaleChanged() { return _localeChanged; }

    // The best available locale for a POSIX locale name ("zh_CN.UTF-8" -> zh-Hans), or nullptr.
    static const Locale* MatchSystemLocale(std::string_view posixName);

private:
    friend class Services;
    static inline Localization* s_current = nullptr;

    using Table = std::map<std::string, std::string, std::less<>>;

    const Table& TableOf(const Locale& locale);
    const Locale& ChooseInitialLocale();

    std::function<KeyValueStore&()> _store;
    std::filesystem::path _tablesFolder;
    const Locale* _selected = nullptr;
    std::map<std::string, Table, std::less<>> _tables;
    AsyncOperationPtr _initialization;
    CallbackList<const Locale&> _localeChanged;
};

}  // namespace Engine
