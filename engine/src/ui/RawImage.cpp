#include "engine/ui/RawImage.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

void RawImage::SetTexture(unsigned glTexture, glm::ivec2 size, std::shared_ptr<const void> owner) {
    _texture = glTexture;
    _size = size;
    _owner = std::move(owner);
    SetDirty();
}

void RawImage::SetUvRect(glm::vec4 uv) {
    if (uv == _uvRect) return;
    _uvRect = uv;
    SetDirty();
}

void RawImage::BuildMesh(std::vector<UIVertex>& mesh, UISystem& ui) {
    const Rect r = GetRectTransform().GetRect();
    const uint32_t color = PackColor(EffectiveColor());
    if (_texture == 0) {
        // Without a texture it shows its colour, like an image without a sprite.
        const glm::vec4 w = ui.Atlas().White().uv;
        AppendQuad(mesh, r, w, 0.0f, color);
        return;
    }
    // GL textures keep their first row at the bottom: v grows upwards with the rectangle.
    const glm::vec4 uv{_uvRect.x, _uvRect.y + _uvRect.w, _uvRect.x + _uvRect.z, _uvRect.y};
    AppendQuad(mesh, r, uv, 0.0f, color);
}

}  // namespace Engine::UI
