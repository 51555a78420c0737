#pragma once
// The character window: a scrolling list of one slot per character (made from the slot template
// while the window shows), the buy button with the clicked character's price and the select
// button; its 3D preview shows the menu's preview character. The menu bar's Characters tab shows
// the chosen character's picture (TabIcon).

#include "game/ui/hud/PreviewHudView.h"

#include <vector>

namespace Engine::UI {
class Button;
class RawImage;
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace Game::Scenes {
class GameSceneBuilder;
class ShopWindowsBuilder;
}  // namespace Game::Scenes

namespace Game::UI::Hud {

class PlayerSlotView;

class PlayerHudView : public PreviewHudView {
public:
    const std::vector<PlayerSlotView*>& SlotViews() const { return _slotViews; }
    std::vector<PlayerSlotView*>& SlotViews() { return _slotViews; }
    Engine::UI::Button* SelectButton() const { return _selectButton; }
    Engine::UI::Button* BuyButton() const { return _buyButton; }
    Engine::UI::Text* BuyButtonText() const { return _buyButtonText; }
    Engine::UI::RectTransform* Container() const { return _container; }
    PlayerSlotView* PlayerSlotPrefab() const { return _playerSlotPrefab; }
    // The picture on the menu bar's Characters tab, or none.
    Engine::UI::RawImage* TabIcon() const { return _tabIcon; }

    void AddClothSlot(PlayerSlotView* view) { _slotViews.push_back(view); }

private:
    friend class Game::Scenes::GameSceneBuilder;
    friend class Game::Scenes::ShopWindowsBuilder;

    PlayerSlotView* _playerSlotPrefab = nullptr;
    Engine::UI::RectTransform* _container = nullptr;
    std::vector<PlayerSlotView*> _slotViews;
    Engine::UI::Button* _selectButton = nullptr;
    Engine::UI::Button* _buyButton = nullptr;
    Engine::UI::Text* _buyButtonText = nullptr;
    Engine::UI::RawImage* _tabIcon = nullptr;
};

}  // namespace Game::UI::Hud
