/*
 * Places child rectangles row by row from the parent's top centre, recomputing everything on each
 * call.
 */
#include "game/ui/SlotGrid.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Game::UI {

void SlotGrid::Arrange() {
    std::vector<Engine::UI::RectTransform*> cells;
    for (Engine::Transform* child : GetTransform().GetChildren()) {
        // Hidden or dying children take no cell, so the rest close up.
        if (!child->GetGameObject().ActiveSelf() || child->GetGameObject().IsDestroyPending()) continue;
        if (auto* rect = child->GetGameObject().GetComponent<Engine::UI::RectTransform>())
            cells.push_back(rect);
    }
    const int count = static_cast<int>(cells.size());
    // Fewer cells than columns narrow the row, which keeps them centred.
    const int columns = std::min(_columns, std::max(count, 1));
    const float rowWidth =
        static_cast<float>(columns) * _cellSize.x + static_cast<float>(columns - 1) * _spacing.x;
    for (int i = 0; i < count; ++i) {
        const int column = i % _columns;
        const int row = i / _columns;
        // Three cells 100 wide with spacing 10 make a row of 320, so x is -160, -50 and 60. A
        // short last row starts at the same left edge.
        const float x = -rowWidth * 0.5f + static_cast<float>(column) * (_cellSize.x + _spacing.x);
        const float y = -static_cast<float>(row) * (_cellSize.y + _spacing.y);
        cells[static_cast<std::size_t>(i)]->Place({0.5f, 1.0f}, {0.0f, 1.0f}, {x, y}, _cellSize);
    }
}

}  // namespace Game::UI
