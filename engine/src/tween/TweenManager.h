#pragma once
// The running tweens, private to engine_tween. A tween is a start function (reads where the
// value is when the tween starts moving) and an apply function (sets the value for a progress).

#include <cstdint>
#include <functional>
#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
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

    // What a transform's tween works on (TransformTweens.cpp). Kept here so that its functions
    // capture only the state and fit std::function's own room: a tween then allocates nothing
    // once the registry has recycled as many states as run at once.
    Handle<Transform> transform;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    int axis = -1;  // the one axis tweened, or -1 for all three
    glm::vec3 (*get)(const Transform&) = nullptr;
    void (*set)(Transform&, const glm::vec3&) = nullptr;
};

// A state in its defaults, recycled from an ended tween when one is spare. Register it with Add.
std::unique_ptr<TweenState> NewState();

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
