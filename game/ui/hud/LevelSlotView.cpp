/*
 * Draws one level slot from its model and reports clicks on it together with that model. A new
 * model, a change in the model and a change of language all lead to Draw, which refreshes the
 * widgets from the model's current values. OnEnable makes the language and click subscriptions and
 * OnDisable ends them. Slots can be cloned: the copy first holds the source's widget pointers, and
 * OnCloned then swaps them for its own.
 */
#include "game/ui/hud/LevelSlotView.h"

#include "engine/resources/Localization.h"
#include "engine/scene/CloneMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/core/ActionExtentions.h"
#include "game/ui/IconImage.h"
#include "game/ui/Tr.h"

#include <string>

namespace Game::UI::Hud {

namespace {
constexpr glm::vec4 kOpenTint{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kLockedTint{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace

// The listener id and the language subscription are not copied, because they belong to the source;
// the copy makes its own in OnEnable.
LevelSlotView::LevelSlotView(const LevelSlotView& other)
    : BaseHudWithModel<LevelSlotModel>(other),
      _button(other._button),
      _icon(other._icon),
      _labelText(other._labelText),
      _lockedPanel(other._lockedPanel),
      _infoText(other._infoText) {}

// Until this runs the copied pointers still lead to the source's widgets, and drawing would change
// the wrong slot.
void LevelSlotView::OnCloned(const Engine::CloneMap& map) {
    _button = map.Remap(_button);
    _icon = map.Remap(_icon);
    _labelText = map.Remap(_labelText);
    _lockedPanel = map.Remap(_lockedPanel);
    _infoText = map.Remap(_infoText);
}

void LevelSlotView::OnEnable() {
    // The level's name follows the player's language.
    _onLocale = Engine::Localization::Get().LocaleChanged().Subscribe([this](const Engine::Locale&) {
        // The language can change before a model is set, and then there is nothing to draw.
        if (Model()) Draw(*Model());
    });
    // This check comes after the language subscription, so a slot without a button still follows
    // the language.
    if (!_button) return;
    // Model() is read at the moment of the click, so the event carries the current model and not
    // the one set when the slot was enabled.
    _clickListener = _button->onClick.AddListener(
        [this] { Game::Core::ActionExtentions::SafeInvoke(ON_SLOT_CLICK, Model()); });
}

void LevelSlotView::OnDisable() {
    _onLocale.Reset();
    if (_button && _clickListener) _button->onClick.RemoveListener(_clickListener);
    _clickListener = 0;
}

void LevelSlotView::OnApplyModel(LevelSlotModel* model) {
    // A null model leaves the last drawing in place.
    if (model) Draw(*model);
}

void LevelSlotView::OnModelChanged(LevelSlotModel& model) { Draw(model); }

void LevelSlotView::Draw(const LevelSlotModel& model) {
    if (_icon) {
        ShowIcon(*_icon, model.Config.Icon);
        // A locked level keeps its icon but shows it at half brightness, with the locked panel
        // switched on below.
        _icon->SetColor(model.IsAvailable ? kOpenTint : kLockedTint);
    }
    if (_labelText) _labelText->SetText(Tr(model.Config.Label));
    if (_lockedPanel) _lockedPanel->SetActive(!model.IsAvailable);
    if (_infoText) _infoText->SetText("<color=red>" + std::to_string(model.EnemiesLeft) + "</color>");
}

}  // namespace Game::UI::Hud
