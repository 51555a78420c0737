#pragma once
// Drives the main menu's bar and windows: a click on button i (or ShowHud) plays the click
// sound, puts window i at x = 0 with the others whole screen widths to its sides, and tweens the
// bar so that button i is kActiveButtonSize times the even share. Its constructor points the
// menu camera at a screen-sized render texture shown behind the windows.
//
//   MenuController menu(*gameView.mainMenuHudView);
//   menu.Show();
//   menu.ShowHud(config.StartWindow);
//   menu.ShowButtons();
//   ...
//   menu.Dispose();

#include "game/config/MainMenuHud.h"

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

namespace Engine {
class RenderTexture;
}

namespace Game::UI::Hud {

class MenuButtons;

class MenuController {
public:
    static constexpr float kActiveButtonSize = 1.4f;
    // How far in front of the canvases the menu camera stands, world units (= screen pixels).
    static constexpr float kCameraDistance = 1000.0f;

    explicit MenuController(MenuButtons& view);
    ~MenuController();
    MenuController(const MenuController&) = delete;
    MenuController& operator=(const MenuController&) = delete;

    // Activates the view and every window and wires the three buttons.
    void Show();
    // Chooses a window exactly as a click on its button does.
    void ShowHud(MainMenuHud hud);
    // Shows the button bar.
    void ShowButtons();
    // Deactivates the windows and the view and unwires the buttons.
    void Dispose();
    // After the screen changed size (a resized window or page, a turned phone): the preview
    // camera and texture, and the windows' places, for the new size. Does nothing otherwise.
    void FollowScreen();

    int CurrentButton() const { return _currentButton; }
    const std::shared_ptr<Engine::RenderTexture>& PreviewTexture() const { return _previewTexture; }

    // The bar's anchors (left, right) per button when button `clicked` of `count` is chosen.
    static std::vector<glm::vec2> ButtonLayout(int clicked, int count);

private:
    void OnClickButton(int clickedButtonID);
    void FitScreen();
    void PlaceWindows();
    float CanvasScaleFactor() const;

    MenuButtons* _view;
    int _currentButton = -1;
    std::vector<int> _listeners;
    std::shared_ptr<Engine::RenderTexture> _previewTexture;
    glm::ivec2 _fittedSize{0, 0};  // the screen size FitScreen last set up for
};

}  // namespace Game::UI::Hud
