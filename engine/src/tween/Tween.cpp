// The tween registry, the ease curves and the generic tweens.

#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "TweenManager.h"
#include "engine/base/Random.h"

namespace Engine {

namespace Detail {

namespace {

struct Registry {
    std::vector<std::unique_ptr<TweenState>> tweens;  // in creation order
    // Recycles the nodes of byId (declared before it).
    std::pmr::unsynchronized_pool_resource nodes;
    // The raw pointers stay good while the vector grows or is compacted, since only the owning
    // pointers move, not the states.
    std::pmr::unordered_map<std::uint64_t, TweenState*> byId{&nodes};
    // Ended states, handed out again by NewState.
    std::vector<std::unique_ptr<TweenState>> spare;
    // Ids are not reused, even after Clear, so a handle to an ended tween finds nothing although
    // its state may now serve another tween.
    std::uint64_t nextId = 1;
    // True while Update walks the list. Kills then only mark states as ended, so the walk's
    // indexes and pointers stay valid.
    bool updating = false;
};

Registry g_registry;

// Moves ended tweens to the spare list and closes the gaps in place, keeping creation order. With
// A, B, C and B ended, C moves to slot 1, kept becomes 2 and the emptied last slot is cut off. A
// spare state holds on to its functions, and whatever they captured, until NewState resets it or
// Clear drops it.
void Prune() {
    auto& tweens = g_registry.tweens;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        if (tweens[i]->ended) {
            g_registry.byId.erase(tweens[i]->id);
            g_registry.spare.push_back(std::move(tweens[i]));
        } else {
            if (kept != i) tweens[kept] = std::move(tweens[i]);
            ++kept;
        }
    }
    tweens.resize(kept);
}

}  // namespace

std::unique_ptr<TweenState> NewState() {
    if (g_registry.spare.empty()) return std::make_unique<TweenState>();
    std::unique_ptr<TweenState> state = std::move(g_registry.spare.back());
    g_registry.spare.pop_back();
    *state = TweenState{};
    return state;
}

Tween Add(std::unique_ptr<TweenState> state) {
    // Written as a negation so that NaN is refused too. A refused state is destroyed without ever
    // being registered.
    if (!(state->duration >= 0.0f) || !std::isfinite(state->duration))
        throw std::invalid_argument("Tween: duration must be 0 or more seconds, got " +
                                    std::to_string(state->duration));
    state->id = g_registry.nextId++;
    // Made before the push, which leaves `state` empty.
    Tween handle(state->id);
    g_registry.byId[state->id] = state.get();
    g_registry.tweens.push_back(std::move(state));
    return handle;
}

// A check that was not set counts as alive, so a generic tween without an owner simply runs to its
// end.
bool IsLive(const TweenState& state) {
    return (!state.alive || state.alive()) && (!state.ownerAlive || state.ownerAlive());
}

namespace {

// Ends a tween whose object or owner is gone; false for those.
bool CheckLive(TweenState& state) {
    if (state.ended) return false;
    if (IsLive(state)) return true;
    state.ended = true;
    return false;
}

}  // namespace

// Looking a tween up can also end it: when its object or owner is gone it is marked here, without
// its callback, and the next Prune removes it.
TweenState* Find(std::uint64_t id) {
    auto it = g_registry.byId.find(id);
    return it == g_registry.byId.end() || !CheckLive(*it->second) ? nullptr : it->second;
}

void End(TweenState& state, bool complete) {
    if (state.ended) return;
    // Marked before anything is called, so a setter or callback that kills this same tween finds
    // it ended and does not complete it twice.
    state.ended = true;
    if (!complete) return;
    if (!IsLive(state)) return;
    // A tween completed during its delay has not read its starting value yet, and apply computes
    // from it.
    if (!state.started && state.start) state.start();
    state.apply(1.0f);
    // Setting the end value may have destroyed the owner at once (a setter that removes it).
    if (!IsLive(state)) return;
    if (state.onComplete) {
        // Moved to the stack because, outside an update, the callback may itself prune, recycle or
        // clear this state while it runs. Nothing here touches the state afterwards.
        auto callback = std::move(state.onComplete);
        callback();
    }
}

}  // namespace Detail

using Detail::TweenState;

float EvaluateEase(Ease ease, float t, float overshoot) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // The halves meet at t = 0.5, where both formulas give 0.5.
            return t < 0.5f ? 2.0f * t * t : 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t) * 0.5f;
        case Ease::InBack:
            // Dips below 0 before rising: with overshoot 2, t = 0.5 gives 0.375 - 0.5 = -0.125.
            return (overshoot + 1.0f) * t * t * t - overshoot * t * t;
        case Ease::OutBack: {
            // u runs from -1 to 0, which mirrors InBack: with overshoot 2, t = 0.5 gives 1 - 0.375
            // + 0.5 = 1.125, past the end before settling on 1.
            float u = t - 1.0f;
            return 1.0f + (overshoot + 1.0f) * u * u * u + overshoot * u * u;
        }
        case Ease::OutBounce: {
            // n is d squared, so the first arc reaches exactly 1 at t = 1/d. Each later branch
            // shifts t to the middle of its own arc, whose lowest point is the constant added. At
            // t = 1 the last one gives 0.015625 + 0.984375 = 1.
            constexpr float n = 7.5625f, d = 2.75f;
            if (t < 1.0f / d) return n * t * t;
            if (t < 2.0f / d) {
                t -= 1.5f / d;
                return n * t * t + 0.75f;
            }
            if (t < 2.5f / d) {
                t -= 2.25f / d;
                return n * t * t + 0.9375f;
            }
            t -= 2.625f / d;
            return n * t * t + 0.984375f;
        }
    }
    return t;
}

// --- Handle ---

Tween& Tween::SetEase(Ease ease, float overshoot) {
    // On an ended tween the setters do nothing but still return the handle, so chained calls need
    // no check.
    if (TweenState* s = Detail::Find(_id)) {
        s->ease = ease;
        s->overshoot = overshoot;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenState* s = Detail::Find(_id)) s->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (!(seconds >= 0.0f))
        throw std::invalid_argument("Tween::SetDelay: delay must be 0 or more, got " +
                                    std::to_string(seconds));
    // Update uses up the delay before any movement, so setting one on a tween already moving
    // pauses it for that long.
    if (TweenState* s = Detail::Find(_id)) s->delay = seconds;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (TweenState* s = Detail::Find(_id)) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    // The address is only compared, in Kill and ActiveTweenCount, and not read through.
    if (TweenState* s = Detail::Find(_id)) s->target = target;
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenState* s = Detail::Find(_id)) Detail::End(*s, complete);
    // During an update the removal is left to the guard in Update, which still holds pointers into
    // the list.
    if (!Detail::g_registry.updating) Detail::Prune();
}

bool Tween::IsActive() const { return Detail::Find(_id) != nullptr; }

float Tween::Duration() const {
    TweenState* s = Detail::Find(_id);
    return s ? s->duration : 0.0f;
}

float Tween::Elapsed() const {
    TweenState* s = Detail::Find(_id);
    // Excludes the delay, and reads 0 once the tween has ended, even inside its own completion
    // callback.
    return s ? s->elapsed : 0.0f;
}

// --- Registry ---

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    auto& registry = Detail::g_registry;
    // A throwing callback leaves through here too: the registry must not stay "updating".
    struct Guard {
        ~Guard() {
            Detail::g_registry.updating = false;
            Detail::Prune();
        }
    } guard;
    registry.updating = true;
    // Only the tweens that exist now advance; ones created by callbacks wait for the next update.
    const std::size_t count = registry.tweens.size();
    for (std::size_t i = 0; i < count && i < registry.tweens.size(); ++i) {
        // The state keeps its address even if a callback adds a tween and the vector reallocates.
        TweenState* s = registry.tweens[i].get();
        // Checked for every tween, just before it moves: a callback earlier in this update may
        // have destroyed its owner at once.
        if (!Detail::CheckLive(*s)) continue;
        // A negative delta counts as 0, so tweens do not run backwards.
        float dt = std::max(s->unscaled ? unscaledDelta : scaledDelta, 0.0f);
        if (s->delay > 0.0f) {
            // What is left of the step after the delay goes into the movement: a delay of 0.03 and
            // a step of 0.05 move the tween by 0.02.
            float used = std::min(s->delay, dt);
            s->delay -= used;
            dt -= used;
            if (s->delay > 0.0f) continue;
        }
        if (!s->started) {
            // The starting value is read here, after the delay, so changes made to the object
            // while waiting are respected.
            s->started = true;
            if (s->start) s->start();
        }
        s->elapsed += dt;
        // A duration of 0 would divide by zero, so it counts as finished on its first step.
        float progress = s->duration > 0.0f ? std::min(s->elapsed / s->duration, 1.0f) : 1.0f;
        if (progress >= 1.0f) {
            // End applies a plain 1 without the ease, so the tween lands on its end value whatever
            // the curve.
            Detail::End(*s, true);
            continue;
        }
        s->apply(s->easeApplies ? EvaluateEase(s->ease, progress, s->overshoot) : progress);
    }
}

void TweenManager::Clear() {
    auto& registry = Detail::g_registry;
    if (registry.updating) {
        // Called from a tween's own callback: the tweens go when the update ends.
        for (auto& t : registry.tweens) t->ended = true;
        return;
    }
    // With the states destroyed, the map has to be emptied as well, or Find would follow dangling
    // pointers.
    registry.tweens.clear();
    registry.byId.clear();
    registry.spare.clear();
}

int Kill(const void* targetOrOwner, bool complete) {
    // Null would otherwise match every tween that has no target or no owner.
    if (!targetOrOwner) return 0;
    int killed = 0;
    // Indexes, not iterators: a completion callback may start new tweens.
    for (std::size_t i = 0; i < Detail::g_registry.tweens.size(); ++i) {
        TweenState* s = Detail::g_registry.tweens[i].get();
        if (s->target != targetOrOwner && s->owner != targetOrOwner) continue;
        // One whose owner is gone was over already; the address may belong to a new object now.
        if (!Detail::CheckLive(*s)) continue;
        Detail::End(*s, complete);
        ++killed;
    }
    if (!Detail::g_registry.updating) Detail::Prune();
    return killed;
}

int ActiveTweenCount() {
    // Ended tweens stay in the list until the next Prune, so they have to be skipped here.
    return static_cast<int>(std::count_if(Detail::g_registry.tweens.begin(), Detail::g_registry.tweens.end(),
                                          [](const auto& t) { return !t->ended && Detail::IsLive(*t); }));
}

int ActiveTweenCount(const void* targetOrOwner) {
    return static_cast<int>(std::count_if(
        Detail::g_registry.tweens.begin(), Detail::g_registry.tweens.end(), [targetOrOwner](const auto& t) {
            return !t->ended && (t->target == targetOrOwner || t->owner == targetOrOwner) &&
                   Detail::IsLive(*t);
        }));
}

// --- Generic tweens ---

namespace {

template <typename T>
Tween ToValue(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    if (!getter || !setter) throw std::invalid_argument("Tween To: getter and setter are required");
    auto state = Detail::NewState();
    state->duration = duration;
    // Shared, because start writes the value and apply reads it from a separate closure.
    auto from = std::make_shared<T>();
    state->start = [getter, from] { *from = getter(); };
    state->apply = [setter, from, endValue](float e) { setter(*from + (endValue - *from) * e); };
    return Detail::Add(std::move(state));
}

// A unit vector away from `previous` by up to `randomness` degrees, on the far side of it so that
// the vibrations swing back and forth.
glm::vec3 NextShakeDirection(glm::vec3 previous, float randomness, ShakeRandomness mode) {
    glm::vec3 axis(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
    // A nearly zero vector cannot be normalized, so a fixed axis stands in for it.
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::vec3(0.0f, 1.0f, 0.0f);
    axis = glm::normalize(axis);
    // With randomness 90, Full turns by up to 90 degrees either way and the other mode by up to
    // 45.
    float limit = mode == ShakeRandomness::Full ? randomness : randomness * 0.5f;
    float angle = glm::radians(Random::Range(-limit, limit));
    // Normalized again so that rounding does not build up from one direction to the next.
    return glm::normalize(glm::angleAxis(angle, axis) * -previous);
}

}  // namespace

Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    return ToValue<float>(std::move(getter), std::move(setter), endValue, duration);
}

Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 endValue,
         float duration) {
    return ToValue<glm::vec2>(std::move(getter), std::move(setter), endValue, duration);
}

Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 endValue,
         float duration) {
    return ToValue<glm::vec3>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, float duration,
            glm::vec3 strength, int vibrato, float randomness, bool fadeOut, ShakeRandomness mode) {
    if (!getter || !setter) throw std::invalid_argument("Tween Shake: getter and setter are required");
    if (vibrato < 1)
        throw std::invalid_argument("Tween Shake: vibrato must be at least 1, got " +
                                    std::to_string(vibrato));
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    auto state = Detail::NewState();
    state->duration = duration;
    state->easeApplies = false;

    // The path: one point per vibration, the last back at the start, walked at even speed.
    struct Path {
        glm::vec3 origin{0.0f};
        std::vector<glm::vec3> points;
    };
    auto path = std::make_shared<Path>();
    // Vibrato 10 over 0.5 seconds gives 5 points. At least 2 are needed, one away from the origin
    // and one back to it.
    const int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
    state->start = [=] {
        path->origin = getter();
        path->points.clear();
        // A turn of up to 180 degrees either way keeps the first swing from being tied to the
        // fixed vector passed in.
        glm::vec3 direction = NextShakeDirection(glm::vec3(0.0f, 0.0f, 1.0f), 180.0f, ShakeRandomness::Full);
        for (int i = 0; i < count - 1; ++i) {
            // With 5 points and fadeOut, the four swings have amplitudes 1, 0.8, 0.6 and 0.4, then
            // the origin follows.
            float amplitude = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
            // Strength scales each axis separately, so a 0 in it keeps that axis still.
            path->points.push_back(path->origin + direction * strength * amplitude);
            direction = NextShakeDirection(direction, randomness, mode);
        }
        path->points.push_back(path->origin);
    };
    state->apply = [=](float progress) {
        if (path->points.empty()) return;
        float position = progress * static_cast<float>(path->points.size());
        // With 5 points, progress 0.5 gives position 2.5: segment 2, halfway from points[1] to
        // points[2]. The cap keeps progress 1 in the last segment instead of one past it.
        int segment = std::min(static_cast<int>(position), static_cast<int>(path->points.size()) - 1);
        float local = position - static_cast<float>(segment);
        glm::vec3 from = segment == 0 ? path->origin : path->points[static_cast<std::size_t>(segment - 1)];
        glm::vec3 to = path->points[static_cast<std::size_t>(segment)];
        // The origin itself is set at the end, so no rounding error is left in the position.
        setter(progress >= 1.0f ? path->origin : from + (to - from) * local);
    };
    return Detail::Add(std::move(state));
}

}  // namespace Engine
