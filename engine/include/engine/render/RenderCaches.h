#pragma once
// The renderer's process-wide caches: loaded render models, rendered icons, the shared white
// texture and the default materials of particles and lines. They hold GL objects, so their
// owner (Engine::Services) releases them while the GL context is still alive; whatever is asked
// for afterwards is made again.

namespace Engine::RenderCaches {

void Release();

}  // namespace Engine::RenderCaches
