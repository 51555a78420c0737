#pragma once
// One character in the character window: its icon and name, lit while it is the clicked one,
// marked while it is the chosen one, with a locked text while it is not owned. A click raises
// ON_SLOT_CLICK with its model.

#include "engine/base/CallbackList.h"
#include "game/core/Action.h"
#include "game/core/ui/BaseHudWithModel.h"
#include "game/domain/PlayerModel.h"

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
class ShopWindowsBuilder;
}

namespace Game::UI::Hud {

class PlayerSlotView : public BaseHudWithModel<Domain::PlayerModel> {
public:
    Game::Core::Action<Domain::PlayerModel*> ON_SLOT_CLICK;

    PlayerSlotView() = default;
    PlayerSlotView(const PlayerSlotView& other);

    Engine::UI::Button* Button() const { return _button; }
    Engine::UI::RawImage* Icon() const { return _icon; }
    Engine::UI::Text* LabelText() const { return _labelText; }
    Engine::GameObject* HighlightedImage() const { return _highlightedImage; }
    Engine::GameObject* SelectedText() const { return _selectedText; }
    Engine::GameObject* LockedText() const { return _lockedText; }

    void OnCloned(const Engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplyModel(Domain::PlayerModel* model) override;
    void OnModelChanged(Domain::PlayerModel& model) override;

private:
    friend class Game::Scenes::ShopWindowsBuilder;

    void Draw(const Domain::PlayerModel& model);

    Engine::UI::Button* _button = nullptr;
    Engine::UI::RawImage* _icon = nullptr;
    Engine::UI::Text* _labelText = nullptr;
    Engine::GameObject* _highlightedImage = nullptr;
    Engine::GameObject* _selectedText = nullptr;
    Engine::GameObject* _lockedText = nullptr;
    int _clickListener = 0;
    Engine::Subscription _onLocale;
};

}  // namespace Game::UI::Hud
