#pragma once
// The weapon window: a scrolling list of one slot per weapon (made from the slot template while
// the window shows), the four loadout cells the equipped weapons' slots sit in, and the buy,
// upgrade, equip and remove buttons; its 3D preview shows the menu's preview character. A slot in
// a cell is too narrow for its figures: while an equipped weapon is the clicked one, a full-width
// copy of its slot (the details) stands above the list with its figures now and after the next
// upgrade, and the list moves down under it.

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

namespace Game::Domain {
class WeaponModel;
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

    // Shows the details of `weapon` (drawn from it as it changes), or hides them with none.
    void ShowDetails(Domain::WeaponModel* weapon);
    WeaponSlotView* Details() const { return _details; }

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
    WeaponSlotView* _details = nullptr;
    Engine::UI::RectTransform* _listWindow = nullptr;
    float _listTop = 0.0f;              // the list window's top inset, canvas units
    float _listTopUnderDetails = 0.0f;  // the same while the details show
};

}  // namespace Game::UI::Hud
