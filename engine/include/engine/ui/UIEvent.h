#pragma once
// A list of listeners for a widget event (a click, a value change). Listeners are removed by
// the id AddListener returned, or all at once; changes during Invoke apply from the next one.

#include <functional>
#include <utility>
#include <vector>

namespace Engine::UI {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        _listeners.push_back({++_nextId, std::move(listener)});
        return _nextId;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t ListenerCount() const { return _listeners.size(); }

    void Invoke(Args... args) const {
        // A copy, so a listener may add or remove listeners (or destroy the widget's object).
        std::vector<Entry> copy = _listeners;
        for (const Entry& e : copy) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> _listeners;
    int _nextId = 0;
};

}  // namespace Engine::UI
