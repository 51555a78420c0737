#pragma once
// A notification with listeners (the engine's scene-loaded event and the like). Listeners may
// add or remove listeners while it is raised: removed ones are not called any more, added
// ones are called from the next raise on.

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;
    using Id = int;

    Id Add(Listener listener) {
        _entries.push_back({++_lastId, std::move(listener)});
        return _lastId;
    }
    void Remove(Id id) {
        for (auto& entry : _entries)
            if (entry.id == id) entry.listener = nullptr;
        if (_raising == 0) Compact();
    }
    void Raise(Args... args) {
        ++_raising;
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Copy: the listener may remove itself while it runs.
            Listener listener = _entries[i].listener;
            if (listener) listener(args...);
        }
        if (--_raising == 0) Compact();
    }
    std::size_t Count() const {
        std::size_t count = 0;
        for (const auto& entry : _entries) count += entry.listener ? 1 : 0;
        return count;
    }
    void Clear() {
        for (auto& entry : _entries) entry.listener = nullptr;
        if (_raising == 0) Compact();
    }

private:
    struct Entry {
        Id id;
        Listener listener;
    };
    void Compact() {
        std::erase_if(_entries, [](const Entry& entry) { return !entry.listener; });
    }

    std::vector<Entry> _entries;
    Id _lastId = 0;
    int _raising = 0;
};

}  // namespace Engine
