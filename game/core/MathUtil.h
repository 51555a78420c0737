#pragma once
// Random ranges on the process's one shared generator (Engine::Random); the game never seeds it
// (headless runs seed it from the command line).

namespace Game::Utilities {

class MathUtil {
public:
    // A uniform integer from min to max, both included; min when max < min.
    static int Random(int min, int max);
    // A uniform float from min to max + 0.0001, both ends included.
    static float Random(float min, float max);
};

}  // namespace Game::Utilities
