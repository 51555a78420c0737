/*
 * Shows one weapon model in a slot cloned from a template. The clone first takes the template's
 * widget pointers, then OnCloned turns them to its own copies. OnApplyModel writes the name and
 * picture, while OnModelChanged redraws what changes in play: the held mark, rounds and reload.
 * The tap listener and the language subscription last from OnEnable to OnDisable. A widget left
 * null is skipped.
 */
#include "game/ui/hud/WeaponSwitcherSlotView.h"

#include "engine/resources/Localization.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ActionExtentions.h"
#include "game/ui/GameConstants.h"
#include "game/ui/IconImage.h"
#include "game/ui/Tr.h"

#include <cstdio>

namespace Game::UI::Hud {

// Copies the base and the widget pointers only. Click handlers, the listener id and the language
// subscription start empty, so a clone doesn't share the template's.
WeaponSwitcherSlotView::WeaponSwitcherSlotView(const WeaponSwitcherSlotView& other)
    : BaseHudWithModel<Domain::WeaponModel>(other), _widgets(other._widgets) {}

// Each pointer copied from the template must be remapped here, or the clone would draw into the
// template's widget. A new field in Widgets needs its own line.
void WeaponSwitcherSlotView::OnCloned(const Engine::CloneMap& map) {
    Widgets& w = _widgets;
    w.Rect = map.Remap(w.Rect);
    w.Button = map.Remap(w.Button);
    w.Icon = map.Remap(w.Icon);
    w.ActivatedImage = map.Remap(w.ActivatedImage);
    w.LabelText = map.Remap(w.LabelText);
    w.RoundsText = map.Remap(w.RoundsText);
    w.ReloadTimeElapsedText = map.Remap(w.ReloadTimeElapsedText);
    w.RoundsBarImage = map.Remap(w.RoundsBarImage);
    w.ReloadBar = map.Remap(w.ReloadBar);
    w.ReloadBarImage = map.Remap(w.ReloadBarImage);
}

std::string WeaponSwitcherSlotView::RoundsText(int roundsLeft) {
    return GameConstants::CartridgeIconString() + " " + std::to_string(roundsLeft);
}

std::string WeaponSwitcherSlotView::ReloadText(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(seconds));
    return text;
}

void WeaponSwitcherSlotView::OnEnable() {
    if (_widgets.Button) _clickListener = _widgets.Button->onClick.AddListener([this] { OnButtonClick(); });
    // The name is the configuration's label in the player's language.
    _onLocale = Engine::Localization::Get().LocaleChanged().Subscribe([this](const Engine::Locale&) {
        if (Model() && _widgets.LabelText) _widgets.LabelText->SetText(Tr(Model()->Label));
    });
}

// Both callbacks capture this, so they are taken off here. Zeroing the id marks that no listener
// is held.
void WeaponSwitcherSlotView::OnDisable() {
    if (_widgets.Button && _clickListener) _widgets.Button->onClick.RemoveListener(_clickListener);
    _clickListener = 0;
    _onLocale.Reset();
}

void WeaponSwitcherSlotView::OnButtonClick() { Core::ActionExtentions::SafeInvoke(ON_SLOT_CLICK, Model()); }

void WeaponSwitcherSlotView::OnApplyModel(Domain::WeaponModel* model) {
    if (!model) return;
    if (_widgets.LabelText) _widgets.LabelText->SetText(Tr(model->Label));
    if (_widgets.Icon) ShowIcon(*_widgets.Icon, model->Icon, Engine::IconView::Side);
}

void WeaponSwitcherSlotView::OnModelChanged(Domain::WeaponModel& model) { UpdateView(model); }

void WeaponSwitcherSlotView::UpdateView(const Domain::WeaponModel& model) {
    const Widgets& w = _widgets;
    if (w.ActivatedImage) w.ActivatedImage->SetActive(model.IsActive);
    if (w.Rect) w.Rect->SetAnchoredPosition({0.0f, _slotHeight});
    if (w.RoundsText) w.RoundsText->SetText(RoundsText(model.RoundsLeft));
    // The cast keeps the fraction: 15 rounds of 30 fill 0.5 of the bar. A weapon with no magazine
    // size shows an empty bar instead of dividing by zero.
    if (w.RoundsBarImage)
        w.RoundsBarImage->SetFillAmount(model.Rounds > 0 ? static_cast<float>(model.RoundsLeft) / model.Rounds
                                                         : 0.0f);
    if (w.ReloadBar) w.ReloadBar->SetActive(model.ReloadTimeElapsed > 0);
    const float reloadTime = model.LvlConfig.ReloadTime;
    // With 0.5 s left of a 2 s reload the bar is a quarter full.
    if (w.ReloadBarImage)
        w.ReloadBarImage->SetFillAmount(reloadTime > 0 ? model.ReloadTimeElapsed / reloadTime : 0.0f);
    if (w.ReloadTimeElapsedText) w.ReloadTimeElapsedText->SetText(ReloadText(model.ReloadTimeElapsed));
}

}  // namespace Game::UI::Hud
