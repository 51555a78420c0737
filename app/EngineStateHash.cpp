// The engine's contributors to the state hash.

#include "app/EngineStateHash.h"

#include "engine/runtime/StateHash.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

// Names, flags and transforms go in as ForEach meets them, so the same objects visited in another
// order should give another hash. Inactive objects count too: switching one off changes its flag
// but does not drop it from the sum.
void HashTransforms(StateHasher& h) {
    World::Get().ForEach<Transform>(
        [&h](Transform& t) {
            const GameObject& object = t.GetGameObject();
            h.Add(std::string_view(object.GetName()));
            h.Add(object.ActiveSelf());
            h.Add(t.GetLocalPosition());
            h.Add(t.GetLocalRotation());
            h.Add(t.GetLocalScale());
        },
        /*includeInactive*/ true);
}

void HashCrowd(StateHasher& h) {
    World::Get().ForEach<NavMeshAgent>(
        [&h](NavMeshAgent& agent) {
            const bool onMesh = agent.IsOnNavMesh();
            h.Add(agent.IsEnabled());
            h.Add(onMesh);
            // The two flags go in before this return, so an agent off the mesh adds two values and
            // one on it adds six.
            if (!onMesh) return;
            h.Add(agent.GetDestination());
            h.Add(agent.GetVelocity());
            h.Add(agent.IsStopped());
            h.Add(agent.HasPath());
        },
        /*includeInactive*/ true);
    const Nav::NavCrowd* crowd = Navigation::GetCrowd();
    // -1 keeps a run with no crowd apart from a crowd of zero agents.
    h.Add(crowd ? crowd->AgentCount() : -1);
}

void HashPhysics(StateHasher& h) {
    const Physics::PhysicsWorld& world = Physics::PhysicsWorld::Main();
    // The cast gives the count a fixed 64-bit width, whatever size_t is.
    h.Add(static_cast<std::uint64_t>(world.BodyCount()));
    for (std::size_t i = 0; i < world.BodyCount(); ++i) {
        const Physics::Body& body = world.BodyAt(i);
        h.Add(body.IsKinematic());
        h.Add(body.IsCollisionEnabled());
        h.Add(body.Position());
        h.Add(body.Rotation());
        h.Add(body.LinearVelocity());
        h.Add(body.AngularVelocity());
        h.Add(body.IsSleeping());
    }
    h.Add(world.SimulatedTime());
}

}  // namespace

EngineStateHash::EngineStateHash() {
    _ids[0] = StateHash::AddContributor("transforms", HashTransforms);
    _ids[1] = StateHash::AddContributor("crowd", HashCrowd);
    _ids[2] = StateHash::AddContributor("physics", HashPhysics);
}

EngineStateHash::~EngineStateHash() {
    // An id of 0, the header's starting value, is taken as no contributor and skipped.
    for (int id : _ids)
        if (id) StateHash::RemoveContributor(id);
}

}  // namespace Engine
