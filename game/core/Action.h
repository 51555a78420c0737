#pragma once
// A plain event field: the public upper-case events of game objects (ON_GAME_OVER, ON_DAMAGE).
// Subscribers combine their handler in with += and take it out with -=; the owner raises the field
// through ActionExtentions::SafeInvoke.
//
//   Game::Core::Action<bool> ON_GAME_OVER;
//   manager.ON_GAME_OVER += Game::Core::MakeDelegate<&GamePlayState::OnGameOver>(this);
//   Game::Core::ActionExtentions::SafeInvoke(ON_GAME_OVER, true);
//
// Unlike a listener list, the same handler may be subscribed more than once (it is then called
// once per subscription), -= removes the last equal one, and a raise runs over the handlers as they
// were when it began. That snapshot lives on the stack for up to kInlineHandlers handlers, so
// raising allocates only for larger fields.

#include "game/core/DeferredRelease.h"
#include "game/core/Delegate.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace Game::Core {

template <class... Args>
class Action {
public:
    using Handler = Delegate<void(Args...)>;
    static constexpr std::size_t kInlineHandlers = 16;

    Action& operator+=(const Handler& handler) {
        if (!handler) throw std::invalid_argument("Action: cannot subscribe an empty handler");
        _handlers.push_back(handler);
        return *this;
    }

    Action& operator-=(const Handler& handler) {
        const auto last = std::find(_handlers.rbegin(), _handlers.rend(), handler);
        if (last != _handlers.rend()) _handlers.erase(std::next(last).base());
        return *this;
    }

    // Makes room for n subscriptions, so that subscribing up to them allocates nothing.
    void Reserve(std::size_t n) { _handlers.reserve(n); }

    bool IsEmpty() const { return _handlers.empty(); }
    std::size_t Count() const { return _handlers.size(); }
    void Clear() { _handlers.clear(); }

    // Calls every handler subscribed when the raise began, in subscription order. A failure thrown
    // by a handler propagates; the remaining handlers are not called.
    void Invoke(const Args&... values) const {
        const std::size_t count = _handlers.size();
        const DeferredRelease::RaiseScope raising;
        if (count <= kInlineHandlers) {
            std::array<Handler, kInlineHandlers> snapshot;
            std::copy(_handlers.begin(), _handlers.end(), snapshot.begin());
            for (std::size_t i = 0; i < count; ++i) snapshot[i](values...);
        } else {
            const std::vector<Handler> snapshot = _handlers;
            for (const Handler& handler : snapshot) handler(values...);
        }
    }

private:
    std::vector<Handler> _handlers;
};

}  // namespace Game::Core
