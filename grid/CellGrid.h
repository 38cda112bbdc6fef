#pragma once

// Per-cell weights and layer bits, and the search state, shared by the square-grid and hex-grid pathfinders.

#include <cstdint>
#include <vector>

#include "grid/Pathfinder.h"

namespace grid {

class CellGrid : public Pathfinder
{
public:
    int32_t width() const { return gridWidth; }
    int32_t height() const { return gridHeight; }

    bool Contains(Point point) const { return Contains(point.x, point.y); }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && x < gridWidth && y >= 0 && y < gridHeight; }

    void SetWeight(int32_t x, int32_t y, float weight);
    // The largest finite float outside the grid.
    float GetWeight(int32_t x, int32_t y) const;
    void SetLayer(int32_t x, int32_t y, uint8_t layer);
    // Flips the bit: adding a layer the cell already carries removes it.
    void AddLayer(int32_t x, int32_t y, int32_t layer);
    void RemoveLayer(int32_t x, int32_t y, int32_t layer);
    uint8_t GetMask(int32_t x, int32_t y) const;
    bool CheckLayerMask(int32_t x, int32_t y, uint8_t mask) const;

protected:
    // Rows are rowStride cells apart in every per-cell array.
    CellGrid(int32_t width, int32_t height, int32_t rowStride);

    int32_t CellIndex(int32_t x, int32_t y) const { return x + y * rowStride; }
    // Clears the open list and opens the start node (the one at startIndex) with the given estimate; false, with
    // nothing opened, when from or to is outside the grid or the target fails the mask.
    bool BeginSearch(Point from, Point to, uint8_t mask, int32_t startIndex, float startDistance);
    static uint8_t Bit(int32_t layer) { return static_cast<uint8_t>(1u << (static_cast<uint32_t>(layer) & 31u)); }

    int32_t gridWidth;
    int32_t gridHeight;
    int32_t rowStride;
    std::vector<float> weights;
    std::vector<uint8_t> layers;
    std::vector<Node> nodes;
    // Each node's place in the open list: the sequence number of its first entry in the search. Apart from the
    // nodes because it is read only when a cheaper route is found.
    std::vector<uint32_t> orders;
    // The node of each sequence number of the current search.
    std::vector<int32_t> entered;
    uint32_t nextOrder = 0;
    uint32_t opened = 0;
    uint32_t closed = 0;
    OpenList open;
    Stamps stamps;
    std::vector<Point> result;
};

} // namespace grid
