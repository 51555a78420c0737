// The game's start-up settings.

#include "app/GameLaunch.h"

#include "engine/base/Log.h"

namespace App {

Engine::LaunchSettings GameLaunchSettings() {
    Engine::LaunchSettings settings;
    settings.setup = [](Engine::FrameLoop&, const Engine::LaunchOptions&) {
        Engine::Log::Info("Brindlefort: the game itself is not built yet; running an empty scene.");
    };
    return settings;
}

}  // namespace App
