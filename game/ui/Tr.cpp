/*
 * Looks the key up in the localization table on every call.
 */
#include "game/ui/Tr.h"

#include "engine/resources/Localization.h"

namespace Game::UI {

std::string Tr(const std::string& key) { return Engine::Localization::Get().GetString(key); }

}  // namespace Game::UI
