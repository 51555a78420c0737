#include "game/ui/MenuManager.h"

#include "game/domain/ProgressRepair.h"
#include "game/ui/hud/PlayerMenuController.h"

namespace Game {

namespace {
Domain::GameModel LoadRepaired(const Game::Config::GameConfig& config) {
    Domain::GameModel model = Domain::GameModel::Load(config);
    Domain::ProgressRepair::Apply(model, config);
    return model;
}
}  // namespace

MenuManager::MenuManager(const Game::Config::GameConfig& config) : Model(LoadRepaired(config)) {}

MenuManager::~MenuManager() = default;

}  // namespace Game
