#include "engine/nav/NavCrowd.h"

#include "AgentGrid.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Engine::Nav {

struct NavCrowd::Agent {
    bool Alive = false;
    bool HasDestination = false;
    bool Stopped = false;
    bool Queued = false;
    bool CodeMoved = false;
    bool Arrived = false;
    bool Crowded = false;         // hemmed in: follows its path without avoidance (NavCrowdSettings)
    bool TouchesArrived = false;  // touched an arrived agent with about the same destination
    bool PlacedByCode = false;    // moved by its owner since the last update
    int Near = 0;                 // others touching it (kTouchGap) at the last push-apart pass
    glm::vec3 Destination{0.0f};
    glm::vec3 CodePosition{0.0f};
    glm::vec3 CodeFrom{0.0f};
    NavAgentParams Params;
    // Where a held agent stood before the crowd's update, to put it back.
    glm::vec3 HeldPosition{0.0f};
    dtPolyRef HeldRef = 0;
};

namespace {

constexpr unsigned char kMovingFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                                       DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                                       DT_CROWD_SEPARATION;
// Crowded agents only follow their paths; the push-apart pass keeps them apart.
constexpr unsigned char kCrowdedFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

using Clock = std::chrono::steady_clock;

// Microseconds from `start` to now, and moves `start` to now.
double Lap(Clock::time_point& start) {
    const Clock::time_point now = Clock::now();
    const double us = std::chrono::duration<double, std::micro>(now - start).count();
    start = now;
    return us;
}

// Agents this close (metres between their edges) touch, for arrivals and for telling how crowded
// an agent stands.
constexpr float kTouchGap = 0.1f;

float DistanceXZ(const float* a, const glm::vec3& b) {
    const float dx = a[0] - b.x;
    const float dz = a[2] - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void NavCrowd::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

NavCrowd::NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings)
    : _mesh(mesh), _settings(settings), _crowd(dtAllocCrowd()), _grid(std::make_unique<AgentGrid>()) {
    if (settings.MaxAgents <= 0) throw std::invalid_argument("NavCrowd: MaxAgents must be positive");
    if (!_crowd || !_crowd->init(settings.MaxAgents, settings.MaxAgentRadius, &mesh.Native()))
        throw std::runtime_error("NavCrowd: could not set up a crowd of " +
                                 std::to_string(settings.MaxAgents) + " agents");
    dtObstacleAvoidanceParams avoidance = *_crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = static_cast<unsigned char>(settings.AvoidanceDivisions);
    avoidance.adaptiveRings = static_cast<unsigned char>(settings.AvoidanceRings);
    avoidance.adaptiveDepth = static_cast<unsigned char>(settings.AvoidanceDepth);
    _crowd->setObstacleAvoidanceParams(0, &avoidance);
    _crowd->getEditableFilter(0)->setIncludeFlags(mesh.Filter().getIncludeFlags());
    _agents.resize(static_cast<std::size_t>(settings.MaxAgents));
    _movedMark.assign(_agents.size(), 0);
}

NavCrowd::~NavCrowd() = default;

NavCrowd::Agent& NavCrowd::Checked(int agent) {
    if (agent < 0 || agent >= static_cast<int>(_agents.size()) ||
        !_agents[static_cast<std::size_t>(agent)].Alive)
        throw std::out_of_range("NavCrowd: no agent " + std::to_string(agent));
    return _agents[static_cast<std::size_t>(agent)];
}

const NavCrowd::Agent& NavCrowd::Checked(int agent) const {
    return const_cast<NavCrowd*>(this)->Checked(agent);
}

bool NavCrowd::IsHeld(const Agent& a) const { return IsPinned(a) || a.Arrived; }

bool NavCrowd::IsPinned(const Agent& a) const { return !a.HasDestination || a.Stopped; }

void NavCrowd::ApplyParams(int agent) {
    const Agent& a = _agents[static_cast<std::size_t>(agent)];
    dtCrowdAgentParams p{};
    p.radius = a.Params.Radius;
    p.height = a.Params.Height;
    p.maxAcceleration = a.Params.Acceleration;
    p.maxSpeed = a.Params.Speed;
    // DetourCrowd looks at no more than 32 agents around each one, the first it finds, not the
    // nearest: in a dense crowd a wide range misses the agents actually touching.
    // A crowded agent looks only at the agents pressing into it.
    p.collisionQueryRange = a.Params.Radius * (a.Crowded ? 1.0f : 3.0f);
    p.pathOptimizationRange = a.Params.Radius * 30.0f;
    p.separationWeight = a.Params.SeparationWeight;
    // A held agent does no steering of its own; the others still see it and keep clear.
    const bool moving = !IsHeld(a);
    p.updateFlags = moving ? (a.Crowded ? kCrowdedFlags : kMovingFlags) : 0;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    _crowd->updateAgentParameters(agent, &p);
}

int NavCrowd::AddAgent(const glm::vec3& position, const NavAgentParams& params) {
    if (params.Radius <= 0.0f || params.Radius > _settings.MaxAgentRadius)
        throw std::invalid_argument(
            "NavCrowd: agent radius " + std::to_string(params.Radius) +
            " must lie in (0, MaxAgentRadius = " + std::to_string(_settings.MaxAgentRadius) + "]");
    if (_alive >= _settings.MaxAgents)
        throw std::length_error("NavCrowd: the crowd is full (" + std::to_string(_settings.MaxAgents) +
                                " agents); raise NavCrowdSettings::MaxAgents");
    dtCrowdAgentParams p{};
    p.radius = params.Radius;
    p.height = params.Height;
    p.maxAcceleration = params.Acceleration;
    p.maxSpeed = params.Speed;
    p.collisionQueryRange = params.Radius * 3.0f;
    p.pathOptimizationRange = params.Radius * 30.0f;
    p.separationWeight = params.SeparationWeight;
    const int index = _crowd->addAgent(&position.x, &p);
    if (index < 0) throw std::length_error("NavCrowd: the crowd is full");
    Agent& a = _agents[static_cast<std::size_t>(index)];
    a = Agent{};
    a.Alive = true;
    a.Params = params;
    ++_alive;
    ApplyParams(index);
    return index;
}

void NavCrowd::RemoveAgent(int agent) {
    Agent& a = Checked(agent);
    _crowd->removeAgent(agent);
    a.Alive = false;
    a.Queued = false;
    a.CodeMoved = false;
    --_alive;
}

void NavCrowd::Submit(int agent) {
    Agent& a = _agents[static_cast<std::size_t>(agent)];
    a.Queued = false;
    float nearest[3];
    dtPolyRef ref = 0;
    _mesh.Query().findNearestPoly(&a.Destination.x, _crowd->getQueryHalfExtents(), _crowd->getFilter(0), &ref,
                                  nearest);
    if (!ref) {
        // No mesh near the destination: stand and wait for a reachable one.
        _crowd->resetMoveTarget(agent);
        return;
    }
    _crowd->requestMoveTarget(agent, ref, nearest);
}

void NavCrowd::SetDestination(int agent, const glm::vec3& destination) {
    Agent& a = Checked(agent);
    if (a.Arrived) {
        // Close enough to where it already stands: stay.
        if (glm::length(destination - a.Destination) <= a.Params.Radius) {
            a.Destination = destination;
            return;
        }
        a.Arrived = false;
        a.Destination = destination;
        ApplyParams(agent);
    }
    const bool hadDestination = a.HasDestination;
    a.Destination = destination;
    a.HasDestination = true;
    if (!hadDestination) ApplyParams(agent);
    if (a.Stopped || a.Queued) return;
    // A chased target moves a little between requests: shift the end of the current path.
    dtCrowdAgent* ag = _crowd->getEditableAgent(agent);
    if (ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING &&
        ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        DistanceXZ(ag->targetPos, destination) <= _settings.RetargetDistance) {
        if (ag->corridor.moveTargetPosition(&destination.x, &_mesh.Query(), _crowd->getFilter(0)) &&
            DistanceXZ(ag->corridor.getTarget(), destination) < 0.05f) {
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            ag->targetRef = ag->corridor.getLastPoly();
            return;
        }
    }
    a.Queued = true;
    _queue.push_back(agent);
}

bool NavCrowd::HasDestination(int agent) const { return Checked(agent).HasDestination; }

glm::vec3 NavCrowd::Destination(int agent) const { return Checked(agent).Destination; }

void NavCrowd::ClearDestination(int agent) {
    Agent& a = Checked(agent);
    a.HasDestination = false;
    a.Arrived = false;
    a.Queued = false;
    _crowd->resetMoveTarget(agent);
    ApplyParams(agent);
}

void NavCrowd::SetStopped(int agent, bool stopped) {
    Agent& a = Checked(agent);
    if (a.Stopped == stopped) return;
    a.Stopped = stopped;
    if (stopped) {
        a.Queued = false;
        _crowd->resetMoveTarget(agent);
    } else if (a.HasDestination) {
        a.Arrived = false;
        a.Queued = true;
        _queue.push_back(agent);
    }
    ApplyParams(agent);
}

bool NavCrowd::IsStopped(int agent) const { return Checked(agent).Stopped; }

void NavCrowd::SetSpeed(int agent, float speed) {
    Checked(agent).Params.Speed = std::max(0.0f, speed);
    ApplyParams(agent);
}

float NavCrowd::Speed(int agent) const { return Checked(agent).Params.Speed; }

void NavCrowd::SetRadius(int agent, float radius) {
    if (radius <= 0.0f || radius > _settings.MaxAgentRadius)
        throw std::invalid_argument(
            "NavCrowd: agent radius " + std::to_string(radius) +
            " must lie in (0, MaxAgentRadius = " + std::to_string(_settings.MaxAgentRadius) + "]");
    Checked(agent).Params.Radius = radius;
    ApplyParams(agent);
}

float NavCrowd::Radius(int agent) const { return Checked(agent).Params.Radius; }

bool NavCrowd::Warp(int agent, const glm::vec3& position) {
    Agent& a = Checked(agent);
    const float r = a.Params.Radius;
    const glm::vec3 extents(r * 2.0f + 0.5f, a.Params.Height, r * 2.0f + 0.5f);
    dtPolyRef ref = 0;
    float nearest[3];
    _mesh.Query().findNearestPoly(&position.x, &extents.x, _crowd->getFilter(0), &ref, nearest);
    if (!ref) return false;
    dtCrowdAgent* ag = _crowd->getEditableAgent(agent);
    dtVcopy(ag->npos, nearest);
    ag->corridor.reset(ref, nearest);
    ag->boundary.reset();
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    a.CodeMoved = false;
    if (a.HasDestination && !a.Stopped && !a.Queued) {
        a.Arrived = false;
        ApplyParams(agent);
        a.Queued = true;
        _queue.push_back(agent);
    }
    return true;
}

glm::vec3 NavCrowd::MoveByCode(int agent, const glm::vec3& position) {
    Agent& a = Checked(agent);
    const dtCrowdAgent* ag = _crowd->getAgent(agent);
    const glm::vec3 from = a.CodeMoved ? a.CodePosition : glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) {
        // Off the mesh: try to get onto it where the owner put it.
        if (!Warp(agent, position)) return position;
        return Position(agent);
    }
    if (!a.CodeMoved) {
        a.CodeFrom = from;
        _codeMoved.push_back(agent);
    }
    a.CodeMoved = true;
    a.CodePosition = _mesh.MoveAlongSurface(from, position);
    return a.CodePosition;
}

glm::vec3 NavCrowd::Position(int agent) const {
    const Agent& a = Checked(agent);
    if (a.CodeMoved) return a.CodePosition;
    const float* p = _crowd->getAgent(agent)->npos;
    return {p[0], p[1], p[2]};
}

glm::vec3 NavCrowd::Velocity(int agent) const {
    Checked(agent);
    const float* v = _crowd->getAgent(agent)->vel;
    return {v[0], v[1], v[2]};
}

bool NavCrowd::IsOnMesh(int agent) const {
    Checked(agent);
    return _crowd->getAgent(agent)->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavCrowd::HasArrived(int agent) const { return Checked(agent).Arrived; }

bool NavCrowd::HasPath(int agent) const {
    const Agent& a = Checked(agent);
    return a.HasDestination && !a.Stopped && !a.Queued &&
           _crowd->getAgent(agent)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavCrowd::RemainingDistance(int agent) const {
    const Agent& a = Checked(agent);
    if (!a.HasDestination) return 0.0f;
    return glm::length(a.Destination - Position(agent));
}

void NavCrowd::Update(float dt) {
    if (!(dt > 0.0f)) return;
    Clock::time_point lap = Clock::now();
    // Plans waiting in the queue: a share of them this update, oldest first.
    const int queued = static_cast<int>(_queue.size() - _queueHead);
    const int budget =
        std::max(_settings.MinReplansPerUpdate,
                 static_cast<int>(std::ceil(queued * dt / std::max(_settings.ReplanSpread, 1e-3f))));
    _lastPlans = 0;
    while (_queueHead < _queue.size() && _lastPlans < budget) {
        const int agent = _queue[_queueHead++];
        Agent& a = _agents[static_cast<std::size_t>(agent)];
        if (!a.Alive || !a.Queued) continue;
        Submit(agent);
        ++_lastPlans;
    }
    if (_queueHead == _queue.size()) {
        _queue.clear();
        _queueHead = 0;
    } else if (_queueHead > 1024 && _queueHead * 2 > _queue.size()) {
        _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(_queueHead));
        _queueHead = 0;
    }
    _timings.Plans = Lap(lap);

    // Agents moved by code: put them where their owners did; their motion is their velocity.
    for (int agent : _codeMoved) {
        Agent& a = _agents[static_cast<std::size_t>(agent)];
        if (!a.Alive || !a.CodeMoved) continue;
        dtCrowdAgent* ag = _crowd->getEditableAgent(agent);
        const glm::vec3 velocity = (a.CodePosition - a.CodeFrom) / dt;
        dtPolyRef ref = 0;
        float nearest[3];
        const float extents[3] = {0.5f, a.Params.Height, 0.5f};
        _mesh.Query().findNearestPoly(&a.CodePosition.x, extents, _crowd->getFilter(0), &ref, nearest);
        if (ref) {
            dtVcopy(ag->npos, &a.CodePosition.x);
            ag->corridor.reset(ref, ag->npos);
        }
        dtVcopy(ag->vel, &velocity.x);
        dtVcopy(ag->dvel, &velocity.x);
        a.CodeMoved = false;
        a.PlacedByCode = true;
    }
    _codeMoved.clear();

    const int count = static_cast<int>(_agents.size());
    _timings.Crowded = 0;
    for (int i = 0; i < count; ++i) {
        Agent& a = _agents[static_cast<std::size_t>(i)];
        if (!a.Alive) continue;
        const bool placed = a.PlacedByCode;
        a.PlacedByCode = false;
        if (IsPinned(a)) {
            // Pinned agents (no destination, or stopped) are never pushed by the others.
            const dtCrowdAgent* ag = _crowd->getAgent(i);
            a.HeldPosition = glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
            a.HeldRef = ag->corridor.getFirstPoly();
            continue;
        }
        UpdateCrowded(i);
        _timings.Crowded += a.Crowded;
        // Crowded agents take turns: in each update, every other one sits DetourCrowd's step out
        // (not one its owner just placed: it has no velocity of DetourCrowd's to go on at).
        dtCrowdAgent* ag = _crowd->getEditableAgent(i);
        if (_settings.CrowdedTakeTurns && a.Crowded && !placed &&
            ((static_cast<unsigned>(i) + _frame) & 1u) && ag->state == DT_CROWDAGENT_STATE_WALKING &&
            ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            ag->active = false;
            _sittingOut.push_back(i);
        }
    }

    _timings.CodeMoved = Lap(lap);

    _crowd->update(dt, nullptr);
    _timings.Crowd = Lap(lap);
    ++_frame;

    // Those that sat out go on at the velocity DetourCrowd gave them last; the push-apart pass
    // then keeps them apart and slides them along the mesh.
    for (int agent : _sittingOut) {
        dtCrowdAgent* ag = _crowd->getEditableAgent(agent);
        ag->active = true;
        dtVmad(ag->npos, ag->npos, ag->vel, dt);
        _movedMark[static_cast<std::size_t>(agent)] = 1;
        _moved.push_back(agent);
    }
    _sittingOut.clear();

    for (int i = 0; i < count; ++i) {
        Agent& a = _agents[static_cast<std::size_t>(i)];
        if (!a.Alive || !IsPinned(a) || !a.HeldRef) continue;
        dtCrowdAgent* ag = _crowd->getEditableAgent(i);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        dtVcopy(ag->npos, &a.HeldPosition.x);
        ag->corridor.reset(a.HeldRef, ag->npos);
    }
    _timings.Restore = Lap(lap);
    Separate();
    _timings.Separate = Lap(lap);
    CheckArrivals();
    _timings.Arrivals = Lap(lap);
}

// Counts `other` as near `a` when they touch, and notes whether it arrived where `a` is going.
void NavCrowd::Notice(Agent& a, int other, float otherRadius, float distance2) {
    const float touch = a.Params.Radius + otherRadius + kTouchGap;
    if (distance2 > touch * touch) return;
    ++a.Near;
    const Agent& b = _agents[static_cast<std::size_t>(other)];
    if (b.Arrived && a.HasDestination &&
        glm::length(b.Destination - a.Destination) <= _settings.RetargetDistance)
        a.TouchesArrived = true;
}

void NavCrowd::UpdateCrowded(int agent) {
    Agent& a = _agents[static_cast<std::size_t>(agent)];
    const bool crowded =
        !IsHeld(a) && a.Near >= (a.Crowded ? _settings.CrowdedLeave + 1 : _settings.CrowdedEnter);
    if (crowded == a.Crowded) return;
    a.Crowded = crowded;
    ApplyParams(agent);
}

void NavCrowd::Separate() {
    // DetourCrowd averages each agent's push-outs over its neighbours and looks at no more than
    // 6 agents near each one, which lets a dense crowd squeeze agents into each other, and crowded
    // agents do not push at all there. This pass finds every overlapping pair in a grid of its own
    // and parts them (a pinned agent does not give way, an arrived one does), in up to
    // PushApartRounds rounds (the grid rebuilt for each from the parted places, stopping early once
    // none overlap), then slides each moved agent along the mesh once so none leaves it (one
    // next to a wall slides after every round). The
    // first round also counts who touches whom, for the crowded state and for arrivals.
    const int count = static_cast<int>(_agents.size());
    _timings.Pushes = 0;
    const int rounds = std::max(_settings.PushApartRounds, 0);
    if (rounds == 0) {
        for (Agent& a : _agents) {
            a.Near = 0;
            a.TouchesArrived = false;
        }
    }
    for (int iteration = 0; iteration < rounds; ++iteration) {
        _grid->Clear();
        for (int i = 0; i < count; ++i) {
            Agent& a = _agents[static_cast<std::size_t>(i)];
            if (!a.Alive) continue;
            if (iteration == 0) {
                a.Near = 0;
                a.TouchesArrived = false;
            }
            const dtCrowdAgent* ag = _crowd->getAgent(i);
            if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
            _grid->Add(
                {ag->npos[0], ag->npos[1], ag->npos[2], a.Params.Radius, a.Params.Height, i, IsPinned(a)});
        }
        _grid->Build(kTouchGap);
        PushApartPairs(iteration == 0);
        _timings.Pushes += static_cast<int>(_pushes.size());
        for (const Push& p : _pushes) {
            dtCrowdAgent* ag = _crowd->getEditableAgent(p.Agent);
            ag->npos[0] += p.By.x;
            ag->npos[2] += p.By.z;
            // Next to a wall, slide at once: a push into the wall is then taken back before the
            // next round, which gives the partner the whole of the parting instead of leaving
            // the pair squeezed together against the wall.
            if (ag->boundary.getSegmentCount() > 0) {
                const float target[3] = {ag->npos[0], ag->npos[1], ag->npos[2]};
                ag->corridor.movePosition(target, &_mesh.Query(), _crowd->getFilter(0));
                dtVcopy(ag->npos, ag->corridor.getPos());
            }
            char& moved = _movedMark[static_cast<std::size_t>(p.Agent)];
            if (!moved) _moved.push_back(p.Agent);
            moved = 1;
        }
        if (_pushes.empty()) break;
    }
    // One slide along the mesh per moved agent, from where its corridor still stands (where
    // DetourCrowd left it, or the last slide next to a wall) to where the rounds pushed it; off
    // the mesh, it stays put.
    for (int agent : _moved) {
        dtCrowdAgent* ag = _crowd->getEditableAgent(agent);
        const float target[3] = {ag->npos[0], ag->npos[1], ag->npos[2]};
        ag->corridor.movePosition(target, &_mesh.Query(), _crowd->getFilter(0));
        dtVcopy(ag->npos, ag->corridor.getPos());
        _movedMark[static_cast<std::size_t>(agent)] = 0;
    }
    _moved.clear();
}

void NavCrowd::PushApartPairs(bool notice) {
    // Each overlapping pair is parted as soon as it is met (half each, all of it for one whose
    // partner is pinned), so later pairs see the parted places: one round settles a packed crowd
    // about as far as several rounds that part every pair from the same old places.
    const int count = _grid->Count();
    _place.resize(static_cast<std::size_t>(count));
    for (int s = 0; s < count; ++s) _place[static_cast<std::size_t>(s)] = {_grid->At(s).X, _grid->At(s).Z};
    for (int s = 0; s < count; ++s) {
        const AgentGrid::Disc& d = _grid->At(s);
        Agent& a = _agents[static_cast<std::size_t>(d.Id)];
        glm::vec2& dp = _place[static_cast<std::size_t>(s)];
        _grid->ForPairsFrom(s, [&](int t) {
            const AgentGrid::Disc& o = _grid->At(t);
            if (d.Fixed && o.Fixed) return;
            // Each pushes (and counts) the other only within its own height of it.
            const float dy = std::fabs(d.Y - o.Y);
            const bool dSees = !d.Fixed && dy <= d.Height;
            const bool oSees = !o.Fixed && dy <= o.Height;
            if (!dSees && !oSees) return;
            glm::vec2& op = _place[static_cast<std::size_t>(t)];
            glm::vec2 diff = dp - op;
            const float dist2 = glm::dot(diff, diff);
            if (notice) {
                if (dSees) Notice(a, o.Id, o.Radius, dist2);
                if (oSees) Notice(_agents[static_cast<std::size_t>(o.Id)], d.Id, d.Radius, dist2);
            }
            const float reach = d.Radius + o.Radius;
            if (dist2 >= reach * reach) return;
            float dist = std::sqrt(dist2);
            if (dist < 1e-4f) {
                // On top of each other: part along a direction set by their ids.
                const float angle = static_cast<float>((std::min(d.Id, o.Id) * 73) % 360) * 0.0174533f;
                diff = glm::vec2(std::cos(angle), std::sin(angle)) * (d.Id < o.Id ? 1.0f : -1.0f);
                dist = 1.0f;
            }
            const glm::vec2 apart = diff / dist * (reach - std::min(dist, reach));
            const float dShare = !dSees ? 0.0f : (oSees ? 0.5f : 1.0f);
            const float oShare = !oSees ? 0.0f : (dSees ? 0.5f : 1.0f);
            dp += apart * dShare;
            op -= apart * oShare;
        });
    }
    _pushes.clear();
    for (int s = 0; s < count; ++s) {
        const AgentGrid::Disc& d = _grid->At(s);
        glm::vec2 push = _place[static_cast<std::size_t>(s)] - glm::vec2(d.X, d.Z);
        if (glm::dot(push, push) <= 1e-8f) continue;
        // A round moves no agent by more than its radius: a crowd squeezed hard spreads over
        // several frames instead of jumping.
        if (glm::length(push) > d.Radius) push = glm::normalize(push) * d.Radius;
        _pushes.push_back({d.Id, glm::vec3(push.x, 0.0f, push.y)});
    }
}

void NavCrowd::Arrive(int agent) {
    Agent& a = _agents[static_cast<std::size_t>(agent)];
    a.Arrived = true;
    _crowd->resetMoveTarget(agent);
    ApplyParams(agent);
}

void NavCrowd::CheckArrivals() {
    const int count = static_cast<int>(_agents.size());
    for (int i = 0; i < count; ++i) {
        Agent& a = _agents[static_cast<std::size_t>(i)];
        if (!a.Alive || IsHeld(a) || a.Queued) continue;
        const dtCrowdAgent* ag = _crowd->getAgent(i);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING || ag->targetState != DT_CROWDAGENT_TARGET_VALID)
            continue;
        const float distance = DistanceXZ(ag->npos, a.Destination);
        if (distance <= a.Params.Radius + _settings.StoppingDistance) {
            Arrive(i);
            continue;
        }
        // Touching one that arrived at about the same place: this one has arrived too.
        if (a.TouchesArrived && distance <= _settings.ArrivalSpread) Arrive(i);
    }
}

}  // namespace Engine::Nav
