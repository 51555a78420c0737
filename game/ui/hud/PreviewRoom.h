#pragma once
// The room a preview character stands in: a rectangle of its window (in the weapon window, the
// space between the loadout cells and the list). Each frame it scales the character down until
// its footprint fits the room's width, and shifts a one-sided footprint (a long gun held
// side-on reaches far to one side) so that the whole of it is centred, at every shape of screen.
//
//   spawn.AddComponent<PreviewRoom>();              // on the character's spawn place
//   room->SetFootprint(667, -183, kUnitScale);      // the preview, when it shows a character

#include "engine/scene/Behaviour.h"

namespace Game::UI::Hud {

class PreviewRoom : public Engine::Behaviour {
public:
    // The shown character's footprint at full size, in the window's units: its width, and where
    // its middle lies from its feet (negative: to the left); `scale` is its full-size scale.
    void SetFootprint(float width, float middle, float scale);
    // The share of its full size the character is drawn at (1: it fits the room as it is).
    float Fit() const { return _fit; }

protected:
    void LateUpdate() override;

private:
    float _width = 0.0f;
    float _middle = 0.0f;
    float _scale = 1.0f;
    float _fit = 1.0f;
};

}  // namespace Game::UI::Hud
