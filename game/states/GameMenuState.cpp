/*
 * Runs one visit to the menu, from building its manager, preview character, menu bar and windows
 * to taking them down. _menuManager doubles as the mark of an open visit: Initialize sets it
 * first, Dispose releases it last and returns early when it is null. In between, the timer's tick
 * drives OnTick, which keeps the menu bar in step with the screen and handles the close buttons.
 */
#include "game/states/GameMenuState.h"

#include "engine/runtime/Input.h"
#include "game/config/GameConfig.h"
#include "game/core/Delegate.h"
#include "game/core/ui/GameView.h"
#include "game/managers/HudManager.h"
#include "game/ui/MenuManager.h"
#include "game/ui/hud/MenuController.h"
#include "game/ui/hud/MenuHudMediator.h"
#include "game/ui/hud/PlayerHudMediator.h"
#include "game/ui/hud/PlayerMenuController.h"
#include "game/ui/hud/SettingsHudMediator.h"
#include "game/ui/hud/WeaponHudMediator.h"
#include "game/ui/hud/WorldHudMediator.h"

#include <algorithm>

namespace Game::States {

using namespace Game::UI::Hud;

GameMenuState::GameMenuState() = default;
GameMenuState::~GameMenuState() = default;

void GameMenuState::Initialize() {
    _menuManager = std::make_unique<MenuManager>(*_progress);
    // Installed before the preview character and the windows are made, so that this visit's
    // manager can already be resolved from the context.
    _context->Install(_menuManager.get());

    const Game::Config::PlayerConfig& player = _config->PlayersMap.at(_menuManager->Model.SelectedPlayer);
    _menuManager->Player = std::make_unique<PlayerMenuController>(player, *_context);

    _menuController = std::make_unique<MenuController>(*_gameView->mainMenuHudView);
    _menuController->Show();
    _menuController->ShowHud(_config->StartWindow);
    _menuController->ShowButtons();
    // A bare pointer to a controller this state owns; Dispose clears it before the controller is
    // destroyed.
    _hudManager->MainMenuController = _menuController.get();

    _hudManager->ShowAdditional<WorldHudMediator>();
    _hudManager->ShowAdditional<PlayerHudMediator>();
    _hudManager->ShowAdditional<WeaponHudMediator>();
    _hudManager->ShowAdditional<MenuHudMediator>();
    _timer->TICK().Add(Game::Core::MakeDelegate<&GameMenuState::OnTick>(this));
}

void GameMenuState::OnTick() {
    using Engine::Input;
    if (_menuController) _menuController->FollowScreen();
    if (!Input::GetKeyDown(Engine::KeyCode::Escape) && !Input::GetPadButtonDown(Engine::GamepadButton::B))
        return;
    // The settings panel lies over everything else of the menu; the cash prompt over the shops.
    const auto& open = _hudManager->AdditionalHuds();
    // One press closes one window: with settings open over the cash prompt, the first press hides
    // settings and the second the prompt.
    if (std::any_of(open.begin(), open.end(),
                    [](const auto& m) { return dynamic_cast<const SettingsHudMediator*>(m.get()); }))
        _hudManager->HideAdditional<SettingsHudMediator>();
    else if (_hudManager->OpenedHud())
        _hudManager->HideSingle();
}

void GameMenuState::Dispose() {
    if (!_menuManager) return;  // never initialised, or disposed already
    // The tick goes first, so that OnTick cannot run on a menu half taken down. An equal delegate,
    // built from the same method and object, identifies the entry.
    _timer->TICK().Remove(Game::Core::MakeDelegate<&GameMenuState::OnTick>(this));
    _hudManager->HideAdditional<WorldHudMediator>();
    _hudManager->HideAdditional<PlayerHudMediator>();
    _hudManager->HideAdditional<WeaponHudMediator>();
    _hudManager->HideAdditional<MenuHudMediator>();
    // The settings panel belongs to the menu too: it must not stay over a level or a new menu.
    _hudManager->HideAdditional<SettingsHudMediator>();

    if (_menuController) _menuController->Dispose();
    _hudManager->MainMenuController = nullptr;
    _menuController.reset();

    // The preview character is disposed while its manager is still installed; the manager is freed
    // only after the context has let go of its pointer.
    if (_menuManager->Player) _menuManager->Player->Dispose();
    _context->Uninstall(_menuManager.get());
    _menuManager.reset();
}

}  // namespace Game::States
