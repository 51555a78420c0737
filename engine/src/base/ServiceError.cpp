/*
 * Turns use of a service outside the engine's running time into a ServiceNotRunning exception
 * whose message starts with the service's name.
 */
#include "engine/base/ServiceError.h"

#include <string>

namespace Engine {

void ThrowServiceNotRunning(const char* service) {
    throw ServiceNotRunning(std::string(service) +
                            ": used while the engine's services are not running; an Engine::Services "
                            "owns them (the launch code makes one; tests use EngineFixture)");
}

}  // namespace Engine
