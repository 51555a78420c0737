#pragma once
// The character window (the shop's slots and buttons come with the shop); its 3D preview shows the menu's
// preview character.

#include "game/ui/hud/PreviewHudView.h"

namespace Game::UI::Hud {

class PlayerHudView : public PreviewHudView {};

}  // namespace Game::UI::Hud
