// Built while the scene module is not in the tree: there are no components to collect.
#include "SceneCollect.h"

namespace Engine::Detail {
void CollectScene(Renderer&, std::vector<CameraView>&) {}
}  // namespace Engine::Detail
