#pragma once
// The bridge from the scene's renderer components to the renderer: lists the enabled cameras
// and queues every enabled component's draws; a skinned renderer that neither those cameras
// nor the views already queued (`more`) can draw is left out, its palette unread (ViewVolumes.h).
// Internal; defined with the components.

#include "engine/render/Renderer.h"

#include <vector>

namespace Engine::Detail {

void CollectScene(Renderer& renderer, std::vector<CameraView>& cameras, const std::vector<CameraView>& more);

}  // namespace Engine::Detail
