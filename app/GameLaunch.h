#pragma once
// The game's start-up settings: what the brindlefort executable passes to Engine::Launch, and
// what the scenario tests start the game with (tests/scenario/Scenario.h), so that both run the
// same game.

#include "app/Launch.h"

namespace App {

Engine::LaunchSettings GameLaunchSettings();

}  // namespace App
