#pragma once
// The player's progress: chosen character, loadout, cash and kills, plus the cash and kills of
// the level being played. Stored in the engine's key-value store as one compact JSON document
// under "model", beside small per-item keys ("2Lvl", "2Weapon", "0Player").
//
//   GameModel model = GameModel::Load(config);      // read from the store
//   ProgressRepair::Apply(model, config);           // stored numbers the configuration lacks
//   model.SavePlayerIsAvailable(type);
//   model.SetChanged();                              // the menu counters redraw
//   model.Save();                                    // document written, store flushed
//
// The game keeps one record per run, in ProgressService, which loads it when the menu opens and
// when a level starts and makes every change to it (purchases, banking, the loadout); screens
// only read it. Only Save and Remove flush the store; every writer of a per-item key calls Save
// right after it.

#include "game/core/Observable.h"

#include <array>
#include <string>
#include <string_view>

namespace Engine {
class KeyValueStore;
}

namespace Game::Config {
class GameConfig;
}

namespace Game::Domain {

class GameModel : public ::Core::Observable {
public:
    // Key of the stored document and suffixes of the per-item keys.
    static constexpr const char* kModelKey = "model";
    static constexpr const char* _lvl = "Lvl";
    static constexpr const char* _weapon = "Weapon";
    static constexpr const char* _player = "Player";
    static constexpr int kLoadoutCells = 4;
    static constexpr int kEmptyCell = -1;

    // Type of the chosen character.
    int SelectedPlayer = 0;
    // Loadout: cell i holds the Type of a weapon, or -1 when empty. Always 4 cells.
    std::array<int, kLoadoutCells> SelectedWeapons = {0, kEmptyCell, kEmptyCell, kEmptyCell};
    // Spendable cash.
    int Cash = 0;
    // Cash earned in the level being played; zeroed on every load.
    int CashLvl = 0;
    // Total enemies killed over all levels; unlocks levels.
    int Enemies = 0;
    // Enemies killed in the level being played; zeroed on every load.
    int EnemiesLvl = 0;

    // A fresh record on the game's default store.
    GameModel();
    // A fresh record on `store` (which must outlive the model).
    explicit GameModel(Engine::KeyValueStore& store);

    // The stored progress from the default store, or from `store`:
    //  - no document (or an empty one): a fresh record with Cash = config.DefaultCash;
    //  - a readable document: its members, with CashLvl and EnemiesLvl zeroed; members it lacks
    //    keep their fresh values, members it has beyond these are ignored, and a loadout of
    //    another length is cut or padded with -1 to 4 cells;
    //  - an unreadable document: the failure goes to the log as an exception and a fresh record
    //    is returned with Cash 0 (DefaultCash is not applied); the stored text stays as it is
    //    until the next Save replaces it.
    // Nothing is written to the store.
    static GameModel Load(const Config::GameConfig& config);
    static GameModel Load(const Config::GameConfig& config, Engine::KeyValueStore& store);

    // Writes the document under "model", then flushes the store.
    void Save();
    // Deletes every key of the store, then flushes it. The record in memory is left unchanged.
    void Remove();

    // Per-item keys; none of these flushes the store.
    void SaveWeaponLvl(int type, int lvl);
    int LoadWeaponLvl(int type) const;
    bool LoadWeaponIsAvailable(int type, bool availableByDefault) const;
    void SaveWeaponIsAvailable(int type);
    bool LoadPlayerIsAvailable(int type, bool availableByDefault) const;
    void SavePlayerIsAvailable(int type);

    // The document as Save writes it: {"SelectedPlayer":0,"SelectedWeapons":[0,-1,-1,-1],...}.
    std::string ToJson() const;
    // Reads a stored document into a fresh record (level counters as stored). Throws
    // Engine::JsonError naming `source` and the member when it cannot be read.
    static GameModel FromJson(std::string_view text, Engine::KeyValueStore& store,
                              std::string_view source = kModelKey);

    Engine::KeyValueStore& Store() const { return *_store; }

private:
    void Flush();

    Engine::KeyValueStore* _store;
};

}  // namespace Game::Domain
