/*
 * Fits the main menu to the screen and switches between its windows. The constructor sets up the
 * preview camera and texture; Show then turns the view on and wires the buttons. A click and
 * ShowHud both end in OnClickButton, which keeps the chosen index in _currentButton, moves the
 * windows and resizes the bar. FollowScreen repeats the fitting and placing once the screen
 * differs from _fittedSize, and Dispose turns off what Show turned on.
 */
#include "game/ui/hud/MenuController.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/CanvasScale.h"
#include "game/ui/hud/ButtonMainMenuView.h"
#include "game/ui/hud/MenuButtons.h"

#include <cstdint>

namespace Game::UI::Hud {

MenuController::MenuController(MenuButtons& view) : _view(&view) { FitScreen(); }

// The preview camera and its texture cover the screen as it is now.
void MenuController::FitScreen() {
    const int width = Engine::Screen::Width();
    const int height = Engine::Screen::Height();
    _fittedSize = {width, height};
    Engine::Camera* camera = _view->Camera();
    if (camera) {
        // One world unit per screen pixel.
        camera->SetOrthographic(true);
        // The orthographic size is half the visible height: 540 for a screen 1080 pixels high.
        camera->SetOrthographicSize(static_cast<float>(height) * 0.5f);
        // Looking at the canvases from in front: UI world positions are screen pixels, so a
        // preview placed under a window shows where the window is.
        camera->GetTransform().SetPosition(
            {static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f, -kCameraDistance});
        // Each fit makes a new texture, so the camera here and the image below must both be
        // switched to it; otherwise the image would go on showing the one the camera no longer
        // draws into.
        _previewTexture = std::make_shared<Engine::RenderTexture>(width, height, 24);
        camera->SetTargetTexture(_previewTexture);
    }
    if (Engine::UI::RawImage* image = _view->PreviewImage()) {
        if (auto* fitter = image->GetComponent<Engine::UI::AspectRatioFitter>())
            fitter->SetAspectRatio(static_cast<float>(width) / static_cast<float>(height));
        image->GetGameObject().SetActive(true);
        if (_previewTexture) image->SetTexture(_previewTexture->ColorTexture());
    }
}

MenuController::~MenuController() = default;

void MenuController::FollowScreen() {
    // FitScreen records the size it worked for, so calls with an unchanged screen end here and the
    // texture is not rebuilt.
    if (_fittedSize == glm::ivec2(Engine::Screen::Width(), Engine::Screen::Height())) return;
    FitScreen();
    PlaceWindows();
}

void MenuController::Show() {
    _view->SetIsActive(true);
    for (Engine::UI::RectTransform* window : _view->Windows()) window->GetGameObject().SetActive(true);
    // The preview camera draws only while the menu shows.
    if (Engine::Camera* camera = _view->Camera()) camera->GetGameObject().SetActive(true);
    const std::vector<ButtonMainMenuView*>& buttons = _view->Buttons();
    for (int i = 0; i < 3 && i < static_cast<int>(buttons.size()); ++i) {
        // The index is captured by value, so each button reports its own i after the loop has
        // moved on.
        _listeners.push_back(buttons[static_cast<std::size_t>(i)]->Button()->onClick.AddListener(
            [this, i] { OnClickButton(i); }));
    }
}

void MenuController::ShowHud(MainMenuHud hud) { OnClickButton(static_cast<int>(hud)); }

void MenuController::ShowButtons() {
    if (Engine::GameObject* holder = _view->ButtonsHolder()) holder->SetActive(true);
}

void MenuController::Dispose() {
    for (Engine::UI::RectTransform* window : _view->Windows()) window->GetGameObject().SetActive(false);
    _view->SetIsActive(false);
    if (Engine::Camera* camera = _view->Camera()) camera->GetGameObject().SetActive(false);
    const std::vector<ButtonMainMenuView*>& buttons = _view->Buttons();
    // This empties the click list of the wired buttons whole, so the ids in _listeners are not
    // needed for it and are just dropped afterwards.
    for (int i = 0; i < 3 && i < static_cast<int>(buttons.size()); ++i)
        buttons[static_cast<std::size_t>(i)]->Button()->onClick.RemoveAllListeners();
    _listeners.clear();
}

float MenuController::CanvasScaleFactor() const { return Game::UI::CanvasScale(_view->Canvas()); }

void MenuController::OnClickButton(int clickedButtonID) {
    if (Engine::Camera* camera = _view->Camera()) {
        if (auto* source = camera->GetComponent<Engine::AudioSource>(); source && _view->ClickSound())
            source->PlayOneShot(_view->ClickSound());
    }
    // The sound has already played by now, so clicking the current button is heard but moves
    // nothing. The starting value of -1 matches no button, which lets the first choice through.
    if (clickedButtonID == _currentButton) return;
    _currentButton = clickedButtonID;
    PlaceWindows();

    const std::vector<ButtonMainMenuView*>& buttons = _view->Buttons();
    // The layout has one entry per button, so one index serves both lists. All buttons are
    // updated, because the ones not chosen change their place and width too.
    const std::vector<glm::vec2> layout = ButtonLayout(clickedButtonID, static_cast<int>(buttons.size()));
    for (std::size_t i = 0; i < layout.size(); ++i)
        buttons[i]->UpdateButton(layout[i], static_cast<int>(i), clickedButtonID);
}

// The chosen window at x = 0, the others whole screen widths to its sides.
void MenuController::PlaceWindows() {
    if (_currentButton < 0) return;  // no window chosen yet
    const int width = Engine::Screen::Width();
    const float scale = CanvasScaleFactor();
    const std::vector<Engine::UI::RectTransform*>& windows = _view->Windows();
    for (std::size_t i = 0; i < windows.size(); ++i) {
        // On a screen 1920 wide with button 1 chosen, window 0 gets -1920, window 1 gets 0 and
        // window 2 gets 1920. Dividing by the canvas scale turns pixels into canvas units: at
        // scale 2, window 0 stands at -960.
        const int offset = width * (static_cast<int>(i) - _currentButton);
        windows[i]->SetAnchoredPosition({static_cast<float>(offset) / scale, 0.0f});
    }
}

std::vector<glm::vec2> MenuController::ButtonLayout(int clicked, int count) {
    std::vector<glm::vec2> layout;
    if (count <= 0) return layout;
    // With three buttons the chosen one takes 1/3 * 1.4 = 0.467 of the bar and the other two share
    // the rest, 0.267 each. Each button starts where the last one ended, so with button 0 chosen
    // the anchors are (0, 0.467), (0.467, 0.733) and (0.733, 1).
    const float active = (1.0f / static_cast<float>(count)) * kActiveButtonSize;
    const float other = count > 1 ? (1.0f - active) / static_cast<float>(count - 1) : 0.0f;
    float start = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float end = start + (i == clicked ? active : other);
        layout.push_back({start, end});
        start = end;
    }
    return layout;
}

}  // namespace Game::UI::Hud
