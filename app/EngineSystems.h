#pragma once
// Wires the engine's services into the frame loop's phases: the scene's behaviours and
// routines, the physics step, tweens, destruction at the end of the frame, and a clear of the
// window while no renderer is wired. Only the services built into this tree are wired; the list
// is logged once at start-up.

namespace Engine {

class FrameLoop;

// Adds the engine's systems to the loop, in the frame order FrameLoop.h documents.
void AddEngineSystems(FrameLoop& loop);

}  // namespace Engine
