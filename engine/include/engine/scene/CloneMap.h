#pragma once
// What Instantiate(const GameObject&) hands to OnCloned: the original objects of the copied
// tree mapped to their copies, so components can point their references into the copy.

#include "engine/scene/Handle.h"

#include <unordered_map>

namespace Engine {

class Object;

class CloneMap {
public:
    void Add(const Object& original, Object& copy) { _copies[&original] = &copy; }

    // The copy of `original` when it belongs to the copied tree, else nullptr.
    template <class T>
    T* Find(const T* original) const {
        auto found = _copies.find(original);
        return found == _copies.end() ? nullptr : static_cast<T*>(found->second);
    }
    // The copy when `original` is inside the copied tree, else `original` itself (a reference
    // to something outside the tree keeps pointing at it, as it did in the original).
    template <class T>
    T* Remap(T* original) const {
        T* copy = Find<T>(original);
        return copy ? copy : original;
    }
    template <class T>
    Handle<T> Remap(const Handle<T>& original) const {
        return Handle<T>(Remap(original.Get()));
    }

    std::size_t Size() const { return _copies.size(); }

private:
    std::unordered_map<const Object*, Object*> _copies;
};

}  // namespace Engine
