#pragma once
// What a unit's health bar shows: current and full health and the fill colour. Base of the
// character's and the enemies' models.

#include "game/core/Observable.h"

#include <glm/vec4.hpp>

namespace Game::Domain {

class HealthBarModel : public ::Core::Observable {
public:
    // Current health; the damage operations never let it go below 0.
    int Health = 0;
    // Full health; the bar shows Health / HealthNominal.
    int HealthNominal = 0;
    // Fill colour: red, green, blue, alpha from 0 to 1.
    glm::vec4 HealthBarColor = glm::vec4(0.0f);

    HealthBarModel() = default;
};

}  // namespace Game::Domain
