#pragma once
// The bridge from the scene's renderer components to the renderer: queues every enabled
// component's draws and lists the enabled cameras. Internal; defined with the components.

#include "engine/render/Renderer.h"

#include <vector>

namespace Engine::Detail {

void CollectScene(Renderer& renderer, std::vector<CameraView>& cameras);

}  // namespace Engine::Detail
