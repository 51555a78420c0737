#include "game/core/MathUtil.h"

#include "engine/base/Random.h"

#include <climits>

namespace Game::Utilities {

int MathUtil::Random(int min, int max) {
    if (max < INT_MAX) return Engine::Random::Range(min, max + 1);
    // max + 1 does not fit: draw one lower and shift, or take the raw bits for the full range.
    if (min > INT_MIN) return Engine::Random::Range(min - 1, max) + 1;
    return static_cast<int>(static_cast<unsigned>(Engine::Random::Next()));
}

float MathUtil::Random(float min, float max) { return Engine::Random::Range(min, max + 0.0001f); }

}  // namespace Game::Utilities
