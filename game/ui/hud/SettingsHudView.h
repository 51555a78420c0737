#pragma once
// The settings panel: language, music and effects volume, frame-rate cap, render scale, screen shake, the
// gamepad's rumble and the frame-rate overlay, plus the progress shortcuts (add cash, add a
// kill), the progress reset and the close button. Drawn over the menu with a dimmed backdrop that takes every
// tap.

#include "game/core/ui/BaseHud.h"

namespace Engine::UI {
class Button;
class Dropdown;
}  // namespace Engine::UI
namespace Game::Scenes {
class GameSceneBuilder;
}

namespace Game::UI::Hud {

class SettingsHudView : public BaseHud {
public:
    Engine::UI::Button* CloseButton() const { return _closeButton; }
    Engine::UI::Button* AddCashButton() const { return _addCashButton; }
    Engine::UI::Button* ReloadButton() const { return _reloadButton; }
    Engine::UI::Button* AddEnemiesKilledButton() const { return _addEnemiesKilledButton; }
    Engine::UI::Dropdown* LanguageDropdown() const { return _languageDropdown; }
    Engine::UI::Dropdown* MusicDropdown() const { return _musicDropdown; }
    Engine::UI::Dropdown* EffectsDropdown() const { return _effectsDropdown; }
    Engine::UI::Dropdown* FrameRateDropdown() const { return _frameRateDropdown; }
    Engine::UI::Dropdown* RenderScaleDropdown() const { return _renderScaleDropdown; }
    Engine::UI::Dropdown* ShakeDropdown() const { return _shakeDropdown; }
    Engine::UI::Dropdown* RumbleDropdown() const { return _rumbleDropdown; }
    Engine::UI::Dropdown* FpsDropdown() const { return _fpsDropdown; }

protected:
    void OnEnable() override {}
    void OnDisable() override {}

private:
    friend class Game::Scenes::GameSceneBuilder;

    Engine::UI::Button* _closeButton = nullptr;
    Engine::UI::Button* _addCashButton = nullptr;
    Engine::UI::Button* _reloadButton = nullptr;
    Engine::UI::Button* _addEnemiesKilledButton = nullptr;
    Engine::UI::Dropdown* _languageDropdown = nullptr;
    Engine::UI::Dropdown* _musicDropdown = nullptr;
    Engine::UI::Dropdown* _effectsDropdown = nullptr;
    Engine::UI::Dropdown* _frameRateDropdown = nullptr;
    Engine::UI::Dropdown* _renderScaleDropdown = nullptr;
    Engine::UI::Dropdown* _shakeDropdown = nullptr;
    Engine::UI::Dropdown* _rumbleDropdown = nullptr;
    Engine::UI::Dropdown* _fpsDropdown = nullptr;
};

}  // namespace Game::UI::Hud
