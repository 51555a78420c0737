// The level view: its spawn points are the holder's direct children, and the remaining time
// reaches whoever listens.

#include "LevelTestSupport.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/Delegate.h"
#include "game/level/LevelView.h"

using Game::Level::LevelView;

namespace {

using LevelViewTest = EngineFixture;

}  // namespace

// A1 hangs below A and is created before B, so a search through the whole tree would bring three
// points, with A1 among them. Only A and B, in the order they were added, may appear.
TEST_F(LevelViewTest, SpawnPointsAreTheHoldersChildrenInOrderWithoutGrandchildren) {
    Engine::GameObject& root = Engine::GameObject::Create("Level");
    Engine::GameObject& holder = Engine::GameObject::Create("SpawnPoints", &root.GetTransform());
    Engine::GameObject& a = Engine::GameObject::Create("A", &holder.GetTransform());
    Engine::GameObject::Create("A1", &a.GetTransform());
    Engine::GameObject& b = Engine::GameObject::Create("B", &holder.GetTransform());
    Engine::GameObject& empty = Engine::GameObject::Create("Empty", &root.GetTransform());

    // The children exist before the view is added, so the test fixes only what the view finds at
    // that time.
    auto& view = root.AddComponent<LevelView>(nullptr, &holder.GetTransform(), Game::Level::CameraBounds{});
    ASSERT_EQ(view.SpawnPoints().size(), 2u);
    EXPECT_EQ(view.SpawnPoints()[0], &a.GetTransform());
    EXPECT_EQ(view.SpawnPoints()[1], &b.GetTransform());

    // A holder without children gives an empty list; here the view's own object is the holder.
    auto& bare = empty.AddComponent<LevelView>(nullptr, &empty.GetTransform(), Game::Level::CameraBounds{});
    EXPECT_TRUE(bare.SpawnPoints().empty());
}

TEST_F(LevelViewTest, TheRemainingTimeReachesListenersAndNobodyListeningIsFine) {
    Engine::GameObject& root = Engine::GameObject::Create("Level");
    auto& view = root.AddComponent<LevelView>();
    Game::Config::LevelConfig config;
    config.Duration = 60.0f;
    config.EnemiesOnStart = 3;
    view.SetLvlConfig(config);
    EXPECT_EQ(view.Duration(), 60.0f);
    EXPECT_EQ(view.EnemiesOnStart(), 3);

    view.FireTimeElapsed(12.0f);  // nobody listens yet
    std::vector<float> heard;
    auto record = [&](float t) { heard.push_back(t); };
    // The listener writes to a local list by reference, so both must live until the last time is
    // fired.
    view.ON_TIME_ELAPSED += Game::Core::Delegate<void(float)>::FromObject(record);
    view.FireTimeElapsed(0.5f);
    view.FireTimeElapsed(-0.01f);
    // The 12.0 fired before anyone listened is not delivered later, and -0.01 arrives as it is:
    // the view does not hold the time at zero.
    EXPECT_EQ(heard, (std::vector<float>{0.5f, -0.01f}));
}
