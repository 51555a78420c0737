/*
 * Holds the settings of a picture widget and turns them into triangles on demand. A setter that
 * sees a real change only marks the mesh dirty, so several changes in a row cost one rebuild.
 * BuildMesh gathers the settings into one input, and ImageMesh::Build does the geometry.
 */
#include "engine/ui/Image.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace Engine::UI {

void Image::SetSprite(const Sprite* sprite) {
    if (sprite == _sprite) return;
    // Only the address is kept, so the sprite must outlive its use here.
    _sprite = sprite;
    SetDirty();
}

// An unknown name makes Get throw, and the present sprite then stays.
void Image::SetSprite(const std::string& name) { SetSprite(&UISystem::Get().Sprites().Get(name)); }

void Image::SetType(ImageType type) {
    if (type == _type) return;
    _type = type;
    SetDirty();
}

void Image::SetFillMethod(FillMethod method) {
    if (method == _fillMethod) return;
    _fillMethod = method;
    SetDirty();
}

void Image::SetFillOrigin(FillOrigin origin) {
    if (origin == _fillOrigin) return;
    _fillOrigin = origin;
    SetDirty();
}

void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so asking a full image for 1.2 counts as no change.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == _fillAmount) return;
    _fillAmount = amount;
    SetDirty();
}

void Image::SetPreserveAspect(bool preserve) {
    if (preserve == _preserveAspect) return;
    _preserveAspect = preserve;
    SetDirty();
}

void Image::SetNativeSize() {
    if (_sprite) GetRectTransform().SetSize(_sprite->Size());
}

void Image::BuildMesh(std::vector<UIVertex>& mesh, UISystem& ui) {
    ImageMeshInput in;
    in.rect = GetRectTransform().GetRect();
    in.sprite = _sprite;
    in.whiteUv = ui.Atlas().White().uv;
    in.type = _type;
    in.fillMethod = _fillMethod;
    in.fillOrigin = _fillOrigin;
    in.fillAmount = _fillAmount;
    in.preserveAspect = _preserveAspect;
    in.color = PackColor(EffectiveColor());
    ImageMesh::Build(mesh, in);
}

}  // namespace Engine::UI
