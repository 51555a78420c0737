#pragma once
// The level's weapon switcher: a column of slots, one per weapon of the loadout, made from the
// slot template inside the container each time the switcher shows (WeaponSwitcherHudMediator).

#include "game/core/ui/BaseHud.h"

#include <vector>

namespace Engine::UI {
class RectTransform;
}

namespace Game::UI::Hud {

class WeaponSwitcherSlotView;

class WeaponSwitcherHudView : public BaseHud {
public:
    WeaponSwitcherHudView() = default;
    WeaponSwitcherHudView(Engine::UI::RectTransform* container, WeaponSwitcherSlotView* slotPrefab)
        : _container(container), _weaponSwitcherSlotPrefab(slotPrefab) {}

    Engine::UI::RectTransform* Container() const { return _container; }
    WeaponSwitcherSlotView* SlotPrefab() const { return _weaponSwitcherSlotPrefab; }
    std::vector<WeaponSwitcherSlotView*>& SlotViews() { return _slotViews; }

    void AddSlotView(WeaponSwitcherSlotView* slot) { _slotViews.push_back(slot); }

protected:
    void OnEnable() override {}
    void OnDisable() override {}

private:
    Engine::UI::RectTransform* _container = nullptr;
    WeaponSwitcherSlotView* _weaponSwitcherSlotPrefab = nullptr;
    std::vector<WeaponSwitcherSlotView*> _slotViews;
};

}  // namespace Game::UI::Hud
