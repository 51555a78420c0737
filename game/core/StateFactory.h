#pragma once
// Creates states from a type identity with their parameterless constructors, for
// StateManager::SwitchToState(type). SwitchToState<S>() registers S itself; a type switched to
// only by its runtime identity must be registered once with Register<S>().

#include "game/core/State.h"

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Game::Core {

class StateFactory {
public:
    using Creator = std::unique_ptr<State> (*)();

    template <class S>
    static void Register() {
        static_assert(std::is_base_of_v<State, S>, "only states can be registered");
        static_assert(std::is_default_constructible_v<S>, "a state needs a parameterless constructor");
        // Once per type: the machines call this before every switch by type.
        static const bool registered = [] {
            Register(std::type_index(typeid(S)),
                     [] { return std::unique_ptr<State>(std::make_unique<S>()); });
            return true;
        }();
        (void)registered;
    }

    static void Register(std::type_index type, Creator creator);
    static bool IsRegistered(std::type_index type);
    // A new state of the given type; fails naming the type when it has no registered constructor.
    static std::unique_ptr<State> Create(std::type_index type);
};

}  // namespace Game::Core
