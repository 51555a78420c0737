// Tweens of a Transform: its position, height, local height, scale and a shake of its local
// position. Each holds a handle, so a Transform destroyed mid-tween ends the tween quietly.

#include <memory>

#include "TweenManager.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace Engine {

namespace {

// A tween of one vec3 property of a transform, read by `get` and written by `set`.
template <typename Get, typename Set>
Tween TransformTween(Transform& transform, glm::vec3 endValue, float duration, Get get, Set set) {
    auto state = std::make_unique<Detail::TweenState>();
    Handle<Transform> handle(transform);
    state->target = static_cast<const Object*>(&transform);
    state->duration = duration;
    state->alive = [handle] { return handle.Exists(); };
    auto from = std::make_shared<glm::vec3>();
    state->start = [handle, from, get] { *from = get(*handle.Get()); };
    state->apply = [handle, from, endValue, set](float e) {
        set(*handle.Get(), *from + (endValue - *from) * e);
    };
    return Detail::Add(std::move(state));
}

// Tweens one axis only, so that the others stay free for whoever else moves the object.
template <typename Get, typename Set>
Tween TransformAxisTween(Transform& transform, int axis, float endValue, float duration, Get get, Set set) {
    auto state = std::make_unique<Detail::TweenState>();
    Handle<Transform> handle(transform);
    state->target = static_cast<const Object*>(&transform);
    state->duration = duration;
    state->alive = [handle] { return handle.Exists(); };
    auto from = std::make_shared<float>();
    state->start = [handle, from, get, axis] { *from = get(*handle.Get())[axis]; };
    state->apply = [handle, from, endValue, get, set, axis](float e) {
        Transform& t = *handle.Get();
        glm::vec3 value = get(t);
        value[axis] = *from + (endValue - *from) * e;
        set(t, value);
    };
    return Detail::Add(std::move(state));
}

glm::vec3 WorldPosition(const Transform& t) { return t.GetPosition(); }
void SetWorldPosition(Transform& t, const glm::vec3& p) { t.SetPosition(p); }
glm::vec3 LocalPosition(const Transform& t) { return t.GetLocalPosition(); }
void SetLocalPosition(Transform& t, const glm::vec3& p) { t.SetLocalPosition(p); }
glm::vec3 LocalScale(const Transform& t) { return t.GetLocalScale(); }
void SetLocalScale(Transform& t, const glm::vec3& s) { t.SetLocalScale(s); }

}  // namespace

Tween DOMove(Transform& transform, glm::vec3 endPosition, float duration) {
    return TransformTween(transform, endPosition, duration, WorldPosition, SetWorldPosition);
}

Tween DOMoveY(Transform& transform, float endY, float duration) {
    return TransformAxisTween(transform, 1, endY, duration, WorldPosition, SetWorldPosition);
}

Tween DOLocalMove(Transform& transform, glm::vec3 endLocalPosition, float duration) {
    return TransformTween(transform, endLocalPosition, duration, LocalPosition, SetLocalPosition);
}

Tween DOLocalMoveY(Transform& transform, float endLocalY, float duration) {
    return TransformAxisTween(transform, 1, endLocalY, duration, LocalPosition, SetLocalPosition);
}

Tween DOScale(Transform& transform, glm::vec3 endLocalScale, float duration) {
    return TransformTween(transform, endLocalScale, duration, LocalScale, SetLocalScale);
}

Tween DOScale(Transform& transform, float endUniformScale, float duration) {
    return DOScale(transform, glm::vec3(endUniformScale), duration);
}

Tween DOShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato, float randomness,
                      bool fadeOut, ShakeRandomness mode) {
    Handle<Transform> handle(transform);
    // The getter and setter only run while the tween is alive, which the alive check guarantees.
    Tween tween = Shake([handle] { return handle.Get()->GetLocalPosition(); },
                        [handle](glm::vec3 p) { handle.Get()->SetLocalPosition(p); }, duration, strength,
                        vibrato, randomness, fadeOut, mode);
    if (Detail::TweenState* state = Detail::Find(tween.Id())) {
        state->target = static_cast<const Object*>(&transform);
        state->alive = [handle] { return handle.Exists(); };
    }
    return tween;
}

}  // namespace Engine
