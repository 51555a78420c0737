#pragma once
// How the configuration records are read from JSON: member lists in declaration order (the
// record helper reads and writes them by these names) and the codecs of the content references
// and of the menu window enumeration.

#include "game/config/EnemyConfig.h"
#include "game/config/GameConfig.h"
#include "game/config/ImageRef.h"
#include "game/config/LevelConfig.h"
#include "game/config/MainMenuHud.h"
#include "game/config/PlayerConfig.h"
#include "game/config/PrefabRef.h"
#include "game/config/WeaponConfig.h"
#include "game/config/WeaponLevelConfig.h"

#include "engine/storage/JsonRecord.h"

namespace Game::Config {

ENGINE_JSON_RECORD(PlayerConfig, Type, AvailableByDefault, Prefab, Label, Icon, Price, Health)
ENGINE_JSON_RECORD(WeaponLevelConfig, PriceUpgrade, Damage, ReloadTime, Accuracy)
ENGINE_JSON_RECORD(WeaponConfig, Type, AvailableByDefault, Prefab, Label, Icon, PricePurchase, AnimLayerIndex,
                   BulletIndex, BulletSpeed, MinRange, MaxRange, FireRate, Rounds, Levels)
ENGINE_JSON_RECORD(LevelConfig, SceneIndex, Icon, Label, EnemiesKilledNeeded, Duration, EnemiesOnStart,
                   EnemySpawnRateMin, EnemySpawnRateMax, EnemySpawnRateEnd, SpawnAheadShare,
                   SpawnAheadDistance, SurgeSeconds, SurgeEnemies)
// The maps are built by indexing, never authored: an authored "PlayersMap" is an unknown member.
ENGINE_JSON_RECORD(GameConfig, DefaultCash, StartWindow, Players, Weapons, Levels, PlayerWalkSpeed,
                   PlayerRotateSpeed, PlayerRotateSpeedKoef)
ENGINE_JSON_RECORD(EnemyConfig, WalkSpeed, Health, Reward, AttackRange, AttackRate, AttackAnimationDelay,
                   Damage, SpawnSubEnemy, SubEnemyCount)

}  // namespace Game::Config

namespace Engine::Json {

// A reference is written as its name; whether the name resolves is checked after reading.
template <>
struct Codec<Game::Config::PrefabRef> {
    static Value Write(const Game::Config::PrefabRef& ref) { return ref.Name; }
    static void Read(const Value& value, Game::Config::PrefabRef& out, Reader& reader) {
        if (!value.is_string()) reader.FailType("a prefab name (a string)", value);
        out.Name = value.get<std::string>();
    }
};

template <>
struct Codec<Game::Config::ImageRef> {
    static Value Write(const Game::Config::ImageRef& ref) { return ref.Name; }
    static void Read(const Value& value, Game::Config::ImageRef& out, Reader& reader) {
        if (!value.is_string()) reader.FailType("an image name (a string)", value);
        out.Name = value.get<std::string>();
    }
};

// Written as its name; read from its name or its number, refusing values outside the enumeration.
template <>
struct Codec<Game::UI::Hud::MainMenuHud> {
    static Value Write(Game::UI::Hud::MainMenuHud hud);
    static void Read(const Value& value, Game::UI::Hud::MainMenuHud& out, Reader& reader);
};

}  // namespace Engine::Json
