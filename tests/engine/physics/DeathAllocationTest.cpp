// A unit's death to ragdoll must not touch the heap, Bullet's own blocks included: a level kills
// units all the time, and the counter here sees every allocation function (malloc and calloc
// too, where Bullet's blocks come from).

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RagdollComponent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"

#include "AllocationCounter.h"
#include "engine/physics/TestHumanoid.h"
#include "engine/physics/TestUnit.h"

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

std::filesystem::path RagdollFile() {
    const char* root = std::getenv("BRINDLEFORT_ASSETS");
    return (root ? std::filesystem::path(root) : std::filesystem::path("assets")) / "Ragdolls" /
           "Humanoid.json";
}

constexpr int kUnits = 6;

glm::mat4 Spot(int i) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(static_cast<float>(i) * 1.5f - 4.0f, 0, 0)),
                       glm::radians(static_cast<float>(i * 50)), glm::vec3(0, 1, 0));
}

void Step(Physics::PhysicsWorld& world, float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.02f) world.Step(0.02f);
}

}  // namespace

// Several ragdolls die at once, fall, lie, come back from the pool and die again elsewhere; no
// death allocates, the first ones included (the pool was warmed when the ragdolls were made).
TEST(RagdollDeath, AllocatesNothingFirstTimeOrAgain) {
    Physics::PhysicsWorld world;
    world.CreateBody({.Type = Physics::BodyType::Static,
                      .Collider = Physics::Shape::Box({50.0f, 1.0f, 50.0f}),
                      .Position = {0.0f, -1.0f, 0.0f}});
    const auto skeleton = Physics::Testing::MakeHumanoidSkeleton();
    const auto definition = std::make_shared<Physics::RagdollDefinition>(
        Physics::RagdollDescription::Load(RagdollFile()), skeleton);
    std::vector<std::unique_ptr<Physics::Ragdoll>> ragdolls;
    for (int i = 0; i < kUnits; ++i)
        ragdolls.push_back(std::make_unique<Physics::Ragdoll>(world, definition));
    std::vector<std::vector<glm::mat4>> poses;
    for (int i = 0; i < 2 * kUnits; ++i)
        poses.push_back(Physics::Testing::PoseAt(skeleton, Spot(i % kUnits)));
    Step(world, 0.1f);

    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kUnits; ++i) {
            Physics::Ragdoll& ragdoll = *ragdolls[static_cast<std::size_t>(i)];
            if (round > 0) ragdoll.Animate();
            const std::size_t before = Testing::AllocationCount();
            ragdoll.Simulate(poses[static_cast<std::size_t>(i + round) % poses.size()]);
            ragdoll.AddPushForce({0.0f, 1200.0f, -1000.0f}, Physics::ForceMode::Force);
            EXPECT_EQ(Testing::AllocationCount() - before, 0u) << "round " << round << ", ragdoll " << i;
        }
        Step(world, 1.0f);
    }
    // The deaths were real: every ragdoll fell.
    for (const auto& ragdoll : ragdolls) {
        EXPECT_TRUE(ragdoll->IsSimulated());
        EXPECT_LT(ragdoll->PartBody(0).Position().y, 0.5f);
    }
}

// Pools are made and dropped with every level: what a pool puts aside for its deaths goes back
// with it, so level after level the heap holds no more than after the first.
TEST(RagdollDeath, PoolsMadeAndDroppedDoNotGrowTheHeap) {
    const auto skeleton = Physics::Testing::MakeHumanoidSkeleton();
    const auto definition = std::make_shared<Physics::RagdollDefinition>(
        Physics::RagdollDescription::Load(RagdollFile()), skeleton);
    const auto pose = Physics::Testing::PoseAt(skeleton, glm::mat4(1.0f));
    auto level = [&] {
        Physics::PhysicsWorld world;
        world.CreateBody({.Type = Physics::BodyType::Static,
                          .Collider = Physics::Shape::Box({50.0f, 1.0f, 50.0f}),
                          .Position = {0.0f, -1.0f, 0.0f}});
        std::vector<std::unique_ptr<Physics::Ragdoll>> ragdolls;
        for (int i = 0; i < kUnits; ++i)
            ragdolls.push_back(std::make_unique<Physics::Ragdoll>(world, definition));
        for (auto& ragdoll : ragdolls) ragdoll->Simulate(pose);
        Step(world, 0.2f);
    };
    auto live = [] { return Testing::AllocationCount() - Testing::DeallocationCount(); };
    level();
    const std::size_t afterFirst = live();
    for (int i = 0; i < 4; ++i) level();
    EXPECT_LE(live(), afterFirst + 8) << "blocks kept per level: " << (live() - afterFirst) / 4;
}

struct UnitDeath : EngineFixture {};

// The same through the scene components, as a unit view dies: bodies simulated, colliders on, the
// push; then back to the pool and dead again.
TEST_F(UnitDeath, ThroughTheComponentsAllocatesNothing) {
    GameObject& ground = GameObject::Create("Ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>(glm::vec3(100.0f, 1.0f, 100.0f));
    const auto skeleton = Physics::Testing::MakeHumanoidSkeleton();
    const auto description = RagdollComponent::LoadDescription(RagdollFile());
    std::vector<RagdollComponent*> units;
    for (int i = 0; i < kUnits; ++i) {
        const glm::mat4 spot = Spot(i);
        GameObject& unit =
            Physics::Testing::MakeUnit(skeleton, glm::vec3(spot[3]), glm::quat_cast(glm::mat3(spot)));
        units.push_back(&unit.AddComponent<RagdollComponent>(description));
    }
    PhysicsSystem::Step(0.02f);
    for (int round = 0; round < 2; ++round) {
        for (RagdollComponent* unit : units) {
            const std::size_t before = Testing::AllocationCount();
            for (Rigidbody* body : unit->GetRigidbodies()) body->SetIsKinematic(false);
            for (Collider* collider : unit->GetColliders()) collider->SetEnabled(true);
            for (Rigidbody* body : unit->GetPushBodies()) body->AddForce({0.0f, 1200.0f, -1000.0f});
            EXPECT_EQ(Testing::AllocationCount() - before, 0u) << "round " << round;
            EXPECT_TRUE(unit->IsSimulated());
        }
        for (int step = 0; step < 25; ++step) PhysicsSystem::Step(0.02f);
        for (RagdollComponent* unit : units) {
            unit->GetGameObject().SetActive(false);
            unit->GetGameObject().SetActive(true);
        }
    }
}

// Bullet's blocks come from a heap that hands freed blocks out again: after a first use of a
// size, allocating it again calls no allocation function; every block keeps the alignment asked.
TEST(BulletHeap, ReusesFreedBlocksAndKeepsAlignment) {
    Physics::PhysicsWorld world;  // the physics module is in use: its heap is Bullet's
    const struct {
        std::size_t Size;
        int Alignment;
    } cases[] = {{1, 16}, {48, 16}, {100, 16}, {700, 64}, {5000, 16}, {16000, 128}, {3u << 20, 16}};
    for (const auto& c : cases) {
        void* first = btAlignedAlloc(c.Size, c.Alignment);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % static_cast<std::uintptr_t>(c.Alignment), 0u)
            << c.Size;
        static_cast<unsigned char*>(first)[c.Size - 1] = 0xab;  // the whole block is usable
        btAlignedFree(first);
        if (c.Size > (1u << 20)) continue;  // large blocks go back to the C library
        const std::size_t before = Testing::AllocationCount();
        void* again = btAlignedAlloc(c.Size, c.Alignment);
        EXPECT_EQ(Testing::AllocationCount() - before, 0u) << c.Size << " bytes allocated anew";
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(again) % static_cast<std::uintptr_t>(c.Alignment), 0u);
        btAlignedFree(again);
    }
}
