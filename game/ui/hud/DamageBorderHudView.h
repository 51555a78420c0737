#pragma once
// The red frame round the screen that flashes when the character is hit: four edge strips
// coloured together.

#include "game/core/ui/BaseHud.h"

#include <glm/vec4.hpp>

#include <vector>

namespace Engine::UI {
class Image;
}
namespace Game::Scenes {
class LevelHudBuilder;
}

namespace Game::UI::Hud {

class DamageBorderHudView : public BaseHud {
public:
    void SetColor(glm::vec4 color);
    const std::vector<Engine::UI::Image*>& Images() const { return _image; }

protected:
    void OnEnable() override {}
    void OnDisable() override {}

private:
    friend class Game::Scenes::LevelHudBuilder;
    std::vector<Engine::UI::Image*> _image;
};

}  // namespace Game::UI::Hud
