/*
 * Picks a texture for a content icon and puts it on a raw image, clearing the image when there is
 * nothing to show or the picture fails to load.
 */
#include "game/ui/IconImage.h"

#include "engine/render/Icons.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RawImage.h"
#include "game/core/GameCaches.h"
#include "game/core/Log.h"

#include <memory>
#include <set>
#include <string>

namespace Game::UI {

namespace {

// Files go through the shared cache under their name; the view matters only for model icons.
std::shared_ptr<Engine::Texture> Picture(const Game::Config::ImageRef& icon, Engine::IconView view) {
    if (!icon.IsFile()) return Engine::Icons::Get(icon.Name, view);
    return Core::GameCaches::Get().IconPictures.Get(
        icon.Name, [&] { return Engine::Texture::FromFile(Engine::Resources::ResolvePath(icon.Name)); });
}

}  // namespace

void ShowIcon(Engine::UI::RawImage& image, const Game::Config::ImageRef& icon, Engine::IconView view) {
    if (icon.IsEmpty() || !Engine::Renderer::Current()) {
        image.SetTexture(0u, {0, 0});
        return;
    }
    try {
        image.SetTexture(Picture(icon, view));
    } catch (const std::exception& error) {
        // Lives for the whole run, so later failures of the same name clear the image without
        // logging again.
        static std::set<std::string> reported;
        if (reported.insert(icon.Name).second)
            Game::Log::Warning("Icon \"" + icon.Name + "\" cannot be shown: " + error.what());
        image.SetTexture(0u, {0, 0});
    }
}

}  // namespace Game::UI
