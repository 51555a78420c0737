/*
 * Draws one character model into a slot and passes clicks on as an event carrying that model.
 * Setting the model, marking it changed and switching the language all end in Draw, which sets
 * every element again from the model's flags. The click listener and the language subscription
 * last from OnEnable to OnDisable.
 */
#include "game/ui/hud/PlayerSlotView.h"

#include "engine/resources/Localization.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/core/ActionExtentions.h"
#include "game/ui/IconImage.h"
#include "game/ui/Tr.h"

namespace Game::UI::Hud {

namespace {
constexpr glm::vec4 kChosenTint{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kOtherTint{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace

// The copied pointers still name the source slot's elements until OnCloned remaps them. The
// event's handlers, the listener id and the language subscription are left out, so a copy starts
// with none of them.
PlayerSlotView::PlayerSlotView(const PlayerSlotView& other)
    : BaseHudWithModel<Domain::PlayerModel>(other),
      _button(other._button),
      _icon(other._icon),
      _labelText(other._labelText),
      _highlightedImage(other._highlightedImage),
      _selectedText(other._selectedText),
      _lockedText(other._lockedText) {}

void PlayerSlotView::OnCloned(const Engine::CloneMap& map) {
    _button = map.Remap(_button);
    _icon = map.Remap(_icon);
    _labelText = map.Remap(_labelText);
    _highlightedImage = map.Remap(_highlightedImage);
    _selectedText = map.Remap(_selectedText);
    _lockedText = map.Remap(_lockedText);
}

void PlayerSlotView::OnEnable() {
    // The character's name follows the player's language.
    _onLocale = Engine::Localization::Get().LocaleChanged().Subscribe([this](const Engine::Locale&) {
        if (Model()) Draw(*Model());
    });
    if (!_button) return;
    // Model() is read at the click, so the event carries the model the slot has then, not the one
    // it had when enabled.
    _clickListener = _button->onClick.AddListener(
        [this] { Game::Core::ActionExtentions::SafeInvoke(ON_SLOT_CLICK, Model()); });
}

void PlayerSlotView::OnDisable() {
    _onLocale.Reset();
    if (_button && _clickListener) _button->onClick.RemoveListener(_clickListener);
    _clickListener = 0;
}

void PlayerSlotView::OnApplyModel(Domain::PlayerModel* model) {
    if (model) Draw(*model);
}

void PlayerSlotView::OnModelChanged(Domain::PlayerModel& model) { Draw(model); }

void PlayerSlotView::Draw(const Domain::PlayerModel& model) {
    if (_highlightedImage) _highlightedImage->SetActive(model.IsClicked);
    if (_selectedText) _selectedText->SetActive(model.IsSelected);
    if (_lockedText) _lockedText->SetActive(!model.IsAvailable);
    if (_icon) {
        // The tint follows IsSelected, not IsClicked: a character that is clicked but not chosen
        // is highlighted with a dimmed icon.
        _icon->SetColor(model.IsSelected ? kChosenTint : kOtherTint);
        ShowIcon(*_icon, model.Icon);
    }
    if (_labelText) _labelText->SetText(Tr(model.Label));
}

}  // namespace Game::UI::Hud
