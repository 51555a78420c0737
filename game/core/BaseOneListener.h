#pragma once
// A list of handlers that tolerates handlers being added and removed while it is being raised.
//
// Removal only empties a slot; empty slots are reclaimed at the end of the next completed raise,
// so a raise never allocates and never copies. A handler added during a raise waits for the next
// one; a handler re-added moves behind all others. Main thread only.
//
// Handler is any small value type where a default-constructed value is "empty", explicit bool
// tells a filled slot from an empty one and == is handler equality (Delegate, or a plain pointer).

#include "game/core/DeferredRelease.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace Game::Core {

template <class Handler>
class BaseOneListener {
public:
    using Slots = std::vector<Handler>;

    BaseOneListener() = default;
    BaseOneListener(const BaseOneListener&) = delete;
    BaseOneListener& operator=(const BaseOneListener&) = delete;

    // Appends the handler when it is new (returns true). A handler already present moves to the
    // end, unless it is the only one.
    bool Add(const Handler& action) {
        RequireHandler(action);
        const auto found = std::find(_list.begin(), _list.end(), action);
        if (found == _list.end()) {
            _list.push_back(action);
            ++_count;
            return true;
        }
        if (_count == 1) return false;
        *found = Handler{};
        _list.push_back(action);
        return false;
    }

    // Takes the handler out (returns true), or does nothing. During a raise its slot is only
    // emptied (the raise walks the slots by position) and reclaimed when the raise completes;
    // outside one it goes at once, so that a list whose handlers come and go keeps its room.
    bool Remove(const Handler& action) {
        RequireHandler(action);
        const auto found = std::find(_list.begin(), _list.end(), action);
        if (found == _list.end()) return false;
        if (_raising > 0) {
            *found = Handler{};
        } else {
            _list.erase(found);
        }
        --_count;
        return true;
    }

    // Drops every handler; a raise in progress ends after the current handler.
    void RemoveAll() {
        _list.clear();
        _count = 0;
    }

    bool Contains(const Handler& action) const {
        RequireHandler(action);
        return std::find(_list.begin(), _list.end(), action) != _list.end();
    }

    int Count() const { return _count; }

    // The raw slots in order, empty ones included.
    typename Slots::const_iterator begin() const { return _list.begin(); }
    typename Slots::const_iterator end() const { return _list.end(); }
    std::size_t SlotCount() const { return _list.size(); }

protected:
    // Calls call(handler) for every handler present when the raise began, in order. A failure
    // thrown by a handler propagates and leaves empty slots for the next completed raise.
    template <class Call>
    void RaiseWith(Call&& call) {
        if (_count == 0) return;
        const DeferredRelease::RaiseScope raising;
        const RaisingScope scope(_raising);
        const std::size_t n = _list.size();
        for (std::size_t i = 0; i < n && i < _list.size(); ++i) {
            // A copy: the handler may add to the list and move its storage.
            const Handler handler = _list[i];
            if (handler) call(handler);
        }
        if (static_cast<std::size_t>(_count) != _list.size()) {
            std::erase_if(_list, [](const Handler& slot) { return !slot; });
        }
    }

private:
    // Counts the raises in progress, also when a handler's failure ends one.
    struct RaisingScope {
        explicit RaisingScope(int& depth) : _depth(depth) { ++_depth; }
        ~RaisingScope() { --_depth; }
        RaisingScope(const RaisingScope&) = delete;
        RaisingScope& operator=(const RaisingScope&) = delete;
        int& _depth;
    };

    // An empty handler would match an empty slot and break the count.
    static void RequireHandler(const Handler& action) {
        if (!action) throw std::invalid_argument("BaseOneListener: the handler is empty");
    }

    Slots _list;
    int _count = 0;
    int _raising = 0;
};

}  // namespace Game::Core
