#pragma once
// A non-owning reference to a GameObject or Component that reads as gone once the object is
// destroyed: it keeps the object's slot and generation, never a dangling pointer.
//
//     Handle<DoorView> view = door;             // from a reference or pointer
//     if (view) view->Hit();                    // Get() is nullptr once destroyed

#include "engine/scene/Object.h"

#include <cstdint>
#include <type_traits>

namespace Engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) { Reset(object); }
    Handle(T& object) { Reset(&object); }
    // Handle<Derived> converts to Handle<Base>.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other)
        : _object(other._object), _slot(other._slot), _generation(other._generation) {}

    T* Get() const { return _object && Object::IsLive(_slot, _generation) ? _object : nullptr; }
    bool Exists() const { return Get() != nullptr; }
    explicit operator bool() const { return Exists(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    void Reset(T* object = nullptr) {
        _object = object;
        if (object) {
            const Object& base = *object;
            _slot = base._slot;
            _generation = base._generation;
        }
    }

    // Two handles are equal when they refer to the same live object, or both read as gone.
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(const T* object) const { return Get() == object; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class U>
    friend class Handle;

    T* _object = nullptr;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

}  // namespace Engine
