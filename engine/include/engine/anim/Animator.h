#pragma once
// Skeletal animation of one unit: layers of named states played from a given time, a weight per
// layer, and the resulting pose (local transforms, model-space node matrices, skinning palette).
// A plain object that owns its pose; AnimatorComponent binds one to a scene object tree.
//
// Blending: the pose starts from the model's rest pose; each layer in order, with weight w,
// replaces what lies below by w (override blending) on the nodes its clip animates. A layer of
// weight 0 is not sampled but its clock still runs, so switching layers keeps their timing.
//
// Update(dt) advances every layer's clock and evaluates the local pose; Update(0) evaluates at
// once, so a state played this frame shows this frame. The model matrices and the skinning
// palette are worked out from it when first asked for after an update, so a unit that nobody
// draws (headless, or nothing asks for its palette) pays for its local pose only. A disabled animator neither
// advances nor evaluates: its pose stays as it was (units hand their bones to the ragdoll that way).

#include "engine/anim/AnimatorController.h"

#include "engine/anim/ClipSampler.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine::Anim {

class Animator {
public:
    // Every layer starts in its default state at time 0 with its default weight; the pose is
    // evaluated once.
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    // Plays the state on the layer from startTime seconds into its clip (wrapped for a looping
    // state, clamped for a one-shot). Takes effect at the next Update (Update(0) for at once).
    // Throws std::invalid_argument naming the state, layer and model when the state is missing.
    void Play(std::string_view state, int layer, float startTime);
    void Play(std::uint32_t stateHash, int layer, float startTime);

    int LayerCount() const { return static_cast<int>(_layers.size()); }
    void SetLayerWeight(int layer, float weight);  // clamped to 0..1
    float GetLayerWeight(int layer) const;

    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool IsEnabled() const { return _enabled; }

    void Update(float dt);

    // The layer's current state and its time in seconds since it started (wrapped when looping).
    const std::string& CurrentStateName(int layer) const;
    float StateTime(int layer) const;

    const AnimatorController& Controller() const { return *_controller; }
    // NodeCount long: each node's local transform, and its matrix relative to the model root.
    const std::vector<NodeTransform>& LocalPose() const { return _local; }
    const std::vector<glm::mat4>& ModelMatrices() const;
    // JointCount long: the skinning matrices, in the space of the skinned mesh's node (see
    // Skeleton::ComputePalette).
    const std::vector<glm::mat4>& SkinPalette() const;
    // Whether the palette of the pose as it stands has been worked out (asked for since the last
    // update); a unit no camera drew since has not.
    bool PaletteWorkedOut() const { return !_paletteStale; }
    // Nodes that some state of some layer animates: the ones a scene bridge must write back.
    const std::vector<int>& AnimatedNodes() const { return _animatedNodes; }

private:
    struct LayerRuntime {
        float Weight = 0.0f;
        int State = 0;
        float Time = 0.0f;
        std::vector<ChannelCursor> Cursors;
    };

    LayerRuntime& CheckedLayer(int layer, const char* what);
    const LayerRuntime& CheckedLayer(int layer, const char* what) const;
    void Advance(const AnimatorController::Layer& desc, LayerRuntime& layer, float dt) const;
    void Evaluate();

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<LayerRuntime> _layers;
    bool _enabled = true;
    std::vector<NodeTransform> _local;
    std::vector<NodeTransform> _scratch;
    // Worked out from _local on demand (see above).
    mutable std::vector<glm::mat4> _modelMatrices;
    mutable std::vector<glm::mat4> _palette;
    mutable bool _modelStale = true;
    mutable bool _paletteStale = true;
    std::vector<int> _animatedNodes;
};

}  // namespace Engine::Anim
