/*
 * Runs the weapon window from show to hide: it builds a model, a slot view and a controller per
 * configured weapon, then turns clicks into progress changes. A slot click travels through the
 * controller's ON_SLOT_CLICK to OnSlotClick, which records the slot, gives the preview character
 * that weapon's look and sets the buttons. The buy, upgrade, equip and remove handlers act on the
 * recorded slot, change the progress through Progress() and end in UpdateButtons. Show and Hide
 * must pair up, since Hide takes down the listeners, slots, controllers and models that Show made.
 */
#include "game/ui/hud/WeaponHudMediator.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Delegate.h"
#include "game/domain/ProgressService.h"
#include "game/domain/WeaponModel.h"
#include "game/ui/hud/NotEnoughCashHudMediator.h"
#include "game/ui/hud/WeaponCellView.h"
#include "game/ui/hud/WeaponSlotController.h"
#include "game/ui/hud/WeaponSlotView.h"

#include <algorithm>

namespace Game::UI::Hud {

namespace {
using ClickHandler = Game::Core::Delegate<void(WeaponSlotController*)>;

// A null button is skipped; otherwise its whole game object is switched on or off.
void SetShown(Engine::UI::Button* button, bool shown) {
    if (button) button->GetGameObject().SetActive(shown);
}
}  // namespace

WeaponHudMediator::WeaponHudMediator() = default;
WeaponHudMediator::~WeaponHudMediator() = default;

// No slot counts as clicked at first, so the four action buttons stay hidden until OnSlotClick
// runs. The listener ids are kept because Hide needs them to take the same listeners off.
void WeaponHudMediator::Show() {
    _tempType = -1;
    _clickedController = nullptr;
    PreviewHudMediator<WeaponHudView>::Show();
    InstantiateSlots();
    WeaponHudView& view = *_view;
    _buyListener = view.BuyButton()->onClick.AddListener([this] { OnBuy(); });
    _upgradeListener = view.UpgradeButton()->onClick.AddListener([this] { OnUpgrade(); });
    _equipListener = view.EquipButton()->onClick.AddListener([this] { OnEquip(); });
    _removeListener = view.RemoveButton()->onClick.AddListener([this] { OnRemove(); });
    for (Engine::UI::Button* button :
         {view.BuyButton(), view.UpgradeButton(), view.EquipButton(), view.RemoveButton()})
        SetShown(button, false);
}

void WeaponHudMediator::InstantiateSlots() {
    Domain::GameModel& progress = _menuManager->Model;
    const ClickHandler onClick = ClickHandler::Bind<&WeaponHudMediator::OnSlotClick>(this);
    // The next show sets the cells again from the stored loadout.
    for (WeaponCellView* cell : _view->WeaponCells())
        if (cell) cell->IsOccupied = false;
    for (const Game::Config::WeaponConfig& entry : _config->Weapons) {
        WeaponSlotView& slot =
            Engine::Instantiate(*_view->WeaponSlotPrefab(), &_view->Container()->GetTransform());
        // Named by the weapon, so tests and tools find each slot.
        slot.GetGameObject().SetName("WeaponSlot" + std::to_string(entry.Type));
        slot.GetGameObject().SetActive(true);
        auto model = std::make_unique<Domain::WeaponModel>(_config->WeaponsMap.at(entry.Type), progress);
        model->SetChanged();
        auto controller = std::make_unique<WeaponSlotController>(slot, *model);
        const auto& cells = progress.SelectedWeapons;
        // The position in the stored loadout picks the cell: with types 5, 3, 8 and 1 stored, the
        // weapon of type 3 is found at index 1 and its slot goes into cell 1. A weapon that is not
        // stored stays in the list.
        const auto found = std::find(cells.begin(), cells.end(), model->Type);
        if (found != cells.end()) {
            WeaponCellView* cell = _view->WeaponCells()[static_cast<std::size_t>(found - cells.begin())];
            if (cell) controller->PutToCell(*cell);
        }
        controller->ON_SLOT_CLICK += onClick;
        _view->AddSlotView(&slot);
        // The controller and the slot view hold plain pointers to the model. It lives on the heap,
        // so the vector can grow without moving it.
        _models.push_back(std::move(model));
        _controllers.push_back(std::move(controller));
    }
}

// A second click on the same weapon returns early and rebuilds nothing. OnRemove also calls this,
// to pass the choice to another slot.
void WeaponHudMediator::OnSlotClick(WeaponSlotController* controller) {
    if (!controller || controller->Model->Type == _tempType) return;
    _tempType = controller->Model->Type;
    _clickedController = controller;
    // Both shop windows observe the preview character: each rebuilds its preview.
    Domain::PlayerModel& preview = *_menuManager->Player->Model;
    // Only the look is copied into the preview's own weapon model; its other fields stay as they
    // are. With no weapon held, the preview's observers are still told.
    if (Domain::WeaponModel* held = preview.Weapon) {
        held->Prefab = controller->Model->Prefab;
        held->AnimationLayer = controller->Model->AnimationLayer;
    }
    preview.SetChanged();
    HighlightClicked();
    UpdateButtons();
}

// Goes over every model and not just the clicked one, so the slot that was lit before goes dark in
// the same pass.
void WeaponHudMediator::HighlightClicked() {
    for (const auto& controller : _controllers) {
        controller->Model->IsHighlighted = controller->Model->Type == _tempType;
        controller->Model->SetChanged();
    }
}

int WeaponHudMediator::OccupiedCells() const {
    int occupied = 0;
    for (const WeaponCellView* cell : _view->WeaponCells())
        if (cell && cell->IsOccupied) ++occupied;
    return occupied;
}

// Call this after a change of ownership, level or cell, as the buttons do not follow the model by
// themselves.
void WeaponHudMediator::UpdateButtons() {
    if (!_clickedController) return;
    WeaponHudView& view = *_view;
    const Domain::WeaponModel& weapon = *_clickedController->Model;
    view.BuyButtonText()->SetText(std::to_string(weapon.PricePurchase));
    view.UpgradeButtonText()->SetText(std::to_string(weapon.LvlConfigNext.PriceUpgrade));
    // A weapon not owned offers buy alone. For an owned one, equip and remove exclude each other:
    // below its top level and in the only filled cell, it offers upgrade and nothing else.
    SetShown(view.BuyButton(), !weapon.IsAvailable);
    SetShown(view.UpgradeButton(), weapon.IsAvailable && !weapon.IsUpgradedMax());
    SetShown(view.EquipButton(), weapon.IsAvailable && !_clickedController->IsInCell);
    SetShown(view.RemoveButton(), weapon.IsAvailable && _clickedController->IsInCell && OccupiedCells() >= 2);
    view.ShowDetails(_clickedController->IsInCell ? _clickedController->Model : nullptr);
}

void WeaponHudMediator::OnBuy() {
    if (!_clickedController || _clickedController->Model->IsAvailable) return;
    Domain::WeaponModel& weapon = *_clickedController->Model;
    // Short cash opens the prompt and skips the refresh; any other result goes on to it.
    if (_menuManager->Progress().BuyWeapon(weapon) == Domain::ProgressService::Spend::NotEnoughCash) {
        _hudManager->ShowSingle<NotEnoughCashHudMediator>();
        return;
    }
    // The stats come before SetChanged, because the slot view redraws from the model when told of
    // a change.
    weapon.UpdateStats();
    weapon.SetChanged();
    HighlightClicked();
    UpdateButtons();
}

void WeaponHudMediator::OnUpgrade() {
    if (!_clickedController) return;
    Domain::WeaponModel& weapon = *_clickedController->Model;
    // The same conditions as for showing the button, so a weapon not owned or at its top level
    // does not reach UpgradeWeapon.
    if (!weapon.IsAvailable || weapon.IsUpgradedMax()) return;
    if (_menuManager->Progress().UpgradeWeapon(weapon) == Domain::ProgressService::Spend::NotEnoughCash) {
        _hudManager->ShowSingle<NotEnoughCashHudMediator>();
        return;
    }
    weapon.UpdateStats();
    weapon.SetChanged();
    HighlightClicked();
    UpdateButtons();
}

void WeaponHudMediator::OnEquip() {
    if (!_clickedController) return;
    WeaponSlotController& controller = *_clickedController;
    Domain::WeaponModel& weapon = *controller.Model;
    // Only an owned weapon in the list goes into a cell (the button is offered for no other).
    if (weapon.IsAvailable && !controller.IsInCell) {
        // The first free cell in order wins: with cells 0 and 2 filled, the slot goes into cell 1.
        // The same cell's ID goes to the progress, so slot and stored loadout agree. With all
        // cells filled, nothing changes.
        for (WeaponCellView* cell : _view->WeaponCells()) {
            if (!cell || cell->IsOccupied) continue;
            controller.PutToCell(*cell);
            _menuManager->Progress().PutIntoCell(cell->ID, weapon.Type);
            break;
        }
    }
    UpdateButtons();
}

void WeaponHudMediator::OnRemove() {
    if (!_clickedController) return;
    WeaponSlotController& controller = *_clickedController;
    // The last equipped weapon stays: a level needs one.
    if (!controller.IsInCell || !controller.Cell || OccupiedCells() < 2) return;
    controller.RemoveFromCell(*_view->Container());
    // RemoveFromCell leaves Cell set, which is why its ID can still be read here.
    _menuManager->Progress().ClearCell(controller.Cell->ID);
    // The choice moves to the first slot still in a cell, in the order of the configured weapons.
    // If two cells were filled, one is left now, so its weapon comes up without the remove button.
    for (const auto& other : _controllers) {
        if (!other->IsInCell) continue;
        OnSlotClick(other.get());
        break;
    }
    UpdateButtons();
}

void WeaponHudMediator::Hide() {
    WeaponHudView& view = *_view;
    // The details must let go of their weapon before _models is cleared below.
    view.ShowDetails(nullptr);
    for (WeaponSlotView* slot : view.SlotViews()) Engine::Destroy(slot->GetGameObject());
    // Bound to the same method and object as in InstantiateSlots, so that -= matches the handler
    // added there.
    const ClickHandler onClick = ClickHandler::Bind<&WeaponHudMediator::OnSlotClick>(this);
    for (const auto& controller : _controllers) {
        controller->ON_SLOT_CLICK -= onClick;
        controller->Dispose();
        // The view lets go of the model while the model still exists.
        controller->View->SetModel(nullptr);
    }
    view.SlotViews().clear();
    _controllers.clear();
    _models.clear();
    // This pointed into _controllers, which is empty now.
    _clickedController = nullptr;
    _tempType = -1;
    // These buttons are not remade with the slots: a listener left on would make one click run its
    // handler twice after the next show.
    view.BuyButton()->onClick.RemoveListener(_buyListener);
    view.UpgradeButton()->onClick.RemoveListener(_upgradeListener);
    view.EquipButton()->onClick.RemoveListener(_equipListener);
    view.RemoveButton()->onClick.RemoveListener(_removeListener);
    _buyListener = _upgradeListener = _equipListener = _removeListener = 0;
    PreviewHudMediator<WeaponHudView>::Hide();
}

}  // namespace Game::UI::Hud
