/*
 * Plays the states of an AnimatorController's layers and turns them into a local pose, model-space
 * matrices and a skin palette. Update moves the layer clocks, following finished one-shots into
 * their next states, then Evaluate rebuilds the pose from rest by laying the layers over one
 * another in order. Evaluate only marks the matrices stale; they are computed when first asked
 * for. Play and SetLayerWeight touch layer state alone, so their effect shows after the next
 * Evaluate.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <stdexcept>

namespace Engine::Anim {

namespace {

// Normalised linear blend from a (w = 0) to b (w = 1). A quaternion and its negative are the same
// rotation, so b is negated when the dot product is negative; otherwise the blend would go the
// long way round.
glm::quat BlendRotation(const glm::quat& a, glm::quat b, float w) {
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(glm::quat(a.w + (b.w - a.w) * w, a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w,
                                    a.z + (b.z - a.z) * w));
}

}  // namespace

// Ends with an Evaluate, so pose and matrices can be read before the first Update. The controller
// is dereferenced at once and must not be null.
Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : _controller(std::move(controller)) {
    const Skeleton& skeleton = _controller->GetSkeleton();
    const ModelAsset& model = _controller->Model();
    _local = skeleton.RestPose();
    _scratch = _local;
    _modelMatrices.resize(skeleton.NodeCount());
    _palette.resize(skeleton.JointCount());

    // Marks the nodes moved by any state of any layer, not just the default ones, so the list
    // stays valid whatever is played later.
    std::vector<bool> animated(skeleton.NodeCount(), false);
    for (const auto& desc : _controller->Layers()) {
        LayerRuntime layer;
        layer.Weight = desc.DefaultWeight;
        layer.State = desc.DefaultState;
        // One cursor per channel, sized by the layer's MaxChannels, so a state change resets
        // cursors without resizing them.
        layer.Cursors.resize(desc.MaxChannels);
        _layers.push_back(std::move(layer));
        for (const auto& state : desc.States)
            for (const NodeChannel& ch : model.Clips[static_cast<std::size_t>(state.Clip)].Channels)
                animated[static_cast<std::size_t>(ch.Node)] = true;
    }
    for (std::size_t i = 0; i < animated.size(); ++i)
        if (animated[i]) _animatedNodes.push_back(static_cast<int>(i));
    Evaluate();
}

Animator::LayerRuntime& Animator::CheckedLayer(int layer, const char* what) {
    return const_cast<LayerRuntime&>(static_cast<const Animator*>(this)->CheckedLayer(layer, what));
}

const Animator::LayerRuntime& Animator::CheckedLayer(int layer, const char* what) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size()))
        throw std::out_of_range(std::string("Animator::") + what + ": layer " + std::to_string(layer) +
                                " of " + std::to_string(_layers.size()) + " (" + _controller->Model().Path +
                                ")");
    return _layers[static_cast<std::size_t>(layer)];
}

void Animator::Play(std::string_view state, int layer, float startTime) {
    CheckedLayer(layer, "Play");
    // Looked up here first so that the error can show the state's name; the hash overload knows
    // only a number.
    if (_controller->FindState(layer, AnimatorController::StateHash(state)) < 0)
        throw std::invalid_argument("Animator::Play: no state \"" + std::string(state) + "\" on layer " +
                                    std::to_string(layer) + " (" +
                                    _controller->Layers()[static_cast<std::size_t>(layer)].Name + ") of " +
                                    _controller->Model().Path);
    Play(AnimatorController::StateHash(state), layer, startTime);
}

void Animator::Play(std::uint32_t stateHash, int layer, float startTime) {
    LayerRuntime& rt = CheckedLayer(layer, "Play");
    const int state = _controller->FindState(layer, stateHash);
    if (state < 0)
        throw std::invalid_argument("Animator::Play: no state with hash " + std::to_string(stateHash) +
                                    " on layer " + std::to_string(layer) + " of " +
                                    _controller->Model().Path);
    const auto& desc =
        _controller->Layers()[static_cast<std::size_t>(layer)].States[static_cast<std::size_t>(state)];
    rt.State = state;
    rt.Time = ClipTime(_controller->Model().Clips[static_cast<std::size_t>(desc.Clip)], startTime, desc.Loop);
    // Cursors are key positions in the old clip's tracks and mean nothing in the new one.
    std::fill(rt.Cursors.begin(), rt.Cursors.end(), ChannelCursor{});
}

void Animator::SetLayerWeight(int layer, float weight) {
    CheckedLayer(layer, "SetLayerWeight").Weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const { return CheckedLayer(layer, "GetLayerWeight").Weight; }

const std::string& Animator::CurrentStateName(int layer) const {
    const LayerRuntime& rt = CheckedLayer(layer, "CurrentStateName");
    return _controller->Layers()[static_cast<std::size_t>(layer)]
        .States[static_cast<std::size_t>(rt.State)]
        .Name;
}

float Animator::StateTime(int layer) const { return CheckedLayer(layer, "StateTime").Time; }

// Runs the layer's clock; a one-shot that ends hands the time past its end to its next state.
void Animator::Advance(const AnimatorController::Layer& desc, LayerRuntime& layer, float dt) const {
    const auto& clips = _controller->Model().Clips;
    layer.Time += dt * desc.States[static_cast<std::size_t>(layer.State)].Speed;
    for (int hops = 0; hops < 8; ++hops) {  // bounded: a chain of zero-length one-shots cannot spin
        const auto& state = desc.States[static_cast<std::size_t>(layer.State)];
        const AnimationClip& clip = clips[static_cast<std::size_t>(state.Clip)];
        if (state.Loop) {
            layer.Time = ClipTime(clip, layer.Time, true);
            return;
        }
        // A one-shot without a next state stays here for good, clamped to its last frame.
        if (layer.Time < clip.Duration || state.Next < 0) {
            layer.Time = ClipTime(clip, layer.Time, false);
            return;
        }
        // The time past the end, in the next state's own rate.
        const float over = (layer.Time - clip.Duration) / state.Speed;
        // Example: a 1 s clip at speed 2 whose Time reached 1.2 ran over by 0.1 s; a next state at
        // speed 0.5 then starts at 0.05.
        layer.State = state.Next;
        layer.Time = over * desc.States[static_cast<std::size_t>(layer.State)].Speed;
        std::fill(layer.Cursors.begin(), layer.Cursors.end(), ChannelCursor{});
    }
    layer.Time = 0.0f;
}

void Animator::Update(float dt) {
    if (!_enabled) return;
    const auto& layers = _controller->Layers();
    // Layers at weight 0 advance too, so one that is faded in later appears mid-motion, not at its
    // start.
    for (std::size_t i = 0; i < _layers.size(); ++i) Advance(layers[i], _layers[i], dt);
    Evaluate();
}

void Animator::Evaluate() {
    const auto& layers = _controller->Layers();
    const auto& clips = _controller->Model().Clips;
    const Skeleton& skeleton = _controller->GetSkeleton();
    std::copy(skeleton.RestPose().begin(), skeleton.RestPose().end(), _local.begin());
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        LayerRuntime& rt = _layers[i];
        if (rt.Weight <= 0.0f) continue;
        const AnimationClip& clip =
            clips[static_cast<std::size_t>(layers[i].States[static_cast<std::size_t>(rt.State)].Clip)];
        // At full weight nothing below shows through on the tracks the clip has, so it samples
        // straight over the pose.
        if (rt.Weight >= 1.0f) {
            SampleClip(clip, rt.Time, _local, rt.Cursors);
            continue;
        }
        // Seeds the scratch with the pose so far: a channel lacking, say, a scale track then
        // blends the scale with itself and leaves it unchanged.
        for (const NodeChannel& ch : clip.Channels)
            _scratch[static_cast<std::size_t>(ch.Node)] = _local[static_cast<std::size_t>(ch.Node)];
        SampleClip(clip, rt.Time, _scratch, rt.Cursors);
        const float w = rt.Weight;
        for (const NodeChannel& ch : clip.Channels) {
            NodeTransform& below = _local[static_cast<std::size_t>(ch.Node)];
            const NodeTransform& over = _scratch[static_cast<std::size_t>(ch.Node)];
            // At weight 0.25, a translation of 0 below and 4 above gives 1.
            below.Translation = glm::mix(below.Translation, over.Translation, w);
            below.Rotation = BlendRotation(below.Rotation, over.Rotation, w);
            below.Scale = glm::mix(below.Scale, over.Scale, w);
        }
    }
    _modelStale = _paletteStale = true;
}

const std::vector<glm::mat4>& Animator::ModelMatrices() const {
    if (_modelStale) {
        _controller->GetSkeleton().ComputeModelMatrices(_local, _modelMatrices);
        _modelStale = false;
    }
    return _modelMatrices;
}

const std::vector<glm::mat4>& Animator::SkinPalette() const {
    if (_paletteStale) {
        // Goes through ModelMatrices() so that stale matrices are refreshed first; a model without
        // joints has nothing to compute.
        if (!_palette.empty()) _controller->GetSkeleton().ComputePalette(ModelMatrices(), _palette);
        _paletteStale = false;
    }
    return _palette;
}

}  // namespace Engine::Anim
