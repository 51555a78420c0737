#pragma once
// The game's static data: characters, weapons with their upgrade levels, levels, starting cash,
// the menu window opened first and the character's speeds. Authored in assets/GameConfig.json,
// loaded once at start-up, indexed, installed in the root context and read-only afterwards.
//
//   GameConfig config = GameConfig::Load();             // prefab descriptions, then "GameConfig"
//   const WeaponConfig& w = config.WeaponsMap.at(model.SelectedWeapons[0]);
//   for (const LevelConfig& level : config.Levels) ...  // shops and level selection walk arrays
//
// The position of a character or weapon in its array is its identity everywhere (stored
// progress included): inserting, removing or reordering entries reassigns what players own.
//
// Loading is strict so that a content author never has to guess: malformed JSON, a member of
// the wrong type, an unknown prefab or image, an empty Players or Weapons, a weapon without
// levels, a StartWindow outside the enumeration or a number outside its range (ConfigRange.h:
// prices, healths, speeds, ranges, durations, counts, layer and pool indices, spawn delays with
// the lower not above the upper) throws Engine::JsonError whose message reads
// "assets/GameConfig.json: /Weapons/3/Levels: must hold at least one level". Unknown members
// are ignored with one warning line each; members left out keep the defaults below.

#include "game/config/LevelConfig.h"
#include "game/config/MainMenuHud.h"
#include "game/config/PlayerConfig.h"
#include "game/config/WeaponConfig.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Config {

class GameConfig {
public:
    // Not authored: built by indexing, key = position in Players / Weapons.
    std::map<int, PlayerConfig> PlayersMap;
    std::map<int, WeaponConfig> WeaponsMap;
    // Cash of a brand-new progress record.
    int DefaultCash = 0;
    // Main-menu window opened when the menu starts ("PlayerHud", "WeaponHud", "WorldHud" or 0..2).
    UI::Hud::MainMenuHud StartWindow = UI::Hud::MainMenuHud::PlayerHud;
    // Characters in shop order; at least one.
    std::vector<PlayerConfig> Players;
    // Weapons in shop order; at least one.
    std::vector<WeaponConfig> Weapons;
    // Levels in level-selection order; may be empty.
    std::vector<LevelConfig> Levels;
    // Character speed at full joystick deflection while walking, world units per second.
    float PlayerWalkSpeed = 6;
    // Turning rate factor of the character, walking and aiming.
    float PlayerRotateSpeed = 10;
    // Multiplier of PlayerRotateSpeed used only while the character stands and aims: the aim
    // turns at PlayerRotateSpeed x PlayerRotateSpeedKoef degrees per second (the walk uses
    // PlayerRotateSpeed alone as a blend factor per second).
    float PlayerRotateSpeedKoef = 1;

    GameConfig() = default;
    GameConfig(const GameConfig&) = default;
    GameConfig(GameConfig&&) = default;
    GameConfig& operator=(const GameConfig&) = default;
    GameConfig& operator=(GameConfig&&) = default;
    // Polymorphic so that it can be installed in an Injection::Context.
    virtual ~GameConfig() = default;

    // The game's configuration: defines the prefab descriptions (PrefabCatalog::LoadAll), then
    // reads, checks and indexes the data asset "GameConfig".
    static GameConfig Load();
    // The data asset `name` (assets/<name>.json), checked against the prefabs defined so far.
    static GameConfig Load(std::string_view name);
    // A configuration from JSON text; errors name `source`.
    static GameConfig Parse(std::string_view text, std::string_view source);

    // How an asset's file is named in messages: "assets/<name>.json" (relative to the asset root).
    static std::string SourceName(std::string_view name);

private:
    // Fills the maps and writes each record's position into its Type.
    void Init();
    // Throws JsonError for what would stop the game: see the header comment.
    void Check(std::string_view source) const;
    void CheckRanges(std::string_view source) const;
};

}  // namespace Game::Config
