#pragma once

// Cheapest paths over a hex grid stored as offset rows: odd rows sit half a cell left of even rows.
//
// Weights and layer bits work as on the square grid: a step costs the weight of the cell being left, and a cell
// passes a mask when all its bits are in the mask. The estimate is the Euclidean distance of the raw column and row
// indices. Node choice matches a front-to-back scan of a plain open list, as on the square grid.

#include <cstdint>
#include <vector>

#include "grid/Pathfinder.h"

namespace grid {

class HexPathfinder : public Pathfinder
{
public:
    HexPathfinder(int32_t width, int32_t height);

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

    // The in-grid neighbours passing the mask, in the order of the point's row table.
    std::vector<Point> GetPointsAround(Point point, uint8_t mask) const;

    // The path from the target back to the start, both included, or nullptr; this pathfinder's own list, which the
    // next search overwrites. The start is not tested against the mask.
    const std::vector<Point>* GetPath(Point from, Point to, uint8_t mask);
    int32_t GetPathLength(Point from, Point to, uint8_t mask);
    float GetDistance(Point from, Point to, uint8_t mask);

private:
    int32_t Index(int32_t x, int32_t y) const { return x + y * gridWidth; }
    static uint8_t Bit(int32_t layer) { return static_cast<uint8_t>(1u << (static_cast<uint32_t>(layer) & 31u)); }
    void Visit(int32_t index, Point cell, int32_t from, float cost, Point to);

    int32_t gridWidth;
    int32_t gridHeight;
    std::vector<float> weights;
    std::vector<uint8_t> layers;
    std::vector<Node> nodes;
    std::vector<uint32_t> orders;
    std::vector<int32_t> entered;
    uint32_t nextOrder = 0;
    uint32_t opened = 0;
    uint32_t closed = 0;
    OpenList open;
    Stamps stamps;
    std::vector<Point> result;
};

} // namespace grid
