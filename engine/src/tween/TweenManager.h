#pragma once
// The running tweens, private to engine_tween. A tween is a start function (reads where the
// value is when the tween starts moving) and an apply function (sets the value for a progress).

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/tween/Tween.h"

namespace Engine::Detail {

struct TweenState {
    std::uint64_t id = 0;
    const void* target = nullptr;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::Linear;
    float overshoot = kDefaultOvershoot;
    bool unscaled = false;
    bool started = false;
    bool ended = false;
    // Shakes follow their own curve: they get the linear progress, not the eased one.
    bool easeApplies = true;
    std::function<void()> start;
    std::function<void(float progress)> apply;
    // False once the tweened object is gone: the tween then ends without touching it.
    std::function<bool()> alive;
    // The owner (see Tween::SetOwner) and whether it still exists.
    const void* owner = nullptr;
    std::function<bool()> ownerAlive;
    std::function<void()> onComplete;
};

// Whether what the tween touches and whoever owns it still exist. A tween that fails this is
// never advanced, completed or called back again.
bool IsLive(const TweenState& state);

// Registers a tween; it starts moving on the next TweenManager::Update.
Tween Add(std::unique_ptr<TweenState> state);
// The running tween with this id, or nullptr (ended, or its object or owner gone).
TweenState* Find(std::uint64_t id);
// Ends a tween: with complete, sets the end value and calls its callback.
void End(TweenState& state, bool complete);

}  // namespace Engine::Detail
