/*
 * Moves a menu-bar button between its chosen and unchosen looks. Awake caches the button's own
 * rectangle and the icon's, and the accessors and tweens work through those two pointers.
 * UpdateButton starts the two anchor tweens, sets the colours at once and leaves the icon to
 * AnimateIcon. Parts that are null are skipped, so a button without an icon, label or background
 * still resizes.
 */
#include "game/ui/hud/ButtonMainMenuView.h"

#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void ButtonMainMenuView::Awake() {
    _rect = GetComponent<Engine::UI::RectTransform>();
    // _icon has to be assigned before this runs: if it is null here, no icon rectangle is cached.
    if (_icon) _iconRect = _icon->GetComponent<Engine::UI::RectTransform>();
}

float ButtonMainMenuView::SizeLeft() const { return _rect ? _rect->GetAnchorMin().x : 0.0f; }

void ButtonMainMenuView::SetSizeLeft(float value) {
    if (_rect) _rect->SetAnchorMin({value, _rect->GetAnchorMin().y});
}

float ButtonMainMenuView::SizeRight() const { return _rect ? _rect->GetAnchorMax().x : 0.0f; }

void ButtonMainMenuView::SetSizeRight(float value) {
    if (_rect) _rect->SetAnchorMax({value, _rect->GetAnchorMax().y});
}

void ButtonMainMenuView::UpdateButton(glm::vec2 newValue, int buttonID, int clickedButtonID) {
    // The tweens reach the button through a handle: one destroyed mid-tween is simply skipped.
    // Tweens of an earlier click keep running; the last one to finish leaves the final layout.
    Engine::Handle<ButtonMainMenuView> self(this);
    // OutBack runs past its target before settling, so an anchor can briefly lie beyond newValue.
    // With newValue {0.2, 0.5} the button ends up covering 0.3 of the bar's width.
    Engine::To([self] { return self ? self->SizeLeft() : 0.0f; },
               [self](float v) {
                   if (self) self->SetSizeLeft(v);
               },
               newValue.x, kChangeSizeDuration)
        .SetEase(Engine::Ease::OutBack, kAmplitude)
        .SetTarget(_rect);
    Engine::To([self] { return self ? self->SizeRight() : 0.0f; },
               [self](float v) {
                   if (self) self->SetSizeRight(v);
               },
               newValue.y, kChangeSizeDuration)
        .SetEase(Engine::Ease::OutBack, kAmplitude)
        .SetTarget(_rect);

    const bool chosen = buttonID == clickedButtonID;
    if (_bgImage) _bgImage->SetColor(chosen ? kChosenColor : kOtherColor);
    if (_labelText) _labelText->SetColor(chosen ? kChosenLabelColor : kOtherLabelColor);
    // The chosen icon goes to scale 0.8 and y 20, the others to 0.7 and 0.
    AnimateIcon(chosen ? kScaleMax : kScaleMin, chosen ? kHeight : 0.0f);
}

void ButtonMainMenuView::AnimateIcon(float scale, float height) {
    if (!_iconRect) return;
    Engine::DOScale(_iconRect->GetTransform(), scale, kChangeSizeDuration).SetEase(Engine::Ease::OutBack);
    // The icon's height is its anchored y: the rectangle keeps its Transform in step.
    Engine::Handle<Engine::UI::RectTransform> icon(_iconRect);
    Engine::To([icon] { return icon ? icon->GetAnchoredPosition().y : 0.0f; },
               [icon](float y) {
                   if (icon) icon->SetAnchoredPosition({icon->GetAnchoredPosition().x, y});
               },
               height, kChangeSizeDuration)
        .SetEase(Engine::Ease::OutBack)
        .SetTarget(_iconRect);
}
