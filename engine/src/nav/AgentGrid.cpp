#include "AgentGrid.h"

#include <algorithm>

namespace Engine::Nav {

int AgentGrid::CellX(float x) const {
    return std::clamp(static_cast<int>((x - _minX) * _inverseCell), 0, _columns - 1);
}

int AgentGrid::CellZ(float z) const {
    return std::clamp(static_cast<int>((z - _minZ) * _inverseCell), 0, _rows - 1);
}

void AgentGrid::Build(float margin) {
    const std::vector<Disc>& discs = _discs;
    _sorted.resize(discs.size());
    if (discs.empty()) {
        _columns = _rows = 1;
        _cellStart.assign(2, 0);
        return;
    }
    float maxX = discs[0].X, maxZ = discs[0].Z, largest = 0.0f;
    _minX = discs[0].X;
    _minZ = discs[0].Z;
    for (const Disc& d : discs) {
        _minX = std::min(_minX, d.X);
        _minZ = std::min(_minZ, d.Z);
        maxX = std::max(maxX, d.X);
        maxZ = std::max(maxZ, d.Z);
        largest = std::max(largest, d.Radius);
    }
    // Cells one diameter and the margin wide; coarser when the discs are so spread out that the
    // grid would hold many more cells than discs (memory and clearing stay O(n)). The budget is
    // generous, 32 cells a disc: a crowd spread over a level in packs (most of the bounding box
    // empty) keeps its fine cells, so its pairs cost what they cost in one pack; a coarse cell
    // holds four times the candidates of a fine one.
    const float width = maxX - _minX, depth = maxZ - _minZ;
    float cell = std::max(2.0f * largest + std::max(margin, 0.0f), 1e-3f);
    const float most = 32.0f * static_cast<float>(discs.size()) + 1024.0f;
    for (int i = 0; i < 128 && (width / cell + 1.0f) * (depth / cell + 1.0f) > most; ++i) cell *= 2.0f;
    _inverseCell = 1.0f / cell;
    _columns = static_cast<int>(width * _inverseCell) + 1;
    _rows = static_cast<int>(depth * _inverseCell) + 1;

    const std::size_t cells = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);
    _cellStart.assign(cells + 1, 0);
    _cellOf.resize(discs.size());
    for (std::size_t i = 0; i < discs.size(); ++i) {
        const int c = CellZ(discs[i].Z) * _columns + CellX(discs[i].X);
        _cellOf[i] = c;
        ++_cellStart[static_cast<std::size_t>(c) + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) _cellStart[c + 1] += _cellStart[c];
    // Fill each cell from its start, then shift the starts back: a counting sort in place.
    for (std::size_t i = 0; i < discs.size(); ++i)
        _sorted[static_cast<std::size_t>(_cellStart[static_cast<std::size_t>(_cellOf[i])]++)] = discs[i];
    for (std::size_t c = cells; c > 0; --c) _cellStart[c] = _cellStart[c - 1];
    _cellStart[0] = 0;
}

}  // namespace Engine::Nav
