#pragma once
// The engine's part of the state hash (see engine/runtime/StateHash.h), added while it lives:
//
//   transforms  every object of every loaded scene, in scene and creation order: name, active
//               flag, local position, rotation and scale
//   crowd       every navigation agent: on the mesh or not, destination, velocity, stopped; the
//               crowd's agent count
//   physics     every body of the main physics world: type, pose, velocities, sleeping; the
//               simulated time
//
// Only the services built into this tree take part. Reading the state changes nothing in it.

namespace Engine {

class EngineStateHash {
public:
    EngineStateHash();
    ~EngineStateHash();
    EngineStateHash(const EngineStateHash&) = delete;
    EngineStateHash& operator=(const EngineStateHash&) = delete;

private:
    int _ids[3] = {0, 0, 0};
};

}  // namespace Engine
