#include "engine/ui/Gui.h"

namespace Engine::UI::Gui {

std::vector<QueuedLabel>& Queue() {
    static std::vector<QueuedLabel> queue;
    return queue;
}

void Label(const Rect& screenRect, std::string_view text, const GuiStyle& style) {
    // A frame that never draws must not pile labels up without end.
    if (Queue().size() >= 4096) return;
    Queue().push_back({screenRect, std::string(text), style});
}

}  // namespace Engine::UI::Gui
