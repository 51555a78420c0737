#pragma once
// Lays the active children of a UI rectangle out in a grid, left to right and top to bottom,
// centred horizontally: the level window's slots. Cells keep the size given here.

#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>

namespace Game::UI {

class SlotGrid : public Engine::Behaviour {
public:
    SlotGrid(int columns, glm::vec2 cellSize, glm::vec2 spacing)
        : _columns(columns < 1 ? 1 : columns), _cellSize(cellSize), _spacing(spacing) {}

    // Places the children now (also done every frame before drawing).
    void Arrange();

protected:
    void LateUpdate() override { Arrange(); }

private:
    int _columns;
    glm::vec2 _cellSize;
    glm::vec2 _spacing;
};

}  // namespace Game::UI
