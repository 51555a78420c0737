/*
 * Owns the progress record and routes level earnings, purchases and loadout changes through it to
 * the store. Load comes first: it fills the record and allows one banking. Kills then gather in
 * the level counters until BankLevel moves them into the totals. Purchases share TrySpend, which
 * only touches cash, and write their ownership or level key once it succeeds.
 */
#include "game/domain/ProgressService.h"

#include "game/config/GameConfig.h"
#include "game/domain/Counters.h"
#include "game/domain/LevelSlotModel.h"
#include "game/domain/PlayerModel.h"
#include "game/domain/ProgressRepair.h"
#include "game/domain/WeaponModel.h"

#include <stdexcept>
#include <string>

namespace Game::Domain {

ProgressService::ProgressService(const Config::GameConfig& config, Engine::KeyValueStore& store)
    : _config(config), _model(store) {}

GameModel& ProgressService::Load() {
    // Assigning keeps the record's observers (Observable copies data only), so a view that
    // shows the record keeps showing it.
    _model = GameModel::Load(_config, _model.Store());
    ProgressRepair::Apply(_model, _config);
    // A newly loaded record has zero level counters, so the next level may be banked.
    _banked = false;
    return _model;
}

void ProgressService::CountKill(int reward) {
    Counters::Add(_model.CashLvl, reward);
    Counters::Add(_model.EnemiesLvl, 1);
}

std::vector<int> ProgressService::BankLevel() {
    if (_banked) return {};
    // The level counters keep their values after banking, so Earnings still reports them; this
    // flag is what stops a second call from adding them again.
    _banked = true;
    const int killsBefore = _model.Enemies;
    Counters::Add(_model.Cash, _model.CashLvl);
    Counters::Add(_model.Enemies, _model.EnemiesLvl);
    _model.Save();

    std::vector<int> opened;
    for (std::size_t i = 0; i < _config.Levels.size(); ++i) {
        const Config::LevelConfig& level = _config.Levels[i];
        // Closed before and open now: going from 40 to 60 kills reports a level needing 50, but
        // not one needing 40, which was already open.
        if (!LevelSlotModel::IsOpenWith(level, killsBefore) &&
            LevelSlotModel::IsOpenWith(level, _model.Enemies))
            opened.push_back(static_cast<int>(i));
    }
    return opened;
}

ProgressService::Spend ProgressService::TrySpend(int price) {
    if (price < 0) throw std::invalid_argument("a price cannot be negative, got " + std::to_string(price));
    if (_model.Cash < price) return Spend::NotEnoughCash;
    // Cannot go negative: price is at least 0 and no more than Cash, so 100 cash at price 100
    // leaves 0.
    _model.Cash -= price;
    return Spend::Done;
}

ProgressService::Spend ProgressService::BuyPlayer(const PlayerModel& player) {
    if (TrySpend(player.Price) == Spend::NotEnoughCash) return Spend::NotEnoughCash;
    _model.SavePlayerIsAvailable(player.Type);
    SaveChanged();
    return Spend::Done;
}

ProgressService::Spend ProgressService::BuyWeapon(const WeaponModel& weapon) {
    if (TrySpend(weapon.PricePurchase) == Spend::NotEnoughCash) return Spend::NotEnoughCash;
    _model.SaveWeaponIsAvailable(weapon.Type);
    SaveChanged();
    return Spend::Done;
}

ProgressService::Spend ProgressService::UpgradeWeapon(const WeaponModel& weapon) {
    if (TrySpend(weapon.LvlConfigNext.PriceUpgrade) == Spend::NotEnoughCash) return Spend::NotEnoughCash;
    _model.SaveWeaponLvl(weapon.Type, weapon.LvlNext);
    SaveChanged();
    return Spend::Done;
}

void ProgressService::SelectPlayer(int type) {
    _model.SelectedPlayer = type;
    SaveChanged();
}

bool ProgressService::PutIntoCell(int cell, int type) {
    // A cell outside 0 to 3 throws std::out_of_range before anything changes; -1 becomes a huge
    // index in the cast and throws too.
    int& stored = _model.SelectedWeapons.at(static_cast<std::size_t>(cell));
    if (stored != GameModel::kEmptyCell) return false;
    stored = type;
    _model.SaveWeaponIsAvailable(type);
    _model.Save();
    return true;
}

void ProgressService::ClearCell(int cell) {
    _model.SelectedWeapons.at(static_cast<std::size_t>(cell)) = GameModel::kEmptyCell;
    _model.Save();
}

void ProgressService::AddCash(int amount) {
    // An amount of 0 or less leaves the total as it is, though the save still runs.
    Counters::Add(_model.Cash, amount);
    SaveChanged();
}

void ProgressService::AddKills(int amount) {
    Counters::Add(_model.Enemies, amount);
    SaveChanged();
}

void ProgressService::Reset() { _model.Remove(); }

// The menu's counters observe the record: they redraw before the save, as they always have.
void ProgressService::SaveChanged() {
    _model.SetChanged();
    _model.Save();
}

}  // namespace Game::Domain
