#pragma once
// An image widget: a sprite of the UI atlas (or a solid colour without one), tinted by its
// colour, drawn simple, nine-sliced or filled to a fraction (horizontally, vertically or
// radially). Bars and cooldowns set FillAmount every frame; it costs no new texture.

#include "engine/ui/Graphic.h"
#include "engine/ui/ImageMesh.h"

#include <string>

namespace Engine::UI {

class Image : public Graphic {
public:
    const Sprite* GetSprite() const { return _sprite; }
    void SetSprite(const Sprite* sprite);
    // Looks the sprite up in the UI's sprite library; throws std::out_of_range naming it.
    void SetSprite(const std::string& name);

    ImageType GetType() const { return _type; }
    void SetType(ImageType type);
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin);
    float GetFillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);  // Clamped to [0, 1].
    bool GetPreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve);

    // The sprite's own size in UI units (for "set native size").
    void SetNativeSize();

protected:
    void BuildMesh(std::vector<UIVertex>& mesh, UISystem& ui) override;

private:
    const Sprite* _sprite = nullptr;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    FillOrigin _fillOrigin = FillOrigin::Left;
    float _fillAmount = 1.0f;
    bool _preserveAspect = false;
};

}  // namespace Engine::UI
