// Tweens of a Transform: its position, height, local height, scale and a shake of its local
// position. Each holds a handle, so a Transform destroyed mid-tween ends the tween quietly.

#include <memory>

#include "TweenManager.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace Engine {

namespace {

using Getter = glm::vec3 (*)(const Transform&);
using Setter = void (*)(Transform&, const glm::vec3&);

// A tween of one vec3 property of a transform (or of one axis of it, the others left free for
// whoever else moves the object), read by `get` and written by `set`. The state holds all it
// needs; its functions capture the state alone.
Tween TransformTween(Transform& transform, int axis, glm::vec3 endValue, float duration, Getter get,
                     Setter set) {
    std::unique_ptr<Detail::TweenState> state = Detail::NewState();
    Detail::TweenState* s = state.get();
    s->target = static_cast<const Object*>(&transform);
    s->duration = duration;
    s->transform = Handle<Transform>(transform);
    s->axis = axis;
    s->to = endValue;
    s->get = get;
    s->set = set;
    s->alive = [s] { return s->transform.Exists(); };
    s->start = [s] { s->from = s->get(*s->transform.Get()); };
    s->apply = [s](float e) {
        Transform& t = *s->transform.Get();
        if (s->axis < 0) {
            s->set(t, s->from + (s->to - s->from) * e);
            return;
        }
        glm::vec3 value = s->get(t);
        value[s->axis] = s->from[s->axis] + (s->to[s->axis] - s->from[s->axis]) * e;
        s->set(t, value);
    };
    return Detail::Add(std::move(state));
}

Tween TransformAxisTween(Transform& transform, int axis, float endValue, float duration, Getter get,
                         Setter set) {
    glm::vec3 to(0.0f);
    to[axis] = endValue;
    return TransformTween(transform, axis, to, duration, get, set);
}

glm::vec3 WorldPosition(const Transform& t) { return t.GetPosition(); }
void SetWorldPosition(Transform& t, const glm::vec3& p) { t.SetPosition(p); }
glm::vec3 LocalPosition(const Transform& t) { return t.GetLocalPosition(); }
void SetLocalPosition(Transform& t, const glm::vec3& p) { t.SetLocalPosition(p); }
glm::vec3 LocalScale(const Transform& t) { return t.GetLocalScale(); }
void SetLocalScale(Transform& t, const glm::vec3& s) { t.SetLocalScale(s); }

}  // namespace

Tween DOMove(Transform& transform, glm::vec3 endPosition, float duration) {
    return TransformTween(transform, -1, endPosition, duration, WorldPosition, SetWorldPosition);
}

Tween DOMoveY(Transform& transform, float endY, float duration) {
    return TransformAxisTween(transform, 1, endY, duration, WorldPosition, SetWorldPosition);
}

Tween DOLocalMove(Transform& transform, glm::vec3 endLocalPosition, float duration) {
    return TransformTween(transform, -1, endLocalPosition, duration, LocalPosition, SetLocalPosition);
}

Tween DOLocalMoveY(Transform& transform, float endLocalY, float duration) {
    return TransformAxisTween(transform, 1, endLocalY, duration, LocalPosition, SetLocalPosition);
}

Tween DOScale(Transform& transform, glm::vec3 endLocalScale, float duration) {
    return TransformTween(transform, -1, endLocalScale, duration, LocalScale, SetLocalScale);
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
