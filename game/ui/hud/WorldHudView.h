#pragma once
// The level window: one slot per configured level (made from the slot template while the window
// shows) and the button that opens the settings panel.

#include "game/core/ui/BaseHud.h"

#include <vector>

namespace Engine::UI {
class Button;
class RectTransform;
}  // namespace Engine::UI
namespace Game::Scenes {
class GameSceneBuilder;
}

namespace Game::UI::Hud {

class LevelSlotView;

class WorldHudView : public BaseHud {
public:
    LevelSlotView* LevelSlotPrefab() const { return _levelSlotPrefab; }
    Engine::UI::RectTransform* Container() const { return _container; }
    const std::vector<LevelSlotView*>& SlotViews() const { return _slotViews; }
    std::vector<LevelSlotView*>& SlotViews() { return _slotViews; }
    Engine::UI::Button* SettingsButton() const { return _settingsButton; }
    void AddMissionSlot(LevelSlotView* view) { _slotViews.push_back(view); }

protected:
    void OnEnable() override {}
    void OnDisable() override {}

private:
    friend class Game::Scenes::GameSceneBuilder;

    LevelSlotView* _levelSlotPrefab = nullptr;
    Engine::UI::RectTransform* _container = nullptr;
    Engine::UI::Button* _settingsButton = nullptr;
    std::vector<LevelSlotView*> _slotViews;
};

}  // namespace Game::UI::Hud
