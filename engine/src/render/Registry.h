#pragma once
// The list of enabled components of one kind, filled from their OnEnable and OnDisable, so the
// renderer walks exactly what draws instead of the whole world. Internal.

#include <algorithm>
#include <vector>

namespace Engine::Detail {

template <class T>
class Registry {
public:
    void Add(T* item) {
        if (std::find(_items.begin(), _items.end(), item) == _items.end()) _items.push_back(item);
    }
    // Order is not kept (the renderer sorts what it draws).
    void Remove(T* item) {
        auto it = std::find(_items.begin(), _items.end(), item);
        if (it == _items.end()) return;
        *it = _items.back();
        _items.pop_back();
    }
    const std::vector<T*>& Items() const { return _items; }

private:
    std::vector<T*> _items;
};

}  // namespace Engine::Detail
