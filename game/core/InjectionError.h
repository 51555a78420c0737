#pragma once
// The failure of a context look-up or an injection: a missing type, a type mismatch or a null
// element. The message names the types involved. These are programming or content errors; nothing
// in the game catches them.

#include <stdexcept>
#include <string>

namespace Injection {

class InjectionError : public std::runtime_error {
public:
    explicit InjectionError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Injection
