// Loading the configuration: indexing, defaults, warnings and the messages of broken files.

#include "TempAssets.h"

#include "game/config/ConfigJson.h"
#include "game/config/EnemyConfig.h"
#include "game/config/GameConfig.h"
#include "game/config/PrefabCatalog.h"

#include "engine/base/Log.h"
#include "engine/scene/Prefabs.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Game::Config;
using Game::UI::Hud::MainMenuHud;
using ::testing::HasSubstr;

namespace {

// Writes small JSON files through TempAssets, loads them with GameConfig::Load or
// EnemyConfig::Load, and checks the values read, the warnings logged or the error thrown. The
// helpers build on one another: kPlayer and Weapon give valid entries, Config joins them into a
// loadable file, and Replace, WithWeapon and PressureLevel derive variants of it. SetUp must run
// before a load, because these entries name prefabs and images that the loader looks up. Faults in
// the main configuration go through one table, which compares the error's pointer exactly and its
// message by substring.
const char* kPlayer =
    R"({"AvailableByDefault":true,"Prefab":"Hero","Label":"Hero","Icon":"icons/hero.png","Price":0,"Health":100})";

// Only the stored Type varies. The table edits exact fragments of this text, such as "Damage":20
// or the whole level object, so a change of spacing, member order or value here must be repeated
// in those cases.
std::string Weapon(int type) {
    return R"({"Type":)" + std::to_string(type) +
           R"(,"AvailableByDefault":true,"Prefab":"Gun","Label":"Gun","Icon":"Gun","PricePurchase":10,)"
           R"("FireRate":0.5,"Rounds":6,"MaxRange":8,"Levels":[{"PriceUpgrade":0,"Damage":20,"ReloadTime":1,"Accuracy":2}]})";
}

// A small valid configuration with the given extra members spliced in at the top level.
std::string Config(const std::string& extra = "") {
    // The comma is added only when there is something to splice in, since a trailing comma is not
    // valid JSON. An extra member may repeat one already present: Config with "DefaultCash":-5
    // holds that key twice, and the NegativeCash case needs the later value, not 100, to be the
    // one read.
    return std::string(R"({"DefaultCash":100,"Players":[)") + kPlayer + R"(],"Weapons":[)" + Weapon(0) + "]" +
           (extra.empty() ? "" : "," + extra) + "}";
}

// Supplies a world in which Config() loads without error, so that a failing load can be put down
// to what the test changed.
class GameConfigTest : public EngineFixture {
protected:
    void SetUp() override {
        // The prefabs carry empty data, because the configuration is checked against their names
        // and kinds here. They have different kinds on purpose: the PrefabOfWrongKind case gives a
        // character the existing weapon prefab.
        Engine::Prefabs::Define("Hero", PrefabCatalog::kCharacter, Engine::Json::Value::object());
        Engine::Prefabs::Define("Gun", PrefabCatalog::kWeapon, Engine::Json::Value::object());
        assets.Write("icons/hero.png", "png");
        assets.Write("models/Gun.glb", "glb");  // a model icon
        // Needed by each case that adds a level; without it the level's Icon would be a second
        // fault beside the intended one.
        assets.Write("icons/level.png", "png");
    }

    // The name goes without its extension, as Load expects it. Calling this twice in a test with
    // the default name replaces Test.json, and the start window test relies on the second load
    // seeing the new text.
    GameConfig LoadText(const std::string& text, const std::string& name = "Test") {
        assets.Write(name + ".json", text);
        return GameConfig::Load(name);
    }

    // Constructed before SetUp writes the first file and destroyed after TearDown, so the files
    // last for the whole test.
    TempAssets assets;
};

// Types come from the position in the array, not from the file. The stored 7, 7, 2 must become 0,
// 1, 2; a map keyed by the stored values would merge the two sevens and hold two entries instead
// of three.
TEST_F(GameConfigTest, IndexingIgnoresStoredTypes) {
    const std::string text = std::string(R"({"Players":[)") + kPlayer + "," + kPlayer + R"(],"Weapons":[)" +
                             Weapon(7) + "," + Weapon(7) + "," + Weapon(2) + "]}";
    const GameConfig config = LoadText(text);

    ASSERT_EQ(config.WeaponsMap.size(), 3u);
    // Type is checked in the array and in the map, as both are read by index. The assertion on
    // contains comes before at(), which would throw on a missing key instead of giving a plain
    // failure.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(config.Weapons[i].Type, i);
        ASSERT_TRUE(config.WeaponsMap.contains(i));
        EXPECT_EQ(config.WeaponsMap.at(i).Type, i);
    }
    // kPlayer stores no Type at all, so the 1 of the second character can come only from its
    // position.
    ASSERT_EQ(config.PlayersMap.size(), 2u);
    EXPECT_EQ(config.PlayersMap.at(1).Type, 1);
    EXPECT_EQ(config.Players[1].Type, 1);
}

// Config() sets the cash, one character and one weapon; the speeds, the start window and the
// levels are absent and must come from the defaults. A change of a default in the configuration
// types has to be repeated here.
TEST_F(GameConfigTest, MembersLeftOutKeepTheirDefaults) {
    const GameConfig config = LoadText(Config());
    EXPECT_EQ(config.DefaultCash, 100);
    EXPECT_EQ(config.StartWindow, MainMenuHud::PlayerHud);
    EXPECT_FLOAT_EQ(config.PlayerWalkSpeed, 6.0f);
    EXPECT_FLOAT_EQ(config.PlayerRotateSpeed, 10.0f);
    EXPECT_FLOAT_EQ(config.PlayerRotateSpeedKoef, 1.0f);
    EXPECT_TRUE(config.Levels.empty());  // no levels is a valid configuration
    // A value that is present is read next to an absent one: Damage is 20 in the text, while
    // MinRange is not written and stays 0.
    EXPECT_EQ(config.Weapons[0].Levels.at(0).Damage, 20);
    EXPECT_FLOAT_EQ(config.Weapons[0].MinRange, 0.0f);
}

// The same member takes either form: the name "WorldHud", or the number 1 for WeaponHud. The
// StartWindow cases of the table cover the values refused in both forms.
TEST_F(GameConfigTest, StartWindowReadsNamesAndNumbers) {
    EXPECT_EQ(LoadText(Config(R"("StartWindow":"WorldHud")")).StartWindow, MainMenuHud::WorldHud);
    EXPECT_EQ(LoadText(Config(R"("StartWindow":1)")).StartWindow, MainMenuHud::WeaponHud);
}

TEST_F(GameConfigTest, UnknownMembersWarnOnceEachAndLoad) {
    // Must be created before the load, since it is the load that logs the warnings.
    Engine::LogCapture log;
    // PlayersMap is a member of the configuration type, yet it is built by indexing and is not
    // read from the file, so storing it counts as unknown. The character also leaves out its
    // Label, Price and Health, which must add no warning to the three expected.
    const std::string text =
        std::string(
            R"({"Colour":1,"PlayersMap":{},"Players":[{"Prefab":"Hero","Icon":"icons/hero.png","Hat":true}],)") +
        R"("Weapons":[)" + Weapon(0) + "]}";
    const GameConfig config = LoadText(text);
    EXPECT_EQ(config.Players.size(), 1u);

    const std::vector<std::string> warnings = log.Texts(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 3u);
    // Hat comes first although Colour stands earlier in the text: warnings about a nested entry
    // precede those about the top level.
    EXPECT_THAT(warnings[0], HasSubstr("assets/Test.json: /Players/0: unknown member \"Hat\" ignored"));
    EXPECT_THAT(warnings[1], HasSubstr("unknown member \"Colour\""));
    EXPECT_THAT(warnings[2], HasSubstr("unknown member \"PlayersMap\""));
}

// One fault per file; the message must name the file, the member and what was expected.
struct BrokenCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Owns its text, because the helpers build it at run time; the other fields point at string
    // literals, which outlive the tests.
    std::string text;
    const char* pointer;  // "" when the fault is not at a member
    const char* expected;
};

// Adds the parameter to the fixture, so each row runs as a test of its own with freshly written
// assets.
class BrokenConfigTest : public GameConfigTest, public ::testing::WithParamInterface<BrokenCase> {};

// Only JsonError is caught. An exception of another type leaves the body and is reported by
// GoogleTest as a failure, so the type of the error is checked as well.
TEST_P(BrokenConfigTest, MessageNamesFileMemberAndExpectation) {
    const BrokenCase& broken = GetParam();
    try {
        LoadText(broken.text, "Broken");
        FAIL() << "loaded without error";
    } catch (const Engine::JsonError& error) {
        const std::string message = error.what();
        EXPECT_THAT(message, HasSubstr("assets/Broken.json"));
        // Compared as a whole, so an error reported at a parent member fails: /Weapons/1/Levels
        // does not pass for /Weapons/1/Levels/0/Damage.
        EXPECT_EQ(error.Pointer(), broken.pointer) << message;
        EXPECT_THAT(message, HasSubstr(broken.expected));
    }
}

// The weapon under test comes second, after a valid one, so the pointer has to show the right
// index, /Weapons/1, and not merely the first.
std::string WithWeapon(const std::string& weapon) {
    return std::string(R"({"Players":[)") + kPlayer + R"(],"Weapons":[)" + Weapon(0) + "," + weapon + "]}";
}

// Changes the first occurrence only. The fragment must be present: find would otherwise return
// npos, and replace throws std::out_of_range for a position past the end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A level of 60 s with the given pressure members.
std::string PressureLevel(const std::string& members) {
    // The members must not be empty, or the comma after Duration would leave invalid JSON. The 60
    // seconds matter to SurgeAsLongAsTheLevel, whose surge of exactly 60 must be refused.
    return Config(R"("Levels":[{"SceneIndex":1,"Icon":"icons/level.png","Duration":60,)" + members + "}]");
}

// Faults of the document as a whole have an empty pointer. WrongTypeLevels moves the old array to
// a member X, which keeps the brackets balanced so that only the type is wrong. Some limits depend
// on another member: with MinRange 9, MaxRange must be 9 to 1000 and 8 fails. The cash of
// 4294967297 is 2^32 + 1, which would wrap to 1 in 32 bits, and 1e39 is beyond the largest float,
// about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    OneFaultEach, BrokenConfigTest,
    ::testing::Values(
        BrokenCase{"MalformedJson", R"({"Players":[)", "", "not valid JSON"},
        BrokenCase{"TrailingComma", R"({"DefaultCash":1,})", "", "not valid JSON"},
        BrokenCase{"NotAnObject", "[1,2]", "", "expected an object"},
        BrokenCase{"WrongTypeCash", Config(R"("DefaultCash":"lots")"), "/DefaultCash",
                   "expected an integer, got"},
        BrokenCase{"WrongTypeSpeed", Config(R"("PlayerWalkSpeed":true)"), "/PlayerWalkSpeed",
                   "expected a number"},
        BrokenCase{"WrongTypeDamage", WithWeapon(Replace(Weapon(0), R"("Damage":20)", R"("Damage":2.5)")),
                   "/Weapons/1/Levels/0/Damage", "expected an integer"},
        BrokenCase{"WrongTypeLevels", WithWeapon(Replace(Weapon(0), R"("Levels":[)", R"("Levels":7,"X":[)")),
                   "/Weapons/1/Levels", "expected an array"},
        BrokenCase{"EmptyPlayers", R"({"Players":[],"Weapons":[)" + Weapon(0) + "]}", "/Players",
                   "must hold at least one character"},
        BrokenCase{"MissingWeapons", std::string(R"({"Players":[)") + kPlayer + "]}", "/Weapons",
                   "must hold at least one weapon"},
        BrokenCase{"WeaponWithoutLevels",
                   WithWeapon(Replace(Weapon(0),
                                      R"({"PriceUpgrade":0,"Damage":20,"ReloadTime":1,"Accuracy":2})", "")),
                   "/Weapons/1/Levels", "must hold at least one level"},
        BrokenCase{"UnknownPrefab", Replace(Config(), R"("Prefab":"Gun")", R"("Prefab":"Gnu")"),
                   "/Weapons/0/Prefab", "unknown prefab \"Gnu\"; expected the name of a weapon prefab"},
        BrokenCase{"PrefabOfWrongKind", Replace(Config(), R"("Prefab":"Hero")", R"("Prefab":"Gun")"),
                   "/Players/0/Prefab", "prefab \"Gun\" is a weapon, expected a character"},
        BrokenCase{"MissingPrefab", Replace(Config(), R"("Prefab":"Hero",)", ""), "/Players/0/Prefab",
                   "missing; expected the name of a character prefab"},
        BrokenCase{"PrefabNotAString", Replace(Config(), R"("Prefab":"Hero")", R"("Prefab":3)"),
                   "/Players/0/Prefab", "expected a prefab name (a string), got"},
        BrokenCase{"UnknownModelIcon", Replace(Config(), R"("Icon":"Gun")", R"("Icon":"Gnu")"),
                   "/Weapons/0/Icon",
                   "no image \"Gnu\": expected a model icon (no models/Gnu.glb under the asset root) or a "
                   ".png path"},
        BrokenCase{"UnknownImageFile", Replace(Config(), "icons/hero.png", "icons/hera.png"),
                   "/Players/0/Icon", "no image \"icons/hera.png\" under the asset root"},
        BrokenCase{"IconNotAString", Replace(Config(), R"("Icon":"Gun")", R"("Icon":[])"), "/Weapons/0/Icon",
                   "expected an image name (a string), got"},
        BrokenCase{"ImageOutsideRoot", Replace(Config(), "icons/hero.png", "../hero.png"), "/Players/0/Icon",
                   "must be relative to the asset root"},
        BrokenCase{
            "UnknownLevelImage",
            Config(R"("Levels":[{"SceneIndex":1,"Icon":"icons/level.png"},{"SceneIndex":2,"Icon":"x.png"}])"),
            "/Levels/1/Icon", "no image \"x.png\""},
        BrokenCase{"StartWindowTooLarge", Config(R"("StartWindow":3)"), "/StartWindow",
                   "expected 0 (PlayerHud), 1 (WeaponHud) or 2 (WorldHud), got 3"},
        BrokenCase{"StartWindowUnknownName", Config(R"("StartWindow":"ShopHud")"), "/StartWindow",
                   "expected 0 (PlayerHud), 1 (WeaponHud) or 2 (WorldHud), got \"ShopHud\""},
        BrokenCase{"StartWindowNegative", Config(R"("StartWindow":-1)"), "/StartWindow", "got -1"},
        // Numbers with no use to a game: the cash overflows, a pool that does not exist.
        BrokenCase{"CashOutsideItsType", Config(R"("DefaultCash":4294967297)"), "/DefaultCash",
                   "out of range"},
        BrokenCase{"NegativeCash", Config(R"("DefaultCash":-5)"), "/DefaultCash",
                   "expected 0 to 1000000000, got -5"},
        BrokenCase{"HugePrice", Replace(Config(), R"("PricePurchase":10)", R"("PricePurchase":2000000000)"),
                   "/Weapons/0/PricePurchase", "expected 0 to 100000000"},
        BrokenCase{"NoSuchBulletPool",
                   Replace(Config(), R"("PricePurchase":10)", R"("PricePurchase":10,"BulletIndex":2)"),
                   "/Weapons/0/BulletIndex", "expected 0 to 1, got 2"},
        BrokenCase{"RangeBandInsideOut", Replace(Config(), R"("MaxRange":8)", R"("MaxRange":8,"MinRange":9)"),
                   "/Weapons/0/MaxRange", "expected 9.0 to 1000.0, got 8.0"},
        BrokenCase{"NegativeSpeed", Config(R"("PlayerWalkSpeed":-6)"), "/PlayerWalkSpeed",
                   "expected 0.0 to 30.0, got -6.0"},
        BrokenCase{
            "SpawnDelaysInsideOut",
            Config(
                R"("Levels":[{"SceneIndex":1,"Icon":"icons/level.png","EnemySpawnRateMin":3,"EnemySpawnRateMax":1}])"),
            "/Levels/0/EnemySpawnRateMax", "expected 3.0 to 600.0, got 1.0"},
        BrokenCase{"FloatBeyondFloat", Config(R"("PlayerWalkSpeed":1e39)"), "/PlayerWalkSpeed",
                   "out of range"},
        BrokenCase{"SurgeTooBig", PressureLevel(R"("SurgeSeconds":5,"SurgeEnemies":1000000)"),
                   "/Levels/0/SurgeEnemies", "expected 0 to 500"},
        BrokenCase{"SpawnRateEndZero", PressureLevel(R"("EnemySpawnRateEnd":0)"),
                   "/Levels/0/EnemySpawnRateEnd", "expected more than 0.0 and at most 600.0, got 0.0"},
        BrokenCase{"SpawnRateEndPastItsTop", PressureLevel(R"("EnemySpawnRateEnd":700)"),
                   "/Levels/0/EnemySpawnRateEnd", "expected more than 0.0 and at most 600.0, got 700.0"},
        BrokenCase{"SpawnAheadShareAboveOne", PressureLevel(R"("SpawnAheadShare":1.5)"),
                   "/Levels/0/SpawnAheadShare", "expected 0.0 to 1.0, got 1.5"},
        BrokenCase{"SpawnAheadDistanceNegative", PressureLevel(R"("SpawnAheadDistance":-2)"),
                   "/Levels/0/SpawnAheadDistance", "expected 0.0 to 1000.0, got -2.0"},
        BrokenCase{"SurgeEnemiesNegative", PressureLevel(R"("SurgeEnemies":-1)"), "/Levels/0/SurgeEnemies",
                   "expected 0 to 500, got -1"},
        BrokenCase{"SurgeAsLongAsTheLevel", PressureLevel(R"("SurgeSeconds":60,"SurgeEnemies":4)"),
                   "/Levels/0/SurgeSeconds", "must be shorter than the level's Duration"}),
    [](const ::testing::TestParamInfo<BrokenCase>& param) { return std::string(param.param.name); });

// No such file is written. The catch takes std::runtime_error, and only the file name is required
// in the message, as there is no member to point at.
TEST_F(GameConfigTest, MissingAssetNamesThePath) {
    try {
        GameConfig::Load("Nowhere");
        FAIL() << "loaded a missing asset";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("Nowhere.json"));
    }
}

// An enemy kind's numbers have ranges: a reward of 2e9 overflowed the cash at the kill, a
// swarm of a million sub-enemies took all memory.
TEST_F(GameConfigTest, EnemyConfigNumbersOutsideTheirRangeNameTheMember) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Two kinds of limit are met. A reward of 2000000000 fits an int but not the allowed 0 to
    // 1000000, whereas 4294967299 is 2^32 + 3 and does not fit 32 bits, so its message gives no
    // allowed range. Likewise 1e300 fits a double but not a float.
    const Case cases[] = {
        {R"({"Reward":2000000000})", "/Reward: expected 0 to 1000000, got 2000000000"},
        {R"({"SpawnSubEnemy":true,"SubEnemyCount":1000000})", "/SubEnemyCount: expected 0 to 32"},
        {R"({"WalkSpeed":-1})", "/WalkSpeed: expected 0.1 to 30.0, got -1.0"},
        {R"({"Health":0})", "/Health: expected 1 to 1000000, got 0"},
        {R"({"Damage":4294967299})", "/Damage: integer 4294967299 is out of range"},
        {R"({"AttackRate":1e300})", "/AttackRate: number 1e+300 is out of range"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, so the kind has to be read anew by each Load.
        assets.Write("Enemies/Odd.json", c.text);
        try {
            EnemyConfig::Load("Odd");
            // Records the failure and carries on, unlike FAIL, which would return and leave the
            // remaining cases unchecked.
            ADD_FAILURE() << "loaded " << c.text;
        } catch (const Engine::JsonError& error) {
            EXPECT_THAT(error.what(), HasSubstr(std::string("assets/Enemies/Odd.json: ") + c.message));
        }
    }
}

// SubEnemyCount stays 0 even with SpawnSubEnemy set: the loader accepts that pair and does not
// demand a count.
TEST_F(GameConfigTest, EnemyConfigKeepsDefaultsForMembersLeftOut) {
    assets.Write("Enemies/Imp.json", R"({"Reward":3,"SpawnSubEnemy":true})");
    const EnemyConfig imp = EnemyConfig::Load("Imp");
    EXPECT_EQ(imp.Reward, 3);
    EXPECT_TRUE(imp.SpawnSubEnemy);
    EXPECT_FLOAT_EQ(imp.WalkSpeed, 5.0f);
    EXPECT_EQ(imp.Health, 100);
    EXPECT_EQ(imp.Damage, 0);
    EXPECT_EQ(imp.SubEnemyCount, 0);

    // The opposite of a member left out: one that is present with the wrong type is an error and
    // does not fall back to the default of 100.
    assets.Write("Enemies/Bad.json", R"({"Health":"many"})");
    try {
        EnemyConfig::Load("Bad");
        FAIL() << "loaded a broken enemy kind";
    } catch (const Engine::JsonError& error) {
        EXPECT_THAT(error.what(), HasSubstr("assets/Enemies/Bad.json: /Health: expected an integer"));
    }
}

}  // namespace
