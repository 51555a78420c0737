// The built-in player's choice of a way out: candidates scored on clearance, walkable length
// and open ground at the end.

#include "game/autoplay/EscapeRoute.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game::Autoplay::EscapeRoute {

namespace {

// Clearance beyond this counts the same: far is far enough.
constexpr float kEnoughClearance = 6.0f;
// Weights of the score's terms against clearance (world units).
constexpr float kWalkWeight = 1.5f;
constexpr float kOpenWeight = 0.75f;
constexpr float kKeepWeight = 0.5f;
// The share of the walk, from its start, that the clearance leaves out.
constexpr float kClearanceFrom = 0.4f;
// Probes from a candidate's end that measure how open the ground there is.
constexpr int kOpenProbes = 6;

glm::vec2 Direction(int index, int count) {
    const float angle = 6.2831853f * static_cast<float>(index) / static_cast<float>(count);
    return {std::cos(angle), std::sin(angle)};
}

// How close the zombies come to the walk, from a little way along it to its end (every walk
// starts beside the nearest one; what tells the ways apart is where they lead).
float Clearance(glm::vec2 me, glm::vec2 end, const std::vector<glm::vec2>& zombies) {
    const glm::vec2 from = me + (end - me) * kClearanceFrom;
    const glm::vec2 to = end;
    float nearest = kEnoughClearance;
    for (const glm::vec2& zombie : zombies) nearest = std::min(nearest, DistanceToSegment(zombie, from, to));
    return nearest;
}

// The share (0 to 1) of a stride the ground allows, averaged over probes around `at`.
float Openness(glm::vec2 at, const Ground& ground) {
    float sum = 0.0f;
    for (int i = 0; i < kOpenProbes; ++i) {
        const glm::vec2 to = at + Direction(i, kOpenProbes) * kStride;
        sum += glm::length(ground(at, to) - at) / kStride;
    }
    return sum / kOpenProbes;
}

}  // namespace

float DistanceToSegment(glm::vec2 point, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    const float t =
        lengthSquared > 0.0f ? std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(point - (a + ab * t));
}

glm::vec2 Choose(glm::vec2 me, const std::vector<glm::vec2>& zombies, glm::vec2 previous,
                 const Ground& ground) {
    if (zombies.empty()) return previous;
    glm::vec2 best = previous;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < kDirections; ++i) {
        const glm::vec2 way = Direction(i, kDirections);
        const glm::vec2 end = ground(me, me + way * kStride);
        const float walked = glm::length(end - me) / kStride;
        const float score = Clearance(me, end, zombies) + kWalkWeight * walked * kStride / 2 +
                            kOpenWeight * Openness(end, ground) * kStride / 2 +
                            kKeepWeight * glm::dot(way, previous);
        if (score > bestScore) {
            bestScore = score;
            best = way;
        }
    }
    return best;
}

}  // namespace Game::Autoplay::EscapeRoute
