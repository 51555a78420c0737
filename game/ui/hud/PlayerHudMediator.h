#pragma once
// The logic of the character window (the shop's slots and buttons come with the shop).

#include "game/ui/hud/PlayerHudView.h"
#include "game/ui/hud/PreviewHudMediator.h"

namespace Game::UI::Hud {

class PlayerHudMediator : public PreviewHudMediator<PlayerHudView> {};

}  // namespace Game::UI::Hud
