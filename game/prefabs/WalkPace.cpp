/*
 * Measures how fast a walk clip moves its feet backwards and turns that into a playback rate. The
 * state's clip is put alone into a temporary controller and played through once in small steps
 * while both feet's positions along Z are compared from step to step. Only backward movement
 * counts, since a foot swinging forward is off the ground and says nothing about the speed.
 */
#include "game/prefabs/WalkPace.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace Game::Prefabs::WalkPace {

namespace {

// A controller of that one state alone, on a layer of full weight, so the sampled pose is the
// clip's own.
std::shared_ptr<const Engine::Anim::AnimatorController> Solo(
    const Engine::Anim::AnimatorController& controller, int layer, std::string_view state) {
    // The layer and state are checked before either is used as an index; an unknown one throws
    // std::out_of_range.
    const auto& layers = controller.Layers();
    if (layer < 0 || layer >= static_cast<int>(layers.size()))
        throw std::out_of_range("WalkPace: no animator layer " + std::to_string(layer));
    const int index = controller.FindState(layer, Engine::Anim::AnimatorController::StateHash(state));
    if (index < 0) throw std::out_of_range("WalkPace: no state \"" + std::string(state) + "\"");
    const auto& found = layers[static_cast<std::size_t>(layer)].States[static_cast<std::size_t>(index)];
    const std::string clip = controller.Model().Clips[static_cast<std::size_t>(found.Clip)].Name;
    // The controller's model is shared; a copy of the pointer keeps it alive for the sampler.
    auto model =
        std::shared_ptr<const Engine::Anim::ModelAsset>(std::shared_ptr<const void>(), &controller.Model());
    return std::make_shared<Engine::Anim::AnimatorController>(
        model,
        std::vector<Engine::Anim::AnimatorLayerDesc>{{"Solo", {{std::string(state), clip}}, "", 1.0f}});
}

}  // namespace

float GroundSpeed(const Engine::Anim::AnimatorController& controller, int layer, std::string_view state,
                  const std::string& leftFoot, const std::string& rightFoot) {
    const int feet[2] = {controller.Model().FindNode(leftFoot), controller.Model().FindNode(rightFoot)};
    if (feet[0] < 0 || feet[1] < 0)
        throw std::invalid_argument(controller.Model().Path + ": no feet \"" + leftFoot + "\" and \"" +
                                    rightFoot + "\" to pace the walk by");
    // The sampler refers to the controller's model without owning it, so it stays local to this
    // call, during which the caller's controller is alive.
    Engine::Anim::Animator animator(Solo(controller, layer, state));
    const int clip = animator.Controller().Layers()[0].States[0].Clip;
    const float duration = controller.Model().Clips[static_cast<std::size_t>(clip)].Duration;
    if (duration <= 0.0f) return 0.0f;

    constexpr int kSamples = 480;
    const float step = duration / kSamples;
    // Updating by zero after Play poses the model at the clip's start, which gives the first
    // comparison a valid position.
    animator.Play(state, 0, 0.0f);
    animator.Update(0.0f);
    auto zOf = [&](int foot) { return animator.ModelMatrices()[static_cast<std::size_t>(feet[foot])][3].z; };
    float before[2] = {zOf(0), zOf(1)};
    float back = 0.0f, sweeping = 0.0f;
    for (int i = 0; i < kSamples; ++i) {
        animator.Update(step);
        for (int foot = 0; foot < 2; ++foot) {
            const float now = zOf(foot);
            if (now < before[foot]) {
                back += before[foot] - now;
                // Time is added per foot, so the result is an average for one foot: two feet each
                // sweeping 0.55 m in 0.5 s give 1.1 m over 1.0 s, or 1.1 m/s.
                sweeping += step;
            }
            before[foot] = now;
        }
    }
    return sweeping > 0.0f ? back / sweeping : 0.0f;
}

float PlaybackRate(float clipSpeed, float unitSpeed) {
    // The lower bound avoids dividing by nearly zero, and a unit without speed keeps the normal
    // rate instead of a frozen clip.
    if (clipSpeed <= 1e-3f || unitSpeed <= 0.0f) return 1.0f;
    return unitSpeed / clipSpeed;
}

}  // namespace Game::Prefabs::WalkPace
