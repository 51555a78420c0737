/*
 * Checks how C++ records are written as JSON and read back, and how bad documents are refused.
 * ENGINE_JSON_RECORD names a struct's members; Write turns such a record into compact text, and
 * ReadTextInto fills an existing one, so plain members absent from the text keep what they held. A
 * misspelt member only draws a warning, while a wrong type, a missing required member or broken
 * syntax throws a JsonError with the source, a pointer to the place and the problem. The last
 * tests call Parse alone, for numbers too large and nesting too deep.
 */
#include "engine/storage/JsonRecord.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"

namespace RecordTest {

// Members deliberately out of alphabetical order: the document follows the declaration.
struct Progress {
    int SelectedPlayer = 0;
    // A fixed array is read only from exactly four elements; a shorter list is an error, not a
    // partial fill.
    std::array<int, 4> SelectedWeapons = {0, -1, -1, -1};
    int Cash = 0;
    int CashLvl = 0;
    int Enemies = 0;
    int EnemiesLvl = 0;
};
ENGINE_JSON_RECORD(Progress, SelectedPlayer, SelectedWeapons, Cash, CashLvl, Enemies, EnemiesLvl)

enum class Window { PlayerHud = 0, WeaponHud = 1, WorldHud = 2 };

struct Level {
    int PriceUpgrade = 0;
    float ReloadTime = 0;
    float Accuracy = 0;
};
ENGINE_JSON_RECORD(Level, PriceUpgrade, ReloadTime, Accuracy)

struct Weapon {
    std::string Label;
    bool AvailableByDefault = false;
    std::vector<Level> Levels;
};
ENGINE_JSON_RECORD(Weapon, Label, AvailableByDefault, Levels)

struct Config {
    int DefaultCash = 0;
    // Written and read as its number, so WorldHud is 2 in the text.
    Window StartWindow = Window::PlayerHud;
    std::vector<Weapon> Weapons;
    // Starts at a value other than zero, so a test can tell an untouched member from one that was
    // cleared.
    float PlayerWalkSpeed = 6;
    std::map<std::string, int> Prices;
    // Holds any JSON as it is, with object members in the order they were read.
    Engine::Json::Value Extra;
};
ENGINE_JSON_RECORD(Config, DefaultCash, StartWindow, Weapons, PlayerWalkSpeed, Prices, Extra)

// A strict file: members that must be there, a name that may not be empty, and an optional one.
struct Agent {
    // Reading an Agent without this member is an error, while Height may be absent or null.
    Engine::Json::Required<double> Radius;
    std::optional<double> Height;
};
ENGINE_JSON_RECORD(Agent, Radius, Height)

struct Unit {
    Engine::Json::Required<Engine::Json::NonEmptyString> Model;
    Engine::Json::Required<Agent> NavAgent;
    std::optional<Agent> Spare;  // when given, its Radius must be there too
    // The list itself may be absent, but an entry that is given may not be empty.
    std::vector<Engine::Json::NonEmptyString> Clips;
};
ENGINE_JSON_RECORD(Unit, Model, NavAgent, Spare, Clips)

}  // namespace RecordTest

namespace {

using namespace RecordTest;
namespace Json = Engine::Json;

TEST(JsonRecord, WritesCompactMembersInDeclarationOrder) {
    Progress progress;
    progress.Cash = 220;
    progress.CashLvl = 120;
    progress.Enemies = 7;
    progress.EnemiesLvl = 7;
    EXPECT_EQ(
        Json::Write(progress),
        R"({"SelectedPlayer":0,"SelectedWeapons":[0,-1,-1,-1],"Cash":220,"CashLvl":120,"Enemies":7,"EnemiesLvl":7})");
}

TEST(JsonRecord, NestedRecordsRoundTrip) {
    Config config;
    config.DefaultCash = 100;
    config.StartWindow = Window::WorldHud;
    config.PlayerWalkSpeed = 6.5f;
    config.Weapons = {{"Pistol", true, {{0, 1.5f, 0.1f}, {150, 1.2f, 0.05f}}},
                      {"Shotgun", false, {{0, 2, 8}}}};
    config.Prices = {{"a/b", 3}};
    config.Extra = Json::Value::parse(R"({"z":1,"a":[true,null]})");

    // Kept for the searches here and for comparison with a second write at the end. The Accuracy
    // search ends in a brace so that a longer number, such as the 0.10000000149011612 that 0.1f
    // widens to, cannot match.
    const std::string text = Json::Write(config);
    // Floats are written with the digits that make them, not the double they widen to.
    EXPECT_NE(text.find(R"("Accuracy":0.1})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("StartWindow":2)"), std::string::npos) << text;

    Config read;
    Json::ReadTextInto(text, read, "config");
    EXPECT_EQ(read.DefaultCash, 100);
    EXPECT_EQ(read.StartWindow, Window::WorldHud);
    EXPECT_EQ(read.PlayerWalkSpeed, 6.5f);
    ASSERT_EQ(read.Weapons.size(), 2u);
    EXPECT_EQ(read.Weapons[0].Label, "Pistol");
    EXPECT_TRUE(read.Weapons[0].AvailableByDefault);
    ASSERT_EQ(read.Weapons[0].Levels.size(), 2u);
    EXPECT_EQ(read.Weapons[0].Levels[1].PriceUpgrade, 150);
    EXPECT_EQ(read.Weapons[0].Levels[0].Accuracy, 0.1f);
    EXPECT_EQ(read.Weapons[1].Levels[0].Accuracy, 8.0f);
    EXPECT_EQ(read.Prices.at("a/b"), 3);
    EXPECT_EQ(Json::Dump(read.Extra), R"({"z":1,"a":[true,null]})");
    // Writing the copy again gives identical text, which also covers the members not compared one
    // by one.
    EXPECT_EQ(Json::Write(read), text);
}

TEST(JsonRecord, AbsentMembersKeepTheirValuesAndUnknownOnesAreReported) {
    Config config;
    // Differs from the default 0, so a kept value can be told from a reset one.
    config.DefaultCash = 5;
    Engine::LogCapture log;
    Json::ReadTextInto(R"({"Weapons":[{"Label":"Rifle","Levls":[]}],"PlayerWalkSped":9})", config,
                       "GameConfig.json");
    EXPECT_EQ(config.DefaultCash, 5);
    EXPECT_EQ(config.PlayerWalkSpeed, 6.0f);
    ASSERT_EQ(config.Weapons.size(), 1u);
    EXPECT_TRUE(config.Weapons[0].Levels.empty());

    const auto warnings = log.Texts(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    // The nested member is reported first, with a pointer to its weapon; a member of the top
    // object has no pointer to show.
    EXPECT_EQ(warnings[0], R"(GameConfig.json: /Weapons/0: unknown member "Levls" ignored)");
    EXPECT_EQ(warnings[1], R"(GameConfig.json: unknown member "PlayerWalkSped" ignored)");
}

struct WrongCase {
    const char* document;
    // A JSON Pointer to the member at fault, empty for the document as a whole.
    const char* pointer;
    const char* problem;  // part of the message
};

class JsonRecordWrongTypeTest : public ::testing::TestWithParam<WrongCase> {};

TEST_P(JsonRecordWrongTypeTest, NamesTheSourceAndThePointerOfTheMember) {
    const WrongCase& c = GetParam();
    Config config;
    try {
        Json::ReadTextInto(c.document, config, "assets/GameConfig.json");
        FAIL() << "no error for " << c.document;
    } catch (const Engine::JsonError& error) {
        EXPECT_EQ(error.Source(), "assets/GameConfig.json");
        EXPECT_EQ(error.Pointer(), c.pointer) << error.what();
        EXPECT_NE(error.Problem().find(c.problem), std::string::npos) << error.what();
        EXPECT_EQ(std::string(error.what()).find("assets/GameConfig.json: "), 0u) << error.what();
    }
}

// 3000000000 is an integer but exceeds the 2147483647 that a 32-bit int holds. A number is not
// taken for a bool, nor null for an absent string. The key a/b~c appears in its pointer as
// a~1b~0c, since JSON Pointer writes ~ as ~0 and / as ~1 to keep the slash free as separator.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonRecordWrongTypeTest,
    ::testing::Values(
        WrongCase{R"([1,2])", "", "expected an object, got array"},
        WrongCase{R"({"DefaultCash":"lots"})", "/DefaultCash", "expected an integer, got string"},
        WrongCase{R"({"DefaultCash":1.5})", "/DefaultCash", "expected an integer"},
        WrongCase{R"({"DefaultCash":3000000000})", "/DefaultCash", "out of range"},
        WrongCase{R"({"PlayerWalkSpeed":true})", "/PlayerWalkSpeed", "expected a number"},
        WrongCase{R"({"Weapons":{}})", "/Weapons", "expected an array, got object"},
        WrongCase{R"({"Weapons":[{},{"Levels":5}]})", "/Weapons/1/Levels", "expected an array"},
        WrongCase{R"({"Weapons":[{"Levels":[{"Accuracy":"x"}]}]})", "/Weapons/0/Levels/0/Accuracy",
                  "expected a number"},
        WrongCase{R"({"Weapons":[{"AvailableByDefault":1}]})", "/Weapons/0/AvailableByDefault",
                  "expected true or false"},
        WrongCase{R"({"Prices":{"a/b~c":"x"}})", "/Prices/a~1b~0c", "expected an integer"},
        WrongCase{R"({"Weapons":[{"Label":null}]})", "/Weapons/0/Label", "expected a string, got null"}));

TEST(JsonRecord, RequiredMembersNonEmptyNamesAndOptionalOnes) {
    Unit unit;
    Json::ReadTextInto(R"({"Model":"m.glb","NavAgent":{"Radius":0.4},"Clips":["a"]})", unit, "unit.json");
    EXPECT_EQ(unit.Model->Text, "m.glb");
    // The arrow reaches the Agent inside the outer Required; the star then unwraps the Required
    // around the double.
    EXPECT_EQ(*unit.NavAgent->Radius, 0.4);
    EXPECT_FALSE(unit.NavAgent->Height.has_value()) << "absent stays empty";
    EXPECT_FALSE(unit.Spare.has_value());
    Json::ReadTextInto(R"({"Model":"m","NavAgent":{"Radius":1,"Height":2},"Spare":{"Radius":3}})", unit, "u");
    EXPECT_EQ(unit.NavAgent->Height, 2.0);
    ASSERT_TRUE(unit.Spare.has_value());
    EXPECT_EQ(*unit.Spare->Radius, 3.0);
    // The unit still holds Height 2 from an earlier read, so an empty Height can only come from
    // the null.
    Json::ReadTextInto(R"({"Model":"m","NavAgent":{"Radius":1,"Height":null}})", unit, "u");
    EXPECT_FALSE(unit.NavAgent->Height.has_value()) << "null empties it";
    // Required leaves no trace in the text, and an empty optional is written as null, not left
    // out.
    EXPECT_EQ(Json::Write(unit.NavAgent), R"({"Radius":1.0,"Height":null})");

    const std::pair<const char*, const char*> broken[] = {
        {R"({"NavAgent":{"Radius":1}})", "u.json: /Model: missing"},
        {R"({"Model":"m"})", "u.json: /NavAgent: missing"},
        {R"({"Model":"m","NavAgent":{"Height":1}})", "u.json: /NavAgent/Radius: missing"},
        {R"({"Model":"m","NavAgent":{"Radius":1},"Spare":{}})", "u.json: /Spare/Radius: missing"},
        {R"({"Model":"","NavAgent":{"Radius":1}})",
         "u.json: /Model: expected a non-empty string, got string \"\""},
        {R"({"Model":7,"NavAgent":{"Radius":1}})",
         "u.json: /Model: expected a non-empty string, got number 7"},
        {R"({"Model":"m","NavAgent":{"Radius":1},"Clips":["a",""]})",
         "u.json: /Clips/1: expected a non-empty"},
        {R"({"Model":"m","NavAgent":{"Radius":1,"Height":"tall"}})",
         "u.json: /NavAgent/Height: expected a number"},
    };
    for (const auto& [document, message] : broken) {
        // A new Unit per document, so that nothing filled by an earlier one is there when a member
        // is missing.
        Unit fresh;
        try {
            Json::ReadTextInto(document, fresh, "u.json");
            // Records the failure and goes on, where FAIL would leave the test and skip the
            // remaining documents.
            ADD_FAILURE() << "accepted " << document;
        } catch (const Engine::JsonError& error) {
            EXPECT_EQ(std::string(error.what()).find(message), 0u) << error.what();
        }
    }
}

TEST(JsonRecord, FixedArraysNeedTheirExactLength) {
    Progress progress;
    try {
        Json::ReadTextInto(R"({"SelectedWeapons":[0,1],"Cash":9})", progress, "model");
        FAIL();
    } catch (const Engine::JsonError& error) {
        EXPECT_STREQ(error.what(), "model: /SelectedWeapons: expected 4 elements, got 2");
    }
}

TEST(JsonRecord, SyntaxErrorsNameTheSource) {
    Progress progress;
    try {
        Json::ReadTextInto(R"({"Cash":)", progress, "assets/broken.json");
        FAIL();
    } catch (const Engine::JsonError& error) {
        EXPECT_EQ(std::string(error.what()).find("assets/broken.json: not valid JSON"), 0u) << error.what();
    }
}

}  // namespace

namespace {

// Documents the parser refuses past its syntax: each failure is a JsonError naming the source
// and the member at fault, never the JSON library's own exception.
struct RefusedCase {
    // Becomes part of the test's name through the generator below, so it must be unique and made
    // of letters and digits.
    const char* name;
    std::string text;
    std::string pointer;
    std::string problem;
};

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }
// The pointer to the array that sits depth levels inside the outermost one: ZerosPointer(2) is
// /0/0, the innermost array of Nested(3), which is [[[]]].
std::string ZerosPointer(std::size_t depth) {
    std::string pointer;
    for (std::size_t i = 0; i < depth; ++i) pointer += "/0";
    return pointer;
}

class JsonRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(JsonRefusedTest, IsAJsonErrorNamingTheMember) {
    const RefusedCase& c = GetParam();
    try {
        Engine::Json::Parse(c.text, "assets/x.json");
        FAIL() << "parsed";
    } catch (const Engine::JsonError& error) {
        EXPECT_EQ(error.Source(), "assets/x.json");
        EXPECT_EQ(error.Pointer(), c.pointer) << error.what();
        EXPECT_NE(error.Problem().find(c.problem), std::string::npos) << error.what();
    }
}

// 1e620 and 1e999 lie beyond the largest double, about 1.8e308. Indices count from zero, so the
// number after 1, the object and [3] is /a/3. The outermost array has an empty pointer and each
// level adds /0, so the first array past the limit, number kMaxDepth + 1, has kMaxDepth of them.
// FarTooDeep expects the same pointer: the error names that first array, not the deepest.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonRefusedTest,
    ::testing::Values(
        RefusedCase{"TopLevelHugeNumber", "1e620", "", "number overflow"},
        RefusedCase{"HugeMember", R"({"Cash":1,"Enemies":-1e620})", "/Enemies", "number overflow"},
        RefusedCase{"HugeElement", R"({"a":[1,{"b":2},[3],1e999]})", "/a/3", "number overflow"},
        RefusedCase{"InsideNestedArray", R"({"a":[[0,[1e999]]]})", "/a/0/1/0", "number overflow"},
        RefusedCase{"TooDeep", Nested(Engine::Json::kMaxDepth + 1), ZerosPointer(Engine::Json::kMaxDepth),
                    "nested deeper"},
        RefusedCase{"FarTooDeep", Nested(100000), ZerosPointer(Engine::Json::kMaxDepth), "nested deeper"}),
    [](const auto& param) { return std::string(param.param.name); });

// Together with TooDeep this fixes the limit: kMaxDepth arrays are accepted, one more is refused.
TEST(JsonParse, NestingUpToTheLimitIsRead) {
    const Engine::Json::Value value = Engine::Json::Parse(Nested(Engine::Json::kMaxDepth));
    EXPECT_TRUE(value.is_array());
}

}  // namespace
