#pragma once
// The weapon shop and loadout: a slot per configured weapon, equipped ones in their cells; a
// click shows the weapon in the preview's hand and offers buy, upgrade, equip or remove. Every
// change of the progress is saved at once; the cash prompt opens when cash is short. At least
// one weapon stays equipped: remove is offered only while two or more cells are filled.

#include "game/ui/hud/PreviewHudMediator.h"
#include "game/ui/hud/WeaponHudView.h"

#include <memory>
#include <vector>

namespace Game::UI::Hud {

class WeaponSlotController;

class WeaponHudMediator : public PreviewHudMediator<WeaponHudView> {
public:
    WeaponHudMediator();
    ~WeaponHudMediator() override;

    const std::vector<std::unique_ptr<WeaponSlotController>>& Controllers() const { return _controllers; }

protected:
    void Show() override;
    void Hide() override;

private:
    void InstantiateSlots();
    void OnSlotClick(WeaponSlotController* controller);
    void OnBuy();
    void OnUpgrade();
    void OnEquip();
    void OnRemove();
    void UpdateButtons();
    void HighlightClicked();
    int OccupiedCells() const;

    std::vector<std::unique_ptr<Domain::WeaponModel>> _models;
    std::vector<std::unique_ptr<WeaponSlotController>> _controllers;
    int _tempType = -1;
    WeaponSlotController* _clickedController = nullptr;
    int _buyListener = 0, _upgradeListener = 0, _equipListener = 0, _removeListener = 0;
};

}  // namespace Game::UI::Hud
