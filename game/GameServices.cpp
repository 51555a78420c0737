/*
 * Ties the settings type's static hook to the lifetime of one instance, which creates the caches
 * at once and the settings store on demand.
 */
#include "game/GameServices.h"

#include "engine/storage/Storage.h"
#include "game/core/GameCaches.h"
#include "game/settings/GameSettings.h"

#include <stdexcept>

namespace Game {

namespace {
GameServices* s_running = nullptr;
}  // namespace

GameServices::GameServices() {
    // Thrown before any static is written, so a failed second construction, whose destructor never
    // runs, leaves the first instance registered.
    if (s_running) throw std::logic_error("Game::GameServices: another one is running; one at a time");
    _caches = std::make_unique<Core::GameCaches>();
    s_running = this;
    Game::Settings::GameSettings::s_open = &GameServices::RunningSettings;
}

GameServices::~GameServices() {
    Game::Settings::GameSettings::s_open = nullptr;
    s_running = nullptr;
    // Then the caches and the settings file go, in the reverse order of the members.
}

bool GameServices::IsRunning() { return s_running != nullptr; }

Game::Settings::GameSettings& GameServices::Settings() {
    // If opening throws, the pointer stays empty and the next call tries again.
    if (!_settings)
        _settings = std::make_unique<Game::Settings::GameSettings>(Engine::Storage::DataDirectory() /
                                                                   Game::Settings::GameSettings::kFileName);
    return *_settings;
}

// Needs no null check while reached through the hook, which is set after s_running and cleared
// before it.
Game::Settings::GameSettings& GameServices::RunningSettings() { return s_running->Settings(); }

}  // namespace Game
