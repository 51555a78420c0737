/*
 * Drives SceneManager through loads and unloads and checks what is left in the world. A load only
 * queues a request: the scene's registered callback builds it during RunRoutines, when the
 * listeners are notified too and the returned operation is done. The tests therefore run Frame, or
 * single phases of it, between asking and checking. One journal takes the hooks of the recorders
 * placed in the scenes, another list the load notifications. Build indices name registered scenes,
 * while GetSceneAt counts positions among the loaded ones.
 */
#include "SceneTestSupport.h"

#include "engine/base/Log.h"

using namespace Engine;
using Journal = std::vector<std::string>;

namespace {

// Records every SceneLoaded raise and builds three small scenes.
class SceneFixture : public SceneTest::WorldFixture {
protected:
    // The base SetUp goes first, so the scenes are registered on the engine state it prepares.
    void SetUp() override {
        WorldFixture::SetUp();
        SceneManager::RegisterScene(0, "Game", [this](Scene&) {
            GameObject::Create("GameRoot").AddComponent<SceneTest::Recorder>(journal, "game");
        });
        // While the callback runs, the scene is not yet loaded but already last in the list, so it
        // finds itself at GetSceneCount() - 1. Root 2 is Spawns, the third name created; Enemy
        // becomes its child and adds an object but no root.
        SceneManager::RegisterScene(1, "Level1", [this](Scene& scene) {
            EXPECT_FALSE(scene.IsLoaded());
            for (const char* name : {"Light", "LevelView", "Spawns"}) GameObject::Create(name);
            GameObject::Create("Enemy", &SceneManager::GetSceneAt(SceneManager::GetSceneCount() - 1)
                                             .GetRootGameObjects()[2]
                                             ->GetTransform())
                .AddComponent<SceneTest::Recorder>(journal, "level1");
        });
        SceneManager::RegisterScene(2, "Level2", [](Scene&) { GameObject::Create("Level2Root"); });
        // Writes one entry per load: Game! for a single load of Game, Level1+ for an additive load
        // of Level1.
        listener = SceneManager::SceneLoaded().Add([this](Scene& scene, LoadSceneMode mode) {
            loaded.push_back(scene.GetName() + (mode == LoadSceneMode::Additive ? "+" : "!"));
        });
    }

    static std::vector<std::string> LoadedSceneNames() {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < SceneManager::GetSceneCount(); ++i)
            names.push_back(SceneManager::GetSceneAt(i).GetName());
        return names;
    }

    Journal journal;
    std::vector<std::string> loaded;
    int listener = 0;
};

}  // namespace

TEST_F(SceneFixture, AdditiveLoadCompletesOnALaterFrameWithTheNotification) {
    AsyncOperationPtr game = SceneManager::LoadScene(0, LoadSceneMode::Single);
    EXPECT_FALSE(game->IsDone());
    EXPECT_TRUE(loaded.empty());
    Frame();
    EXPECT_TRUE(game->IsDone());
    EXPECT_EQ(loaded, (std::vector<std::string>{"Game!"}));
    // The recorder is made in the routines phase, after the frame's updates. LateUpdate still
    // follows in the same Frame, yet neither it nor Start is recorded.
    EXPECT_EQ(journal, (Journal{"game.Awake", "game.OnEnable"}));  // woken before the notification

    bool completedSeen = false;
    AsyncOperationPtr level = SceneManager::LoadScene(1, LoadSceneMode::Additive);
    level->OnCompleted([&](AsyncOperation&) { completedSeen = true; });
    World::Get().RunUpdate();
    World::Get().RunLateUpdate();
    EXPECT_FALSE(level->IsDone()) << "a load must not complete within the frame that asked for it";
    World::Get().RunRoutines();
    EXPECT_TRUE(completedSeen);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Game!", "Level1+"}));
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"Game", "Level1"}));
    EXPECT_EQ(&SceneManager::GetActiveScene(),
              &SceneManager::GetSceneAt(0));  // additive keeps the active one

    Scene& scene = SceneManager::GetSceneAt(1);
    EXPECT_TRUE(scene.IsLoaded());
    EXPECT_EQ(scene.GetBuildIndex(), 1);
    std::vector<std::string> roots;
    for (GameObject* root : scene.GetRootGameObjects()) roots.push_back(root->GetName());
    EXPECT_EQ(roots, (std::vector<std::string>{"Light", "LevelView", "Spawns"}));
    // Three roots plus Enemy under Spawns.
    EXPECT_EQ(scene.GetObjectCount(), 4u);
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), &scene);
    EXPECT_EQ(SceneManager::GetSceneByName("Level2"), nullptr);
}

TEST_F(SceneFixture, UnloadAsyncByIndexAndAtOnceByName) {
    SceneManager::LoadScene(0);
    SceneManager::LoadScene(1, LoadSceneMode::Additive);
    SceneManager::LoadScene(2, LoadSceneMode::Additive);
    Frame();
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"Game", "Level1", "Level2"}));
    Handle<GameObject> level2Root = SceneManager::GetSceneAt(2).GetRootGameObjects()[0];
    journal.clear();

    AsyncOperationPtr unload = SceneManager::UnloadSceneAsync(1);
    EXPECT_FALSE(unload->IsDone());
    EXPECT_EQ(SceneManager::GetSceneCount(), 3u);
    Frame();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"Game", "Level2"}));
    // The unload happens in the routines phase, before LateUpdate, so only the game's recorder
    // gets that last pass. The frame's earlier entries are not compared.
    const Journal tail(journal.end() - 3, journal.end());
    EXPECT_EQ(tail, (Journal{"level1.OnDisable", "level1.OnDestroy", "game.LateUpdate"}));
    // Position 1 now holds Level2, yet nothing is unloaded: the argument is a build index, and
    // that of Level1 is no longer loaded.
    EXPECT_TRUE(SceneManager::UnloadSceneAsync(1)->IsDone());  // nothing loaded: done at once

    // By name the unload happens within the call: the root is gone with no Frame between, and a
    // second call finds no such scene.
    EXPECT_TRUE(SceneManager::UnloadScene("Level2"));
    EXPECT_FALSE(level2Root.Exists());
    EXPECT_FALSE(SceneManager::UnloadScene("Level2"));
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"Game"}));
}

TEST_F(SceneFixture, SingleLoadReplacesEverythingLoaded) {
    GameObject::Create("Stray");  // lands in the default scene of an empty world
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"Untitled"}));
    SceneManager::LoadScene(0);
    SceneManager::LoadScene(1, LoadSceneMode::Additive);
    Frame();
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"Game", "Level1"}));
    // The reloaded scene will have the same name, so only a handle to the old root shows that it
    // was replaced.
    Handle<GameObject> oldRoot = SceneManager::GetSceneAt(0).GetRootGameObjects()[0];

    journal.clear();
    SceneManager::LoadScene(0, LoadSceneMode::Single);  // the game's full restart
    // Running this phase alone keeps per-frame hooks out of the journal. Both old scenes are torn
    // down, in list order, before the new Game wakes.
    World::Get().RunRoutines();
    EXPECT_FALSE(oldRoot.Exists());
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"Game"}));
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Game");
    EXPECT_EQ(journal, (Journal{"game.OnDisable", "game.OnDestroy", "level1.OnDisable", "level1.OnDestroy",
                                "game.Awake", "game.OnEnable"}));
}

TEST_F(SceneFixture, ListenersCanUnsubscribeWhileNotified) {
    int calls = 0;
    int self = 0;
    // The lambda reads self by reference when it runs, after Add has stored the id there. Its
    // removal must not disturb the fixture's listener, which still hears of both loads.
    self = SceneManager::SceneLoaded().Add([&](Scene&, LoadSceneMode) {
        ++calls;
        SceneManager::SceneLoaded().Remove(self);
    });
    SceneManager::LoadScene(0);
    SceneManager::LoadScene(2, LoadSceneMode::Additive);
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loaded.size(), 2u);
}

TEST_F(SceneFixture, BadRequestsNameWhatIsWrong) {
    EXPECT_THROW(SceneManager::LoadScene(7), std::out_of_range);
    EXPECT_THROW(SceneManager::RegisterScene(1, "Again", nullptr), std::invalid_argument);
    EXPECT_THROW(SceneManager::RegisterScene(-1, "Negative", nullptr), std::invalid_argument);
    EXPECT_EQ(SceneManager::GetSceneCountInBuildSettings(), 3);

    LogCapture log;
    // The callback fails after creating an object. The exception does not escape Frame but ends up
    // in the operation and the log, and the half-built scene is not among the loaded ones.
    SceneManager::RegisterScene(5, "Broken", [](Scene&) {
        GameObject::Create("HalfBuilt");
        throw std::runtime_error("missing spawn points");
    });
    AsyncOperationPtr load = SceneManager::LoadScene(5, LoadSceneMode::Additive);
    Frame();
    // It ends, as failed: whoever waits for the scene hears why instead of waiting for ever.
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Failed());
    EXPECT_EQ(load->Error(), "Scene 'Broken' (build index 5): missing spawn points");
    EXPECT_TRUE(log.Contains("Scene 'Broken' (build index 5): missing spawn points"));
    EXPECT_EQ(SceneManager::GetSceneByName("Broken"), nullptr);
}

TEST_F(SceneFixture, ObjectsMovedUnderAnotherScenesNodeChangeScene) {
    SceneManager::LoadScene(0);
    SceneManager::LoadScene(2, LoadSceneMode::Additive);
    Frame();
    Scene& game = SceneManager::GetSceneAt(0);
    Scene& level = SceneManager::GetSceneAt(1);
    GameObject& parent = *game.GetRootGameObjects()[0];
    GameObject& mover = GameObject::Create("Mover", &level.GetRootGameObjects()[0]->GetTransform());
    GameObject::Create("MoverChild", &mover.GetTransform());
    EXPECT_EQ(&mover.GetScene(), &level);
    // Reparenting takes the child along: Mover and MoverChild both change scene, so unloading
    // Level2 afterwards leaves Mover alive.
    mover.GetTransform().SetParent(&parent.GetTransform());
    EXPECT_EQ(&mover.GetScene(), &game);
    EXPECT_EQ(&mover.GetTransform().GetChild(0).GetGameObject().GetScene(), &game);
    Handle<GameObject> moved = mover;
    EXPECT_TRUE(SceneManager::UnloadScene("Level2"));
    EXPECT_TRUE(moved.Exists());
}

namespace {

// Waits forever; a scene whose objects run it is unloaded under it.
class Waiter : public Behaviour {
public:
    Routine Forever() {
        for (;;) co_await NextFrame();
    }

protected:
    // Two routines per Waiter: the three in Busy give the six counted below.
    void Start() override {
        StartRoutine(Forever());
        StartRoutine(Forever());
    }
};

}  // namespace

TEST_F(SceneFixture, ASingleLoadDropsTheRoutinesOfWhatItUnloads) {
    SceneManager::RegisterScene(3, "Busy", [](Scene&) {
        for (int i = 0; i < 3; ++i) GameObject::Create("Busy").AddComponent<Waiter>();
    });
    SceneManager::LoadScene(3);
    // The first Frame completes the load in its routines phase, too late for Start; the second
    // starts the waiters.
    Frame();
    Frame();  // Start ran: six routines wait
    EXPECT_EQ(World::Get().GetRoutineCount(), 6u);
    SceneManager::LoadScene(2, LoadSceneMode::Single);
    World::Get().RunRoutines();  // the load completes inside the same phase that steps them
    EXPECT_EQ(World::Get().GetRoutineCount(), 0u);
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"Level2"}));

    // A listener may start work of its own on the new scene.
    int steps = 0;
    // Hears only of loads from here on, so Level2 gets no Waiter. For Busy it adds one to the
    // first root: four waiters with two routines each make the eight expected below.
    SceneManager::SceneLoaded().Add([&steps](Scene& scene, LoadSceneMode) {
        auto& waiter = scene.GetRootGameObjects()[0]->AddComponent<Waiter>();
        (void)waiter;
        ++steps;
    });
    SceneManager::LoadScene(3, LoadSceneMode::Additive);
    Frame();
    Frame();
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(World::Get().GetRoutineCount(), 8u);
}
