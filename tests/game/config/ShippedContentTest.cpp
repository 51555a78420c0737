// The content the game ships with: it loads without a warning, its prefab descriptions match the
// generated models, and it has the variety the game is designed around.

#include "game/config/EnemyConfig.h"
#include "game/config/GameConfig.h"
#include "game/config/PrefabCatalog.h"

#include "engine/anim/GltfLoader.h"
#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Prefabs.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using namespace Game::Config;

namespace {

// Loads the real configuration once, keeps it with the warnings it caused, and lets the tests
// compare it with the design rules, the enemy kinds and the model files. The tests share the three
// static pointers, which are valid only between suite set-up and tear-down, and they only read
// through them. Prefab names come from PrefabCatalog and their details from the Data of each
// prefab, so new content is checked without being listed here, though several tests fix how many
// entries there must be.
class ShippedContentTest : public ::testing::Test {
protected:
    // One engine for the suite: the prefabs the configuration defines are read by every test.
    static void SetUpTestSuite() {
        // The engine services come first, because loading the configuration and its prefabs runs
        // on them.
        services = new Engine::Services();
        // Starts before the load and ends with this function, so the warnings are copied out below
        // for a later test to report.
        Engine::LogCapture log;
        config = new GameConfig(GameConfig::Load());
        warnings = new std::vector<std::string>(log.Texts(Engine::LogLevel::Warning));
    }
    static void TearDownTestSuite() {
        // Deletes in the reverse direction: the configuration goes while the services it was
        // loaded with still exist.
        delete config;
        delete warnings;
        delete services;
    }

    // Pointers delay construction until the suite starts; static objects would be built before
    // main, ahead of the test set-up.
    static inline Engine::Services* services = nullptr;
    static inline GameConfig* config = nullptr;
    static inline std::vector<std::string>* warnings = nullptr;
};

TEST_F(ShippedContentTest, LoadsWithoutAWarning) {
    // Each warning becomes a failure of its own, so one run lists them all.
    for (const std::string& line : *warnings) ADD_FAILURE() << line;
    for (const std::string& name : PrefabCatalog::Names(PrefabCatalog::kEnemy)) {
        // A fresh capture for each kind ties a warning to the kind named in the failure. The
        // loaded values are dropped, as only the log matters here.
        Engine::LogCapture log;
        const std::string kind = Engine::Prefabs::Get(name).Data["EnemyConfig"].get<std::string>();
        EnemyConfig::Load(kind);
        EXPECT_TRUE(log.Texts(Engine::LogLevel::Warning).empty()) << kind;
    }
}

TEST_F(ShippedContentTest, HasTheDesignedVariety) {
    ASSERT_GE(config->Players.size(), 4u);
    // Exactly one character may be available from the start, and the check after it requires that
    // to be the first.
    EXPECT_EQ(std::count_if(config->Players.begin(), config->Players.end(),
                            [](const PlayerConfig& p) { return p.AvailableByDefault; }),
              1);
    EXPECT_TRUE(config->Players[0].AvailableByDefault) << "a new record selects character 0";

    ASSERT_EQ(config->Weapons.size(), 6u);
    EXPECT_EQ(std::count_if(config->Weapons.begin(), config->Weapons.end(),
                            [](const WeaponConfig& w) { return w.AvailableByDefault; }),
              1);
    EXPECT_TRUE(config->Weapons[0].AvailableByDefault) << "a new record puts weapon 0 into cell 0";
    // Sets drop duplicates, so comparing them with {0, 1} later shows both that each index is used
    // by some weapon and that no other index occurs.
    std::set<int> layers, bullets;
    for (const WeaponConfig& weapon : config->Weapons) {
        layers.insert(weapon.AnimLayerIndex);
        bullets.insert(weapon.BulletIndex);
        EXPECT_GE(weapon.Levels.size(), 3u) << weapon.Label;
        EXPECT_LE(weapon.Levels.size(), 6u) << weapon.Label;
        EXPECT_LT(weapon.MinRange, weapon.MaxRange) << weapon.Label;
        // A bullet is tested against its target once per frame within 0.5: at 60 frames per
        // second it must not step a whole unit.
        EXPECT_LE(weapon.BulletSpeed, 40.0f) << weapon.Label;
        // Range divided by speed is the flight time in seconds, which must stay below 2. At the
        // highest speed allowed above, 40, a bullet moves about 0.67 units per frame and MaxRange
        // has to be under 80.
        EXPECT_LT(weapon.MaxRange / weapon.BulletSpeed, 2.0f)
            << weapon.Label << " bullets die before reaching MaxRange";
    }
    EXPECT_EQ(layers, (std::set<int>{0, 1}));
    EXPECT_EQ(bullets, (std::set<int>{0, 1}));
    EXPECT_TRUE(std::any_of(config->Weapons.begin(), config->Weapons.end(), [](const WeaponConfig& w) {
        return w.MinRange > 0;
    })) << "a long-range gun with a minimum range";

    ASSERT_EQ(config->Levels.size(), 6u);
    for (std::size_t i = 0; i < config->Levels.size(); ++i) {
        const LevelConfig& level = config->Levels[i];
        // Scenes of levels are numbered from 1 in list order, so inserting or moving a level means
        // renumbering those after it.
        EXPECT_EQ(level.SceneIndex, static_cast<int>(i) + 1);
        EXPECT_LE(level.EnemySpawnRateMin, level.EnemySpawnRateMax) << level.Label;
        // The first level has no predecessor. Skipping the rest also keeps i - 1 from wrapping
        // around, as i is unsigned.
        if (i == 0) {
            EXPECT_EQ(level.EnemiesKilledNeeded, 0) << "the first level is open from the start";
            continue;
        }
        const LevelConfig& before = config->Levels[i - 1];
        // Each level is compared with the one before it, so a change to one level can break two
        // comparisons. Kills needed and duration must rise strictly and the upper spawn rate must
        // fall strictly, while the number of enemies on start may stay equal.
        EXPECT_GT(level.EnemiesKilledNeeded, before.EnemiesKilledNeeded) << level.Label;
        EXPECT_GT(level.Duration, before.Duration) << level.Label;
        EXPECT_GE(level.EnemiesOnStart, before.EnemiesOnStart) << level.Label;
        EXPECT_LT(level.EnemySpawnRateMax, before.EnemySpawnRateMax) << level.Label;
    }
}

TEST_F(ShippedContentTest, EnemyKindsCoverWalkerRunnerHeavyAndSubEnemy) {
    const std::vector<std::string> enemies = PrefabCatalog::Names(PrefabCatalog::kEnemy);
    ASSERT_EQ(enemies.size(), 4u);
    int releasing = 0;
    for (const std::string& name : enemies) {
        const EnemyConfig enemy =
            EnemyConfig::Load(Engine::Prefabs::Get(name).Data["EnemyConfig"].get<std::string>());
        // An attack restarted before its blow lands never deals damage.
        EXPECT_GT(enemy.AttackRate, enemy.AttackAnimationDelay) << name;
        EXPECT_GT(enemy.Reward, 0) << name;
        // Both members are needed: the flag alone, with the count at its default of 0, releases
        // nothing and is not counted.
        if (enemy.SpawnSubEnemy && enemy.SubEnemyCount > 0) ++releasing;
        // The character walks at PlayerWalkSpeed; every kind can be outrun.
        EXPECT_LT(enemy.WalkSpeed, config->PlayerWalkSpeed) << name;
    }
    EXPECT_EQ(releasing, 1);
}

// Every node and clip a description names exists in its generated model.
TEST_F(ShippedContentTest, DescriptionsMatchTheGeneratedModels) {
    // Loads the model file that the description itself names, so a changed Model path is followed
    // without touching this test.
    auto model = [](const std::string& prefab) {
        const auto& data = Engine::Prefabs::Get(prefab).Data;
        return Engine::Anim::GltfLoader::Load(
            Engine::Resources::ResolvePath(data["Model"].get<std::string>()).string());
    };
    // Reads the node name from the given member and looks it up in the model. FindNode gives an
    // index, so 0 is a valid hit and only a negative result means the node is absent.
    auto expectNode = [](const auto& asset, const Engine::Json::Value& data, const char* member,
                         const std::string& prefab) {
        const std::string node = data[member].get<std::string>();
        EXPECT_GE(asset->FindNode(node), 0) << prefab << ": " << member << " \"" << node << "\"";
    };
    for (const std::string& name : PrefabCatalog::Names(PrefabCatalog::kCharacter)) {
        const auto asset = model(name);
        const auto& data = Engine::Prefabs::Get(name).Data;
        expectNode(asset, data, "WeaponNode", name);
        expectNode(asset, data, "AimNode", name);
        // Two layers with three states make six clips for each character, with names such as
        // OneHanded_Idle and TwoHanded_Attack.
        for (const char* layer : {"OneHanded", "TwoHanded"})
            for (const char* state : {"_Idle", "_Walk", "_Attack"})
                EXPECT_GE(asset->FindClip(std::string(layer) + state), 0) << name << " " << layer << state;
    }
    for (const std::string& name : PrefabCatalog::Names(PrefabCatalog::kWeapon))
        expectNode(model(name), Engine::Prefabs::Get(name).Data, "BulletNode", name);
    for (const std::string& name : PrefabCatalog::Names(PrefabCatalog::kEnemy)) {
        const auto asset = model(name);
        const auto& data = Engine::Prefabs::Get(name).Data;
        expectNode(asset, data, "AimNode", name);
        expectNode(asset, data, "ModelNode", name);
        // Enemies have no weapon layers, so their clip names carry no prefix.
        for (const char* clip : {"Idle", "Walk", "Attack"})
            EXPECT_GE(asset->FindClip(clip), 0) << name << " " << clip;
    }
    // Two bullets match the two BulletIndex values, 0 and 1, that the weapons are required to use.
    EXPECT_EQ(PrefabCatalog::Names(PrefabCatalog::kBullet).size(), 2u);
}

// Every configured weapon animates on a layer the characters have (0 one-handed, 1 two-handed).
TEST_F(ShippedContentTest, WeaponLayersAndPrefabsLineUp) {
    for (const WeaponConfig& weapon : config->Weapons) {
        EXPECT_TRUE(weapon.AnimLayerIndex == 0 || weapon.AnimLayerIndex == 1) << weapon.Label;
        // An undefined prefab has an empty kind, so this fails for a missing prefab as well as for
        // one of the wrong kind.
        EXPECT_EQ(PrefabCatalog::KindOf(weapon.Prefab.Name), PrefabCatalog::kWeapon);
    }
}

}  // namespace
