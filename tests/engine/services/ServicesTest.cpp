// The one owner of the engine's services: what the world's hooks still reach while it tears
// down, what each service says when reached outside its life, and that a new one starts empty.

#include "engine/anim/GltfLoader.h"
#include "engine/base/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RagdollComponent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Localization.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/UISystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// What a behaviour's OnDestroy could still do while the engine tears down.
struct Reached {
    bool physics = false;       // the level's bodies were still in the main world
    bool navigation = false;    // the level's mesh was still there
    bool ui = false;            // the canvases could still be laid out
    bool localisation = false;  // strings could still be read
    bool prefabs = false;       // templates could still be looked up
};

class Leaver : public Behaviour {
public:
    Leaver(Reached& reached, std::vector<std::string>& log) : _reached(&reached), _log(&log) {}

protected:
    void OnDestroy() override {
        _reached->physics = PhysicsSystem::IsRunning() && Physics::PhysicsWorld::Main().BodyCount() > 0;
        _reached->navigation = Navigation::IsRunning() && Navigation::GetMesh() != nullptr;
        _reached->ui = UI::UISystem::IsRunning();
        if (_reached->ui) UI::UISystem::Get().Layout();
        _reached->localisation = Localization::IsRunning() && !Localization::Get().GetString("Play").empty();
        _reached->prefabs = Prefabs::IsRunning() && Prefabs::Has("Crate");
        // The store is saved after the hooks: what they write survives the run.
        Storage::Default().SetString("LeftAt", "tear-down");
        _log->push_back("OnDestroy");
    }

private:
    Reached* _reached;
    std::vector<std::string>* _log;
};

class Thrower : public Behaviour {
protected:
    void OnDestroy() override { throw std::runtime_error("boom in OnDestroy"); }
};

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        _folder = std::filesystem::temp_directory_path() /
                  ("brindlefort-services-" + std::to_string(device()) + "-" + std::to_string(device()));
        Storage::SetDataDirectory(_folder);
    }
    void TearDown() override {
        Storage::Shutdown();
        Storage::SetDataDirectory({});
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }

    // A small level: ground and a crate (static colliders), a mesh baked from them, an agent, a
    // body, a canvas and a template.
    static void BuildLevel() {
        GameObject& ground = GameObject::Create("Ground");
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<BoxCollider>(glm::vec3(20.0f, 1.0f, 20.0f));
        GameObject::Create("Crate").AddComponent<BoxCollider>(glm::vec3(1.0f));
        Navigation::BakeScene({});
        GameObject& walker = GameObject::Create("Walker");
        walker.GetTransform().SetPosition({4.0f, 0.0f, 4.0f});
        walker.AddComponent<NavMeshAgent>();
        GameObject& box = GameObject::Create("Box");
        box.GetTransform().SetPosition({-4.0f, 2.0f, 0.0f});
        box.AddComponent<BoxCollider>(glm::vec3(0.5f));
        box.AddComponent<Rigidbody>();
        PhysicsSystem::Step(0.02f);
        UI::UIObjects::CreateCanvas("Hud");
        Prefabs::Define("Crate", "prop", Json::Value::object());
        Prefabs::RegisterFactory("prop", [](const PrefabDefinition& d, Transform* parent) -> GameObject& {
            return GameObject::Create(d.Name, parent);
        });
    }

    static bool AnyRunning() {
        return Services::IsRunning() || World::IsRunning() || PhysicsSystem::IsRunning() ||
               Navigation::IsRunning() || UI::UISystem::IsRunning() || Localization::IsRunning() ||
               Prefabs::IsRunning();
    }

    std::filesystem::path _folder;
};

}  // namespace

TEST_F(ServicesTest, TearDownRunsTheWorldsHooksWhileEveryOtherServiceStillRuns) {
    Reached reached;
    std::vector<std::string> log;
    {
        Services services;
        // First in the scene: the world's tear-down reaches it while the level still stands.
        GameObject::Create("Leaver").AddComponent<Leaver>(reached, log);
        BuildLevel();
        services.Shutdown();
        EXPECT_FALSE(AnyRunning());
    }
    EXPECT_EQ(log, std::vector<std::string>{"OnDestroy"});
    EXPECT_TRUE(reached.physics);
    EXPECT_TRUE(reached.navigation);
    EXPECT_TRUE(reached.ui);
    EXPECT_TRUE(reached.localisation);
    EXPECT_TRUE(reached.prefabs);
    EXPECT_FALSE(Storage::IsOpen()) << "the store closes with the services";
    EXPECT_EQ(KeyValueStore(_folder / Storage::kStoreFileName).GetString("LeftAt"), "tear-down");
}

TEST_F(ServicesTest, OutsideTheirLifeTheServicesNameThemselves) {
    struct Case {
        const char* service;
        std::function<void()> use;
    };
    const Case cases[] = {
        {"World", [] { World::Get(); }},
        {"World", [] { GameObject::Create("Orphan"); }},
        {"PhysicsWorld::Main", [] { Physics::PhysicsWorld::Main(); }},
        {"PhysicsWorld::Main", [] { PhysicsSystem::Step(0.02f); }},
        {"Navigation", [] { Navigation::GetMesh(); }},
        {"UISystem", [] { UI::UISystem::Get(); }},
        {"Localization", [] { Localization::Get(); }},
        {"Prefabs", [] { Prefabs::Has("Crate"); }},
    };
    auto expectRefused = [&](const char* when) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.service) + ", " + when);
            try {
                c.use();
                ADD_FAILURE() << "no exception";
            } catch (const ServiceNotRunning& error) {
                EXPECT_THAT(error.what(), testing::StartsWith(std::string(c.service) + ": used while"));
            }
        }
    };
    expectRefused("before any services");
    {
        Services services;
        for (const Case& c : cases) EXPECT_NO_THROW(c.use()) << c.service;
    }
    expectRefused("after the services went");
}

TEST_F(ServicesTest, ASecondOwnerIsRefusedAndTheFirstKeepsRunning) {
    Services services;
    Handle<GameObject> kept = GameObject::Create("Kept");
    EXPECT_THROW(Services(), std::logic_error);
    EXPECT_TRUE(World::IsRunning());
    EXPECT_TRUE(kept) << "the refused owner tore nothing down";
}

TEST_F(ServicesTest, ANewOwnerStartsEmpty) {
    const std::string model = Resources::ResolvePath("models/Barrel.glb").string();
    const std::filesystem::path ragdoll = Resources::ResolvePath("Ragdolls/Humanoid.json");
    std::shared_ptr<const Anim::ModelAsset> keptModel;
    std::shared_ptr<const Physics::RagdollDescription> keptRagdoll;
    {
        Services services;
        BuildLevel();
        keptModel = Anim::GltfLoader::Load(model);
        keptRagdoll = RagdollComponent::LoadDescription(ragdoll);
        EXPECT_EQ(Anim::GltfLoader::Load(model), keptModel) << "parsed once while the services run";
        EXPECT_EQ(RagdollComponent::LoadDescription(ragdoll), keptRagdoll);
    }
    EXPECT_EQ(Anim::GltfLoader::CachedCount(), 0u) << "the parsed models go with their owner";
    Services services;
    EXPECT_NE(Anim::GltfLoader::Load(model), keptModel) << "parsed anew";
    EXPECT_NE(RagdollComponent::LoadDescription(ragdoll), keptRagdoll) << "read anew";
    std::size_t objects = 0;
    World::Get().ForEach<Transform>([&](Transform&) { ++objects; }, true);
    EXPECT_EQ(objects, 0u);
    EXPECT_EQ(Physics::PhysicsWorld::Main().BodyCount(), 0u);
    EXPECT_EQ(Navigation::GetMesh(), nullptr);
    EXPECT_FALSE(Prefabs::Has("Crate"));
    EXPECT_FALSE(Prefabs::HasFactory("prop"));
    EXPECT_EQ(UI::UISystem::Get().BuildBatch().Vertices().size(), 0u) << "no canvas left over";
}

// A hook that throws while the world tears down does not leave services behind: every step
// runs, the failure comes out of Shutdown, and the next owner starts.
TEST_F(ServicesTest, AFailingHookStillEndsEveryService) {
    Services services;
    BuildLevel();
    GameObject::Create("Thrower").AddComponent<Thrower>();
    EXPECT_THAT([&] { services.Shutdown(); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("boom in OnDestroy")));
    EXPECT_FALSE(AnyRunning());
    EXPECT_NO_THROW(Services());
}

// Without Shutdown the destructor tears down the same way, logging what failed.
TEST_F(ServicesTest, TheDestructorLogsWhatShutdownWouldThrow) {
    LogCapture log;
    {
        Services services;
        GameObject::Create("Thrower").AddComponent<Thrower>();
    }
    EXPECT_FALSE(AnyRunning());
    EXPECT_TRUE(log.Contains("Engine::Services: tearing down the scenes failed"));
    EXPECT_TRUE(log.Contains("boom in OnDestroy"));
}
