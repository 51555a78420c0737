#pragma once
// The game's prefab descriptions: assets/Prefabs/<Name>.json, one template each, checked against
// their schema (assets/Prefabs/README.md) and defined in the engine's prefab registry under
// <Name>. The kinds' factories, registered by the game, build the object trees from them.
//
//   PrefabCatalog::LoadAll();                          // before GameConfig checks its prefabs
//   PrefabCatalog::KindOf("WeaponPistol");             // "weapon"
//
// A description that does not fit its kind throws Engine::JsonError naming the file and the
// member ("assets/Prefabs/ZombieWalker.json: /Model: no file models/Zombie.glb under the asset
// root"). Unknown members are warned about, one line each.

#include "engine/storage/Json.h"

#include <string>
#include <string_view>
#include <vector>

namespace Game::Config {

class PrefabCatalog {
public:
    // The kinds of template described here, in the order of the schema.
    static constexpr const char* kCharacter = "character";
    static constexpr const char* kWeapon = "weapon";
    static constexpr const char* kEnemy = "enemy";
    static constexpr const char* kBullet = "bullet";
    // The widest navigation agent (metres) a level's crowd is made for; a unit's NavAgent Radius
    // stays within it.
    static constexpr double kMaxNavAgentRadius = 0.6;

    // Checks and defines every description in assets/Prefabs (in name order); returns how many.
    // Throws on the first bad one; those before it stay defined.
    static int LoadAll();
    // Checks one description; `source` names it in errors. Returns its kind.
    static std::string Check(const Engine::Json::Value& description, std::string_view source);
    // Checks and defines one description under `name`.
    static void Define(const std::string& name, const Engine::Json::Value& description,
                       std::string_view source);

    // The kind of a defined prefab, or "" when no prefab has that name.
    static std::string KindOf(const std::string& name);
    // Names of the defined prefabs of a kind that this catalog loaded, in name order.
    static std::vector<std::string> Names(std::string_view kind);
};

}  // namespace Game::Config
