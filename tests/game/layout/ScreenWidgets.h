#pragma once
// The widgets of the last drawn frame's screen canvases as the layout rules read them
// (LayoutRules::Widget): every text with letters, every button and drop-down that takes taps,
// every image with texts on it, and the full-screen backdrops of modal windows, in draw order.
// Call after a frame was drawn (Renderer::Render), before the next layout.

#include "game/layout/LayoutRules.h"

#include <vector>

namespace ScreenWidgets {

// `screenHeight` in pixels: sizes are given for a 720-pixel-high screen.
std::vector<LayoutRules::Widget> Gather(float screenHeight);

}  // namespace ScreenWidgets
