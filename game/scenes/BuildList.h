#pragma once
// The game's build list: which builder makes the scene of each build index. The game scene
// (start-up, menu, views) comes first, at index 0 in the game's own start; the level scenes
// follow it, a level with LevelConfig.SceneIndex i at GameSceneIndex() + i. A start that puts
// scenes of its own before the game's (the platform services' login at 0) moves the whole list.

namespace Game::Scenes {

// Registers every scene of the build with the engine's scene manager (once per world), the game
// scene at `gameSceneIndex`.
void RegisterBuildList(int gameSceneIndex = 0);

// Where the last RegisterBuildList put the game scene, and the build index of a level's scene.
int GameSceneIndex();
int LevelBuildIndex(int levelSceneIndex);

}  // namespace Game::Scenes
