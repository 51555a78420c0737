/*
 * Draws one weapon model into a slot's images and texts. Applying a model, a change of that model
 * and a change of language all lead to Draw, which rewrites the slot from the model's current
 * values. Slots are cloned from a template, so the copy constructor and OnCloned work as a pair:
 * the first copies the template's pointers, the second turns them to the clone's own parts.
 */
#include "game/ui/hud/WeaponSlotView.h"

#include "engine/resources/Localization.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/IconImage.h"
#include "game/ui/Tr.h"
#include "game/ui/hud/WeaponStatText.h"

namespace Game::UI::Hud {

// The language subscription is deliberately left out of the copy: each clone makes its own in
// OnEnable. A new part pointer has to be added both here and in OnCloned, or clones would hold
// null or the template's part.
WeaponSlotView::WeaponSlotView(const WeaponSlotView& other)
    : BaseHudWithModel<Domain::WeaponModel>(other),
      _transformBase(other._transformBase),
      _transformRight(other._transformRight),
      _button(other._button),
      _icon(other._icon),
      _highlightedImage(other._highlightedImage),
      _statsHolder(other._statsHolder),
      _lockedText(other._lockedText),
      _labelText(other._labelText),
      _lvlText(other._lvlText),
      _damageText(other._damageText),
      _damageValueText(other._damageValueText),
      _fireRateText(other._fireRateText),
      _fireRateValueText(other._fireRateValueText),
      _reloadTimeText(other._reloadTimeText),
      _reloadTimeValueText(other._reloadTimeValueText),
      _rangeMaxText(other._rangeMaxText),
      _rangeMaxValueText(other._rangeMaxValueText) {}

// Until this has run, the pointers still lead to the parts of the slot that was copied.
void WeaponSlotView::OnCloned(const Engine::CloneMap& map) {
    _transformBase = map.Remap(_transformBase);
    _transformRight = map.Remap(_transformRight);
    _button = map.Remap(_button);
    _icon = map.Remap(_icon);
    _highlightedImage = map.Remap(_highlightedImage);
    _statsHolder = map.Remap(_statsHolder);
    _lockedText = map.Remap(_lockedText);
    _labelText = map.Remap(_labelText);
    _lvlText = map.Remap(_lvlText);
    _damageText = map.Remap(_damageText);
    _damageValueText = map.Remap(_damageValueText);
    _fireRateText = map.Remap(_fireRateText);
    _fireRateValueText = map.Remap(_fireRateValueText);
    _reloadTimeText = map.Remap(_reloadTimeText);
    _reloadTimeValueText = map.Remap(_reloadTimeValueText);
    _rangeMaxText = map.Remap(_rangeMaxText);
    _rangeMaxValueText = map.Remap(_rangeMaxValueText);
}

// The name and the level line are in the player's language; the captions redraw by themselves.
void WeaponSlotView::OnEnable() {
    _onLocale = Engine::Localization::Get().LocaleChanged().Subscribe([this](const Engine::Locale&) {
        // A slot can be enabled before it has a model or after losing it; then there is nothing to
        // draw.
        if (Model()) Draw(*Model());
    });
}

// The callback captures this view, so the subscription ends when the view is disabled. A language
// change missed meanwhile is not drawn on enabling, only with the next Draw.
void WeaponSlotView::OnDisable() { _onLocale.Reset(); }

// The captions are set by key even without a model. With null, the figures keep their last text,
// as Draw is not called.
void WeaponSlotView::OnApplyModel(Domain::WeaponModel* model) {
    if (_damageText) _damageText->SetKey("Damage");
    if (_fireRateText) _fireRateText->SetKey("Fire Rate");
    if (_reloadTimeText) _reloadTimeText->SetKey("Reload Time");
    if (_rangeMaxText) _rangeMaxText->SetKey("Range");
    if (model) Draw(*model);
}

void WeaponSlotView::OnModelChanged(Domain::WeaponModel& model) { Draw(model); }

void WeaponSlotView::Draw(const Domain::WeaponModel& model) {
    if (_highlightedImage) _highlightedImage->SetActive(model.IsHighlighted);
    if (_icon) ShowIcon(*_icon, model.Icon, Engine::IconView::Side);
    if (_labelText) _labelText->SetText(Tr(model.Label));
    // Ownership switches between two looks: an owned weapon shows its level and stats, any other
    // shows the locked text in their place.
    if (_lvlText) _lvlText->GetGameObject().SetActive(model.IsAvailable);
    if (_statsHolder) _statsHolder->SetActive(model.IsAvailable);
    if (_lockedText) _lockedText->SetActive(!model.IsAvailable);
    // "Upgrade " in English; the word follows the player's language.
    const std::string prefix = Tr("Upgrade") + " ";
    // The text is written even while the level line is hidden, so it is already right when the
    // weapon is bought. The number of entries in Levels is passed as the level count.
    if (_lvlText)
        _lvlText->SetText(
            WeaponStatText::LevelLine(prefix, model.Lvl, static_cast<int>(model.Levels.size()), Tr("MAX")));
    if (_damageValueText) _damageValueText->SetText(WeaponStatText::DamageValues(model));
    if (_reloadTimeValueText) _reloadTimeValueText->SetText(WeaponStatText::ReloadTimeValues(model));
    if (_fireRateValueText) _fireRateValueText->SetText(WeaponStatText::FireRateValue(model));
    if (_rangeMaxValueText) _rangeMaxValueText->SetText(WeaponStatText::RangeValue(model));
}

}  // namespace Game::UI::Hud
