/*
 * Turns descriptions of animation layers into checked tables that an Animator can run by index.
 * ParseLayers reads the descriptions from JSON and checks their shape and types; the constructor
 * then resolves clip, next-state and default-state names against the model and the layer. The
 * first problem throws invalid_argument with the place in its message, so a constructed controller
 * holds only resolved names. FindState serves lookups by name hash afterwards.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine::Anim {

// 32-bit FNV-1a, with the multiplication wrapping modulo 2^32. Bytes are read as unsigned char so
// that non-ASCII names hash the same whether or not the platform's char is signed.
std::uint32_t AnimatorController::StateHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// The model must not be null, and _model has to be initialised before _skeleton, which is built
// from it. An empty layer list is accepted here, though ParseLayers refuses one.
AnimatorController::AnimatorController(std::shared_ptr<const ModelAsset> model,
                                       const std::vector<AnimatorLayerDesc>& layers)
    : _model(std::move(model)), _skeleton(*_model) {
    const std::string& path = _model->Path;
    for (std::size_t li = 0; li < layers.size(); ++li) {
        const AnimatorLayerDesc& d = layers[li];
        const std::string where = path + ": animator layer " + std::to_string(li) + " (" + d.Name + ")";
        // Animator indexes the current state of every layer without checking, so a layer needs at
        // least one.
        if (d.States.empty()) throw std::invalid_argument(where + " has no state");
        Layer layer;
        layer.Name = d.Name;
        layer.DefaultWeight = std::clamp(d.DefaultWeight, 0.0f, 1.0f);
        for (const AnimatorStateDesc& s : d.States) {
            State state;
            state.Name = s.Name;
            state.Hash = StateHash(s.Name);
            state.Loop = s.Loop;
            // Written as a negated comparison so that NaN fails too. Animator::Advance relies on
            // this when it divides by the speed.
            if (!(s.Speed > 0.0f) || !std::isfinite(s.Speed))
                throw std::invalid_argument(where + ", state " + s.Name + ": the speed must be above 0");
            state.Speed = s.Speed;
            state.Clip = _model->FindClip(s.Clip);
            if (state.Clip < 0)
                throw std::invalid_argument(where + ", state " + s.Name + ": the model has no clip \"" +
                                            s.Clip + "\"");
            // Compares hashes rather than names because FindState returns the first match: a
            // second state with the same hash could never be played.
            for (const State& other : layer.States)
                if (other.Hash == state.Hash)
                    throw std::invalid_argument(where + ": state " + s.Name +
                                                " appears twice (or its name hash collides with " +
                                                other.Name + ")");
            // Keeps the largest channel count among the layer's clips, which Animator uses to size
            // its cursors: clips with 12 and 30 channels give 30.
            layer.MaxChannels = std::max(layer.MaxChannels,
                                         _model->Clips[static_cast<std::size_t>(state.Clip)].Channels.size());
            layer.States.push_back(std::move(state));
        }
        auto find = [&](const std::string& name) {
            for (std::size_t i = 0; i < layer.States.size(); ++i)
                if (layer.States[i].Name == name) return static_cast<int>(i);
            return -1;
        };
        // A second pass, because a state may name one listed after it, or itself. A next state on
        // a looping state is still checked here, but Animator::Advance never follows it.
        for (std::size_t si = 0; si < d.States.size(); ++si) {
            const std::string& next = d.States[si].Next;
            if (next.empty()) continue;
            layer.States[si].Next = find(next);
            if (layer.States[si].Next < 0)
                throw std::invalid_argument(where + ", state " + d.States[si].Name + ": next state \"" +
                                            next + "\" is not in the layer");
        }
        // Without a name, the layer keeps the default index it was created with.
        if (!d.DefaultState.empty()) {
            layer.DefaultState = find(d.DefaultState);
            if (layer.DefaultState < 0)
                throw std::invalid_argument(where + ": default state \"" + d.DefaultState +
                                            "\" is not in the layer");
        }
        _layers.push_back(std::move(layer));
    }
}

// Checks only what the JSON itself can show; whether clips and states exist is left to the
// constructor. The source text and a path such as /Layers/0/States/2 lead each message.
std::vector<AnimatorLayerDesc> AnimatorController::ParseLayers(const Json::Value& layers,
                                                               const std::string& source) {
    // Always throws, so the code after a failed check never runs and can rely on the type just
    // tested.
    auto fail = [&](const std::string& pointer, const std::string& what) {
        throw std::invalid_argument(source + ": " + pointer + ": " + what);
    };
    // A missing optional key reads as an empty string, which later code takes as not given. A key
    // that is present must hold a string, even when it is optional.
    auto text = [&](const Json::Value& object, const char* key, const std::string& pointer, bool required) {
        if (!object.contains(key)) {
            if (required) fail(pointer, std::string("\"") + key + "\" is missing");
            return std::string();
        }
        if (!object[key].is_string()) fail(pointer + "/" + key, "must be a string");
        return object[key].get<std::string>();
    };
    if (!layers.is_array() || layers.empty()) fail("/Layers", "must be a non-empty array of layers");
    std::vector<AnimatorLayerDesc> out;
    for (std::size_t li = 0; li < layers.size(); ++li) {
        const std::string lp = "/Layers/" + std::to_string(li);
        const Json::Value& l = layers[li];
        if (!l.is_object()) fail(lp, "must be an object");
        AnimatorLayerDesc layer;
        layer.Name = text(l, "Name", lp, true);
        layer.DefaultState = text(l, "Default", lp, false);
        const std::string prefix = text(l, "ClipPrefix", lp, false);
        if (l.contains("Weight")) {
            // The type test comes first, because reading a non-number as double would throw the
            // JSON library's own error instead of this message.
            if (!l["Weight"].is_number() || l["Weight"].get<double>() < 0.0 ||
                l["Weight"].get<double>() > 1.0)
                fail(lp + "/Weight", "must be a number from 0 to 1");
            layer.DefaultWeight = l["Weight"].get<float>();
        }
        if (!l.contains("States") || !l["States"].is_array() || l["States"].empty())
            fail(lp + "/States", "must be a non-empty array of states");
        for (std::size_t si = 0; si < l["States"].size(); ++si) {
            const std::string sp = lp + "/States/" + std::to_string(si);
            const Json::Value& s = l["States"][si];
            AnimatorStateDesc state;
            // A bare string is short for an object with only a name; speed, loop and next state
            // keep their defaults.
            if (s.is_string())
                state.Name = s.get<std::string>();
            else if (s.is_object()) {
                state.Name = text(s, "Name", sp, true);
                state.Clip = text(s, "Clip", sp, false);
                state.Next = text(s, "Next", sp, false);
                if (s.contains("Loop")) {
                    if (!s["Loop"].is_boolean()) fail(sp + "/Loop", "must be true or false");
                    state.Loop = s["Loop"].get<bool>();
                }
                if (s.contains("Speed")) {
                    // Tested as double before narrowing. A value too small for float, such as
                    // 1e-60, passes here, becomes 0 and is then refused by the constructor.
                    if (!s["Speed"].is_number() || !(s["Speed"].get<double>() > 0.0))
                        fail(sp + "/Speed", "must be a number above 0");
                    state.Speed = s["Speed"].get<float>();
                }
            } else
                fail(sp, "must be a state name or an object");
            // The prefix applies only to a clip derived from the state's name: prefix "Hero_" and
            // state "Run" give "Hero_Run", while an explicit clip is used as written.
            if (state.Clip.empty()) state.Clip = prefix + state.Name;
            layer.States.push_back(std::move(state));
        }
        out.push_back(std::move(layer));
    }
    return out;
}

// Returns -1 for a bad layer as well as for an unknown hash, so a caller that must tell them apart
// checks the layer first, as Animator::Play does. The index found is valid only within that layer.
int AnimatorController::FindState(int layer, std::uint32_t hash) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return -1;
    const auto& states = _layers[static_cast<std::size_t>(layer)].States;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].Hash == hash) return static_cast<int>(i);
    return -1;
}

}  // namespace Engine::Anim
