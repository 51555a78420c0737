#pragma once
// Immediate-mode labels for developer aids (a frame-rate readout): call Gui::Label any time
// during the frame and it is drawn over every canvas at the end of that frame's UI pass, in
// screen pixels without scaling. As in the usual immediate-mode GUIs, rectangles here count
// from the top-left corner of the screen, y down.

#include "engine/ui/Rect.h"
#include "engine/ui/TextLayout.h"

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI {

struct GuiStyle {
    int FontSize = 14;
    glm::vec4 TextColor{1.0f};
    TextAnchor Alignment = TextAnchor::UpperLeft;
    bool WordWrap = false;
    bool RichText = true;
};

namespace Gui {

// x, y: top-left corner in pixels from the screen's top-left; width, height in pixels.
void Label(const Rect& screenRect, std::string_view text, const GuiStyle& style = {});

struct QueuedLabel {
    Rect rect;
    std::string text;
    GuiStyle style;
};
// The labels queued this frame (the UI pass draws and clears them).
std::vector<QueuedLabel>& Queue();

}  // namespace Gui
}  // namespace Engine::UI
