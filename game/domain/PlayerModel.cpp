/*
 * Builds a character at full health from its configuration; ownership, selection and weapon start
 * unset for other code to fill.
 */
#include "game/domain/PlayerModel.h"

namespace Game::Domain {

PlayerModel::PlayerModel(const Config::PlayerConfig& config)
    : Type(config.Type), Prefab(config.Prefab), Label(config.Label), Icon(config.Icon), Price(config.Price) {
    Health = config.Health;
    HealthNominal = config.Health;
    HealthBarColor = glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
}

}  // namespace Game::Domain
