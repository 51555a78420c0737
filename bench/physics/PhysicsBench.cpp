// bench_physics: the ragdolls' figures, measured in one run on one core.
//
//   1. The physics step with 50 ragdolls falling (their first second), per step and per
//      falling ragdoll; goal at most 45 us per falling ragdoll per step.
//   2. The same step once all 50 have come to rest; goal at most 5 % of the falling figure.
//   3. Turning an animated unit into a ragdoll: the library call (bodies take the pose, become
//      simulated, joints on, the push) and the same through the scene components, as a unit
//      view does it part by part; goal at most 50 us, for the mean and for the 99th percentile.
//      First deaths (a ragdoll fresh from its pool's creation) and later ones are apart, 400 each.
//      Also counted: heap allocations during the switch (the goal is none; Bullet's own pools
//      included), by test_support_allocations, which sees every allocation function.
// Every figure is over ordinary runs: each sample counts, the slow ones too. Times are the CPU time
// of the benchmark's thread, so that time spent preempted by other work is not taken for ours.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RagdollComponent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"

#include "../../tests/engine/physics/TestHumanoid.h"
#include "../../tests/engine/physics/TestUnit.h"
#include "AllocationCounter.h"
#include "support/CpuClock.h"
#include "support/Goals.h"
#include "support/OneCore.h"
#include "support/Stats.h"

#include <glm/gtc/matrix_transform.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

using namespace Engine;
using Clock = Bench::ThreadCpuClock;  // CPU time of this thread (see support/CpuClock.h)

namespace {

constexpr float kStep = 0.02f;
constexpr int kRagdolls = 50;
constexpr int kDeathRounds = 8;  // rounds of 50 deaths on pooled ragdolls (a long level's steady state)

// The assets beside the executable (where the build puts them), unless BRINDLEFORT_ASSETS says.
std::filesystem::path DescriptionFile() {
    if (const char* root = std::getenv("BRINDLEFORT_ASSETS"))
        return std::filesystem::path(root) / "Ragdolls/Humanoid.json";
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::path("assets") : exe.parent_path() / "assets") / "Ragdolls/Humanoid.json";
}

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

long Allocations() { return static_cast<long>(Testing::AllocationCount()); }

glm::mat4 Spot(int i) {
    // A 10 × 5 grid, 2.5 m apart, each turned a little: units killed all over the level.
    const glm::vec3 at(static_cast<float>(i % 10) * 2.5f - 11.0f, 0.0f,
                       static_cast<float>(i / 10) * 2.5f - 5.0f);
    return glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(static_cast<float>(i * 37)),
                       glm::vec3(0, 1, 0));
}

glm::vec3 Push(const glm::mat4& root) {
    const glm::vec3 forward = glm::normalize(glm::vec3(root[2]));
    return forward * -1000.0f + glm::vec3(0.0f, 1200.0f, 0.0f);
}

void LibraryFigures(const Physics::RagdollSkeleton& skeleton,
                    const std::shared_ptr<const Physics::RagdollDefinition>& definition,
                    Bench::Goals& goals) {
    // First deaths, in kDeathRounds fresh worlds of kRagdolls each, so that their p99 is over as
    // many deaths as the pooled figure's (over one world's 50 it would be the single slowest).
    // The last world goes on to the step figures.
    std::unique_ptr<Physics::PhysicsWorld> world;
    std::vector<std::unique_ptr<Physics::Ragdoll>> ragdolls;
    std::vector<double> falling, resting, deaths;
    long allocationsInDeaths = 0;
    for (int round = 0; round < kDeathRounds; ++round) {
        ragdolls.clear();
        world = std::make_unique<Physics::PhysicsWorld>();
        world->CreateBody({.Type = Physics::BodyType::Static,
                           .Collider = Physics::Shape::Box({60.0f, 1.0f, 60.0f}),
                           .Position = {0.0f, -1.0f, 0.0f}});
        for (int i = 0; i < kRagdolls; ++i)
            ragdolls.push_back(std::make_unique<Physics::Ragdoll>(*world, definition));
        for (int i = 0; i < 10; ++i) world->Step(kStep);  // every body parked: this must cost next to nothing
        for (int i = 0; i < kRagdolls; ++i) {
            const auto pose = Physics::Testing::PoseAt(skeleton, Spot(i));
            const long before = Allocations();
            const auto start = Clock::now();
            ragdolls[static_cast<std::size_t>(i)]->Simulate(pose);
            ragdolls[static_cast<std::size_t>(i)]->AddPushForce(Push(Spot(i)), Physics::ForceMode::Force);
            const auto end = Clock::now();
            // Read before the sample is stored: growing the samples' vector is the bench's own
            // allocation.
            allocationsInDeaths += Allocations() - before;
            deaths.push_back(Micros(start, end));
        }
    }
    // The first second: everything falls.
    for (int step = 0; step < 50; ++step) {
        const auto start = Clock::now();
        world->Step(kStep);
        falling.push_back(Micros(start, Clock::now()));
    }
    // On to rest (3 s after the fall at most, by force if need be), then measure.
    int restedAfter = 0;
    for (; restedAfter < 200; ++restedAfter) {
        bool all = true;
        for (const auto& r : ragdolls) all = all && r->IsAtRest();
        if (all) break;
        world->Step(kStep);
    }
    for (int step = 0; step < 100; ++step) {
        const auto start = Clock::now();
        world->Step(kStep);
        resting.push_back(Micros(start, Clock::now()));
    }
    const Bench::Summary fall = Bench::Summarise(falling), rest = Bench::Summarise(resting);
    const Bench::Summary first = Bench::Summarise(deaths);
    std::printf("physics step, %d ragdolls (11 bodies, 10 joints each), library level:\n", kRagdolls);
    std::printf(
        "  falling:  %8.1f us per step (p99 %.1f: figures, no goal)  = %5.1f us per falling ragdoll per step "
        " (goal <= 45)\n",
        fall.Mean, fall.P99, fall.Mean / kRagdolls);
    std::printf(
        "  at rest:  %8.1f us per step (p99 %.1f: figures, no goal)  = %5.1f %% of falling (goal <= 5 %%); "
        "all at "
        "rest %.2f s after the fall (figure, no goal)\n",
        rest.Mean, rest.P99, 100.0 * rest.Mean / fall.Mean, 1.0 + restedAfter * kStep);
    std::printf(
        "  first death (Simulate + push): mean %.1f us, p99 %.1f us over %zu (goals <= 50), %.2f heap "
        "allocations "
        "per death (figure, no goal: a first death may warm up)\n",
        first.Mean, first.P99, first.Count,
        static_cast<double>(allocationsInDeaths) / static_cast<double>(first.Count));
    goals.AtMost("library: step per falling ragdoll (mean)", fall.Mean / kRagdolls, 45.0, " us", 1);
    goals.AtMost("library: step at rest, share of falling", 100.0 * rest.Mean / fall.Mean, 5.0, " %", 1);
    goals.AtMost("library: first death of a ragdoll (mean)", first.Mean, 50.0, " us", 1);
    goals.AtMost("library: first death of a ragdoll (p99)", first.P99, 50.0, " us", 1);
    // A second round of deaths on the same (pooled) ragdolls: the steady state of a long level.
    deaths.clear();
    allocationsInDeaths = 0;
    for (int round = 0; round < kDeathRounds; ++round) {
        for (int i = 0; i < kRagdolls; ++i) {
            auto& r = *ragdolls[static_cast<std::size_t>(i)];
            r.Animate();
            const auto pose = Physics::Testing::PoseAt(skeleton, Spot((i + round * 7) % kRagdolls));
            const long before = Allocations();
            const auto start = Clock::now();
            r.Simulate(pose);
            r.AddPushForce(Push(Spot(i)), Physics::ForceMode::Force);
            const auto end = Clock::now();
            // Read before the sample is stored: growing the samples' vector is the bench's own allocation.
            allocationsInDeaths += Allocations() - before;
            deaths.push_back(Micros(start, end));
        }
        world->Step(kStep);
    }
    const Bench::Summary again = Bench::Summarise(deaths);
    std::printf(
        "  death again on pooled ragdolls: mean %.1f us, p99 %.1f us (goals <= 50), %.2f heap allocations "
        "per death "
        "(goal 0)\n",
        again.Mean, again.P99, static_cast<double>(allocationsInDeaths) / static_cast<double>(deaths.size()));
    goals.AtMost("library: death of a pooled ragdoll (mean)", again.Mean, 50.0, " us", 1);
    goals.AtMost("library: death of a pooled ragdoll (p99)", again.P99, 50.0, " us", 1);
    goals.Exactly("library: heap allocations in pooled deaths", allocationsInDeaths, 0);
}

GameObject& MakeUnit(const Physics::RagdollSkeleton& skeleton, const glm::mat4& spot) {
    return Physics::Testing::MakeUnit(skeleton, glm::vec3(spot[3]), glm::quat_cast(glm::mat3(spot)));
}

// A unit's bones and their animated placement, put back when the unit comes out of the pool, as
// its animator would (these test units have none): without it a unit would die again from the
// pose it fell into, lying in the ground.
struct Pose {
    struct Bone {
        Transform* Node;
        glm::vec3 Position;
        glm::quat Rotation;
    };
    std::vector<Bone> Bones;

    static void Take(Transform& node, Pose& pose) {
        for (Transform* child : node.GetChildren()) {
            pose.Bones.push_back({child, child->GetLocalPosition(), child->GetLocalRotation()});
            Take(*child, pose);
        }
    }
    void Restore() const {
        for (const Bone& b : Bones) {
            b.Node->SetLocalPosition(b.Position);
            b.Node->SetLocalRotation(b.Rotation);
        }
    }
};

void SceneFigures(const Physics::RagdollSkeleton& skeleton, Bench::Goals& goals) {
    Services services;  // the scene's world and physics, for these figures only
    GameObject& ground = GameObject::Create("Ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>(glm::vec3(120.0f, 1.0f, 120.0f));
    const auto description = RagdollComponent::LoadDescription(DescriptionFile());
    std::vector<RagdollComponent*> units;
    std::vector<Pose> poses(kRagdolls);
    for (int i = 0; i < kRagdolls; ++i) {
        GameObject& unit = MakeUnit(skeleton, Spot(i));
        Pose::Take(unit.GetTransform(), poses[static_cast<std::size_t>(i)]);
        units.push_back(&unit.AddComponent<RagdollComponent>(description));
    }
    PhysicsSystem::Step(kStep);

    std::vector<double> deaths, falling, resting;
    long allocations = 0;
    for (int round = 0; round < kDeathRounds; ++round) {
        for (int i = 0; i < kRagdolls; ++i) {
            RagdollComponent& unit = *units[static_cast<std::size_t>(i)];
            const long before = Allocations();
            const auto start = Clock::now();
            // As a unit view dies: every body simulated, every collider on, then the push.
            for (Rigidbody* body : unit.GetRigidbodies()) body->SetIsKinematic(false);
            for (Collider* collider : unit.GetColliders()) collider->SetEnabled(true);
            const glm::vec3 push = Push(Spot(i));
            for (Rigidbody* body : unit.GetPushBodies()) body->AddForce(push);
            const auto end = Clock::now();
            // Read before the sample is stored: growing the samples' vector is the bench's own allocation.
            allocations += Allocations() - before;
            deaths.push_back(Micros(start, end));
        }
        for (int step = 0; step < 50; ++step) {
            const auto start = Clock::now();
            PhysicsSystem::Step(kStep);
            if (round == kDeathRounds - 1) falling.push_back(Micros(start, Clock::now()));
        }
        if (round < kDeathRounds - 1) {
            // Back to the pool and out again: animated (standing in its pose again), limp.
            for (int i = 0; i < kRagdolls; ++i) {
                GameObject& unit = units[static_cast<std::size_t>(i)]->GetGameObject();
                unit.SetActive(false);
                unit.SetActive(true);
                poses[static_cast<std::size_t>(i)].Restore();
            }
        }
    }
    for (int step = 0; step < 150; ++step) PhysicsSystem::Step(kStep);
    for (int step = 0; step < 100; ++step) {
        const auto start = Clock::now();
        PhysicsSystem::Step(kStep);
        resting.push_back(Micros(start, Clock::now()));
    }
    const Bench::Summary death = Bench::Summarise(deaths), fall = Bench::Summarise(falling),
                         rest = Bench::Summarise(resting);
    std::printf("\nthrough the scene components (bones written after each step):\n");
    std::printf(
        "  death (11 SetIsKinematic + 11 colliders on + push): mean %.1f us, p99 %.1f us over %zu, %.2f heap "
        "allocations per death  (goals: mean and p99 <= 50 us, no allocation)\n",
        death.Mean, death.P99, death.Count,
        static_cast<double>(allocations) / static_cast<double>(deaths.size()));
    std::printf(
        "  step falling %.1f us, p99 %.1f (figures, no goal; %.1f us per ragdoll, goal <= 45), at rest %.1f "
        "us "
        "(%.1f %%, goal <= 5 %%)\n",
        fall.Mean, fall.P99, fall.Mean / kRagdolls, rest.Mean, 100.0 * rest.Mean / fall.Mean);
    goals.AtMost("scene: step per falling ragdoll (mean)", fall.Mean / kRagdolls, 45.0, " us", 1);
    goals.AtMost("scene: step at rest, share of falling", 100.0 * rest.Mean / fall.Mean, 5.0, " %", 1);
    goals.AtMost("scene: death of a unit (mean)", death.Mean, 50.0, " us", 1);
    goals.AtMost("scene: death of a unit (p99)", death.P99, 50.0, " us", 1);
    goals.Exactly("scene: heap allocations in deaths", allocations, 0);
}

}  // namespace

int main(int, char**) {
    std::printf("bench_physics: %s\n", Bench::Describe(Bench::PinToOneCore()).c_str());
    Bench::Goals goals("bench_physics");
    const auto skeleton = Physics::Testing::MakeHumanoidSkeleton();
    const auto definition = std::make_shared<Physics::RagdollDefinition>(
        Physics::RagdollDescription::Load(DescriptionFile()), skeleton);
    LibraryFigures(skeleton, definition, goals);
    SceneFigures(skeleton, goals);
    return goals.Finish();
}
