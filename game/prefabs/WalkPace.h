#pragma once
// Walking without foot sliding: how fast a walk clip carries its unit over the ground, and the
// playback rate that makes it match the speed the unit really moves at. A foot sweeps back
// under the body once per cycle; played at the matching rate, that sweep covers no ground in
// the world.
//
//   float stride = WalkPace::GroundSpeed(controller, 0, "Walk");   // 1.1 m/s for the walker
//   float rate = WalkPace::PlaybackRate(stride, 2.2f);              // played twice as fast

#include <string>
#include <string_view>

namespace Engine::Anim {
class AnimatorController;
}

namespace Game::Prefabs::WalkPace {

// Metres per second a foot sweeps back under the body, over the times it moves back, both feet
// together. `leftFoot` and `rightFoot` name the feet's nodes in the model.
float GroundSpeed(const Engine::Anim::AnimatorController& controller, int layer, std::string_view state,
                  const std::string& leftFoot = "Foot_L", const std::string& rightFoot = "Foot_R");

// unitSpeed / clipSpeed; 1 when the clip does not move its feet (nothing to match).
float PlaybackRate(float clipSpeed, float unitSpeed);

}  // namespace Game::Prefabs::WalkPace
