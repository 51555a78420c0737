#pragma once
// The engine's process-wide services (the world, physics, navigation, the UI, localisation,
// prefabs) live while an Engine::Services owns them; the game reaches them statically
// (World::Get()). Reaching one while no Services runs is the caller's mistake: it throws a
// ServiceNotRunning that names the service, instead of making a fresh one that outlives main.

#include <stdexcept>

namespace Engine {

class ServiceNotRunning : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Cold and out of line, so the static accessors stay a pointer test.
[[noreturn]] void ThrowServiceNotRunning(const char* service);

}  // namespace Engine
