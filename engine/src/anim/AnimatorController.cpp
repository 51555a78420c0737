#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <stdexcept>

namespace Engine::Anim {

std::uint32_t AnimatorController::StateHash(std::string_view name)
{
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

AnimatorController::AnimatorController(std::shared_ptr<const ModelAsset> model,
                                       const std::vector<AnimatorLayerDesc>& layers)
    : _model(std::move(model)), _skeleton(*_model)
{
    const std::string& path = _model->Path;
    for (std::size_t li = 0; li < layers.size(); ++li) {
        const AnimatorLayerDesc& d = layers[li];
        const std::string where = path + ": animator layer " + std::to_string(li) + " (" + d.Name + ")";
        if (d.States.empty())
            throw std::invalid_argument(where + " has no state");
        Layer layer;
        layer.Name = d.Name;
        layer.DefaultWeight = std::clamp(d.DefaultWeight, 0.0f, 1.0f);
        for (const AnimatorStateDesc& s : d.States) {
            State state;
            state.Name = s.Name;
            state.Hash = StateHash(s.Name);
            state.Loop = s.Loop;
            state.Clip = _model->FindClip(s.Clip);
            if (state.Clip < 0)
                throw std::invalid_argument(where + ", state " + s.Name + ": the model has no clip \"" + s.Clip + "\"");
            for (const State& other : layer.States)
                if (other.Hash == state.Hash)
                    throw std::invalid_argument(where + ": state " + s.Name + " appears twice (or its name hash collides with " +
                                                other.Name + ")");
            layer.MaxChannels = std::max(layer.MaxChannels, _model->Clips[static_cast<std::size_t>(state.Clip)].Channels.size());
            layer.States.push_back(std::move(state));
        }
        auto find = [&](const std::string& name) {
            for (std::size_t i = 0; i < layer.States.size(); ++i)
                if (layer.States[i].Name == name)
                    return static_cast<int>(i);
            return -1;
        };
        for (std::size_t si = 0; si < d.States.size(); ++si) {
            const std::string& next = d.States[si].Next;
            if (next.empty())
                continue;
            layer.States[si].Next = find(next);
            if (layer.States[si].Next < 0)
                throw std::invalid_argument(where + ", state " + d.States[si].Name + ": next state \"" + next +
                                            "\" is not in the layer");
        }
        if (!d.DefaultState.empty()) {
            layer.DefaultState = find(d.DefaultState);
            if (layer.DefaultState < 0)
                throw std::invalid_argument(where + ": default state \"" + d.DefaultState + "\" is not in the layer");
        }
        _layers.push_back(std::move(layer));
    }
}

int AnimatorController::FindState(int layer, std::uint32_t hash) const
{
    if (layer < 0 || layer >= static_cast<int>(_layers.size()))
        return -1;
    const auto& states = _layers[static_cast<std::size_t>(layer)].States;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].Hash == hash)
            return static_cast<int>(i);
    return -1;
}

}  // namespace Engine::Anim
