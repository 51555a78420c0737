#pragma once
// Readable names of C++ types, for failure messages and the state machine's log line.

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Injection {

// The demangled, namespace-qualified name: "Game::States::GameMenuState".
std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);

// The same name written with dots: "Game.States.GameMenuState". Cached per type.
const std::string& DottedTypeName(std::type_index type);

// The class name without its namespace: "GameMenuState" (template arguments kept).
std::string ShortTypeName(std::type_index type);

}  // namespace Injection
