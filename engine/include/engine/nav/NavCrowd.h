#pragma once
// Agents walking on a NavMesh with local avoidance (DetourCrowd), plus what the game needs on
// top: stop and resume, agents moved by their owner's code, and re-planning spread over frames.
//
// Usage:
//   NavCrowd crowd(mesh, {.MaxAgents = 1024});
//   int walker = crowd.AddAgent(spawnPoint, {.Radius = 0.4f, .Speed = 3.5f});
//   crowd.SetDestination(walker, targetPosition);     // queued; planned within a few frames
//   crowd.MoveByCode(leader, wantedPosition);         // slid along the mesh, others avoid it
//   crowd.Update(dt);                                 // once per frame
//   glm::vec3 p = crowd.Position(walker);
//
// Re-planning: a destination that moved only a little from the last one (a chased target) just
// shifts the end of the agent's current path, which is cheap. Other destinations are queued and
// at most a frame's budget of them is planned per update, so a thousand agents told to chase
// in the same frame do not all plan in that frame.
//
// Arrival: an agent stops once within its radius plus StoppingDistance of its destination, or
// when it touches an agent that already arrived at about the same destination; so a crowd sent to
// one point settles around it instead of piling onto it; newcomers still nudge arrived agents
// aside. A destination that moves on wakes it.
//
// Crowds: agents hemmed in by others stop steering around them and leave keeping apart to a
// push-apart pass of our own, which parts every overlapping pair (see NavCrowdSettings).
//
// Agents without a destination hold their place and take the positions their owner gives them
// (MoveByCode); the crowd steers others around them but never pushes them.

#include "engine/nav/NavMesh.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class dtCrowd;

namespace Engine::Nav {

class AgentGrid;

struct NavCrowdSettings {
    int MaxAgents = 2048;         // agents alive at once
    float MaxAgentRadius = 1.0f;  // metres; the largest radius any agent may have
    // Destinations within this distance (metres) of an agent's current one shift its path's end
    // instead of planning anew.
    float RetargetDistance = 3.0f;
    // Every queued plan is submitted within about this many seconds: the per-update budget is
    // queued agents × dt / ReplanSpread, at least MinReplansPerUpdate.
    float ReplanSpread = 0.5f;
    int MinReplansPerUpdate = 8;
    // Metres beyond an agent's radius at which it counts as arrived.
    float StoppingDistance = 0.3f;
    // Agents farther than this (metres) from their destination do not stop on touching arrived
    // ones; they walk on around them.
    float ArrivalSpread = 12.0f;
    // Obstacle-avoidance sampling (DetourCrowd's adaptive sampler): more is smoother and dearer.
    int AvoidanceDivisions = 5;
    int AvoidanceRings = 2;
    int AvoidanceDepth = 2;
    // Crowds. An agent whose edge is within 0.1 m of CrowdedEnter or more others is crowded until
    // CrowdedLeave or fewer are that close. A crowded agent follows its path without DetourCrowd's
    // avoidance and separation and sees only the agents pressing deep into it; the push-apart pass
    // keeps it apart. Those cost the most in a dense crowd and buy the least there: hemmed in, an
    // agent has no free way to pick. With CrowdedTakeTurns, crowded agents also take turns sitting
    // out DetourCrowd's step, one update in two, going on meanwhile at the velocity it gave them
    // last. A crowded agent then costs no more than a free one, so a crowd's cost follows its size
    // and not how tightly it packs.
    int CrowdedEnter = 2;
    int CrowdedLeave = 0;
    bool CrowdedTakeTurns = true;
    // Rounds of the push-apart pass that parts overlapping agents after each update (it stops
    // early once none overlap); each round costs about as much as the first. 0 turns the pass off,
    // for measuring DetourCrowd's own steering: agents then overlap as DetourCrowd leaves them,
    // and no agent counts as crowded or touching an arrived one.
    int PushApartRounds = 4;
};

// Where the last update's time went, in microseconds (for benchmarks and profiling).
struct NavCrowdTimings {
    double Plans = 0.0;      // queued plans submitted to DetourCrowd
    double CodeMoved = 0.0;  // agents moved by code put in place, pinned ones saved
    double Crowd = 0.0;      // dtCrowd::update
    double Restore = 0.0;    // pinned agents put back
    double Separate = 0.0;   // the push-apart pass
    double Arrivals = 0.0;   // arrival checks
    int Pushes = 0;          // pushes the push-apart pass gave (an agent may get one in each round)
    int Crowded = 0;         // agents walking crowded (see NavCrowdSettings::CrowdedEnter)
};

struct NavAgentParams {
    float Radius = 0.4f;            // metres
    float Height = 1.8f;            // metres
    float Speed = 3.5f;             // metres per second
    float Acceleration = 16.0f;     // metres per second squared
    float SeparationWeight = 2.0f;  // how strongly agents keep apart
};

class NavCrowd {
public:
    NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings = {});
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Places an agent at the nearest point of the mesh (within twice its radius sideways and
    // 1.5 × radius up and down); an agent placed off the mesh exists but is not on it. Returns its
    // id, valid until RemoveAgent. Throws std::length_error when MaxAgents are alive.
    int AddAgent(const glm::vec3& position, const NavAgentParams& params);
    void RemoveAgent(int agent);
    int AgentCount() const { return _alive; }

    void SetDestination(int agent, const glm::vec3& destination);
    bool HasDestination(int agent) const;
    glm::vec3 Destination(int agent) const;
    // Clears the destination: the agent stands still and becomes one its owner moves.
    void ClearDestination(int agent);

    // A stopped agent stands still and keeps its destination; resuming walks on to it.
    void SetStopped(int agent, bool stopped);
    bool IsStopped(int agent) const;

    void SetSpeed(int agent, float speed);
    float Speed(int agent) const;
    void SetRadius(int agent, float radius);
    float Radius(int agent) const;

    // Puts the agent at the nearest point of the mesh (a teleport), keeping its destination.
    // Returns false (and leaves it where it was) when no mesh is near.
    bool Warp(int agent, const glm::vec3& position);
    // The owner moved the agent: it slides there along the surface (walls and props stop it, it
    // never leaves the mesh) and stays there through the next update. Returns the position it got.
    glm::vec3 MoveByCode(int agent, const glm::vec3& position);

    glm::vec3 Position(int agent) const;
    glm::vec3 Velocity(int agent) const;
    bool IsOnMesh(int agent) const;
    // Planned and not yet arrived (false while the plan is queued).
    bool HasPath(int agent) const;
    // Stopped at its destination (see Arrival above).
    bool HasArrived(int agent) const;
    // Straight-line distance to the destination when there is one (0 otherwise).
    float RemainingDistance(int agent) const;

    void Update(float dt);

    // Plans submitted during the last update (for benchmarks and tests of the spreading).
    int LastUpdatePlans() const { return _lastPlans; }
    const NavCrowdTimings& LastUpdateTimings() const { return _timings; }
    // Escape hatch to the DetourCrowd behind it, kept for the benchmark that compares this class
    // with DetourCrowd used directly; Detour's headers are not on the game's include path.
    dtCrowd& Native() { return *_crowd; }
    const NavMesh& Mesh() const { return _mesh; }

private:
    struct Agent;
    Agent& Checked(int agent);
    const Agent& Checked(int agent) const;
    void Submit(int agent);
    void ApplyParams(int agent);
    void Arrive(int agent);
    void CheckArrivals();
    void UpdateCrowded(int agent);
    void Notice(Agent& a, int other, float otherRadius, float distance2);
    void Separate();
    void PushApartPairs(bool notice);
    bool IsHeld(const Agent& a) const;    // does no steering of its own
    bool IsPinned(const Agent& a) const;  // is never pushed either

    const NavMesh& _mesh;
    NavCrowdSettings _settings;
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    std::unique_ptr<dtCrowd, CrowdDeleter> _crowd;
    std::vector<Agent> _agents;  // by crowd index
    std::vector<int> _queue;     // agents waiting for a plan, oldest first
    std::size_t _queueHead = 0;
    std::vector<int> _codeMoved;   // agents moved by code since the last update
    std::vector<int> _sittingOut;  // crowded agents DetourCrowd does not step this update
    unsigned _frame = 0;
    struct Push {
        int Agent;
        glm::vec3 By;
    };
    std::unique_ptr<AgentGrid> _grid;  // Separate()'s scratch: the agents on the mesh in a grid,
    std::vector<glm::vec2> _place;     // each grid agent's place as a round parts it,
    std::vector<Push> _pushes;         // the pushes found in a round,
    std::vector<int> _moved;           // the agents pushed in any round
    std::vector<char> _movedMark;      // and a mark on each of them, by crowd index
    int _alive = 0;
    int _lastPlans = 0;
    NavCrowdTimings _timings;
};

}  // namespace Engine::Nav
