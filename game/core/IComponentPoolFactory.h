#pragma once
// What callers see of a pool of copies of one template object: ask for a copy by the kind of
// component wanted from it, give that component back when done. ComponentPoolFactory is the
// only implementation.

#include "engine/scene/GameObject.h"

#include <stdexcept>

namespace Game::UI::Pool {

class IComponentPoolFactory {
public:
    virtual ~IComponentPoolFactory() = default;

    // Parent node of handed-out copies.
    virtual Engine::Transform* Content() const = 0;
    // Copies currently handed out.
    virtual int CountInstances() const = 0;

    // Hands out a copy placed right after the copies already in use; its T, or nullptr when
    // the template is gone or carries no T.
    template <class T>
    T* Get() {
        return Get<T>(CountInstances());
    }
    // Hands out a copy placed at child position `sublingIndex` under its parent.
    template <class T>
    T* Get(int sublingIndex) {
        return static_cast<T*>(TakeCopy(sublingIndex, [](Engine::GameObject& copy) -> Engine::Component* {
            return copy.GetComponent<T>();
        }));
    }
    // Takes back the copy that carries `component`; a copy not handed out is ignored.
    // A null component is a caller error (std::invalid_argument).
    template <class T>
    void Release(T* component) {
        if (!component) throw std::invalid_argument("IComponentPoolFactory::Release: the component is null");
        ReleaseCopy(static_cast<Engine::Component&>(*component).GetGameObject());
    }
    // Takes back every copy in use.
    virtual void ReleaseAllInstances() = 0;
    // Takes everything back and destroys every copy (at the end of the frame).
    virtual void Dispose() = 0;

protected:
    using ComponentLookup = Engine::Component* (*)(Engine::GameObject&);
    virtual Engine::Component* TakeCopy(int sublingIndex, ComponentLookup lookup) = 0;
    virtual void ReleaseCopy(Engine::GameObject& copy) = 0;
};

}  // namespace Game::UI::Pool
