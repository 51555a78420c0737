#pragma once
// Gives freed memory back to the system once a scene has gone, so that the process's resident
// memory follows what the game still holds: a level's objects (its crowd at its largest, its
// pools, its props, their bodies) go all at once when it unloads, and the allocators would
// otherwise keep their pages for a later peak. The world calls ReturnToSystem after each unload;
// a module that keeps freed blocks for reuse (the physics heap) adds a releaser, which runs
// first and gives back what it no longer needs.

namespace Engine::FreeMemory {

// Once per module, at load time; releasers run in the order added.
void AddReleaser(void (*release)());
void ReturnToSystem();

}  // namespace Engine::FreeMemory
