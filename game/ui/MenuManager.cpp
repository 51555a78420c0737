/*
 * Loads the progress once on construction and keeps a reference to that record.
 */
#include "game/ui/MenuManager.h"

#include "game/domain/ProgressService.h"
#include "game/ui/hud/PlayerMenuController.h"

namespace Game {

MenuManager::MenuManager(Domain::ProgressService& progress) : Model(progress.Load()), _progress(progress) {}

// Defined here because destroying Player needs the complete PlayerMenuController type.
MenuManager::~MenuManager() = default;

}  // namespace Game
