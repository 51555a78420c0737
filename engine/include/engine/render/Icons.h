#pragma once
// Pictures of models for the UI (menu slots, pickers, previews): each model is
// rendered once, on first request, into a render texture from a three-quarter view with a clear
// background, and cached by name. The texture is returned at once and drawn during the next
// Renderer::Render, before that frame's overlay (UI) pass, so it shows in the same frame.
//
//     auto icon = Engine::Icons::Get("Crate", IconView::Front);   // assets/models/Crate.glb
//     rawImage.SetTexture(icon);
//
// A composite icon (a level) is several models placed together, made with Compose. Icons use
// layer kIconLayer; scene objects should leave that layer free. Needs a current Renderer.

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class RenderTexture;

// Where an icon's model is seen from; the caller knows what the model is and picks the view.
enum class IconView {
    Front,  // models that face +Z (characters, props): from the front, a little right and above
    Side,   // long items that lie along +Z: from their right side, +Z to the picture's right
};

class Icons {
public:
    static constexpr int kIconLayer = 31;
    static constexpr int kDefaultSize = 256;

    // The icon of models/<name>.glb under the asset root. Throws naming the file when the model
    // cannot be loaded.
    // The view is the first request's: a cached icon keeps its picture.
    static std::shared_ptr<Texture> Get(const std::string& name, IconView view, int size = kDefaultSize);

    struct Placement {
        std::string Model;          // name of models/<Model>.glb
        glm::mat4 Transform{1.0f};  // where it stands in the picture's world
    };
    // An icon of several models under one name (e.g. "Level1"), framed around all of them.
    static std::shared_ptr<Texture> Compose(const std::string& name, const std::vector<Placement>& parts,
                                            IconView view, int size = kDefaultSize);

    static bool Has(const std::string& name);
    // The icon's render texture (for read-back); nullptr for an unknown name.
    static std::shared_ptr<RenderTexture> Target(const std::string& name);
    // Forgets every icon (before the GL context goes).
    static void Clear();
};

}  // namespace Engine
