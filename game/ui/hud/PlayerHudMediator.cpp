/*
 * Runs the character shop: one slot per configured character, a preview of the clicked one, and
 * the buy and select buttons. Show builds a model and a slot for each entry; _models owns the
 * models, while the slots and _clickedModel only point into it. A slot click moves _clickedModel,
 * and OnBuy and OnSelect act on whatever it points at. Hide takes the slots down and frees the
 * models, so the next Show starts afresh from the saved progress.
 */
#include "game/ui/hud/PlayerHudMediator.h"

#include "engine/ui/RawImage.h"
#include "game/ui/IconImage.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Delegate.h"
#include "game/domain/ProgressService.h"
#include "game/ui/hud/NotEnoughCashHudMediator.h"
#include "game/ui/hud/PlayerSlotView.h"

namespace Game::UI::Hud {

namespace {
using ClickHandler = Game::Core::Delegate<void(Domain::PlayerModel*)>;
}

PlayerHudMediator::PlayerHudMediator() {
    // No real character counts as clicked until the first click.
    _placeholder = std::make_unique<Domain::PlayerModel>(Game::Config::PlayerConfig{});
    // The type -1 stands for no character: OnBuy and OnSelect refuse types below 0. With the
    // placeholder in place, _clickedModel can be read without a null check.
    _placeholder->Type = -1;
    _clickedModel = _placeholder.get();
}

PlayerHudMediator::~PlayerHudMediator() = default;

void PlayerHudMediator::Show() {
    _clickedModel = _placeholder.get();
    PreviewHudMediator<PlayerHudView>::Show();
    InstantiateSlots();
    _buyListener = _view->BuyButton()->onClick.AddListener([this] { OnBuy(); });
    _selectListener = _view->SelectButton()->onClick.AddListener([this] { OnSelect(); });
}

void PlayerHudMediator::InstantiateSlots() {
    Domain::GameModel& progress = _menuManager->Model;
    const ClickHandler onClick = ClickHandler::Bind<&PlayerHudMediator::OnSlotClick>(this);
    for (const Game::Config::PlayerConfig& entry : _config->Players) {
        PlayerSlotView& slot =
            Engine::Instantiate(*_view->PlayerSlotPrefab(), &_view->Container()->GetTransform());
        // Named by the character, so tests and tools find each slot.
        slot.GetGameObject().SetName("PlayerSlot" + std::to_string(entry.Type));
        slot.GetGameObject().SetActive(true);
        auto model = std::make_unique<Domain::PlayerModel>(_config->PlayersMap.at(entry.Type));
        // The progress decides whether the character is owned, with the config's default passed
        // along for it.
        model->IsAvailable = progress.LoadPlayerIsAvailable(model->Type, entry.AvailableByDefault);
        model->SetChanged();
        slot.SetModel(model.get());
        // Taken before the move, which leaves the local pointer empty. The model itself stays
        // where it is on the heap, so this reference and the slot's pointer remain good as _models
        // grows.
        Domain::PlayerModel& added = *model;
        _models.push_back(std::move(model));
        _view->AddClothSlot(&slot);
        if (added.Type == progress.SelectedPlayer) {
            // Marked before the simulated click, because OnSlotClick ends in UpdateButtons, which
            // hides the select button only if IsSelected is already set.
            MarkSelected(added, _models.size());
            OnSlotClick(&added);
        }
        slot.ON_SLOT_CLICK += onClick;
    }
}

// Marks `chosen` and clears the mark on the first `modelsSoFar` models (the slots built so far).
void PlayerHudMediator::MarkSelected(Domain::PlayerModel& chosen, std::size_t modelsSoFar) {
    chosen.IsSelected = true;
    chosen.SetChanged();
    // The Characters tab shows who plays the next level.
    if (Engine::UI::RawImage* tab = _view->TabIcon()) ShowIcon(*tab, chosen.Icon, Engine::IconView::Front);
    for (std::size_t i = 0; i < modelsSoFar && i < _models.size(); ++i) {
        Domain::PlayerModel& other = *_models[i];
        if (&other == &chosen) continue;
        other.IsSelected = false;
        other.SetChanged();
    }
}

void PlayerHudMediator::OnSlotClick(Domain::PlayerModel* model) {
    // Clicking the character already shown does nothing, which spares a rebuild of the preview.
    // The placeholder's -1 differs from the configured types, so the first click passes.
    if (!model || model->Type == _clickedModel->Type) return;
    _clickedModel = model;
    model->IsClicked = true;
    model->SetChanged();
    for (const auto& other : _models) {
        if (other.get() == model) continue;
        other->IsClicked = false;
        other->SetChanged();
    }
    // Both shop windows observe the preview character: each rebuilds its preview.
    Domain::PlayerModel& preview = *_menuManager->Player->Model;
    // Just the prefab is copied into the shared preview model; the clicked character's price and
    // flags stay in its own model.
    preview.Prefab = model->Prefab;
    preview.SetChanged();
    UpdateButtons();
}

void PlayerHudMediator::UpdateButtons() {
    const Domain::PlayerModel& clicked = *_clickedModel;
    _view->BuyButtonText()->SetText(std::to_string(clicked.Price));
    // A character not yet owned shows only the buy button, an owned one only the select button,
    // and the one already selected shows neither.
    _view->BuyButton()->GetGameObject().SetActive(!clicked.IsAvailable);
    _view->SelectButton()->GetGameObject().SetActive(clicked.IsAvailable && !clicked.IsSelected);
}

void PlayerHudMediator::OnBuy() {
    Domain::PlayerModel& clicked = *_clickedModel;
    if (clicked.Type < 0 || clicked.IsAvailable) return;
    // Only a lack of cash opens the prompt, and it returns with the character still locked.
    if (_menuManager->Progress().BuyPlayer(clicked) == Domain::ProgressService::Spend::NotEnoughCash) {
        _hudManager->ShowSingle<NotEnoughCashHudMediator>();
        return;
    }
    // Ownership is read back from the progress instead of being assumed from the call. The default
    // is false because the character was not available a moment ago.
    clicked.IsAvailable = _menuManager->Model.LoadPlayerIsAvailable(clicked.Type, false);
    clicked.SetChanged();
    UpdateButtons();
}

void PlayerHudMediator::OnSelect() {
    Domain::PlayerModel& clicked = *_clickedModel;
    if (clicked.Type < 0 || !clicked.IsAvailable) return;
    // The choice goes into the progress first, then the marks on the slots follow, and the select
    // button disappears because IsSelected is now set.
    _menuManager->Progress().SelectPlayer(clicked.Type);
    MarkSelected(clicked, _models.size());
    UpdateButtons();
}

void PlayerHudMediator::Hide() {
    // Binds the same method and object as InstantiateSlots did, so that the handler removed is the
    // one added there.
    const ClickHandler onClick = ClickHandler::Bind<&PlayerHudMediator::OnSlotClick>(this);
    for (PlayerSlotView* slot : _view->SlotViews()) {
        slot->ON_SLOT_CLICK -= onClick;
        // Each slot lets go of its model here, before _models.clear() below frees it.
        slot->SetModel(nullptr);
        Engine::Destroy(slot->GetGameObject());
    }
    _view->SlotViews().clear();
    _models.clear();
    // The model clicked last has just been freed, so the pointer goes back to the placeholder,
    // which lives as long as the mediator.
    _clickedModel = _placeholder.get();
    if (_buyListener) _view->BuyButton()->onClick.RemoveListener(_buyListener);
    if (_selectListener) _view->SelectButton()->onClick.RemoveListener(_selectListener);
    _buyListener = _selectListener = 0;
    PreviewHudMediator<PlayerHudView>::Hide();
}

}  // namespace Game::UI::Hud
