/*
 * Builds rich-text strings from a weapon model's numbers, with no state kept between calls. The
 * two colour helpers decide whether a number is worth showing, and the damage and reload lines
 * join their results around the gap. An empty half still leaves the gap in place.
 */
#include "game/ui/hud/WeaponStatText.h"

#include "game/domain/WeaponModel.h"
#include "game/ui/NumberText.h"

#include <cmath>

namespace Game::UI::Hud::WeaponStatText {

std::string YellowString(float v) {
    if (v <= 0.0f) return {};
    return "<color=yellow>" + ShortFloat(v) + "</color>";
}

std::string GreenString(float v, float vNext) {
    if (vNext <= 0.0f || vNext == v) return {};
    return "<color=green>" + ShortFloat(vNext) + "</color>";
}

std::string LevelLine(const std::string& prefix, int lvl, int levelCount, const std::string& max) {
    // Levels count from 0, so five levels give last = 4: level 3 reads "3/4" and level 4 takes the
    // green word.
    const int last = levelCount - 1;
    if (lvl < last) return prefix + std::to_string(lvl) + "/" + std::to_string(last);
    return prefix + "<color=green>" + max + "</color>";
}

std::string DamageValues(const Domain::WeaponModel& weapon) {
    const auto damage = static_cast<float>(weapon.LvlConfig.Damage);
    return YellowString(damage) + kGap + GreenString(damage, static_cast<float>(weapon.LvlConfigNext.Damage));
}

std::string ReloadTimeValues(const Domain::WeaponModel& weapon) {
    return YellowString(weapon.LvlConfig.ReloadTime) + kGap +
           GreenString(weapon.LvlConfig.ReloadTime, weapon.LvlConfigNext.ReloadTime);
}

std::string FireRateValue(const Domain::WeaponModel& weapon) {
    if (weapon.FireRate <= 0.0f) return {};
    // Shots a second to one decimal: what a player compares between weapons.
    const float perSecond = std::round(10.0f / weapon.FireRate) / 10.0f;
    // FireRate is the time between shots: 0.15 gives round(66.7) / 10 = 6.7 a second.
    return YellowString(perSecond) + "/s";
}

std::string RangeValue(const Domain::WeaponModel& weapon) {
    if (weapon.MaxRange <= 0.0f) return {};
    if (weapon.MinRange > 0.0f)
        return "<color=yellow>" + ShortFloat(weapon.MinRange) + "-" + ShortFloat(weapon.MaxRange) +
               "</color>";
    return YellowString(weapon.MaxRange);
}

}  // namespace Game::UI::Hud::WeaponStatText
