#pragma once
// A level's air: its ambient light and fog, put into the renderer's settings while the level is
// loaded and given back as they were when it goes.

#include "engine/scene/Behaviour.h"
#include "game/level/scenes/LevelSceneData.h"

namespace Game::Level::Scenes {

class LevelAtmosphere : public Engine::Behaviour {
public:
    explicit LevelAtmosphere(const LevelLook& look) : _look(look) {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Saved {
        glm::vec3 AmbientSky, AmbientGround, FogColor;
        float FogStart, FogEnd;
        bool FogEnabled;
    };
    LevelLook _look;
    Saved _saved{};
};

}  // namespace Game::Level::Scenes
