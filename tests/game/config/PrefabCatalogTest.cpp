// Prefab descriptions: the schema of each kind and the messages of broken descriptions.

#include "TempAssets.h"

#include "game/config/PrefabCatalog.h"

#include "engine/base/Log.h"
#include "engine/scene/Prefabs.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Game::Config;
using ::testing::HasSubstr;

namespace {

// Checks which prefab descriptions PrefabCatalog accepts, and what it reports for the others. The
// four constants are valid descriptions, one for each kind, and SetUp writes the files they refer
// to, so a refusal comes from the fragment a test has changed. LoadAll reads the files under
// Prefabs and defines them by file name, while Check takes parsed JSON and the path to quote in
// messages. The table of faults goes through LoadAll, which also shows that a refused description
// is not defined.
const char* kGun = R"({"Kind":"weapon","Model":"models/Gun.glb","BulletNode":"Muzzle",
  "MuzzleFlash":{"Color":[1,0.8,0.4,1],"Size":0.4},"Sounds":{"Fire":"sounds/f.wav","Reload":"sounds/r.wav"}})";
// EnemyConfig names a second file, Enemies/Imp.json, which is itself loaded and checked along with
// this description.
const char* kZombie = R"({"Kind":"enemy","Model":"models/Zombie.glb","EnemyConfig":"Imp","AimNode":"AimPoint",
  "ModelNode":"Model","HealthBarHeight":2,"Ragdoll":"Ragdolls/Body","NavAgent":{"Radius":0.4,"Height":1.8}})";
// Carries no DeathPush; the DeathPushWithoutBack case adds one with a member left out.
const char* kHero =
    R"({"Kind":"character","Model":"models/Hero.glb","WeaponNode":"WeaponSocket","AimNode":"AimPoint",
  "HealthBarHeight":2.3,"Ragdoll":"Ragdolls/Body","NavAgent":{"Radius":0.4,"Height":1.8},"Sounds":{"Hit":"sounds/h.wav"}})";
const char* kRound =
    R"({"Kind":"bullet","Model":"models/Round.glb","Trail":{"Width":0.05,"Color":[1,1,1,0.5]}})";

// Changes the first occurrence only. A fragment that is not found is recorded as a failure, so a
// row cannot silently test the unchanged description.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT_NE does not leave the function, and replace with npos would throw, hence the second
    // test of the position.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class PrefabCatalogTest : public EngineFixture {
protected:
    // The models and sounds hold dummy text, which is enough because the descriptions are checked
    // for the files being there. Imp.json needs real members, since the enemy kind is parsed.
    void SetUp() override {
        for (const char* model :
             {"models/Gun.glb", "models/Zombie.glb", "models/Hero.glb", "models/Round.glb"})
            assets.Write(model, "glb");
        for (const char* sound : {"sounds/f.wav", "sounds/r.wav", "sounds/h.wav"}) assets.Write(sound, "wav");
        assets.Write("Ragdolls/Body.json", "{}");
        assets.Write("Enemies/Imp.json", R"({"Health":40})");
    }

    // Each test gets its own instance, so descriptions written by one test are not found by
    // LoadAll in the next.
    TempAssets assets;
};

TEST_F(PrefabCatalogTest, LoadAllDefinesEveryKindUnderItsFileName) {
    assets.Write("Prefabs/Gun.json", kGun);
    assets.Write("Prefabs/Zombie.json", kZombie);
    assets.Write("Prefabs/Hero.json", kHero);
    assets.Write("Prefabs/Round.json", kRound);
    // Must be passed over: the count below stays 4 with five files in the folder, and no warning
    // is logged for it.
    assets.Write("Prefabs/README.md", "not a description");

    Engine::LogCapture log;
    EXPECT_EQ(PrefabCatalog::LoadAll(), 4);
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Warning).empty());
    EXPECT_EQ(PrefabCatalog::KindOf("Gun"), "weapon");
    EXPECT_EQ(PrefabCatalog::KindOf("Zombie"), "enemy");
    // An undefined name gives an empty kind, not an error.
    EXPECT_EQ(PrefabCatalog::KindOf("Nothing"), "");
    EXPECT_EQ(PrefabCatalog::Names("character"), std::vector<std::string>{"Hero"});
    // The description's own members stay readable through Data after loading, with their nesting
    // kept.
    EXPECT_EQ(Engine::Prefabs::Get("Round").Data["Trail"]["Width"], 0.05);
}

TEST_F(PrefabCatalogTest, UnknownMembersAreWarnedAboutOneLineEach) {
    Engine::LogCapture log;
    // Glow is put inside Trail, so the warning has to carry the pointer /Trail. Barrel below goes
    // in at the top level, where the message has no pointer between path and text.
    PrefabCatalog::Check(Engine::Json::Parse(Replace(kRound, R"("Width")", R"("Glow":1,"Width")")),
                         "assets/R.json");
    PrefabCatalog::Check(
        Engine::Json::Parse(Replace(kGun, R"("BulletNode")", R"("Barrel":"x","BulletNode")")),
        "assets/G.json");
    const auto warnings = log.Texts(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_THAT(warnings[0], HasSubstr("assets/R.json: /Trail: unknown member \"Glow\" ignored"));
    EXPECT_THAT(warnings[1], HasSubstr("assets/G.json: unknown member \"Barrel\" ignored"));
}

struct BrokenPrefab {
    // Used as the test's name suffix: unique in the table, with letters, digits and underscores
    // only.
    const char* name;
    std::string text;
    // The exact JSON pointer expected from the error, empty when the text cannot be parsed at all.
    const char* pointer;
    const char* expected;
};

// Inherits SetUp, so the files named by the unchanged parts of a description exist in each row.
class BrokenPrefabTest : public PrefabCatalogTest, public ::testing::WithParamInterface<BrokenPrefab> {};

TEST_P(BrokenPrefabTest, MessageNamesFileMemberAndExpectation) {
    const BrokenPrefab& broken = GetParam();
    assets.Write("Prefabs/Broken.json", broken.text);
    try {
        // Broken.json is the only description in the folder, so the error can come from no other.
        PrefabCatalog::LoadAll();
        FAIL() << "loaded without error";
    } catch (const Engine::JsonError& error) {
        EXPECT_THAT(error.what(), HasSubstr("assets/Prefabs/Broken.json"));
        EXPECT_EQ(error.Pointer(), broken.pointer) << error.what();
        EXPECT_THAT(error.what(), HasSubstr(broken.expected));
    }
    // Checked after the catch: a description that fails must leave nothing defined under its name.
    EXPECT_FALSE(Engine::Prefabs::Has("Broken"));
}

// Ogre is a well-formed name without a file, while ../x is refused for leaving the asset root,
// with a message of its own. DeathPush may be left out, but once present it needs both thrusts, so
// ThrustY alone fails at ThrustZ. A bar height of 1e38 still fits a float and is caught by the
// upper limit of 20, not by the number's type.
INSTANTIATE_TEST_SUITE_P(
    OneFaultEach, BrokenPrefabTest,
    ::testing::Values(
        BrokenPrefab{"Malformed", R"({"Kind":)", "", "not valid JSON"},
        BrokenPrefab{"NoKind", R"({"Model":"models/Gun.glb"})", "/Kind", "missing"},
        BrokenPrefab{"UnknownKind", Replace(kGun, R"("weapon")", R"("wepon")"), "/Kind",
                     "expected \"character\", \"weapon\", \"enemy\" or \"bullet\", got \"wepon\""},
        BrokenPrefab{"ModelMissing", Replace(kGun, "models/Gun.glb", "models/Gnu.glb"), "/Model",
                     "no model file \"models/Gnu.glb\" under the asset root"},
        BrokenPrefab{"ModelNotAString", Replace(kRound, R"("models/Round.glb")", "1"), "/Model",
                     "expected a non-empty string"},
        BrokenPrefab{"WeaponWithoutBulletNode", Replace(kGun, R"("BulletNode":"Muzzle",)", ""), "/BulletNode",
                     "missing"},
        BrokenPrefab{"FlashColourOutOfRange", Replace(kGun, "[1,0.8,0.4,1]", "[2,0,0,1]"),
                     "/MuzzleFlash/Color", "expected a colour"},
        BrokenPrefab{"WeaponWithoutReloadSound", Replace(kGun, R"(,"Reload":"sounds/r.wav")", ""),
                     "/Sounds/Reload", "missing"},
        BrokenPrefab{"UnknownEnemyKind", Replace(kZombie, R"("Imp")", R"("Ogre")"), "/EnemyConfig",
                     "no enemy kind \"Ogre\" (assets/Enemies/Ogre.json)"},
        BrokenPrefab{"EnemyKindOutsideTheAssets", Replace(kZombie, R"("Imp")", R"("../x")"), "/EnemyConfig",
                     "enemy kind \"../x\" must name a file inside the asset root"},
        BrokenPrefab{"UnknownRagdoll", Replace(kHero, "Ragdolls/Body", "Ragdolls/Blob"), "/Ragdoll",
                     "no data asset \"Ragdolls/Blob\""},
        BrokenPrefab{"NegativeBarHeight",
                     Replace(kZombie, R"("HealthBarHeight":2)", R"("HealthBarHeight":-1)"),
                     "/HealthBarHeight", "expected a number from 0"},
        // The level's crowd refuses an agent this wide at every spawn: refused here, once.
        BrokenPrefab{"AgentWiderThanTheCrowdTakes", Replace(kZombie, R"("Radius":0.4)", R"("Radius":100)"),
                     "/NavAgent/Radius",
                     "expected a number from 0.01 to 0.6 (the widest agent a level's crowd takes), got 100"},
        BrokenPrefab{"BarAboveTheSky",
                     Replace(kZombie, R"("HealthBarHeight":2)", R"("HealthBarHeight":1e38)"),
                     "/HealthBarHeight", "to 20.0"},
        BrokenPrefab{"AgentWithoutRadius", Replace(kHero, R"("Radius":0.4,)", ""), "/NavAgent/Radius",
                     "missing"},
        BrokenPrefab{"DeathPushWithoutBack",
                     Replace(kHero, R"("Ragdoll":"Ragdolls/Body",)",
                             R"("Ragdoll":"Ragdolls/Body","DeathPush":{"ThrustY":1},)"),
                     "/DeathPush/ThrustZ", "missing"},
        BrokenPrefab{"DeathPushNotANumber",
                     Replace(kZombie, R"("HealthBarHeight":2)",
                             R"("HealthBarHeight":2,"DeathPush":{"ThrustY":"up","ThrustZ":-1})"),
                     "/DeathPush/ThrustY", "expected a number"},
        BrokenPrefab{"TrailNotAnObject", Replace(kRound, R"({"Width":0.05,"Color":[1,1,1,0.5]})", "[]"),
                     "/Trail", "expected an object"}),
    [](const ::testing::TestParamInfo<BrokenPrefab>& param) { return std::string(param.param.name); });

TEST_F(PrefabCatalogTest, BrokenEnemyKindIsReportedThroughThePrefab) {
    // Replaces the valid Imp.json from SetUp, so the prefab itself is sound and only the kind it
    // names is broken.
    assets.Write("Enemies/Imp.json", R"({"Health":true})");
    try {
        PrefabCatalog::Check(Engine::Json::Parse(kZombie), "assets/Prefabs/Zombie.json");
        FAIL() << "accepted a broken enemy kind";
    } catch (const Engine::JsonError& error) {
        // The message chains two places: the prefab file with its /EnemyConfig member, then the
        // enemy file with the member at fault, so the reader can follow the reference from one to
        // the other.
        EXPECT_THAT(error.what(), HasSubstr("assets/Prefabs/Zombie.json: /EnemyConfig: enemy kind \"Imp\": "
                                            "assets/Enemies/Imp.json: /Health: expected an integer"));
    }
}

}  // namespace
