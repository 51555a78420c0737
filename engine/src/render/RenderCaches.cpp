#include "engine/render/RenderCaches.h"

#include "SharedResource.h"
#include "engine/render/Icons.h"
#include "engine/render/RenderModel.h"

#include <vector>

namespace Engine {

namespace {

std::vector<std::function<void()>>& Emptiers() {
    static std::vector<std::function<void()>> emptiers;
    return emptiers;
}

}  // namespace

void Detail::OnRenderCachesRelease(std::function<void()> empty) { Emptiers().push_back(std::move(empty)); }

void RenderCaches::Release() {
    // Icons hold render models; models hold meshes and materials that hold the shared textures.
    Icons::Clear();
    RenderModel::ClearCache();
    std::vector<std::function<void()>> emptiers;
    emptiers.swap(Emptiers());
    for (const auto& empty : emptiers) empty();
}

}  // namespace Engine
