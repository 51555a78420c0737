#pragma once
// Icons not drawn yet are queued at the start of the next frame. Internal.

namespace Engine {
class Renderer;
namespace Detail {
void QueueIcons(Renderer& renderer);
}
}  // namespace Engine
