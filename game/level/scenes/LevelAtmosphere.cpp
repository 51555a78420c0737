/*
 * Swaps the global render settings for the level's look on enable and puts the previous values
 * back on disable.
 */
#include "game/level/scenes/LevelAtmosphere.h"

#include "engine/render/RenderSettings.h"

namespace Game::Level::Scenes {

void LevelAtmosphere::OnEnable() {
    using Engine::RenderSettings;
    // Must come before the writes below, or the level's own look would be saved as the state to
    // restore.
    _saved = {RenderSettings::AmbientSky, RenderSettings::AmbientGround, RenderSettings::FogColor,
              RenderSettings::FogStart,   RenderSettings::FogEnd,        RenderSettings::FogEnabled};
    RenderSettings::AmbientSky = _look.AmbientSky;
    RenderSettings::AmbientGround = _look.AmbientGround;
    RenderSettings::FogColor = _look.FogColor;
    RenderSettings::FogStart = _look.FogStart;
    RenderSettings::FogEnd = _look.FogEnd;
    // Fog is on for the level whatever it was before; OnDisable brings back the old switch.
    RenderSettings::FogEnabled = true;
}

void LevelAtmosphere::OnDisable() {
    using Engine::RenderSettings;
    RenderSettings::AmbientSky = _saved.AmbientSky;
    RenderSettings::AmbientGround = _saved.AmbientGround;
    RenderSettings::FogColor = _saved.FogColor;
    RenderSettings::FogStart = _saved.FogStart;
    RenderSettings::FogEnd = _saved.FogEnd;
    RenderSettings::FogEnabled = _saved.FogEnabled;
}

}  // namespace Game::Level::Scenes
