#include "game/core/GameCaches.h"

#include "engine/base/ServiceError.h"

#include <stdexcept>

namespace Game::Core {

namespace {
GameCaches* s_current = nullptr;  // the living one, set and cleared by its constructor and destructor
}  // namespace

GameCaches::GameCaches() {
    if (s_current) throw std::logic_error("Game::Core::GameCaches: another one lives; one at a time");
    s_current = this;
}

GameCaches::~GameCaches() { s_current = nullptr; }

GameCaches& GameCaches::Get() {
    if (!s_current)
        throw Engine::ServiceNotRunning(
            "Game::Core::GameCaches: used while none lives (Game::GameServices owns the game's; "
            "tests get one from their fixture)");
    return *s_current;
}

}  // namespace Game::Core
