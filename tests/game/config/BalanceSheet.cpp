/*
 * Computes the game's balance figures from its configuration and writes them as Markdown tables.
 * ReadMix takes from an existing sheet the one input the configuration lacks, which enemy kinds
 * each level draws, and Render combines those rows with the configuration. Render hands each
 * weapon to WeaponTable, which rates its accuracy through HitChance, and each level to Yield,
 * whose rounded results feed running totals of kills and cash. The order of levels therefore
 * matters: each one is judged by what the levels before it brought in. Nothing is kept between
 * calls, so equal input gives equal text.
 */
#include "BalanceSheet.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace Balance {

namespace {

using Game::Config::EnemyConfig;
using Game::Config::GameConfig;
using Game::Config::LevelConfig;
using Game::Config::WeaponConfig;

// Enemies that appear in the last seconds of a level are not counted as killed.
constexpr double kLastSeconds = 5.0;
constexpr double kFrameRate = 60.0;
// In the same unit as distances. With the frame rate above it caps the speed HitChance can rate:
// at 60 units a second the step is 1, twice this radius, and the chance is 0.
constexpr double kHitRadius = 0.5;

// Strips spaces and tabs only; text made of nothing else comes back empty.
std::string Trim(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Splits a table row at its bars: "| 1 | Walker, Heavy | Runner |" gives "1", "Walker, Heavy" and
// "Runner".
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream stream(line);
    std::string cell;
    std::getline(stream, cell, '|');  // before the first bar
    while (std::getline(stream, cell, '|')) cells.push_back(Trim(cell));
    // Blanks after the closing bar would otherwise count as one more cell and upset ReadMix's
    // check for three.
    if (!cells.empty() && cells.back().empty()) cells.pop_back();
    return cells;
}

std::string Fixed(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
    return buffer;
}

// "12", "0.45", "2.5": the shortest of up to two decimals.
std::string Short(double value) {
    std::string text = Fixed(value, 2);
    // Zeros go only while a point remains, so "10.00" ends as "10" and not "1", while "2.50" ends
    // as "2.5".
    while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) {
        const bool dot = text.back() == '.';
        text.pop_back();
        if (dot) break;
    }
    return text;
}

// What one run of a level is expected to bring. Spawns is whole, the rest are averages over the
// kinds and stay fractional until Render rounds them.
struct LevelYield {
    int Spawns = 0;
    double Kills = 0;
    double Cash = 0;
    double Health = 0;  // of everything killed
};

// Every kind named in the mix must be a key of enemies, as at() throws otherwise. The sub kind is
// looked up only when a regular kind releases some, so its cell may hold a placeholder in other
// levels.
LevelYield Yield(const LevelConfig& level, const LevelMix& mix,
                 const std::map<std::string, EnemyConfig>& enemies) {
    const double interval = (level.EnemySpawnRateMin + level.EnemySpawnRateMax) / 2.0;
    LevelYield yield;
    // The opening enemies, one more on the first frame, then one per mean interval until the
    // last seconds; an interval that shrinks over the level (EnemySpawnRateEnd) packs in
    // D / (m (e - 1)) ln(1 + (e - 1) T / D) of them; the surge counts when it comes before the end.
    const double until = level.Duration - kLastSeconds;
    const double rise = level.EnemySpawnRateEnd - 1.0;
    // A rise of zero would divide by zero, hence the plain quotient. With a duration of 60 and a
    // mean interval of 2, until is 55 and timed is 27.5, counted as 27; if the interval shrinks to
    // half, rise is -0.5 and timed is about 36.8, counted as 36.
    const double timed = std::abs(rise) < 1e-6 ? until / interval
                                               : level.Duration / (interval * rise) *
                                                     std::log(1.0 + rise * until / level.Duration);
    // SurgeSeconds is compared as time left on the clock, so a surge at exactly kLastSeconds is
    // left out.
    const int surge = level.SurgeSeconds > kLastSeconds ? level.SurgeEnemies : 0;
    yield.Spawns = level.EnemiesOnStart + 1 + static_cast<int>(std::floor(timed)) + surge;
    // Sums over one spawn of each listed kind, divided by the number of kinds below. A kind listed
    // twice weighs double.
    double kills = 0, cash = 0, health = 0;
    for (const std::string& kind : mix.Regular) {
        const EnemyConfig& enemy = enemies.at(kind);
        kills += 1;
        cash += enemy.Reward;
        health += enemy.Health;
        // Released enemies count as killed too, but what they might release themselves is not
        // followed.
        if (enemy.SpawnSubEnemy && enemy.SubEnemyCount > 0) {
            const EnemyConfig& sub = enemies.at(mix.Sub);
            kills += enemy.SubEnemyCount;
            cash += enemy.SubEnemyCount * sub.Reward;
            health += enemy.SubEnemyCount * sub.Health;
        }
    }
    const double kinds = static_cast<double>(mix.Regular.size());
    // With two kinds, one of them releasing three, the sum is 1 + 4 = 5 kills, or 2.5 a spawn; 40
    // spawns give 100.
    yield.Kills = yield.Spawns * kills / kinds;
    yield.Cash = yield.Spawns * cash / kinds;
    yield.Health = yield.Spawns * health / kinds;
    return yield;
}

void WeaponTable(std::ostream& out, const WeaponConfig& weapon,
                 const std::map<std::string, EnemyConfig>& enemies) {
    out << "### " << weapon.Label << "\n\n";
    out << "Price " << weapon.PricePurchase << (weapon.AvailableByDefault ? " (owned from the start)" : "")
        << "; range " << Short(weapon.MinRange) << " to " << Short(weapon.MaxRange) << "; a shot every "
        << Short(weapon.FireRate) << " s; " << weapon.Rounds << " rounds; bullet kind " << weapon.BulletIndex
        << " at " << Short(weapon.BulletSpeed) << " u/s; "
        << (weapon.AnimLayerIndex == 0 ? "one-handed" : "two-handed") << ".\n\n";
    out << "| Level | Upgrade price | Damage | Reload s | Spread deg | DPS burst | DPS sustained | Hit at "
           "max range |";
    // The header, the separators and the rows all walk the same ordered map, which keeps the enemy
    // columns aligned.
    for (const auto& [name, enemy] : enemies) out << " Shots: " << name << " |";
    out << "\n|---|---|---|---|---|---|---|---|";
    for (std::size_t i = 0; i < enemies.size(); ++i) out << "---|";
    out << "\n";
    for (std::size_t lvl = 0; lvl < weapon.Levels.size(); ++lvl) {
        const auto& level = weapon.Levels[lvl];
        const double burst = level.Damage / weapon.FireRate;
        // One full magazine over the time to fire and reload it: 10 rounds of 20 damage at 0.1 s
        // with a 1 s reload give 200 / 2 = 100, against a burst of 200.
        const double sustained =
            weapon.Rounds * level.Damage / (weapon.Rounds * weapon.FireRate + level.ReloadTime);
        out << "| " << lvl << " | " << (lvl == 0 ? std::string("-") : std::to_string(level.PriceUpgrade))
            << " | " << level.Damage << " | " << Short(level.ReloadTime) << " | " << Short(level.Accuracy)
            << " | " << Fixed(burst, 0) << " | " << Fixed(sustained, 0) << " | "
            << Fixed(100.0 * HitChance(weapon.MaxRange, level.Accuracy, weapon.BulletSpeed), 0) << " % |";
        // Adding damage less one rounds the division up: 100 health at 30 damage is 129 / 30, so 4
        // shots.
        for (const auto& [name, enemy] : enemies)
            out << " " << (enemy.Health + level.Damage - 1) / level.Damage << " |";
        out << "\n";
    }
    int total = weapon.PricePurchase;
    // Starts at 1 because level 0 comes with the purchase; its row shows a dash for the same
    // reason.
    for (std::size_t lvl = 1; lvl < weapon.Levels.size(); ++lvl) total += weapon.Levels[lvl].PriceUpgrade;
    out << "\nBought and fully upgraded: " << total << ".\n\n";
}

}  // namespace

// Returns a share from 0 to 1. Accuracy is the largest deviation in degrees on each axis, to
// either side, and the aim is taken as dead centre.
double HitChance(double distance, double accuracy, double speed) {
    // The hit test runs once per frame: between two tests the bullet moves `step`, so in the
    // worst phase its nearest tested point is half a step off the closest approach.
    const double step = speed / kFrameRate;
    // A squared distance, compared with x * x + y * y below without a root. At speed 30 the step
    // is 0.5 and reach is 0.25 - 0.0625 = 0.1875.
    const double reach = kHitRadius * kHitRadius - step * step / 4.0;
    if (reach <= 0) return 0;
    const int n = 200;
    int hits = 0;
    const double radians = accuracy * std::numbers::pi / 180.0;
    // Samples the middles of a 200 by 200 grid, from -0.995 to 0.995 on each axis, instead of
    // random shots, so the sheet comes out the same on every run.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double r1 = -1.0 + (i + 0.5) * 2.0 / n;
            const double r2 = -1.0 + (j + 0.5) * 2.0 / n;
            const double x = distance * std::tan(r1 * radians);
            const double y = distance * std::tan(r2 * radians);
            if (x * x + y * y < reach) ++hits;
        }
    }
    return static_cast<double>(hits) / (n * n);
}

// Row order is significant: Render pairs rows with levels by position and does not compare the
// names.
std::vector<LevelMix> ReadMix(std::string_view sheet) {
    std::stringstream stream{std::string(sheet)};
    std::string line;
    bool inSection = false;
    std::vector<LevelMix> mix;
    while (std::getline(stream, line)) {
        // Only second-level headings open or close the section; a "### " line does not match and
        // leaves it as it was.
        if (line.rfind("## ", 0) == 0) {
            inSection = line.find("Enemy mix") != std::string::npos;
            continue;
        }
        if (!inSection || line.rfind("|", 0) != 0) continue;
        const std::vector<std::string> cells = Cells(line);
        // Passes over the header, the separator and rows of another width.
        if (cells.size() != 3 || cells[0] == "Level" || cells[0].rfind("---", 0) == 0) continue;
        LevelMix entry{cells[0], {}, cells[2]};
        std::stringstream kinds(cells[1]);
        std::string kind;
        while (std::getline(kinds, kind, ',')) entry.Regular.push_back(Trim(kind));
        mix.push_back(entry);
    }
    if (mix.empty()) throw std::runtime_error("BALANCE.md: no \"Enemy mix\" table");
    return mix;
}

std::string Render(const GameConfig& config, const std::map<std::string, EnemyConfig>& enemies,
                   const std::vector<LevelMix>& mix) {
    std::ostringstream out;
    out << "## Enemy kinds\n\n";
    out << "| Kind | Health | Speed u/s | Damage per blow | Blow every s | Damage per s | Reward | Releases "
           "|\n";
    out << "|---|---|---|---|---|---|---|---|\n";
    for (const auto& [name, enemy] : enemies) {
        out << "| " << name << " | " << enemy.Health << " | " << Short(enemy.WalkSpeed) << " | "
            << enemy.Damage << " | " << Short(enemy.AttackRate) << " | "
            << Fixed(enemy.Damage / enemy.AttackRate, 1) << " | " << enemy.Reward << " | "
            << (enemy.SpawnSubEnemy && enemy.SubEnemyCount > 0 ? std::to_string(enemy.SubEnemyCount) : "-")
            << " |\n";
    }

    out << "\n## Characters\n\n| Character | Price | Health | Walker blows to die | Heavy blows to die |\n"
        << "|---|---|---|---|---|\n";
    for (const auto& player : config.Players) {
        auto blows = [&](const char* kind) {
            const auto it = enemies.find(kind);
            // A missing kind or one that deals no damage gets a dash, which also keeps the
            // division below from dividing by zero.
            if (it == enemies.end() || it->second.Damage <= 0) return std::string("-");
            return std::to_string((player.Health + it->second.Damage - 1) / it->second.Damage);
        };
        out << "| " << player.Label << " | "
            << (player.AvailableByDefault ? "owned" : std::to_string(player.Price)) << " | " << player.Health
            << " | " << blows("Walker") << " | " << blows("Heavy") << " |\n";
    }

    out << "\n## Weapons\n\n";
    for (const WeaponConfig& weapon : config.Weapons) WeaponTable(out, weapon, enemies);

    out << "## Levels\n\n";
    out << "Playing well: every enemy that appears before the last " << Fixed(kLastSeconds, 0)
        << " s is killed, with spawns at the mean interval and regular kinds drawn evenly. Damage needed per "
           "s is "
           "the health of all of them over that time: compare it with the sustained DPS times the hit chance "
           "of "
           "the loadout a player can afford by then.\n\n";
    out << "| Level | Kills needed | Duration s | On start | Spawn every s | Regular enemies | Kills | Cash "
           "| "
           "Damage needed per s | Open after one run of each level before | Total kills after | Total cash "
           "after |\n";
    out << "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    int totalKills = 0;
    // Purchases are never taken off, so this is all the cash earned so far, not what a player has
    // left.
    int totalCash = config.DefaultCash;
    for (std::size_t i = 0; i < config.Levels.size(); ++i) {
        const LevelConfig& level = config.Levels[i];
        // Spare mix rows are ignored, but a level without one stops the rendering.
        if (i >= mix.size()) throw std::runtime_error("BALANCE.md: no enemy mix for level " + level.Label);
        const LevelYield yield = Yield(level, mix[i], enemies);
        // Rounded before being added, so the printed totals equal the sum of the printed rows.
        const int kills = static_cast<int>(std::lround(yield.Kills));
        const int cash = static_cast<int>(std::lround(yield.Cash));
        // Must be decided before this level's own kills are added. With 120 kills so far and 150
        // needed it reads "no, 30 kills short".
        const std::string open =
            totalKills >= level.EnemiesKilledNeeded
                ? "yes"
                : "no, " + std::to_string(level.EnemiesKilledNeeded - totalKills) + " kills short";
        totalKills += kills;
        totalCash += cash;
        out << "| " << level.Label << " | " << level.EnemiesKilledNeeded << " | " << Short(level.Duration)
            << " | " << level.EnemiesOnStart << " | " << Short(level.EnemySpawnRateMin) << " to "
            << Short(level.EnemySpawnRateMax) << " | " << yield.Spawns << " | " << kills << " | " << cash
            << " | " << Fixed(yield.Health / (level.Duration - kLastSeconds), 0) << " | " << open << " | "
            << totalKills << " | " << totalCash << " |\n";
    }
    out << "\nStarting cash: " << config.DefaultCash << ".\n";
    return out.str();
}

}  // namespace Balance
