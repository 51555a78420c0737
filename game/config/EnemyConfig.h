#pragma once
// One kind of enemy: a data asset of its own, assets/Enemies/<Name>.json, named by the enemy's
// prefab description ("EnemyConfig": "Walker"). Members left out keep the defaults below.
//
//   EnemyConfig walker = EnemyConfig::Load("Walker");   // assets/Enemies/Walker.json

#include <string>
#include <string_view>

namespace Game::Config {

struct EnemyConfig {
    // Navigation speed, world units per second.
    float WalkSpeed = 5;
    // Health and nominal health of a new enemy.
    int Health = 100;
    // Cash added to the level's earnings when the enemy dies.
    int Reward = 0;
    // Distance to the character within which the enemy strikes, world units.
    float AttackRange = 0;
    // Seconds from one attack start to the earliest next one. Keep it above
    // AttackAnimationDelay: an attack restarted before its blow lands never deals damage.
    float AttackRate = 0;
    // Seconds from the start of the attack animation to the blow.
    float AttackAnimationDelay = 0;
    // Health one blow takes from the character.
    int Damage = 0;
    // When an ordinary enemy of this kind dies, SubEnemyCount sub-enemies are released around
    // the character (nothing unless both are set).
    bool SpawnSubEnemy = false;
    int SubEnemyCount = 0;

    // Limits of the members (the others: Health and Damage 1 or 0 to 1,000,000, Reward 0 to
    // 1,000,000, AttackRange 0 to 50, AttackRate and AttackAnimationDelay 0 to 600).
    static constexpr float kMaxWalkSpeed = 30.0f;
    static constexpr int kMaxSubEnemies = 32;

    // Reads assets/Enemies/<name>.json. Malformed JSON, a member of the wrong type or outside
    // its range throws Engine::JsonError naming the file and the member; unknown members are
    // warned about.
    static EnemyConfig Load(std::string_view name);
    // Throws Engine::JsonError naming `source` and the first member outside its range.
    void Check(std::string_view source) const;
    // The data asset name of an enemy kind: "Enemies/<name>".
    static std::string AssetName(std::string_view name);
};

}  // namespace Game::Config
