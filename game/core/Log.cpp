/*
 * Passes messages straight through to the engine log; the flag is tested after the caller has
 * already built the Info text.
 */
#include "game/core/Log.h"

#include "engine/base/Log.h"

namespace Game {

void Log::Info(std::string_view message) {
    if (IsLogsEnabled) Engine::Log::Info(message);
}

void Log::Warning(std::string_view message) { Engine::Log::Warning(message); }

void Log::Error(std::string_view error) { Engine::Log::Error(error); }

void Log::Exception(const std::exception& exception) { Engine::Log::Exception(exception); }

}  // namespace Game
