#pragma once

// Cheapest four-neighbour paths over a grid of float costs and layer bits.
//
// A cell passes a mask when every layer bit it carries is in the mask. The cost of a step is the weight of the cell
// being left, so a path's cost is the sum of the weights of its cells but the target. Searches choose exactly the
// node a plain open list scanned front to back would (least cost + estimate, ties to the earliest entry), in 32-bit
// float arithmetic, so paths never depend on how the open list is stored.

#include <cstdint>
#include <vector>

#include "grid/Pathfinder.h"

namespace grid {

class GridPathfinder : public Pathfinder
{
public:
    enum class OptimizationMode : int32_t
    {
        Curve = 0, // Euclidean estimate
        Quad = 1   // Manhattan estimate
    };

    GridPathfinder(int32_t width, int32_t height);

    int32_t width() const { return gridWidth; }
    int32_t height() const { return gridHeight; }

    OptimizationMode optimizationMode = OptimizationMode::Curve;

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

    std::vector<Point> GetPointsAround(Point point, uint8_t mask) const;
    std::vector<Point> GetPointsAround(Point point, int32_t range, uint8_t mask) const;

    // The path from the target back to the start, both included, or nullptr. The list is this pathfinder's own and
    // the next search overwrites it. The start is not tested against the mask.
    const std::vector<Point>* GetPath(Point from, Point to, uint8_t mask);
    // The same, abandoned once the least cost + estimate of the open list exceeds maxWeight.
    const std::vector<Point>* GetPath(Point from, Point to, uint8_t mask, float maxWeight);
    // Cells of that path, both ends included; -1 without one.
    int32_t GetPathLength(Point from, Point to, uint8_t mask);
    // Sum of the weights of every cell of that path, both ends included; -1 without one.
    float GetDistance(Point from, Point to, uint8_t mask);

private:
    // Rows are laid out with a power-of-two stride, so a node's cell follows from its index by shifts.
    int32_t Index(int32_t x, int32_t y) const { return x + (y << strideShift); }
    static uint8_t Bit(int32_t layer) { return static_cast<uint8_t>(1u << (static_cast<uint32_t>(layer) & 31u)); }
    float Estimate(Point from, Point to) const;
    const std::vector<Point>* Search(Point from, Point to, uint8_t mask, bool bounded, float maxWeight);

    void Visit(int32_t index, Point cell, int32_t from, float cost, Point to, uint8_t mask);

    int32_t gridWidth;
    int32_t gridHeight;
    int32_t strideShift = 0;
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
