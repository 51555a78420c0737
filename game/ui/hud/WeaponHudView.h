#pragma once
// The weapon window: a scrolling list of one slot per weapon (made from the slot template while
// the window shows), the four loadout cells the equipped weapons' slots sit in, and the buy,
// upgrade, equip and remove buttons; its 3D preview shows the menu's preview character.

#include "game/ui/hud/PreviewHudView.h"

#include <array>
#include <vector>

namespace Engine::UI {
class Button;
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace Game::Scenes {
class ShopWindowsBuilder;
}

namespace Game::UI::Hud {

class WeaponCellView;
class WeaponSlotView;

class WeaponHudView : public PreviewHudView {
public:
    static constexpr int kCells = 4;

    Engine::UI::RectTransform* Container() const { return _container; }
    WeaponSlotView* WeaponSlotPrefab() const { return _weaponSlotPrefab; }
    const std::vector<WeaponSlotView*>& SlotViews() const { return _slotViews; }
    std::vector<WeaponSlotView*>& SlotViews() { return _slotViews; }
    Engine::UI::Button* BuyButton() const { return _buyButton; }
    Engine::UI::Button* UpgradeButton() const { return _upgradeButton; }
    Engine::UI::Button* EquipButton() const { return _equipButton; }
    Engine::UI::Button* RemoveButton() const { return _removeButton; }
    Engine::UI::Text* BuyButtonText() const { return _buyButtonText; }
    Engine::UI::Text* UpgradeButtonText() const { return _upgradeButtonText; }
    // Cell i has ID i.
    const std::array<WeaponCellView*, kCells>& WeaponCells() const { return _weaponCells; }

    void AddSlotView(WeaponSlotView* slotView) { _slotViews.push_back(slotView); }

private:
    friend class Game::Scenes::ShopWindowsBuilder;

    Engine::UI::Button* _buyButton = nullptr;
    Engine::UI::Button* _upgradeButton = nullptr;
    Engine::UI::Button* _equipButton = nullptr;
    Engine::UI::Button* _removeButton = nullptr;
    Engine::UI::RectTransform* _container = nullptr;
    WeaponSlotView* _weaponSlotPrefab = nullptr;
    Engine::UI::Text* _buyButtonText = nullptr;
    Engine::UI::Text* _upgradeButtonText = nullptr;
    std::array<WeaponCellView*, kCells> _weaponCells{};
    std::vector<WeaponSlotView*> _slotViews;
};

}  // namespace Game::UI::Hud
