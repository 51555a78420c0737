#pragma once
// Shows a picture named in the content (a model icon or a PNG under the asset root) in a raw
// image. Without a renderer (a headless run without pictures) the image stays empty; a picture
// that cannot be made is reported once in the log and left empty, so a menu still opens.

#include "engine/render/Icons.h"
#include "game/config/ImageRef.h"

namespace Engine::UI {
class RawImage;
}

namespace Game::UI {

// `view`: how a model icon looks at its model (weapons from the side, the rest from the front).
void ShowIcon(Engine::UI::RawImage& image, const Game::Config::ImageRef& icon,
              Engine::IconView view = Engine::IconView::Front);

}  // namespace Game::UI
