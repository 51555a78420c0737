#pragma once
// The text of a locale table key in the player's language (for texts made in code; labels
// with a fixed key are Engine::UI::LocalizedText).

#include <string>

namespace Game::UI {

std::string Tr(const std::string& key);

}  // namespace Game::UI
