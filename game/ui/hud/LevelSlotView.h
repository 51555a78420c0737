#pragma once
// One level in the level window: its picture and name, greyed behind a lock panel with the red
// count of kills still needed while it is locked. A click raises ON_SLOT_CLICK with its model.

#include "engine/base/CallbackList.h"
#include "game/core/Action.h"
#include "game/core/ui/BaseHudWithModel.h"
#include "game/domain/LevelSlotModel.h"

#include <string_view>

namespace Engine {
class CloneMap;
class GameObject;
}  // namespace Engine
namespace Engine::UI {
class Button;
class RawImage;
class Text;
}  // namespace Engine::UI
namespace Game::Scenes {
class GameSceneBuilder;
}

namespace Game::UI::Hud {

class LevelSlotView : public BaseHudWithModel<LevelSlotModel> {
public:
    static constexpr std::string_view _prefix = "Kill ";
    static constexpr std::string_view _suffix = " more zombies to unlock";

    Game::Core::Action<LevelSlotModel*> ON_SLOT_CLICK;

    LevelSlotView() = default;
    LevelSlotView(const LevelSlotView& other);

    Engine::UI::Button* Button() const { return _button; }
    Engine::GameObject* LockedPanel() const { return _lockedPanel; }
    Engine::UI::Text* InfoText() const { return _infoText; }
    Engine::UI::Text* LabelText() const { return _labelText; }
    Engine::UI::RawImage* Icon() const { return _icon; }

    void OnCloned(const Engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplyModel(LevelSlotModel* model) override;
    void OnModelChanged(LevelSlotModel& model) override;

private:
    friend class Game::Scenes::GameSceneBuilder;

    void Draw(const LevelSlotModel& model);

    Engine::UI::Button* _button = nullptr;
    Engine::UI::RawImage* _icon = nullptr;
    Engine::UI::Text* _labelText = nullptr;
    Engine::GameObject* _lockedPanel = nullptr;
    Engine::UI::Text* _infoText = nullptr;
    int _clickListener = 0;
    Engine::Subscription _onLocale;
};

}  // namespace Game::UI::Hud
