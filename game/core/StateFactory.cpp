/*
 * Maps type identities to creator functions in one process-wide table, filled by Register and read
 * by Create.
 */
#include "game/core/StateFactory.h"

#include "game/core/TypeName.h"

#include <stdexcept>
#include <unordered_map>

namespace Game::Core {

namespace {
// The function-local static is built on first use, so a registration made during another file's
// static initialization still finds a constructed map.
std::unordered_map<std::type_index, StateFactory::Creator>& Creators() {
    static std::unordered_map<std::type_index, StateFactory::Creator> creators;
    return creators;
}
}  // namespace

// Registering a type again replaces its creator.
void StateFactory::Register(std::type_index type, Creator creator) { Creators()[type] = creator; }

bool StateFactory::IsRegistered(std::type_index type) { return Creators().count(type) != 0; }

std::unique_ptr<State> StateFactory::Create(std::type_index type) {
    const auto found = Creators().find(type);
    if (found == Creators().end()) {
        throw std::invalid_argument("StateFactory: cannot create " + Injection::TypeName(type) +
                                    " without arguments: it is not a registered state type");
    }
    return found->second();
}

}  // namespace Game::Core
