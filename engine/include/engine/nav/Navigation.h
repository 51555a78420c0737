#pragma once
// The navigation service of the running game: the level's navigation mesh, its crowd, and the
// frame step that moves the NavMeshAgent components. A level bakes its mesh at load time from
// its static colliders (colliders without a Rigidbody: ground, props, walls).
//
//   Navigation::BakeScene({.AgentRadius = 0.4f}, cacheFolder);   // tens of milliseconds
//   Navigation::Install(loop);                                    // the Navigation phase
//
// Agents enabled before a mesh exists wait, off the mesh, and are placed when it comes.

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"

#include <filesystem>

namespace Engine {

class FrameLoop;

namespace Navigation {

// The static geometry of every loaded scene: each enabled collider without a Rigidbody, as a
// box of its bounds.
Nav::NavGeometry CollectStaticGeometry();
// Bakes the loaded scenes' static geometry (or loads it from the cache folder, when given and
// the geometry is unchanged) and makes it the current mesh.
void BakeScene(const Nav::NavMeshSettings& settings, const std::filesystem::path& cacheFolder = {});
// Makes `mesh` the current one; every agent is placed on it anew.
void SetMesh(Nav::NavMesh mesh, const Nav::NavCrowdSettings& crowdSettings = {});
void ClearMesh();
const Nav::NavMesh* GetMesh();
Nav::NavCrowd* GetCrowd();

// Moves the agents by dt seconds (the frame's Navigation phase).
void Update(float dt);
int Install(FrameLoop& loop);

// The service's life, decided by Engine::Services; the calls above throw ServiceNotRunning
// outside it. Start begins without a mesh (throws std::logic_error if it runs already); Stop
// drops the mesh and crowd after the scene's world is torn down.
void Start();
void Stop();
bool IsRunning();

}  // namespace Navigation

}  // namespace Engine
