#pragma once
// Where the built-in player walks when zombies come too close: the direction, among evenly
// spread candidates, that keeps the walk farthest from every zombie (the closest any of them
// comes to the walked segment, not just to its end, so a walk through the crowd loses), that
// the ground lets it walk the whole way, and that ends in open ground rather than a corner.
// A small bonus for the previous direction keeps the walk from flickering between two equals.
//
//   EscapeRoute::Ground ground = [&](glm::vec2 from, glm::vec2 to) { return Slide(from, to); };
//   glm::vec2 way = EscapeRoute::Choose(me, zombies, lastWay, ground);
//
// Pure: the ground is asked through the callback, so tests give it walls of their own.

#include <glm/vec2.hpp>

#include <functional>
#include <vector>

namespace Game::Autoplay::EscapeRoute {

// Where a walk from `from` towards `to` ends on the ground (short of `to` at a wall).
using Ground = std::function<glm::vec2(glm::vec2 from, glm::vec2 to)>;

// How far one candidate walk looks ahead, in world units.
constexpr float kStride = 3.0f;
constexpr int kDirections = 24;

// A unit direction to walk in. `previous` is the last chosen direction (zero for none).
// With no zombies it returns `previous`.
glm::vec2 Choose(glm::vec2 me, const std::vector<glm::vec2>& zombies, glm::vec2 previous,
                 const Ground& ground);

// The closest `point` comes to the segment from `a` to `b`.
float DistanceToSegment(glm::vec2 point, glm::vec2 a, glm::vec2 b);

}  // namespace Game::Autoplay::EscapeRoute
