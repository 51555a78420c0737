#pragma once
// Raising of plain event fields (Action): nothing happens when nobody subscribed.
//
//   ActionExtentions::SafeInvoke(ON_GAME_OVER, true);               // failures propagate
//   ActionExtentions::SafeInvoke(ON_GAME_OVER, true, onFailure);    // failures go to onFailure

#include "game/core/Action.h"
#include "game/core/Delegate.h"

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace Game::Core {

class ActionExtentions {
public:
    using ExceptionAction = Delegate<void(const std::exception&)>;

    // SafeInvoke(field, args...): raises the field when it has a handler; failures propagate.
    // SafeInvoke(field, args..., exceptionAction): raises the field and hands any failure of its
    // handlers to exceptionAction instead of letting it propagate; the handlers after the failing
    // one are not called. A failure that is not a std::exception is passed on as a
    // std::runtime_error. exceptionAction must not be empty.
    template <class... Args, class... Values>
    static void SafeInvoke(const Action<Args...>& handler, const Values&... values) {
        if constexpr (sizeof...(Values) == sizeof...(Args)) {
            if (handler.IsEmpty()) return;
            handler.Invoke(values...);
        } else {
            static_assert(
                sizeof...(Values) == sizeof...(Args) + 1,
                "SafeInvoke takes the field's arguments, optionally followed by an exception action");
            const auto all = std::forward_as_tuple(values...);
            InvokeCatching(handler, std::get<sizeof...(Args)>(all), all,
                           std::make_index_sequence<sizeof...(Args)>{});
        }
    }

private:
    template <class... Args, class Tuple, std::size_t... I>
    static void InvokeCatching(const Action<Args...>& handler, const ExceptionAction& exceptionAction,
                               const Tuple& values, std::index_sequence<I...>) {
        if (!exceptionAction) {
            throw std::invalid_argument("ActionExtentions::SafeInvoke: the exception action is empty");
        }
        if (handler.IsEmpty()) return;
        try {
            handler.Invoke(std::get<I>(values)...);
        } catch (const std::exception& error) {
            exceptionAction(error);
        } catch (...) {
            exceptionAction(
                std::runtime_error("ActionExtentions::SafeInvoke: a handler threw a non-standard failure"));
        }
    }
};

}  // namespace Game::Core
