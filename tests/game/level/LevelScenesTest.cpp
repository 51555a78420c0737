// The shipped level scenes: each builds from its data without a warning, its spawn points lie on
// the navigation mesh baked from its colliders, and its enemy pools hold the level's mix of
// kinds as the balance sheet states it.

#include "LevelTestSupport.h"

#include "engine/base/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/config/GameConfig.h"
#include "game/core/ComponentPoolFactory.h"
#include "game/level/LevelView.h"
#include "game/level/enemy/EnemyModuleView.h"
#include "game/level/enemy/EnemyView.h"
#include "game/level/scenes/LevelNavMesh.h"
#include "game/level/scenes/LevelScenes.h"

#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace Game::Level;

namespace {

// The "Enemy mix" table of the balance sheet: level name -> regular kinds, sub-enemy kinds.
std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> MixTable() {
    // A sheet that cannot be opened is not reported here: the first getline fails, the map comes
    // back empty, and the caller's check of its size against the number of levels is what fails.
    std::ifstream in(BRINDLEFORT_BALANCE_SHEET);
    std::string line;
    std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> mix;
    bool inTable = false;
    // Splits a row at the pipes and trims spaces. The nothing before the leading pipe counts as a
    // cell, so "| Farm | Walker, Runner | Small |" gives "", "Farm", "Walker, Runner", "Small":
    // the name sits at index 1 and the two lists at 2 and 3.
    auto cells = [](const std::string& row) {
        std::vector<std::string> out;
        std::stringstream ss(row);
        std::string cell;
        while (std::getline(ss, cell, '|')) {
            // In a blank cell both searches return npos, and substr from npos would throw, so such
            // a cell becomes an empty string instead.
            const auto a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
            out.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
        }
        return out;
    };
    // Turns "Walker, Runner" into "ZombieWalker", "ZombieRunner", the form the pooled objects are
    // named in. An empty cell gives an empty list, because getline on an empty stream fails at
    // once.
    auto kinds = [](const std::string& list) {
        std::vector<std::string> out;
        std::stringstream ss(list);
        std::string kind;
        while (std::getline(ss, kind, ','))
            out.push_back("Zombie" + kind.substr(kind.find_first_not_of(' ')));
        return out;
    };
    // Rows count from the heading to the next line that starts with "##", so tables of other
    // sections stay out of the map. The heading line sets the flag and is then dropped by the
    // filter below, as it does not start with a pipe.
    while (std::getline(in, line)) {
        if (line.rfind("## Enemy mix", 0) == 0)
            inTable = true;
        else if (inTable && line.rfind("##", 0) == 0)
            break;
        // The space after the pipe matters: a ruler row written as "|---|" fails this test, while
        // the title row is recognised by its "Regular kinds" cell.
        if (!inTable || line.rfind("| ", 0) != 0 || line.find("Regular kinds") != std::string::npos) continue;
        const auto c = cells(line);
        // A repeated level name replaces the earlier row, so a duplicate leaves the map with fewer
        // entries than the table has rows.
        if (c.size() >= 4) mix[c[1]] = {kinds(c[2]), kinds(c[3])};
    }
    return mix;
}

// Learns what a pool holds by borrowing one view from it and reading the object's name. The result
// keeps the order of the pools, so comparing it with a row of the mix table checks the order of
// the kinds as well as the kinds themselves. A pool that hands out null shows up as "(empty pool)"
// in the failure text.
std::vector<std::string> KindsOf(const Enemy::EnemyModuleView::Pools& pools) {
    std::vector<std::string> out;
    for (auto* pool : pools) {
        auto* view = pool->Get<Enemy::EnemyView>();
        out.push_back(view ? view->GetGameObject().GetName() : "(empty pool)");
        pool->Release(view);
    }
    return out;
}

class LevelScenesTest : public LevelTest::UnitFixture {};

}  // namespace

// Levels are built and destroyed one at a time because the navigation mesh is reached through a
// global: with two levels alive, GetMesh could not tell whose mesh is being checked.
TEST_F(LevelScenesTest, EveryLevelBuildsWithItsSpawnPointsOnTheMeshAndItsMix) {
    // Opened before the first load, so the loop at the end sees what was logged while reading the
    // data, building the scenes and destroying them.
    Engine::LogCapture log;
    const auto levels = Scenes::LoadLevelScenes();
    const auto config = Game::Config::GameConfig::Load();
    // An ASSERT, since the loop indexes config.Levels by build index and should not run on lists
    // of different lengths.
    ASSERT_EQ(levels.size(), config.Levels.size()) << "one scene per configured level";
    const auto mix = MixTable();
    ASSERT_EQ(mix.size(), levels.size()) << "the balance sheet's mix table has a row per level";
    for (const auto& level : levels) {
        SCOPED_TRACE(level.Source);
        // Build indices of levels start at 1, so the level with BuildIndex 4 is compared with
        // config.Levels[3].
        EXPECT_EQ(config.Levels[static_cast<std::size_t>(level.BuildIndex - 1)].SceneIndex, level.BuildIndex);
        EXPECT_EQ(config.Levels[static_cast<std::size_t>(level.BuildIndex - 1)].Label, level.Name);
        Engine::GameObject& root = Scenes::BuildLevelScene(level, {.UseNavCache = false});
        const Engine::Nav::NavMesh* mesh = Engine::Navigation::GetMesh();
        ASSERT_NE(mesh, nullptr);
        auto& view = *root.GetComponent<LevelView>();
        ASSERT_EQ(view.SpawnPoints().size(), level.SpawnPoints.size());
        for (Engine::Transform* point : view.SpawnPoints()) {
            const glm::vec3 at = point->GetPosition();
            // The search box reaches 0.1 sideways and 0.5 up or down, but the check after it is a
            // full 3D distance under 0.05. A point 0.3 above the mesh is therefore found and still
            // fails, as does one 0.08 to the side.
            const auto on = mesh->NearestPoint(at, {0.1f, 0.5f, 0.1f});
            EXPECT_TRUE(on && glm::distance(*on, at) < 0.05f)
                << point->GetGameObject().GetName() << " at (" << at.x << ", " << at.z << ") is off the mesh";
        }
        auto& pools = *root.GetComponent<Enemy::EnemyModuleView>();
        // Stops here with a readable message; mix.at below would otherwise throw for an unknown
        // level name.
        ASSERT_TRUE(mix.contains(level.Name)) << "no mix row for " << level.Name;
        EXPECT_EQ(KindsOf(pools.EnemiesMap.at(Enemy::EnemyType::Enemy)), mix.at(level.Name).first);
        EXPECT_EQ(KindsOf(pools.EnemiesMap.at(Enemy::EnemyType::SubEnemy)), mix.at(level.Name).second);
        EXPECT_NE(view.Light(), nullptr);
        EXPECT_GT(view.CameraBoundsOfLevel().Extents.x, 0.0f);
        Engine::DestroyImmediate(root);
        // Checked on each pass, so a mesh left over from one level cannot satisfy the checks of
        // the next.
        EXPECT_EQ(Engine::Navigation::GetMesh(), nullptr) << "the level's mesh goes with it";
    }
    // Info lines and below are fine; a warning or anything more severe fails with its own text as
    // the message.
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, Engine::LogLevel::Warning) << line.text;
}

// Starts from one valid description and breaks a single member per case, then checks that the
// exception names both the file and the path of that member.
TEST_F(LevelScenesTest, BadLevelDataNamesTheFileAndMember) {
    struct Case {
        const char* patch;
        const char* mentions;
    };
    // Left without its closing brace on purpose of the cases: each patch starts with a comma and
    // ends with the brace, so good plus patch is one complete object. The map is two rows of two
    // tiles, which is what the row length and off-the-ground cases rely on.
    const std::string good = R"({"BuildIndex": 1, "Name": "T", "Look": {}, "Tiles": {"g": "TileGrass"},
        "Map": ["gg", "gg"], "Props": [], "SpawnPoints": [[1, 1]],
        "CameraBounds": {"Center": [0, 0, 0], "Extents": [1, 0, 1]}, "Enemies": ["ZombieWalker"])";
    // The prop limit counts across entries. A diagonal from (-500, -500) to (500, 500) is about
    // 1414.2 long, which at a step of 0.25 makes 5656 steps and 5657 props. The first entry stays
    // under 10000; the second brings the sum to 11314, so the error points at /Props/1.
    const Case cases[] = {
        {R"(, "BuildIndex": 0})", "/BuildIndex: expected a whole number from 1 to 1000, got 0"},
        // Past int: an error, not the low bits (4294967297 was read as 1, 4294967299 as 3).
        {R"(, "BuildIndex": 4294967297})", "/BuildIndex: expected a whole number from 1 to 1000"},
        {R"(, "PoolSize": 4294967299})", "/PoolSize: expected a whole number from 0 to 128"},
        {R"(, "PoolSize": 2000000000})", "/PoolSize: expected a whole number from 0 to 128"},
        {R"(, "PoolSize": 2.5})", "/PoolSize: expected a whole number"},
        // A prop at 1e38 crashed the bake; a step of 1e-30 or a row to 1e38 converted a float
        // outside int; a step of 1e-4 made millions of props.
        {R"(, "Props": [{"Model": "Crate", "At": [1e38, 0]}]})",
         "/Props/0/At/0: expected a number from -512"},
        {R"(, "Props": [{"Model": "Crate", "From": [0, 0], "To": [1e38, 0], "Step": 2}]})", "/Props/0/To/0"},
        {R"(, "Props": [{"Model": "Crate", "From": [0, 0], "To": [4, 0], "Step": 1e-30}]})",
         "/Props/0/Step: expected a number from 0.25"},
        {R"(, "Props": [{"Model": "Crate", "From": [0, 0], "To": [4, 0], "Step": 1e-4}]})", "/Props/0/Step"},
        {R"(, "Props": [{"Model": "Crate", "At": [0, 0], "Yaw": 1e39}]})", "/Props/0/Yaw"},
        {R"(, "Props": [{"Model": "Crate", "At": [0, 0], "Y": -1e9}]})", "/Props/0/Y"},
        {R"(, "Props": [{"Model": "Crate", "From": [-500, -500], "To": [500, 500], "Step": 0.25},
                        {"Model": "Crate", "From": [-500, 500], "To": [500, -500], "Step": 0.25}]})",
         "/Props/1/Step: makes 5657 props, past the 10000"},
        {R"(, "CameraBounds": {"Center": [0, 0, 0], "Extents": [1, 0, 1e30]}})", "/CameraBounds/Extents/2"},
        {R"(, "Look": {"FogStart": -1e40}})", "/Look/FogStart"},
        {R"(, "Map": ["gg", "g"]})", "/Map/1: every row must be 2 tiles long"},
        {R"(, "Map": ["gx", "gg"]})", "/Map/0: tile letter 'x' is not in /Tiles"},
        {R"(, "Props": [{"Model": "Spaceship", "At": [0, 0]}]})",
         "/Props/0/Model: no model \"models/Spaceship.glb\""},
        {R"(, "Props": [{"Model": "Crate"}]})", "/Props/0: needs \"At\" or \"From\" and \"To\""},
        {R"(, "Props": [{"Model": "../../etc/passwd", "At": [0, 0]}]})",
         "/Props/0/Model: Resources: asset name"},
        {R"(, "SpawnPoints": [[30, 0]]})", "/SpawnPoints/0: lies off the ground"},
        {R"(, "Enemies": []})", "/Enemies: expected an array of names"},
        // Members the level cannot do without, and members of the wrong kind.
        {R"(, "CameraBounds": {"Center": [0, 0, 0]}})", "/CameraBounds/Extents: missing"},
        {R"(, "Props": [{"Model": "Crate", "From": [0, 0], "Step": 2}]})", "/Props/0/To: missing"},
        {R"(, "Props": [{"At": [0, 0]}]})", "/Props/0/Model: missing"},
        {R"(, "Name": ""})", "/Name: expected a non-empty string"},
        {R"(, "Look": {"Sun": 5}})", "/Look/Sun: expected an object, got number"},
        {R"(, "Tiles": {"g": 1}})", "/Tiles/g: expected a string, got number"},
        {R"(, "SpawnPoints": [[1, 1, 1]]})", "/SpawnPoints/0: expected 2 elements, got 3"},
        {R"(, "PoolSize": null})", "/PoolSize: expected a whole number from 0 to 128, got null"},
    };
    for (const Case& c : cases) {
        // A later duplicate member wins in the parser, so each case overrides one member.
        std::string text = good + c.patch;
        try {
            Scenes::LevelSceneData::Parse(text, "Levels/Test.json");
            // Reached when Parse did not throw. It records the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.patch;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("Levels/Test.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
    {
        // A member the level does not read is named once and left alone.
        Engine::LogCapture log;
        // This "Look" overrides the empty one in the valid text. FogEnd is a member the parser
        // knows, so comparing the whole list of warnings also shows that it drew none.
        Scenes::LevelSceneData::Parse(good + R"(, "Look": {"Haze": 1, "FogEnd": 80}})", "Levels/Test.json");
        EXPECT_EQ(log.Texts(Engine::LogLevel::Warning),
                  std::vector<std::string>{R"(Levels/Test.json: /Look: unknown member "Haze" ignored)"});
    }
    // The name is a real template, so parsing accepts it; the error comes later, when the scene is
    // built and the pool needs an enemy. That is why Parse stands outside the EXPECT_THROW.
    auto data =
        Scenes::LevelSceneData::Parse(good + R"(, "Enemies": ["SurvivorRanger"]})", "Levels/Test.json");
    EXPECT_THROW(Scenes::BuildLevelScene(data, {.UseNavCache = false}), Engine::JsonError)
        << "a pool of something that is not an enemy";
}

TEST_F(LevelScenesTest, ASecondLoadReadsTheBakedMeshBack) {
    const auto levels = Scenes::LoadLevelScenes();
    // The process id keeps test runs going on at the same time out of each other's folder. The
    // removal below clears what an earlier process with the same id may have left.
    const auto folder =
        std::filesystem::temp_directory_path() / ("brindlefort-navcache-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // The loop value is also the expected answer: the first pass finds an empty folder and must
    // bake, the second must find what the first wrote.
    for (bool cached : {false, true}) {
        Engine::GameObject& root =
            Scenes::BuildLevelScene(levels.front(), {.NavCacheFolder = folder, .UseShippedNavMesh = false});
        EXPECT_EQ(root.GetComponent<Scenes::LevelNavMesh>()->FromCache(), cached);
        Engine::DestroyImmediate(root);
    }
    std::filesystem::remove_all(folder);
}

// The build bakes every level's mesh into assets/navmesh: a level's first load reads it and
// bakes nothing; a level whose geometry changed since finds no mesh of its key and bakes.
TEST_F(LevelScenesTest, AFirstLoadReadsTheShippedMeshAndChangedContentBakes) {
    const auto levels = Scenes::LoadLevelScenes();
    const auto folder =
        std::filesystem::temp_directory_path() / ("brindlefort-navship-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    for (const auto& level : levels) {
        // The shipped mesh stays enabled here, unlike in the test above, and the run's own folder
        // starts out absent.
        Engine::GameObject& root = Scenes::BuildLevelScene(level, {.NavCacheFolder = folder});
        EXPECT_TRUE(root.GetComponent<Scenes::LevelNavMesh>()->FromCache()) << level.Name;
        Engine::DestroyImmediate(root);
    }
    // The folder's absence is the proof: a single bake among the levels would have created it.
    EXPECT_FALSE(std::filesystem::exists(folder)) << "nothing was baked into the run's cache";

    Scenes::LevelSceneData changed = levels.front();
    // One more prop, using a model the level already has, is enough to change the geometry so that
    // the shipped mesh no longer matches.
    changed.Props.push_back({.Model = changed.Props.front().Model, .Position = {3.0f, 0.0f, 3.0f}});
    Engine::GameObject& root = Scenes::BuildLevelScene(changed, {.NavCacheFolder = folder});
    EXPECT_FALSE(root.GetComponent<Scenes::LevelNavMesh>()->FromCache());
    EXPECT_TRUE(std::filesystem::exists(folder)) << "its bake went to the run's cache";
    Engine::DestroyImmediate(root);
    std::filesystem::remove_all(folder);
}

// Through the build list, as the game loads a level: next to the game scene, then unloaded.
TEST_F(LevelScenesTest, ALevelLoadedByItsBuildIndexBringsItsMeshAndTakesItAwayWhenUnloaded) {
    // One engine frame driven by hand. Scene loads and unloads are asynchronous, so the test has
    // to run frames for them to finish; destroyed objects are flushed last, after the updates that
    // may have destroyed them.
    auto frame = [] {
        Engine::World& world = Engine::World::Get();
        world.RunUpdate();
        world.RunRoutines();
        world.RunLateUpdate();
        world.FlushDestroyed();
    };
    Engine::SceneManager::RegisterScene(0, "Game",
                                        [](Engine::Scene&) { Engine::GameObject::Create("GameView"); });
    // Six levels, and with the game scene registered above at index 0 the build list holds seven.
    EXPECT_EQ(Scenes::RegisterLevelScenes({.UseNavCache = false}), 6);
    EXPECT_EQ(Engine::SceneManager::GetSceneCountInBuildSettings(), 7);
    Engine::SceneManager::LoadScene(0);
    frame();
    // Additive, so the scene at index 0 stays loaded beside the level; the last check depends on
    // it.
    auto load = Engine::SceneManager::LoadScene(4, Engine::LoadSceneMode::Additive);
    // Capped at five frames, so a load that does not finish fails the assertion below instead of
    // hanging the run.
    for (int i = 0; i < 5 && !load->IsDone(); ++i) frame();
    ASSERT_TRUE(load->IsDone());
    Engine::Scene* level = Engine::SceneManager::GetSceneByBuildIndex(4);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetName(), "Junkyard");
    ASSERT_EQ(level->GetRootCount(), 1u);
    EXPECT_NE(level->GetRootGameObjects().front()->GetComponent<LevelView>(), nullptr);
    EXPECT_NE(Engine::Navigation::GetMesh(), nullptr);

    auto unload = Engine::SceneManager::UnloadSceneAsync(4);
    for (int i = 0; i < 5 && !unload->IsDone(); ++i) frame();
    EXPECT_EQ(Engine::SceneManager::GetSceneByBuildIndex(4), nullptr);
    EXPECT_EQ(Engine::Navigation::GetMesh(), nullptr) << "the level's mesh is cleared with it";
    EXPECT_NE(Engine::SceneManager::GetSceneByBuildIndex(0), nullptr) << "the game scene stays";
}

// A spawn point inside a prop's margin is moved onto the walkable ground beside it.
TEST_F(LevelScenesTest, ASpawnPointInsideAPropIsSnappedOntoTheMesh) {
    // A spawn point at the crate's own centre and a second one in the open, at (-3, -3), to tell
    // moving a blocked point from disturbing a good one.
    const auto data = Scenes::LevelSceneData::Parse(
        R"({"BuildIndex": 1, "Name": "T", "Look": {}, "Tiles": {"g": "TileGrass"},
            "Map": ["ggg", "ggg", "ggg"], "Props": [{"Model": "Crate", "At": [2, 2]}],
            "SpawnPoints": [[2, 2], [-3, -3]], "CameraBounds": {"Center": [0, 0, 0], "Extents": [1, 0, 1]},
            "Enemies": ["ZombieWalker"], "PoolSize": 1})",
        "Levels/Test.json");
    Engine::GameObject& root = Scenes::BuildLevelScene(data, {.UseNavCache = false});
    const auto& points = root.GetComponent<LevelView>()->SpawnPoints();
    ASSERT_EQ(points.size(), 2u);
    const glm::vec3 moved = points[0]->GetPosition();
    // Together with the next check this puts the moved point in a ring around the crate, between
    // 0.5 and 2.0 from its centre. Height is left out of both distances.
    EXPECT_GT(glm::distance(glm::vec2(moved.x, moved.z), glm::vec2(2, 2)), 0.5f) << "off the crate";
    EXPECT_LT(glm::distance(glm::vec2(moved.x, moved.z), glm::vec2(2, 2)), 2.0f) << "beside it";
    const auto on = Engine::Navigation::GetMesh()->NearestPoint(moved, {0.05f, 0.5f, 0.05f});
    EXPECT_TRUE(on && glm::distance(*on, moved) < 0.05f);
    const glm::vec3 kept = points[1]->GetPosition();
    EXPECT_LT(glm::distance(glm::vec2(kept.x, kept.z), glm::vec2(-3, -3)), 0.05f)
        << "a point on the mesh stays";
    EXPECT_LT(std::abs(kept.y), 0.25f) << "at the ground's height";
}

// A copy from a level's pool has its agent off until its controller places it, so it appears
// where it is put instead of sliding there from where its template stood.
TEST_F(LevelScenesTest, APooledEnemyIsPlacedWhereItIsPutNotSlidThere) {
    const auto levels = Scenes::LoadLevelScenes();
    Engine::GameObject& root = Scenes::BuildLevelScene(levels.front(), {.UseNavCache = false});
    auto& pools = *root.GetComponent<Enemy::EnemyModuleView>();
    auto* view = pools.EnemiesMap.at(Enemy::EnemyType::Enemy).front()->Get<Enemy::EnemyView>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->NavAgent()->IsEnabled());
    // A spawn point serves as the target because it lies on the mesh, which the agent needs once
    // it is enabled.
    const glm::vec3 spawn = root.GetComponent<LevelView>()->SpawnPoints().front()->GetPosition();
    // The order is the point of the test: position first, with the agent off, then enable it, then
    // one navigation step. An agent enabled earlier would hold on to its old place and travel from
    // there.
    view->SetPosition(spawn);
    view->NavAgent()->SetEnabled(true);
    Engine::Navigation::Update(1.0f / 60.0f);
    EXPECT_TRUE(view->NavAgent()->IsOnNavMesh());
    // After a step of 1/60 s the view must still be within 0.1 of the spawn point, seen from
    // above.
    EXPECT_LT(glm::distance(glm::vec2(view->Position().x, view->Position().z), glm::vec2(spawn.x, spawn.z)),
              0.1f);
}
