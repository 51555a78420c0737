#pragma once
// The logic of the weapon window (the shop's slots and loadout cells come with the shop).

#include "game/ui/hud/PreviewHudMediator.h"
#include "game/ui/hud/WeaponHudView.h"

namespace Game::UI::Hud {

class WeaponHudMediator : public PreviewHudMediator<WeaponHudView> {};

}  // namespace Game::UI::Hud
