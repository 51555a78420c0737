#pragma once
// The --platform start: the store platform's login scene at build index 0 and the game's start
// scene at 1, so that a login opens the game. The deployment settings are read first; a missing
// or malformed one stops the start with a message naming it.

#include "engine/runtime/CommandLine.h"

namespace App {

// Registers the platform build list and loads scene 0. Throws what reading the settings throws.
void SetupPlatform(const Engine::LaunchOptions& options);
// Lets go of the platform's SDKs (a run that did not use them: nothing).
void TeardownPlatform();

}  // namespace App
