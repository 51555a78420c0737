/*
 * Keeps one navigation mesh, the crowd walking on it and the scene's agents in step. Start creates
 * the shared state and Stop drops it; in between, setting a mesh builds a fresh crowd and tries to
 * place the registered agents in it. An update first tells the crowd about moves made from
 * outside, then steps it, then writes positions and headings back to the transforms. Being
 * registered and being placed are separate: an enabled agent is on the list even without a mesh,
 * and a negative index marks it as having no place in the crowd.
 */
#include "engine/nav/Navigation.h"

#include "engine/base/Log.h"
#include "engine/base/ServiceError.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

// Members are destroyed in reverse order, so the crowd goes before the mesh it was built on. The
// agent pointers are not owned; agents take themselves off the list.
struct NavigationState {
    std::unique_ptr<Nav::NavMesh> mesh;
    std::unique_ptr<Nav::NavCrowd> crowd;
    std::vector<NavMeshAgent*> agents;
};

namespace {

// Made and dropped by Navigation::Start/Stop (Engine::Services).
std::unique_ptr<NavigationState>& Slot() {
    static std::unique_ptr<NavigationState> state;
    return state;
}

NavigationState& S() {
    auto& state = Slot();
    if (!state) [[unlikely]]
        ThrowServiceNotRunning("Navigation");
    return *state;
}

// The crowd, or nullptr when there is none or the service is not running: for the paths an
// agent takes while it is torn down.
Nav::NavCrowd* CrowdIfAny() {
    const auto& state = Slot();
    return state ? state->crowd.get() : nullptr;
}

}  // namespace

// Gathers the code that changes the agents' bookkeeping fields directly, for use by the free
// functions below.
struct NavigationSync {
    static void Register(NavMeshAgent& agent) {
        // Throws when the service is not running, and does so before the flag is set, so a failed
        // registration leaves the agent unregistered.
        S().agents.push_back(&agent);
        agent._registered = true;
    }
    static void Unregister(NavMeshAgent& agent) {
        agent._registered = false;
        if (!Slot()) return;
        auto& list = Slot()->agents;
        auto it = std::find(list.begin(), list.end(), &agent);
        // The last entry fills the gap, which saves shifting the rest but changes the order:
        // removing A from A, B, C leaves C, B.
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    }
    // Drops the index without telling the crowd, so it is only for cases where the crowd itself is
    // going or already gone.
    static void Unplace(NavMeshAgent& agent) { agent._agent = -1; }
    // Also clears the registration, because the list is about to vanish. Enabling the agent again
    // then registers it with the next service.
    static void Forget(NavMeshAgent& agent) {
        agent._agent = -1;
        agent._registered = false;
    }
    static void Place(NavMeshAgent& agent) { agent.Place(); }

    static void Before(Nav::NavCrowd& crowd) {
        for (NavMeshAgent* agent : S().agents) {
            // An agent without a place is tried again on each update, so it gets in once the crowd
            // accepts it.
            if (agent->_agent < 0) {
                agent->Place();
                continue;
            }
            const glm::vec3 position = agent->GetTransform().GetPosition();
            // Compares with the position this code last wrote, so only moves from outside count.
            // The tolerance swallows rounding on the way through the transform: a shift of 0.00005
            // is ignored, one of 0.01 is taken.
            if (glm::length(position - agent->_written) <= 1e-4f) continue;
            // The owner moved it: slide there (or, with a destination, be put there and plan on).
            if (crowd.HasDestination(agent->_agent) && !crowd.IsStopped(agent->_agent)) {
                crowd.Warp(agent->_agent, position);
            } else {
                crowd.MoveByCode(agent->_agent, position);
            }
        }
    }

    static void After(Nav::NavCrowd& crowd, float dt) {
        for (NavMeshAgent* agent : S().agents) {
            if (agent->_agent < 0 || !crowd.IsOnMesh(agent->_agent)) continue;
            Transform& t = agent->GetTransform();
            const glm::vec3 position = crowd.Position(agent->_agent);
            // Skips the write when nothing changed. The second test catches an owner's move that
            // the crowd answered by staying put: the transform then has to be pulled back.
            if (position != agent->_written || position != t.GetPosition()) t.SetPosition(position);
            // Remembered even when the write was skipped, as Before measures outside moves from
            // here.
            agent->_written = position;
            if (!agent->_updateRotation) continue;
            const glm::vec3 velocity = crowd.Velocity(agent->_agent);
            // The height is dropped; the second component holds the world's z.
            const glm::vec2 flat(velocity.x, velocity.z);
            // Below this speed the direction is mostly noise. Without a destination the agent was
            // only pushed or slid, and keeps its heading.
            if (glm::length(flat) < 0.1f || !crowd.HasDestination(agent->_agent)) continue;
            // Turn toward the walking direction at the agent's angular speed.
            const glm::quat target =
                glm::quatLookAtLH(glm::normalize(glm::vec3(flat.x, 0.0f, flat.y)), glm::vec3(0, 1, 0));
            const glm::quat current = t.GetRotation();
            const float angle = glm::degrees(glm::angle(glm::inverse(current) * target));
            // Degrees allowed this frame: 120 per second over 0.05 s is 6. A turn of 30 degrees is
            // then blended by 0.2, one of 4 degrees ends right on the target. The test for a tiny
            // angle below also keeps the division away from zero.
            const float step = agent->_angularSpeed * dt;
            t.SetRotation(angle <= step || angle < 1e-3f ? target
                                                         : glm::slerp(current, target, step / angle));
        }
    }
};

// Does nothing without a crowd or when the agent already has a place, so it can be called
// repeatedly.
void NavMeshAgent::Place() {
    Nav::NavCrowd* crowd = S().crowd.get();
    if (!crowd || _agent >= 0) return;
    Nav::NavAgentParams params;
    params.Radius = _radius;
    params.Height = _height;
    params.Speed = _speed;
    params.Acceleration = _acceleration;
    try {
        _agent = crowd->AddAgent(GetTransform().GetPosition(), params);
    } catch (const std::length_error& full) {
        // More walkers than the crowd was sized for: this one stands where it is rather than
        // ending the run; it is placed when it is enabled again with room in the crowd.
        static bool warned = false;
        // The flag is shared by all agents, so a full crowd is reported once and not per agent and
        // frame.
        if (!warned) Log::Warning(std::string(full.what()) + "; an agent stands unplaced");
        warned = true;
        return;
    }
    // A fresh entry in the crowd knows nothing of a stop requested earlier, perhaps before there
    // was a mesh.
    if (_stopped) crowd->SetStopped(_agent, true);
    // Taken from the crowd, which may have shifted the agent onto the mesh. Otherwise the next
    // update would take that shift for a move by the owner.
    _written = crowd->Position(_agent);
    if (crowd->IsOnMesh(_agent)) GetTransform().SetPosition(_written);
}

namespace Navigation {

// Colliders with a rigidbody are left out, since they may move after the bake. The others count as
// the box around their shape, so a sphere blocks as a cube.
Nav::NavGeometry CollectStaticGeometry() {
    Nav::NavGeometry geometry;
    World::Get().ForEach<Collider>([&](Collider& collider) {
        if (!collider.IsActiveAndEnabled() || collider.GetAttachedRigidbody()) return;
        const Transform& t = collider.GetTransform();
        const auto shape = collider.BuildShape(t.GetLossyScale());
        geometry.AddBox(t.TransformPoint(collider.GetCenter()), shape->HalfExtents(), t.GetRotation());
    });
    return geometry;
}

void BakeScene(const Nav::NavMeshSettings& settings, const std::filesystem::path& cacheFolder) {
    const auto start = std::chrono::steady_clock::now();
    const Nav::NavGeometry geometry = CollectStaticGeometry();
    Nav::NavMesh mesh = cacheFolder.empty() ? Nav::NavMesh::Bake(geometry, settings)
                                            : Nav::NavMesh::BakeCached(geometry, settings, cacheFolder);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Log::Info("Navigation mesh: " + std::to_string(mesh.PolygonCount()) + " polygons from " +
              std::to_string(geometry.TriangleCount()) + " triangles in " +
              std::to_string(static_cast<int>(ms)) + " ms" + (mesh.LoadedFromCache() ? " (cached)" : ""));
    // The mesh is moved away here, which is why the log line above reads it first.
    SetMesh(std::move(mesh));
}

// The old crowd goes before the old mesh it refers to, and the new mesh sits on the heap so its
// address holds for the new crowd. Agents keep their stopped state, but their destinations went
// with the old crowd.
void SetMesh(Nav::NavMesh mesh, const Nav::NavCrowdSettings& crowdSettings) {
    NavigationState& s = S();
    s.crowd.reset();
    s.mesh = std::make_unique<Nav::NavMesh>(std::move(mesh));
    s.crowd = std::make_unique<Nav::NavCrowd>(*s.mesh, crowdSettings);
    for (NavMeshAgent* agent : s.agents) {
        NavigationSync::Unplace(*agent);
        NavigationSync::Place(*agent);
    }
}

// The agents stay registered, so a later SetMesh places them again.
void ClearMesh() {
    NavigationState& s = S();
    for (NavMeshAgent* agent : s.agents) NavigationSync::Unplace(*agent);
    s.crowd.reset();
    s.mesh.reset();
}

// Null while no mesh is set. Don't keep the pointer, or the crowd's, across SetMesh, ClearMesh or
// Stop.
const Nav::NavMesh* GetMesh() { return S().mesh.get(); }

Nav::NavCrowd* GetCrowd() { return S().crowd.get(); }

void Update(float dt) {
    Nav::NavCrowd* crowd = S().crowd.get();
    // A paused game, with a time step of zero, leaves outside moves waiting for the next real
    // step. NaN is turned away too.
    if (!crowd || !(dt > 0.0f)) return;
    NavigationSync::Before(*crowd);
    crowd->Update(dt);
    NavigationSync::After(*crowd, dt);
}

int Install(FrameLoop& loop) {
    return loop.AddSystem(Phase::Navigation, "navigation", [] { Update(Time::DeltaTime()); });
}

void Start() {
    if (Slot()) throw std::logic_error("Navigation: already started; one Engine::Services at a time");
    Slot() = std::make_unique<NavigationState>();
}

void Stop() {
    auto& state = Slot();
    if (!state) return;
    // Agents still around (the scene's world goes first, so normally none) forget their places.
    for (NavMeshAgent* agent : state->agents) NavigationSync::Forget(*agent);
    state.reset();
}

bool IsRunning() { return Slot() != nullptr; }

}  // namespace Navigation

// --- NavMeshAgent --------------------------------------------------------------------------

NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Behaviour(other),
      _speed(other._speed),
      _radius(other._radius),
      _height(other._height),
      _acceleration(other._acceleration),
      _angularSpeed(other._angularSpeed),
      _updateRotation(other._updateRotation) {}

// Covers an agent destroyed while enabled. After OnDisable both steps find nothing left to do.
NavMeshAgent::~NavMeshAgent() {
    Remove();
    if (_registered) NavigationSync::Unregister(*this);
}

// Registering comes first: without a mesh Place does nothing, and SetMesh later finds the agent
// through the list.
void NavMeshAgent::OnEnable() {
    if (!_registered) NavigationSync::Register(*this);
    Place();
}

void NavMeshAgent::OnDisable() {
    Remove();
    if (_registered) NavigationSync::Unregister(*this);
}

void NavMeshAgent::OnDestroy() { OnDisable(); }

// Clears the stop as well, so an agent that is disabled and enabled again starts out free to walk.
void NavMeshAgent::Remove() {
    if (Nav::NavCrowd* crowd = CrowdIfAny(); _agent >= 0 && crowd) crowd->RemoveAgent(_agent);
    _agent = -1;
    _stopped = false;
}

// Only speed and radius reach an agent that is already placed.
void NavMeshAgent::ApplyParams() {
    if (_agent < 0 || !S().crowd) return;
    S().crowd->SetSpeed(_agent, _speed);
    S().crowd->SetRadius(_agent, _radius);
}

void NavMeshAgent::SetSpeed(float speed) {
    // Negative speeds become zero, and so does NaN, because of the argument order.
    _speed = std::max(0.0f, speed);
    ApplyParams();
}

void NavMeshAgent::SetRadius(float radius) {
    if (!(radius > 0.0f))
        throw std::invalid_argument("NavMeshAgent radius of " + GetGameObject().GetName() +
                                    " must be positive");
    _radius = radius;
    ApplyParams();
}

// Only stored: height and acceleration are read when the agent is next placed.
void NavMeshAgent::SetHeight(float height) { _height = height; }

void NavMeshAgent::SetAcceleration(float acceleration) { _acceleration = acceleration; }

// True means the request was handed to the crowd, not that a path exists.
bool NavMeshAgent::SetDestination(const glm::vec3& destination) {
    if (!IsOnNavMesh()) return false;
    S().crowd->SetDestination(_agent, destination);
    return true;
}

glm::vec3 NavMeshAgent::GetDestination() const {
    return _agent >= 0 && S().crowd ? S().crowd->Destination(_agent) : GetTransform().GetPosition();
}

void NavMeshAgent::ResetPath() {
    if (_agent >= 0 && S().crowd) S().crowd->ClearDestination(_agent);
}

bool NavMeshAgent::IsStopped() const { return _stopped; }

void NavMeshAgent::SetIsStopped(bool stopped) {
    // Kept even without a place, for Place to apply later.
    _stopped = stopped;
    if (_agent >= 0 && S().crowd) S().crowd->SetStopped(_agent, stopped);
}

bool NavMeshAgent::IsOnNavMesh() const { return _agent >= 0 && S().crowd && S().crowd->IsOnMesh(_agent); }

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (_agent < 0 || !S().crowd || !S().crowd->Warp(_agent, position)) return false;
    // Read back because the crowd may have adjusted the target, and remembered so the next update
    // sees no outside move.
    _written = S().crowd->Position(_agent);
    GetTransform().SetPosition(_written);
    return true;
}

bool NavMeshAgent::HasPath() const { return _agent >= 0 && S().crowd && S().crowd->HasPath(_agent); }

bool NavMeshAgent::HasArrived() const { return _agent >= 0 && S().crowd && S().crowd->HasArrived(_agent); }

// An agent without a place also reports zero, so use HasArrived to tell whether it got there.
float NavMeshAgent::GetRemainingDistance() const {
    return _agent >= 0 && S().crowd ? S().crowd->RemainingDistance(_agent) : 0.0f;
}

glm::vec3 NavMeshAgent::GetVelocity() const {
    return _agent >= 0 && S().crowd ? S().crowd->Velocity(_agent) : glm::vec3(0.0f);
}

}  // namespace Engine
