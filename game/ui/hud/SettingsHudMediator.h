#pragma once
// The settings panel's logic. Language, volumes, frame cap, shake and the overlay go to the
// player's settings (kept apart from the progress); add cash and add kill change and save the
// menu's progress; reset deletes the progress and reloads the game scene, which starts the game
// over with fresh progress and the same settings.

#include "engine/base/CallbackList.h"
#include "game/core/ui/Mediator.h"
#include "game/managers/HudManager.h"
#include "game/settings/GameSettings.h"
#include "game/ui/MenuManager.h"
#include "game/ui/hud/SettingsHudView.h"

#include <vector>

namespace Game {
class MenuManager;
}
namespace Game::Managers {
class HudManager;
}
namespace Game::Settings {
class GameSettings;
}

namespace Game::UI::Hud {

class SettingsHudMediator : public Game::Core::UI::Mediator<SettingsHudView> {
public:
    static constexpr int kAddCash = 1000;
    // Volume steps the drop-downs offer, in percent.
    static constexpr int kVolumeSteps[] = {0, 25, 50, 75, 100};

protected:
    void Show() override;
    void Hide() override;

    Injection::Inject<MenuManager> _menuManager = nullptr;
    Injection::Inject<Game::Managers::HudManager> _hudManager = nullptr;
    Injection::Inject<Game::Settings::GameSettings> _settings = nullptr;
    INJECTION_POINTS(Game::Core::UI::Mediator<SettingsHudView>, &SettingsHudMediator::_menuManager,
                     &SettingsHudMediator::_hudManager, &SettingsHudMediator::_settings)

private:
    void OnClose();
    void OnAddCash();
    void OnAddEnemiesKilled();
    void OnReload();
    void OnLanguage(int index);
    void FillSettings();

    struct Wired {
        int close = 0, addCash = 0, reload = 0, addKills = 0;
        int language = 0, music = 0, effects = 0, frameRate = 0, renderScale = 0, shake = 0, rumble = 0,
            fps = 0;
    } _wired;
    Engine::Subscription _onLocale;
};

}  // namespace Game::UI::Hud
