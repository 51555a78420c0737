/*
 * Fills the switcher with one clone of the slot template per weapon the player carries and empties
 * it again on hide. A tap travels from the slot's ON_SLOT_CLICK to OnSlotClick, which hands the
 * model to the player. The player owns the weapons; slots and mediator only borrow them.
 */
#include "game/ui/hud/WeaponSwitcherHudMediator.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Delegate.h"
#include "game/level/player/PlayerController.h"
#include "game/ui/hud/WeaponSwitcherSlotView.h"

namespace Game::UI::Hud {

void WeaponSwitcherHudMediator::Show() { InsantiateSlots(); }

void WeaponSwitcherHudMediator::InsantiateSlots() {
    Level::Player::PlayerController* player = _gameManager->Player;
    // Without a player, template or container no slot is made, and Hide then has nothing to undo.
    if (!player || !_view->SlotPrefab() || !_view->Container()) return;
    for (const auto& weapon : player->Weapons) {
        WeaponSwitcherSlotView& slot =
            Engine::Instantiate(*_view->SlotPrefab(), &_view->Container()->GetTransform());
        slot.GetGameObject().SetActive(true);
        slot.SetModel(weapon.get());
        _models.push_back(weapon.get());
        _view->AddSlotView(&slot);
        slot.ON_SLOT_CLICK += Game::Core::MakeDelegate<&WeaponSwitcherHudMediator::OnSlotClick>(this);
    }
}

void WeaponSwitcherHudMediator::Hide() {
    for (WeaponSwitcherSlotView* slot : _view->SlotViews()) {
        // A delegate built from the same method and object stands for the one added on show, so
        // none is stored.
        slot->ON_SLOT_CLICK -= Game::Core::MakeDelegate<&WeaponSwitcherHudMediator::OnSlotClick>(this);
        // The models go with the level's character; the slot must not watch them meanwhile.
        slot->SetModel(nullptr);
        Engine::Destroy(slot->GetGameObject());
    }
    // The list would otherwise keep pointers to destroyed slots, and the next show would append to
    // them.
    _view->SlotViews().clear();
    _models.clear();
}

void WeaponSwitcherHudMediator::OnSlotClick(Domain::WeaponModel* model) {
    if (Level::Player::PlayerController* player = _gameManager->Player) player->SetActiveWeapon(model);
}

}  // namespace Game::UI::Hud
