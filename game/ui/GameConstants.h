#pragma once
// Texts the game shares between screens.

#include <string>

namespace Game {

class GameConstants {
public:
    // Rich-text tag drawing sprite 0 of the "CartridgeIcon" sheet (a weapon's rounds are written
    // as this tag, a space and the number).
    static const std::string& CartridgeIconString() { return _cartridgeIconString; }

private:
    static inline const std::string _cartridgeIconString = "<sprite=\"CartridgeIcon\" index=0>";
};

}  // namespace Game
