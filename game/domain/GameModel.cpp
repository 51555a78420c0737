/*
 * Reads and writes the player's progress as one JSON document plus small per-item keys in the same
 * store. Load fetches the text and hands it to FromJson, which checks each number through ReadInt
 * and throws on a bad one; Load catches that and falls back to a fresh record. Save goes the other
 * way through ToJson. The per-item setters only change the store's entries, so a Save must follow
 * to flush them.
 */
#include "game/domain/GameModel.h"

#include "game/config/GameConfig.h"
#include "game/core/Log.h"

#include "engine/base/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Storage.h"

#include <limits>

namespace Game::Domain {

namespace {

using Engine::Json::Value;

std::string Key(int type, const char* suffix) { return std::to_string(type) + suffix; }

// Accepts whole JSON numbers only: 5 passes, while 5.0, "5", true and null throw with the member's
// pointer in the message.
int ReadInt(const Value& value, std::string_view source, const std::string& pointer) {
    if (!value.is_number_integer())
        throw Engine::JsonError(source, pointer,
                                std::string("expected an integer, got ") + value.type_name());
    // The range is tested in the number's own 64-bit type before narrowing, so a stored 3000000000
    // throws instead of turning into some other int. Unsigned and signed values need separate
    // tests because the parser keeps them as different types.
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > std::numeric_limits<int>::max()
                                   : !std::in_range<int>(value.get<std::int64_t>()))
        throw Engine::JsonError(source, pointer, "integer " + value.dump() + " is out of range");
    return value.get<int>();
}

// A member the document has is read; one it lacks keeps the fresh value.
void ReadMember(const Value& document, const char* name, int& out, std::string_view source) {
    auto it = document.find(name);
    if (it != document.end()) out = ReadInt(*it, source, std::string("/") + name);
}

}  // namespace

GameModel::GameModel() : GameModel(Engine::Storage::Default()) {}

GameModel::GameModel(Engine::KeyValueStore& store) : _store(&store) {}

GameModel GameModel::Load(const Config::GameConfig& config) {
    return Load(config, Engine::Storage::Default());
}

GameModel GameModel::Load(const Config::GameConfig& config, Engine::KeyValueStore& store) {
    // Reading the store sits inside the try as well, so an exception derived from std::exception
    // that is thrown there also ends in the fresh record.
    try {
        const std::string text = store.GetString(kModelKey, "");
        if (text.empty()) {
            GameModel fresh(store);
            fresh.Cash = config.DefaultCash;
            return fresh;
        }
        GameModel model = FromJson(text, store);
        // FromJson keeps the level counters as stored, so they are cleared here; a level abandoned
        // halfway does not add its cash or kills to the next one.
        model.CashLvl = 0;
        model.EnemiesLvl = 0;
        return model;
    } catch (const std::exception& error) {
        Log::Exception(error);
        return GameModel(store);
    }
}

GameModel GameModel::FromJson(std::string_view text, Engine::KeyValueStore& store, std::string_view source) {
    const Value document = Engine::Json::Parse(text, source);
    if (!document.is_object())
        throw Engine::JsonError(source, "", std::string("expected an object, got ") + document.type_name());

    // Starting from a fresh record is what gives members missing from the document their default
    // values.
    GameModel model(store);
    ReadMember(document, "SelectedPlayer", model.SelectedPlayer, source);
    if (auto it = document.find("SelectedWeapons"); it != document.end()) {
        // A missing loadout keeps the default of weapon 0 in the first cell, but one that is
        // present and not an array, null included, makes the whole document unreadable.
        if (!it->is_array())
            throw Engine::JsonError(source, "/SelectedWeapons",
                                    std::string("expected an array, got ") + it->type_name());
        // Cut or padded to the four cells; cells the document lacks are empty.
        model.SelectedWeapons.fill(kEmptyCell);
        // With the cells already emptied, [3] becomes 3, -1, -1, -1 and [] leaves no weapon at
        // all. Entries past the fourth are not looked at, so a bad value there does not throw.
        const std::size_t count = std::min<std::size_t>(it->size(), kLoadoutCells);
        for (std::size_t i = 0; i < count; ++i)
            model.SelectedWeapons[i] = ReadInt((*it)[i], source, "/SelectedWeapons/" + std::to_string(i));
    }
    ReadMember(document, "Cash", model.Cash, source);
    ReadMember(document, "CashLvl", model.CashLvl, source);
    ReadMember(document, "Enemies", model.Enemies, source);
    ReadMember(document, "EnemiesLvl", model.EnemiesLvl, source);
    return model;
}

std::string GameModel::ToJson() const {
    Value document = Value::object();
    document["SelectedPlayer"] = SelectedPlayer;
    Value cells = Value::array();
    for (int cell : SelectedWeapons) cells.push_back(cell);
    document["SelectedWeapons"] = cells;
    document["Cash"] = Cash;
    document["CashLvl"] = CashLvl;
    document["Enemies"] = Enemies;
    document["EnemiesLvl"] = EnemiesLvl;
    return Engine::Json::Dump(document);
}

void GameModel::Save() {
    // The document has to be set before the flush, which then carries it out together with
    // per-item keys changed earlier.
    _store->SetString(kModelKey, ToJson());
    Flush();
}

void GameModel::Remove() {
    _store->DeleteAll();
    Flush();
}

void GameModel::Flush() {
    _store->Save();
    Engine::Log::Info("GameModel. Save.");
}

void GameModel::SaveWeaponLvl(int type, int lvl) { _store->SetInt(Key(type, _lvl), lvl); }

// An item never upgraded has no key and reads as level 0. The value comes back as stored, with no
// range check; WeaponModel clamps it to its own levels.
int GameModel::LoadWeaponLvl(int type) const { return _store->GetInt(Key(type, _lvl), 0); }

// Owned only at exactly 1: a key holding anything else (another number, a text) is not owned,
// whatever the default says.
bool GameModel::LoadWeaponIsAvailable(int type, bool availableByDefault) const {
    const std::string key = Key(type, _weapon);
    if (!_store->HasKey(key)) return availableByDefault;
    return _store->GetInt(key, 0) == 1;
}

void GameModel::SaveWeaponIsAvailable(int type) { _store->SetInt(Key(type, _weapon), 1); }

bool GameModel::LoadPlayerIsAvailable(int type, bool availableByDefault) const {
    const std::string key = Key(type, _player);
    // The key is looked for first because GetInt's fallback of 0 could not tell a missing key,
    // where the default decides, from a stored 0, which means not owned.
    if (!_store->HasKey(key)) return availableByDefault;
    return _store->GetInt(key, 0) == 1;
}

void GameModel::SavePlayerIsAvailable(int type) { _store->SetInt(Key(type, _player), 1); }

}  // namespace Game::Domain
