/*
 * Holds one optional level index for the whole process; taking it empties the slot, so it is used
 * once.
 */
#include "game/states/LevelWarp.h"

#include <utility>

namespace Game::States::LevelWarp {

namespace {
std::optional<int> s_pending;
}

void Set(std::optional<int> levelIndex) { s_pending = levelIndex; }

std::optional<int> Take() { return std::exchange(s_pending, std::nullopt); }

}  // namespace Game::States::LevelWarp
