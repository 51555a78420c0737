#pragma once
// The scale factor a canvas has on the current screen (canvas units to screen pixels). Before
// the first layout a canvas still reads 1, so this asks its scaler what the layout will set.

namespace Engine::UI {
class Canvas;
}

namespace Game::UI {

float CanvasScale(const Engine::UI::Canvas* canvas);

}  // namespace Game::UI
