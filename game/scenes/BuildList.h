#pragma once
// The game's build list: which builder makes the scene of each build index. Index 0 is the game
// scene (start-up, menu, views); the level scenes follow from 1.

namespace Game::Scenes {

// Registers every scene of the build with the engine's scene manager (once per world).
void RegisterBuildList();

}  // namespace Game::Scenes
