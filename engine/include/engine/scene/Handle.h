#pragma once
// A non-owning reference to a GameObject or Component that reads as gone once the object is
// destroyed: it keeps the object's slot and generation, never a dangling pointer.
//
//     Handle<DoorView> view = door;             // from a reference or pointer
//     if (view) view->Hit();                    // Get() is nullptr once destroyed
//     view->Hit();                              // throws HandleError if it is gone
//
// Get() and the bool test never throw: code that expects the object may be gone checks first.
// Dereferencing (-> and *) a handle that reads as gone is a mistake of the caller; it throws a
// HandleError naming the type, so the log says what was used after its destruction.

#include "engine/scene/Object.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

class HandleError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace Detail {

// The name of T as the compiler spells it ("Engine::BoxCollider"); works for incomplete types.
template <class T>
constexpr std::string_view TypeName() {
    std::string_view name = __PRETTY_FUNCTION__;
    const std::size_t start = name.find("T = ") + 4;
    const std::size_t end = name.find_first_of(";]", start);
    return name.substr(start, end - start);
}

// Out of line and cold: the message is built only when a dereference goes wrong.
[[noreturn]] void ThrowHandleGone(std::string_view type, bool empty);

}  // namespace Detail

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
    // Throw HandleError when the handle is empty or its object was destroyed.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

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

    T* Checked() const {
        T* object = Get();
        if (!object) [[unlikely]]
            Detail::ThrowHandleGone(Detail::TypeName<T>(), _object == nullptr);
        return object;
    }

    T* _object = nullptr;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

}  // namespace Engine
