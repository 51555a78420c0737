#pragma once
// A uniform grid of discs on the ground plane, rebuilt from scratch each time (a counting sort,
// O(n)), for NavCrowd's own neighbour passes. Cells are as wide as the largest diameter plus a
// margin, so every disc within that margin of touching another lies in the 3 × 3 cells around
// it; discs are kept sorted by cell in one compact array, so a query reads neighbouring memory
// instead of chasing agents.

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine::Nav {

class AgentGrid {
public:
    struct Disc {
        float X, Y, Z;
        float Radius;
        float Height;
        int Id;      // the caller's id (a crowd index)
        bool Fixed;  // the caller's flag (an agent that is never pushed)
    };

    // Clear, Add the discs, then Build (with the margin in metres); space is kept between builds.
    void Clear() { _discs.clear(); }
    // A disc off in the infinite (a broken position) is left out rather than breaking the grid.
    void Add(const Disc& disc) {
        if (std::isfinite(disc.X) && std::isfinite(disc.Z)) _discs.push_back(disc);
    }
    void Build(float margin = 0.0f);

    int Count() const { return static_cast<int>(_sorted.size()); }
    const Disc& At(int i) const { return _sorted[static_cast<std::size_t>(i)]; }

    // Calls fn(j) once for every pair (i, j) of discs in neighbouring cells, each pair met once from
    // one side: for disc i, the discs after it in its own cell and the next cell of its row, and
    // the three cells of the row below. Over all i, a superset of the pairs within the margin of
    // touching.
    template <typename Fn>
    void ForPairsFrom(int i, Fn&& fn) const {
        const Disc& d = At(i);
        const int cx = CellX(d.X);
        const int cz = CellZ(d.Z);
        const int row = cz * _columns;
        const int rowEnd = _cellStart[static_cast<std::size_t>(row + std::min(cx + 1, _columns - 1) + 1)];
        for (int j = i + 1; j < rowEnd; ++j) fn(j);
        if (cz + 1 >= _rows) return;
        const int below = row + _columns;
        const int first = _cellStart[static_cast<std::size_t>(below + std::max(cx - 1, 0))];
        const int last = _cellStart[static_cast<std::size_t>(below + std::min(cx + 1, _columns - 1) + 1)];
        for (int j = first; j < last; ++j) fn(j);
    }

private:
    int CellX(float x) const;
    int CellZ(float z) const;

    float _minX = 0.0f, _minZ = 0.0f;
    float _inverseCell = 1.0f;
    int _columns = 1, _rows = 1;
    std::vector<int> _cellStart;  // discs of cell c: _sorted[_cellStart[c] .. _cellStart[c + 1])
    std::vector<Disc> _discs;     // as added
    std::vector<int> _cellOf;     // each added disc's cell
    std::vector<Disc> _sorted;
};

}  // namespace Engine::Nav
