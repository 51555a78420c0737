#pragma once
// Tweens: a value driven from where it is to an end value over a duration along an ease curve,
// advanced once per frame by the frame loop's Tweens phase, in game time unless set unscaled.
//
//   Engine::DOMoveY(model, 0.0f, 1.0f).SetEase(Engine::Ease::OutBounce).OnComplete([this] { Land(); });
//   Engine::DOScale(icon, 1.2f, 0.16f).SetEase(Engine::Ease::OutBack);            // overshoot 1.70158
//   Engine::To([&] { return size; }, [&](float v) { size = v; }, 2.0f, 0.16f)
//       .SetEase(Engine::Ease::OutBack, 2.0f).SetTarget(&size);
//   Engine::DOShakePosition(cameraTransform, 0.5f, glm::vec3(0.3f), 10, 90.0f, true,
//                           Engine::ShakeRandomness::Full).OnComplete([this] { _isShaking = false; });
//   Engine::Kill(&rect);          // stops rect's tweens where they are, without completing them
//
// Owners: a tween whose getter, setter or callback reaches into a component names that
// component (or any scene object) as its owner. Once the owner is destroyed the tween ends
// silently: no more setter calls, no OnComplete. Kill(&owner) ends all of the owner's tweens.
//
//   Engine::DOShakePosition(camera, 0.5f, glm::vec3(0.3f)).SetOwner(*this)
//       .OnComplete([this] { _isShaking = false; });     // never called once *this is destroyed
//   Engine::Kill(this);                                  // ends every tween this component owns
//
// A tween starts from the value it reads on its first advance (not at creation), so a tween
// made right after another was killed starts from where that one stopped. The target of a
// Transform tween is the Transform (its address); generic tweens have no target unless
// SetTarget gives one. A tween on a Transform that is destroyed ends silently (no callback).
// Tweens keep running on inactive objects. Main thread only.

#include <concepts>
#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Object.h"

namespace Engine {

class Transform;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InBack,
    OutBack,  // overshoots the end and settles back; overshoot 1.70158 by default
    OutBounce,
};

// The standard overshoot of the back eases (about 10 % past the end).
constexpr float kDefaultOvershoot = 1.70158f;

// The ease curve at t in [0, 1] (clamped); 0 at t = 0 and 1 at t = 1 for every curve.
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot);

// How the shake picks each vibration's direction. Full: any direction; Harmonic: alternating
// around the start, more regular.
enum class ShakeRandomness { Full, Harmonic };

// A handle to a running tween. It stays safe to use after the tween ended: the setters then do
// nothing and IsActive() reads false.
class Tween {
public:
    Tween() = default;
    // The handle of the tween with this id (made by the tween registry).
    explicit Tween(std::uint64_t id) : _id(id) {}

    Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    // Called once when the tween reaches its end (not when it is killed without completing).
    Tween& OnComplete(std::function<void()> callback);
    // Seconds to wait before the tween starts moving (its start value is read then).
    Tween& SetDelay(float seconds);
    // true: advances by the unscaled frame delta (runs while the game is paused).
    Tween& SetUnscaled(bool unscaled = true);
    // The identity Kill(target) matches; any pointer.
    Tween& SetTarget(const void* target);
    // A scene object or component is known by its Object part, whichever base the pointer is.
    template <class T>
    requires std::derived_from<T, Object> Tween& SetTarget(const T* target) {
        return SetTarget(static_cast<const void*>(static_cast<const Object*>(target)));
    }
    // Ties the tween and its callbacks to a scene object or component: destroying the owner
    // (or, for a component, its object) ends the tween without calling into it, and
    // Kill(&owner) ends it as a kill by target does. One owner per tween; a second call
    // replaces the first.
    Tween& SetOwner(const Object& owner);

    // Ends the tween now. complete = true jumps to the end value and calls OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end and completes, as Kill(true).
    void Complete() { Kill(true); }

    bool IsActive() const;
    float Duration() const;
    // Seconds the tween has run (delay not included); 0 when ended.
    float Elapsed() const;

    std::uint64_t Id() const { return _id; }
    explicit operator bool() const { return IsActive(); }

private:
    std::uint64_t _id = 0;
};

// Generic tweens through a getter and setter.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 endValue,
         float duration);
Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 endValue,
         float duration);

// Shakes a vector around its start value and returns to it at the end. strength: largest offset
// per axis; vibrato: vibrations over the duration; randomness: 0..180 degrees of direction
// change between vibrations; fadeOut: the amplitude falls to 0 towards the end.
Tween Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, float duration,
            glm::vec3 strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true,
            ShakeRandomness mode = ShakeRandomness::Full);

// Transform tweens; the Transform is the target.
Tween DOMove(Transform& transform, glm::vec3 endPosition, float duration);  // world position
Tween DOMoveY(Transform& transform, float endY, float duration);            // world y
Tween DOLocalMove(Transform& transform, glm::vec3 endLocalPosition, float duration);
Tween DOLocalMoveY(Transform& transform, float endLocalY, float duration);
Tween DOScale(Transform& transform, glm::vec3 endLocalScale, float duration);
Tween DOScale(Transform& transform, float endUniformScale, float duration);
// Shakes the transform's local position (a camera's: shake the camera's own transform, not its
// rig, so that following and shaking do not fight).
Tween DOShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true,
                      ShakeRandomness mode = ShakeRandomness::Full);

// Ends every tween whose target or owner this is. complete = false leaves the values where they
// are and calls no callback. Returns how many tweens ended.
int Kill(const void* targetOrOwner, bool complete = false);
// Number of running tweens (of one target or owner).
int ActiveTweenCount();
int ActiveTweenCount(const void* targetOrOwner);
// Scene objects and components by their Object part, so that Kill(this) from any class of a
// component matches the owner SetOwner(*this) gave.
template <class T>
requires std::derived_from<T, Object>
int Kill(const T* targetOrOwner, bool complete = false) {
    return Kill(static_cast<const void*>(static_cast<const Object*>(targetOrOwner)), complete);
}
template <class T>
requires std::derived_from<T, Object>
int ActiveTweenCount(const T* targetOrOwner) {
    return ActiveTweenCount(static_cast<const void*>(static_cast<const Object*>(targetOrOwner)));
}

// The registry of running tweens; the frame loop's Tweens phase calls Update.
class TweenManager {
public:
    // Advances every tween: scaled ones by scaledDelta, unscaled ones by unscaledDelta. Tweens
    // created during the update start on the next one.
    static void Update(float scaledDelta, float unscaledDelta);
    // Drops every tween without callbacks (restarts, tests).
    static void Clear();
};

}  // namespace Engine
