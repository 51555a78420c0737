#pragma once
// The weapon window (the shop's slots and loadout cells come with the shop); its 3D preview shows the menu's
// preview character.

#include "game/ui/hud/PreviewHudView.h"

namespace Game::UI::Hud {

class WeaponHudView : public PreviewHudView {};

}  // namespace Game::UI::Hud
