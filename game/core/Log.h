#pragma once
// The game's logging front end over the engine log. Information lines obey IsLogsEnabled; the
// other levels are always written.
//
//   Game::Log::Info("Change state Game.States.GameMenuState");
//   Game::Log::Exception(error);

#include <exception>
#include <string_view>

namespace Game {

class Log {
public:
    // On from start-up; nothing in the game turns it off.
    static inline bool IsLogsEnabled = true;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view error);
    static void Exception(const std::exception& exception);
};

}  // namespace Game
