/*
 * Builds the game's configuration from JSON text and refuses content the game could not use. Both
 * Load overloads end in Parse, which reads the text over the defaults, checks it and then indexes
 * it. The checks first cover structure and references, then numeric ranges, and each failure
 * throws an error carrying the source name and a JSON pointer to the member. Prefab references are
 * looked up in PrefabCatalog, so the descriptions must be defined before a configuration is
 * parsed.
 */
#include "game/config/GameConfig.h"

#include "game/config/ConfigJson.h"
#include "game/config/ConfigRange.h"
#include "game/config/PrefabCatalog.h"

#include "engine/resources/Resources.h"

#include <stdexcept>

namespace Game::Config {

namespace {

[[noreturn]] void Fail(std::string_view source, const std::string& pointer, std::string_view problem) {
    throw Engine::JsonError(source, pointer, problem);
}

// Goes from missing to unknown to wrong kind, so the message names the most basic problem. An
// empty answer from KindOf means that no such prefab is defined, and each later test relies on
// Fail never returning.
void CheckPrefab(std::string_view source, const std::string& pointer, const PrefabRef& ref,
                 const char* kind) {
    if (ref.IsEmpty())
        Fail(source, pointer, std::string("missing; expected the name of a ") + kind + " prefab");
    const std::string found = PrefabCatalog::KindOf(ref.Name);
    if (found.empty()) {
        Fail(source, pointer,
             "unknown prefab \"" + ref.Name + "\"; expected the name of a " + kind +
                 " prefab (assets/Prefabs/" + ref.Name + ".json)");
    }
    if (found != kind)
        Fail(source, pointer, "prefab \"" + ref.Name + "\" is a " + found + ", expected a " + kind);
}

void CheckImage(std::string_view source, const std::string& pointer, const ImageRef& ref) {
    if (ref.IsEmpty())
        Fail(source, pointer,
             "missing; expected a model icon name or the path of a PNG image under the asset root");
    bool exists = false;
    // The asset lookup reports a path it refuses as std::invalid_argument, which names no
    // configuration member. Catching it here turns it into the same JsonError as the other content
    // errors, with source and pointer.
    try {
        exists = Engine::Resources::Exists(ref.AssetPath());
    } catch (const std::invalid_argument&) {
        Fail(source, pointer,
             "image \"" + ref.Name + "\" must be relative to the asset root, without \"..\"");
    }
    if (exists) return;
    if (ref.IsFile()) Fail(source, pointer, "no image \"" + ref.Name + "\" under the asset root");
    Fail(source, pointer,
         "no image \"" + ref.Name + "\": expected a model icon (no " + ref.AssetPath() +
             " under the asset root) or a .png path");
}

// The optional fields that raise a level's pressure: a wrong one would stop the spawns or flood
// the level, so it is named at load, one check per field.
void CheckPressure(std::string_view source, const std::string& at, const LevelConfig& level) {
    using Range::Check;
    // Zero is refused here, unlike in the inclusive checks below: 0 throws, while 0.1 and 600
    // pass.
    Range::CheckAbove(source, at + "/EnemySpawnRateEnd", level.EnemySpawnRateEnd, 0.0f, 600.0f);
    Check(source, at + "/SpawnAheadShare", level.SpawnAheadShare, 0.0f, 1.0f);
    Check(source, at + "/SpawnAheadDistance", level.SpawnAheadDistance, 0.0f, 1000.0f);
    Check(source, at + "/SurgeSeconds", level.SurgeSeconds, 0.0f, 3600.0f);
    Check(source, at + "/SurgeEnemies", level.SurgeEnemies, 0, 500);
    // Matters only when a surge has enemies; otherwise SurgeSeconds may exceed the level. The
    // comparison is strict: with a Duration of 60, a surge at 60 throws and one at 59 passes.
    if (level.SurgeEnemies > 0 && !(level.SurgeSeconds < level.Duration))
        Fail(source, at + "/SurgeSeconds", "must be shorter than the level's Duration");
}

}  // namespace

std::string GameConfig::SourceName(std::string_view name) { return "assets/" + std::string(name) + ".json"; }

GameConfig GameConfig::Load() {
    // Must come before the parse, because CheckPrefab asks the catalogue for each name's kind and
    // reports an undefined one as unknown.
    PrefabCatalog::LoadAll();
    return Load("GameConfig");
}

GameConfig GameConfig::Load(std::string_view name) {
    return Parse(Engine::Resources::LoadText(name), SourceName(name));
}

GameConfig GameConfig::Parse(std::string_view text, std::string_view source) {
    GameConfig config;
    Engine::Json::ReadTextInto(text, config, source);
    // Checking comes before indexing, so the maps are filled only from entries that passed, and a
    // throw here means no configuration is returned.
    config.Check(source);
    config.Init();
    return config;
}

void GameConfig::Init() {
    // Records are plain values here, so each map entry is copied after its Type is written and
    // reads the same as its array entry.
    for (int i = 0; i < static_cast<int>(Weapons.size()); ++i) {
        // The array position overrides any authored Type: the third weapon gets 2 whatever its
        // JSON says. The map holds a copy, so a later change to the array entry does not reach it.
        Weapons[i].Type = i;
        WeaponsMap.insert_or_assign(i, Weapons[i]);
    }
    for (int i = 0; i < static_cast<int>(Players.size()); ++i) {
        Players[i].Type = i;
        PlayersMap.insert_or_assign(i, Players[i]);
    }
}

void GameConfig::Check(std::string_view source) const {
    // A new progress record selects character 0 and puts weapon 0 into the first loadout cell.
    if (Players.empty()) Fail(source, "/Players", "must hold at least one character");
    if (Weapons.empty()) Fail(source, "/Weapons", "must hold at least one weapon");

    for (std::size_t i = 0; i < Players.size(); ++i) {
        const std::string at = "/Players/" + std::to_string(i);
        CheckPrefab(source, at + "/Prefab", Players[i].Prefab, PrefabCatalog::kCharacter);
        CheckImage(source, at + "/Icon", Players[i].Icon);
    }
    for (std::size_t i = 0; i < Weapons.size(); ++i) {
        const std::string at = "/Weapons/" + std::to_string(i);
        CheckPrefab(source, at + "/Prefab", Weapons[i].Prefab, PrefabCatalog::kWeapon);
        CheckImage(source, at + "/Icon", Weapons[i].Icon);
        if (Weapons[i].Levels.empty()) Fail(source, at + "/Levels", "must hold at least one level");
    }
    // An empty Levels simply skips this loop, whereas empty Players or Weapons were refused above.
    for (std::size_t i = 0; i < Levels.size(); ++i)
        CheckImage(source, "/Levels/" + std::to_string(i) + "/Icon", Levels[i].Icon);
    // Ranges come last, so a missing prefab or image is reported ahead of any number out of range.
    CheckRanges(source);
}

// Every number within what the game can use; the levels' scene indices are checked against the
// build list when a level starts.
void GameConfig::CheckRanges(std::string_view source) const {
    using Range::Check;
    // The value and both bounds must share one type for the template to deduce it, which is why
    // float members take 0.0f and int members take 0.
    Check(source, "/DefaultCash", DefaultCash, 0, Range::kMaxCash);
    Check(source, "/PlayerWalkSpeed", PlayerWalkSpeed, 0.0f, 30.0f);
    Check(source, "/PlayerRotateSpeed", PlayerRotateSpeed, 0.0f, 1000.0f);
    Check(source, "/PlayerRotateSpeedKoef", PlayerRotateSpeedKoef, 0.0f, 1000.0f);
    for (std::size_t i = 0; i < Players.size(); ++i) {
        const std::string at = "/Players/" + std::to_string(i);
        Check(source, at + "/Price", Players[i].Price, 0, Range::kMaxPrice);
        Check(source, at + "/Health", Players[i].Health, 0, Range::kMaxHealth);
    }
    for (std::size_t i = 0; i < Weapons.size(); ++i) {
        const std::string at = "/Weapons/" + std::to_string(i);
        const WeaponConfig& w = Weapons[i];
        Check(source, at + "/PricePurchase", w.PricePurchase, 0, Range::kMaxPrice);
        Check(source, at + "/AnimLayerIndex", w.AnimLayerIndex, 0, 1);
        Check(source, at + "/BulletIndex", w.BulletIndex, 0, 1);
        Check(source, at + "/BulletSpeed", w.BulletSpeed, 0.0f, 1000.0f);
        Check(source, at + "/MinRange", w.MinRange, 0.0f, 1000.0f);
        // MinRange serves as the lower bound, having just been checked itself. With a MinRange of
        // 5, a MaxRange of 4 throws, while 5 passes.
        Check(source, at + "/MaxRange", w.MaxRange, w.MinRange, 1000.0f);
        Check(source, at + "/FireRate", w.FireRate, 0.0f, 600.0f);
        Check(source, at + "/Rounds", w.Rounds, 0, 10'000);
        for (std::size_t l = 0; l < w.Levels.size(); ++l) {
            // Pointers nest by index, so the first upgrade level of the fourth weapon is reported
            // under "/Weapons/3/Levels/0".
            const std::string level = at + "/Levels/" + std::to_string(l);
            Check(source, level + "/PriceUpgrade", w.Levels[l].PriceUpgrade, 0, Range::kMaxPrice);
            Check(source, level + "/Damage", w.Levels[l].Damage, 0, Range::kMaxHealth);
            Check(source, level + "/ReloadTime", w.Levels[l].ReloadTime, 0.0f, 600.0f);
            Check(source, level + "/Accuracy", w.Levels[l].Accuracy, 0.0f, 90.0f);
        }
    }
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        const std::string at = "/Levels/" + std::to_string(i);
        const LevelConfig& level = Levels[i];
        Check(source, at + "/EnemiesKilledNeeded", level.EnemiesKilledNeeded, 0, Range::kMaxCash);
        Check(source, at + "/Duration", level.Duration, 0.0f, 3600.0f);
        Check(source, at + "/EnemiesOnStart", level.EnemiesOnStart, 0, 500);
        Check(source, at + "/EnemySpawnRateMin", level.EnemySpawnRateMin, 0.0f, 600.0f);
        Check(source, at + "/EnemySpawnRateMax", level.EnemySpawnRateMax, level.EnemySpawnRateMin, 600.0f);
        // Runs after Duration has passed its own check, since the surge time is compared with it.
        CheckPressure(source, at, level);
    }
}

}  // namespace Game::Config
