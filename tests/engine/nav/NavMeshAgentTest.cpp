/*
 * Runs navigation agents as scene components against a small level of box colliders. A mesh is
 * baked from the scene, or set by hand, and Navigation::Update is then called in steps of a
 * sixtieth of a second, after which the tests read the transforms, the agents' state and the
 * crowd's count. An agent may exist before the mesh does, but it takes a destination only once it
 * stands on one. Mesh and crowd are reached through the static Navigation calls, so agents of one
 * test share them.
 */
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// BoxCollider takes full sizes: the ground's top is at y = 0, and the wall covers x from -8 to 8
// and z from -0.5 to 0.5. The positions and limits in the tests rest on these numbers.
struct LevelFixture : EngineFixture {
    void SetUp() override {
        GameObject& ground = GameObject::Create("Ground");
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<BoxCollider>(glm::vec3(40.0f, 1.0f, 40.0f));
        GameObject& wall = GameObject::Create("Wall");
        wall.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
        wall.AddComponent<BoxCollider>(glm::vec3(16.0f, 2.0f, 1.0f));
    }
    static void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kDt) Navigation::Update(kDt);
    }
    static NavMeshAgent& Agent(const char* name, glm::vec3 at) {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition(at);
        return object.AddComponent<NavMeshAgent>();
    }
};

}  // namespace

TEST_F(LevelFixture, AgentsWaitForTheMeshThenWalkAroundTheLevelsProps) {
    NavMeshAgent& zombie = Agent("Zombie", {0.0f, 0.0f, -4.0f});
    EXPECT_FALSE(zombie.IsOnNavMesh()) << "no mesh baked yet";
    EXPECT_FALSE(zombie.SetDestination({0.0f, 0.0f, 4.0f}));

    Navigation::BakeScene({});
    ASSERT_NE(Navigation::GetMesh(), nullptr);
    EXPECT_TRUE(zombie.IsOnNavMesh());
    zombie.SetSpeed(4.0f);
    ASSERT_TRUE(zombie.SetDestination({0.0f, 0.0f, 4.0f}));
    // Round the wall's end the way is about 18.5 m even when hugging the corners, some 4.6 s at
    // speed 4, so ten seconds leave ample room for turning and slowing down.
    Run(10.0f);
    const glm::vec3 p = zombie.GetTransform().GetPosition();
    EXPECT_TRUE(zombie.HasArrived());
    EXPECT_NEAR(p.z, 4.0f, 0.75f) << "the transform follows the agent";
    // It walked toward +Z at the end and faces that way (turned by the agent).
    EXPECT_GT(zombie.GetTransform().Forward().z, 0.3f);
}

TEST_F(LevelFixture, CharacterMovedByCodeIsKeptOutOfTheWall) {
    Navigation::BakeScene({});
    NavMeshAgent& player = Agent("Player", {0.0f, 0.0f, -3.0f});
    Transform& t = player.GetTransform();
    for (int frame = 0; frame < 120; ++frame) {
        // Each step starts from the position the last update left, so corrections carry over.
        // Uncorrected, 120 frames at 5 m/s would cover 10 m and end beyond the wall at z = 7.
        t.SetPosition(t.GetPosition() + glm::vec3(0.0f, 0.0f, 5.0f * kDt));  // walks by position
        Navigation::Update(kDt);
    }
    EXPECT_LT(t.GetPosition().z, -0.5f - 0.3f) << "kept outside the wall";
    EXPECT_GT(t.GetPosition().z, -1.2f) << "and right up against it";
}

TEST_F(LevelFixture, StoppedAgentStaysEnabledAndDisabledAgentLeavesTheCrowd) {
    Navigation::BakeScene({});
    NavMeshAgent& zombie = Agent("Zombie", {-15.0f, 0.0f, -15.0f});
    zombie.SetDestination({15.0f, 0.0f, -15.0f});
    Run(1.0f);
    zombie.SetIsStopped(true);
    // Time to brake: the reference position must be taken once the agent stands.
    Run(0.3f);
    const glm::vec3 at = zombie.GetTransform().GetPosition();
    Run(1.0f);
    EXPECT_LT(glm::length(zombie.GetTransform().GetPosition() - at), 0.01f);
    EXPECT_TRUE(zombie.IsOnNavMesh());
    EXPECT_EQ(Navigation::GetCrowd()->AgentCount(), 1);
    zombie.SetEnabled(false);
    EXPECT_EQ(Navigation::GetCrowd()->AgentCount(), 0);
    EXPECT_FALSE(zombie.IsOnNavMesh());
    zombie.SetEnabled(true);
    EXPECT_TRUE(zombie.IsOnNavMesh());
    EXPECT_FALSE(zombie.IsStopped()) << "a re-enabled agent starts afresh";
}

// A crowd sized for fewer walkers than a scene enables: the ones past its size stand unplaced
// instead of ending the run, and one takes a freed place when it is enabled again.
TEST_F(LevelFixture, AgentsPastTheCrowdsSizeStandUnplacedUntilThereIsRoom) {
    // The mesh is set before the agents are made, so they ask for the two places in order and the
    // third finds none.
    Navigation::SetMesh(Nav::NavMesh::Bake(Navigation::CollectStaticGeometry(), {}), {.MaxAgents = 2});
    NavMeshAgent& first = Agent("First", {-10.0f, 0.0f, -10.0f});
    Agent("Second", {-8.0f, 0.0f, -10.0f});
    NavMeshAgent* third = nullptr;
    EXPECT_NO_THROW(third = &Agent("Third", {-6.0f, 0.0f, -10.0f}));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(Navigation::GetCrowd()->AgentCount(), 2);
    EXPECT_FALSE(third->IsOnNavMesh());
    EXPECT_FALSE(third->SetDestination({0.0f, 0.0f, -10.0f}));
    first.SetEnabled(false);
    // The count goes from 2 to 1 as the first leaves, stays there as the unplaced third is
    // disabled, and is 2 again once the third is enabled.
    third->SetEnabled(false);
    third->SetEnabled(true);
    EXPECT_TRUE(third->IsOnNavMesh());
    EXPECT_EQ(Navigation::GetCrowd()->AgentCount(), 2);
}
