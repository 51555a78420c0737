#pragma once
// The economy of one run: the one record of the player's progress in memory, the earnings a
// level brings to it, and what the shops spend from it. Screens only show it and ask it; every
// change the service makes is saved at once, except a level's own counters, which the game-over
// screen banks.
//
//   ProgressService progress(config, Engine::Storage::Default());   // once, at the game's start
//   GameModel& model = progress.Load();         // the menu and each level read the store afresh
//   progress.CountKill(enemy.Reward);           // a kill in the level: not saved
//   progress.BankLevel();                       // the game-over screen: totals grow, saved
//   if (progress.BuyWeapon(weapon) == ProgressService::Spend::NotEnoughCash) { ...prompt... }
//
// Every saving operation keeps the order of steps the game has always had (change the record,
// write the per-item key, mark the record changed where the menu counters show it, then Save).
// A save that fails changes nothing here: the record and the store's memory agree, and the
// store keeps the changes for its next save (and says why, Engine::KeyValueStore::LastSaveProblem).
// Main thread only.

#include "game/domain/GameModel.h"

#include <vector>

namespace Engine {
class KeyValueStore;
}

namespace Game::Config {
class GameConfig;
}

namespace Game::Domain {

class PlayerModel;
class WeaponModel;

class ProgressService {
public:
    // The answer of a purchase or an upgrade.
    enum class Spend { Done, NotEnoughCash };

    // What the level being played has earned so far.
    struct LevelEarnings {
        int Cash = 0;
        int Kills = 0;
    };

    // `config` and `store` must outlive the service. The record starts fresh until Load.
    ProgressService(const Config::GameConfig& config, Engine::KeyValueStore& store);
    // Installed in the game's context, which keys objects by their runtime type.
    virtual ~ProgressService() = default;
    ProgressService(const ProgressService&) = delete;
    ProgressService& operator=(const ProgressService&) = delete;

    // Reads the stored progress into the record (GameModel::Load: level counters at 0), then
    // repairs it to fit the configuration (ProgressRepair). The menu calls it when it opens and
    // the level run when it starts, so a reset store or a store changed on disk is read again.
    // The record stays the same object: its observers stay.
    GameModel& Load();
    GameModel& Model() { return _model; }
    const GameModel& Model() const { return _model; }

    // A kill in the level: CashLvl += reward and EnemiesLvl += 1, both saturating. Not saved.
    void CountKill(int reward);
    LevelEarnings Earnings() const { return {_model.CashLvl, _model.EnemiesLvl}; }
    // Adds the level's cash and kills to the totals (saturating) and saves, whether the level
    // was won, lost or left. Returns the levels (positions in the configuration's Levels) that
    // the banked kills opened. A level is banked once: a second call before the next Load
    // changes and saves nothing and returns no level.
    std::vector<int> BankLevel();

    // Takes `price` off the cash when the cash covers it (equal is enough); otherwise nothing
    // changes. Neither marks the record changed nor saves: the purchases below do. Throws
    // std::invalid_argument for a negative price (the configuration's prices are checked >= 0).
    Spend TrySpend(int price);
    // A character or weapon bought at its price, or a weapon upgraded to its next level at that
    // level's price: paid, the ownership or level key written, the record marked changed and
    // saved. NotEnoughCash changes nothing (the shop shows its prompt). The models are not
    // touched: the shop reads them again from the store.
    Spend BuyPlayer(const PlayerModel& player);
    Spend BuyWeapon(const WeaponModel& weapon);
    Spend UpgradeWeapon(const WeaponModel& weapon);

    // The character to play: stored, marked changed, saved.
    void SelectPlayer(int type);
    // Puts `type` into loadout cell `cell` when that cell is empty (ownership key written, saved,
    // the record not marked changed) and returns true; a filled cell is left as it is (false).
    bool PutIntoCell(int cell, int type);
    // Empties loadout cell `cell` and saves.
    void ClearCell(int cell);

    // The settings window's developer shortcuts: cash or kills added (saturating), marked
    // changed, saved.
    void AddCash(int amount);
    void AddKills(int amount);
    // Deletes the whole store and flushes it (GameModel::Remove); the record in memory stays as
    // it was until the next Load.
    void Reset();

private:
    void SaveChanged();

    const Config::GameConfig& _config;
    GameModel _model;
    bool _banked = false;
};

}  // namespace Game::Domain
