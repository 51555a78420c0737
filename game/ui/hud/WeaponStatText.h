#pragma once
// The texts of a weapon slot's level line and stat values: the value in force in yellow, the
// value after the next upgrade in green, each left out when there is nothing to show.

#include <string>

namespace Game::Domain {
class WeaponModel;
}

namespace Game::UI::Hud::WeaponStatText {

// Between the current and the next value.
inline constexpr const char* kGap = "   ";

// Empty when v <= 0, else v in yellow.
std::string YellowString(float v);
// Empty when vNext <= 0 or vNext equals v, else vNext in green.
std::string GreenString(float v, float vNext);
// `prefix` then "lvl/last" (a weapon at level 1 of five levels reads "1/4"), or at the top the
// word `max` (the player's language's "MAX") in green.
std::string LevelLine(const std::string& prefix, int lvl, int levelCount, const std::string& max = "MAX");
// Current and next damage, and current and next reload time.
std::string DamageValues(const Domain::WeaponModel& weapon);
std::string ReloadTimeValues(const Domain::WeaponModel& weapon);
// What the template leaves open: the shots a second and the reach of the weapon (its band when
// it cannot fire close), which no upgrade changes.
std::string FireRateValue(const Domain::WeaponModel& weapon);
std::string RangeValue(const Domain::WeaponModel& weapon);

}  // namespace Game::UI::Hud::WeaponStatText
