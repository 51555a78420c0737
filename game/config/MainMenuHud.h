#pragma once
// The main menu's windows, in the order of the menu bar's buttons. Declared beside the
// configuration (which names the window opened first) so that the data layer does not depend on
// the UI; the menu's code uses it from Game::UI::Hud as usual.

namespace Game::UI::Hud {

enum class MainMenuHud : int {
    PlayerHud = 0,  // character shop
    WeaponHud = 1,  // weapon shop and loadout
    WorldHud = 2,   // level selection
};

// "PlayerHud", "WeaponHud", "WorldHud"; nullptr for a value outside the enumeration.
const char* MainMenuHudName(MainMenuHud hud);

}  // namespace Game::UI::Hud
