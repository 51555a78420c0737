#pragma once
// A shortcut for testing and measuring: the level to start right after start-up, as if its
// slot had been tapped in the level window (its lock is waived). Set from the command line
// (--level N) before the game scene loads; the first menu of the run takes it.

#include <optional>

namespace Game::States::LevelWarp {

// The position (0-based) of the configured level to start; none to start none.
void Set(std::optional<int> levelIndex);
// The pending level, cleared as it is taken.
std::optional<int> Take();

}  // namespace Game::States::LevelWarp
