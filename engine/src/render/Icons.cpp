/*
 * Renders models into small textures and caches them by name. Get and Compose return the texture
 * at once, while the picture is drawn later: QueueIcons, called with the renderer, submits the
 * models of one waiting icon and a camera view that targets its texture. Until then the texture is
 * handed out undrawn. The cache is shared by all these functions and is emptied only by Clear.
 */
#include "engine/render/Icons.h"

#include "IconQueue.h"
#include "engine/render/RenderModel.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>
#include <map>

namespace Engine {

namespace {

struct Icon {
    std::shared_ptr<RenderTexture> Target;
    std::vector<std::pair<std::shared_ptr<const RenderModel>, glm::mat4>> Models;
    IconView View = IconView::Front;
    // Set once the icon has been queued; later calls of QueueIcons then pass over it.
    bool Drawn = false;
};

std::map<std::string, Icon>& Cache() {
    static std::map<std::string, Icon> icons;
    return icons;
}

std::shared_ptr<const RenderModel> LoadModel(const std::string& name) {
    return RenderModel::Get(Resources::ResolvePath("models/" + name + ".glb").string());
}

// The direction the camera looks along, not where it stands: Side looks mostly down -X, so its
// camera sits on the +X side of the models.
glm::vec3 ViewDirection(IconView view) {
    return glm::normalize(view == IconView::Side ? glm::vec3(-1.0f, -0.3f, -0.25f)
                                                 : glm::vec3(-0.55f, -0.45f, -1.0f));
}

// Builds a camera that just encloses the icon's models. It first finds their common axis-aligned
// box, then measures that box along the camera's own axes.
CameraView Frame(const Icon& icon) {
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& [model, transform] : icon.Models) {
        const Bounds& b = model->GetBounds();
        // The bits of c choose the corner: c = 5 (binary 101) takes Max.x, Min.y, Max.z. All eight
        // are transformed, because a rotation can make any of them the new extreme.
        for (int c = 0; c < 8; ++c) {
            glm::vec3 corner((c & 1) ? b.Max.x : b.Min.x, (c & 2) ? b.Max.y : b.Min.y,
                             (c & 4) ? b.Max.z : b.Min.z);
            glm::vec3 p = glm::vec3(transform * glm::vec4(corner, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    glm::vec3 centre = (lo + hi) * 0.5f;
    glm::vec3 forward = ViewDirection(icon.View);
    // With forward = +Z this gives right = +X and up = +Y. It needs a forward that is not parallel
    // to the Y axis, which holds for both view directions.
    glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
    glm::vec3 up = glm::cross(forward, right);
    // Orthographic, fitted to the box's extent across the view.
    float halfWidth = 0.0f, halfHeight = 0.0f, depth = 0.0f;
    for (int c = 0; c < 8; ++c) {
        glm::vec3 corner((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z);
        glm::vec3 d = corner - centre;
        halfWidth = std::max(halfWidth, std::abs(glm::dot(d, right)));
        halfHeight = std::max(halfHeight, std::abs(glm::dot(d, up)));
        depth = std::max(depth, std::abs(glm::dot(d, forward)));
    }
    CameraView view;
    view.Lens.Kind = ProjectionKind::Orthographic;
    // The larger half extent fits the box into the square target, with 8% and a little more as
    // margin: a half extent of 1 gives 1.09.
    view.Lens.OrthographicSize = std::max(halfWidth, halfHeight) * 1.08f + 0.01f;
    view.Lens.Near = 0.01f;
    view.Lens.Far = depth * 2.0f + 2.0f;
    // The camera stands one unit in front of the box. With depth 1 it is 2 units from the centre,
    // the box covers distances 1 to 3, and Far is 4.
    view.Position = centre - forward * (depth + 1.0f);
    view.Rotation =
        glm::mat4(glm::vec4(right, 0), glm::vec4(up, 0), glm::vec4(forward, 0), glm::vec4(0, 0, 0, 1));
    view.ClearColor = glm::vec4(0.0f);
    view.Target = icon.Target;
    view.CullingMask = 1u << Icons::kIconLayer;
    view.Shadows = false;
    view.Effects = false;
    view.Fog = false;
    return view;
}

std::shared_ptr<Texture> Make(const std::string& name, Icon icon, int size) {
    icon.Target = std::make_shared<RenderTexture>(size, size, 24);
    icon.Target->ColorTexture()->DebugName = "icon " + name;
    // Taken before the icon is moved into the cache, since the move empties icon.Target.
    auto texture = icon.Target->ColorTexture();
    Cache()[name] = std::move(icon);
    return texture;
}

}  // namespace

// The name alone is the key: if it is already cached, view and size are ignored and the existing
// texture comes back. Compose shares the same names.
std::shared_ptr<Texture> Icons::Get(const std::string& name, IconView view, int size) {
    auto found = Cache().find(name);
    if (found != Cache().end()) return found->second.Target->ColorTexture();
    Icon icon;
    icon.View = view;
    icon.Models.emplace_back(LoadModel(name), glm::mat4(1.0f));
    return Make(name, std::move(icon), size);
}

std::shared_ptr<Texture> Icons::Compose(const std::string& name, const std::vector<Placement>& parts,
                                        IconView view, int size) {
    auto found = Cache().find(name);
    if (found != Cache().end()) return found->second.Target->ColorTexture();
    Icon icon;
    icon.View = view;
    for (const Placement& part : parts) icon.Models.emplace_back(LoadModel(part.Model), part.Transform);
    return Make(name, std::move(icon), size);
}

bool Icons::Has(const std::string& name) { return Cache().count(name) != 0; }

std::shared_ptr<RenderTexture> Icons::Target(const std::string& name) {
    auto found = Cache().find(name);
    return found == Cache().end() ? nullptr : found->second.Target;
}

// A name asked for after this is loaded and drawn anew.
void Icons::Clear() { Cache().clear(); }

// Takes the first undrawn icon in name order, not in order of request, so n waiting icons need n
// calls.
void Detail::QueueIcons(Renderer& renderer) {
    // One icon a frame: every icon's models stand at the origin on the icon layer, so two icons
    // drawn in the same frame would each show the other's models too.
    for (auto& [name, icon] : Cache()) {
        if (icon.Drawn) continue;
        icon.Drawn = true;
        for (const auto& [model, transform] : icon.Models)
            for (const RenderModel::Part& part : model->Parts())
                renderer.DrawMesh(*part.MeshPtr, *part.MaterialPtr, transform * part.RestMatrix,
                                  glm::vec4(1.0f), Icons::kIconLayer);
        renderer.AddCameraView(Frame(icon));
        return;
    }
}

}  // namespace Engine
