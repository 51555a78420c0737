/*
 * Chooses a locale, keeps the choice in the key-value store and answers text lookups from one JSON
 * table per locale. The selection and the tables are both filled on first use, so a lookup may
 * read the store and files unless InitializationOperation has warmed them. A lookup goes from the
 * selected table to the fallback table and then to the key itself. The cached state is changed
 * without a lock, so calls belong on one thread.
 */
#include "engine/resources/Localization.h"

#include "engine/base/FileRead.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/ServiceError.h"
#include "engine/resources/Resources.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Storage.h"

namespace Engine {

Localization& Localization::Get() {
    if (!s_current) [[unlikely]]
        ThrowServiceNotRunning("Localization");
    return *s_current;
}

Localization::Localization(std::function<KeyValueStore&()> store, std::filesystem::path tablesFolder)
    : _store(std::move(store)), _tablesFolder(std::move(tablesFolder)) {}

const std::vector<Locale>& Localization::AvailableLocales() {
    // Built once and never changed, so pointers and references to its entries stay valid and can
    // be compared by address.
    static const std::vector<Locale> locales = {
        {"en", "English"},
        {"zh-Hans", "简体中文"},
    };
    return locales;
}

const Locale* Localization::FindLocale(std::string_view code) {
    for (const Locale& locale : AvailableLocales())
        if (locale.Code == code) return &locale;
    return nullptr;
}

const Locale* Localization::MatchSystemLocale(std::string_view posixName) {
    // "zh_CN.UTF-8@euro" -> language "zh"
    const std::size_t end = posixName.find_first_of("_-.@");
    // With no separator, end is npos and the whole name is taken. "en_GB.UTF-8" gives "en", while
    // "C" matches nothing below.
    const std::string_view language = posixName.substr(0, end);
    if (language == "en") return FindLocale("en");
    // Only the simplified script has a table; it serves every Chinese locale better than English.
    if (language == "zh") return FindLocale("zh-Hans");
    return nullptr;
}

const Locale& Localization::ChooseInitialLocale() {
    const std::string stored = _store().GetString(kSelectedLocaleKey);
    // A stored code wins over the environment. One that no longer has a locale is reported and
    // falls through to the system's preferences.
    if (const Locale* locale = FindLocale(stored)) return *locale;
    if (!stored.empty())
        Log::Warning("Localization: stored locale \"" + stored + "\" is not available; ignored");

    // LANGUAGE is a colon-separated list of preferences; the others hold one name.
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string_view names(value);
        // With "fr:zh_CN", "fr" matches nothing and "zh_CN" selects zh-Hans, so later variables
        // are not read. An empty entry between colons matches nothing and is passed over.
        while (!names.empty()) {
            const std::size_t colon = names.find(':');
            if (const Locale* locale = MatchSystemLocale(names.substr(0, colon))) return *locale;
            if (colon == std::string_view::npos) break;
            names.remove_prefix(colon + 1);
        }
    }
    // Dereferenced unchecked: the fallback code must stay in AvailableLocales.
    return *FindLocale(kFallbackCode);
}

const Locale& Localization::SelectedLocale() {
    // The automatic choice is remembered here but not stored, so a later run can follow a changed
    // system language.
    if (!_selected) _selected = &ChooseInitialLocale();
    return *_selected;
}

void Localization::SetSelectedLocale(const Locale& locale) {
    SetSelectedLocale(std::string_view(locale.Code));
}

void Localization::SetSelectedLocale(std::string_view code) {
    const Locale* locale = FindLocale(code);
    if (!locale)
        throw std::invalid_argument("Localization: no locale \"" + std::string(code) + "\" is available");
    // Must come before the store is written. On first use this call reads the stored code, and
    // after the write it would find the new locale, see no change and notify nobody.
    const Locale& previous = SelectedLocale();
    KeyValueStore& store = _store();
    store.SetString(kSelectedLocaleKey, locale->Code);
    store.Save();
    // Set after saving, so an exception from the store leaves the old selection in force, and
    // before notifying, so listeners already see the new one.
    _selected = locale;
    if (&previous != locale) _localeChanged.Notify(*locale);
}

AsyncOperationPtr Localization::InitializationOperation() {
    // Repeated calls share one operation, finished or not.
    if (_initialization) return _initialization;
    _initialization = std::make_shared<AsyncOperation>();
    AsyncOperationPtr operation = _initialization;
    // The task captures this, so the service must still exist when the main thread runs it.
    MainThread::Post([this, operation] {
        try {
            TableOf(SelectedLocale());
            TableOf(*FindLocale(kFallbackCode));
        } catch (const std::exception& error) {
            // The service still answers (with keys); the game must not stop at start-up.
            Log::Exception(error);
        }
        // Reached after a caught failure too, so whoever waits on the operation is not left
        // hanging.
        operation->Complete();
    });
    return _initialization;
}

const Localization::Table& Localization::TableOf(const Locale& locale) {
    if (auto it = _tables.find(locale.Code); it != _tables.end()) return it->second;
    Table& table = _tables[locale.Code];  // an empty table stands in after a failure: reported once

    const std::filesystem::path folder =
        _tablesFolder.empty() ? Resources::ResolvePath("Locales") : _tablesFolder;
    const std::filesystem::path path = folder / (locale.Code + ".json");
    std::string text;
    try {
        text = Files::ReadAll(path, Files::kMaxContentBytes, "string table");
    } catch (const Files::FileReadError& error) {
        Log::Error("Localization: no string table for " + locale.Code + ": " + error.what());
        return table;
    }
    try {
        // Parsed into a map of its own first, so a malformed file leaves the table empty rather
        // than half filled.
        std::map<std::string, std::string> strings;
        Json::ReadTextInto(text, strings, path.string());
        table.insert(strings.begin(), strings.end());
    } catch (const JsonError& error) {
        Log::Error(std::string("Localization: ") + error.what());
    }
    return table;
}

std::string Localization::GetString(std::string_view key) {
    const Table& selected = TableOf(SelectedLocale());
    if (auto it = selected.find(key); it != selected.end()) return it->second;
    const Table& fallback = TableOf(*FindLocale(kFallbackCode));
    if (auto it = fallback.find(key); it != fallback.end()) return it->second;
    return std::string(key);
}

bool Localization::HasString(std::string_view key) {
    // False means GetString would hand back the key itself.
    return TableOf(SelectedLocale()).contains(key) || TableOf(*FindLocale(kFallbackCode)).contains(key);
}

}  // namespace Engine
