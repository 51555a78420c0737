#pragma once
// The main menu's view: the bar of three buttons, the three windows side by side, the picture
// of the menu camera (the 3D character preview) and the click sound. Driven by MenuController.

#include "game/core/ui/BaseHud.h"

#include <memory>
#include <vector>

namespace Engine {
class AudioSource;
class Camera;
class GameObject;
}  // namespace Engine
namespace Engine::Audio {
class AudioClip;
}
namespace Engine::UI {
class Canvas;
class RawImage;
class RectTransform;
}  // namespace Engine::UI
namespace Game::Scenes {
class GameSceneBuilder;
}

class ButtonMainMenuView;

namespace Game::UI::Hud {

class MenuButtons : public BaseHud {
public:
    Engine::UI::RawImage* PreviewImage() const { return _previewImage; }
    Engine::Camera* Camera() const { return _camera; }
    Engine::UI::Canvas* Canvas() const { return _canvas; }
    Engine::GameObject* ButtonsHolder() const { return _buttonsHolder; }
    const std::vector<ButtonMainMenuView*>& Buttons() const { return _menuButtons; }
    const std::vector<Engine::UI::RectTransform*>& Windows() const { return _menuWindows; }
    const std::shared_ptr<const Engine::Audio::AudioClip>& ClickSound() const { return _clickSound; }

protected:
    void OnEnable() override {}
    void OnDisable() override {}

private:
    friend class Game::Scenes::GameSceneBuilder;

    Engine::GameObject* _buttonsHolder = nullptr;
    std::vector<ButtonMainMenuView*> _menuButtons;
    std::vector<Engine::UI::RectTransform*> _menuWindows;
    Engine::UI::RawImage* _previewImage = nullptr;
    Engine::Camera* _camera = nullptr;
    Engine::UI::Canvas* _canvas = nullptr;
    std::shared_ptr<const Engine::Audio::AudioClip> _clickSound;
};

}  // namespace Game::UI::Hud
