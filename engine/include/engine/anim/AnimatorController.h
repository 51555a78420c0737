#pragma once
// The layers and named states of an animator, resolved against one model: which clip each state
// plays, whether it loops, and where a one-shot goes when it ends. Built once per unit template
// and shared (read-only) by every Animator of that template, with the model's Skeleton.
//
// Recipe:
//     auto model = GltfLoader::Load(path);
//     auto controller = std::make_shared<AnimatorController>(model, std::vector<AnimatorLayerDesc>{
//         {"OneHanded", {{"Idle", "OneHanded_Idle"}, {"Walk", "OneHanded_Walk"},
//                        {"Attack", "OneHanded_Attack", false, "Idle"}}, "Idle", 1.0f},
//         {"TwoHanded", {...}, "Idle", 0.0f}});
//     Animator animator(controller);
//
// Templates describe their layers as data (ParseLayers):
//     "Layers": [{"Name": "OneHanded", "Weight": 1, "ClipPrefix": "OneHanded_", "Default": "Idle",
//                 "States": ["Idle", "Walk", {"Name": "Attack", "Loop": false, "Next": "Idle"}]}]
// A state given as a string loops and plays clip ClipPrefix + name; an object may also name its
// "Clip" outright and give its playback "Speed" (1 when left out).

#include "engine/anim/Skeleton.h"
#include "engine/storage/Json.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Anim {

struct AnimatorStateDesc {
    std::string Name;  // what Play() is called with ("Walk")
    std::string Clip;  // clip of the model ("OneHanded_Walk")
    bool Loop = true;
    std::string Next;  // state a one-shot switches to when it ends; empty holds its last frame
    // Playback rate: clip seconds per second of play (> 0). A walk played faster than authored
    // keeps the feet planted on a unit that moves faster than the clip's stride.
    float Speed = 1.0f;
};

struct AnimatorLayerDesc {
    std::string Name;
    std::vector<AnimatorStateDesc> States;
    std::string DefaultState;    // played from 0 when the animator is made; empty: the first state
    float DefaultWeight = 0.0f;  // 0..1
};

class AnimatorController {
public:
    struct State {
        std::string Name;
        std::uint32_t Hash = 0;  // StateHash(Name)
        int Clip = -1;           // index into the model's Clips
        bool Loop = true;
        int Next = -1;  // state index in the same layer, -1 to hold
        float Speed = 1.0f;
    };
    struct Layer {
        std::string Name;
        std::vector<State> States;
        int DefaultState = 0;
        float DefaultWeight = 0.0f;
        std::size_t MaxChannels = 0;  // largest channel count of its states' clips
    };

    // Throws std::invalid_argument naming the model file, layer and state when a clip or a
    // Next state is missing, a name repeats in a layer, or a layer has no state.
    AnimatorController(std::shared_ptr<const ModelAsset> model, const std::vector<AnimatorLayerDesc>& layers);

    // Layer descriptions from a template's JSON array (format above). Throws
    // std::invalid_argument naming `source` and the field ("Walker.json: /Layers/0/States/2:
    // \"Next\" must be a string").
    static std::vector<AnimatorLayerDesc> ParseLayers(const Json::Value& layers, const std::string& source);

    // FNV-1a of the name: what states are looked up by.
    static std::uint32_t StateHash(std::string_view name);

    const ModelAsset& Model() const { return *_model; }
    const Skeleton& GetSkeleton() const { return _skeleton; }
    const std::vector<Layer>& Layers() const { return _layers; }
    // Index of the state in the layer, or -1.
    int FindState(int layer, std::uint32_t hash) const;

private:
    std::shared_ptr<const ModelAsset> _model;
    Skeleton _skeleton;
    std::vector<Layer> _layers;
};

}  // namespace Engine::Anim
