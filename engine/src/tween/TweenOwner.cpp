// Tweens tied to a scene object or component: the owner is held by handle, so a destroyed owner
// reads as gone and its tweens end without calling into it.

#include "TweenManager.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace Engine {

Tween& Tween::SetOwner(const Object& owner) {
    if (Detail::TweenState* s = Detail::Find(Id())) {
        Handle<const Object> handle(owner);
        s->owner = &owner;
        s->ownerAlive = [handle] { return handle.Exists(); };
    }
    return *this;
}

}  // namespace Engine
