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

    // The estimates of the searches, from a cell to the target.
    struct CurveEstimate
    {
        static float Of(Point from, Point to) { return Point::Distance(from, to); }
    };
    struct QuadEstimate
    {
        static float Of(Point from, Point to) { return static_cast<float>(Point::QuadDistance(from, to)); }
    };

    // The search after BeginSearch: chooses open nodes in order until the target's, closing each and handing it to
    // expand(index, cost), where cost is what reaching a neighbour through it costs (its g and its own cell's
    // weight: the cell being left). Bounded searches give up once the least cost + estimate exceeds maxWeight.
    template <class Expand>
    const std::vector<Point>* RunSearch(int32_t targetIndex, bool bounded, float maxWeight, Expand&& expand);
    // A neighbour reached from the node at index from, at cost: opened with its estimate when the search has not
    // met it, given the cheaper route when it is open, left alone once closed.
    template <class Estimate> void Reach(int32_t index, Point cell, int32_t from, float cost, Point to);
    // The number of cells of a search's path and the sum of their weights; -1 without a path.
    static int32_t LengthOf(const std::vector<Point>* path) { return path ? static_cast<int32_t>(path->size()) : -1; }
    float WeightOf(const std::vector<Point>* path) const;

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

private:
    // The open node of least cost + estimate, taken off the open list, and that value; Node::kNone when none is left.
    // Entries of closed nodes and entries made outdated by a cheaper route are dropped on the way. Costs at or above
    // the largest finite float never enter the list, as a plain scan starting from it would never choose them.
    int32_t TakeOpen(float& best);
    const std::vector<Point>* TracePath(int32_t target);
};

[[gnu::always_inline]] inline int32_t CellGrid::TakeOpen(float& best)
{
    while (!open.empty()) {
        const OpenKey key = open.top();
        const int32_t index = entered[OrderOf(key)];
        const Node& node = nodes[index];
        best = CostOf(key);
        open.pop();
        if (node.stamp == opened && best == node.weight + node.distance)
            return index;
    }
    return Node::kNone;
}

template <class Expand>
[[gnu::always_inline]] inline const std::vector<Pathfinder::Point>*
CellGrid::RunSearch(int32_t targetIndex, bool bounded, float maxWeight, Expand&& expand)
{
    while (true) {
        float best = 0.0f;
        const int32_t here = TakeOpen(best);
        if (here == Node::kNone)
            return nullptr;
        if (bounded && best > maxWeight)
            return nullptr;
        if (here == targetIndex)
            return TracePath(here);
        Node& chosen = nodes[here];
        chosen.stamp = closed;
        expand(here, chosen.weight + weights[here]);
    }
}

template <class Estimate>
[[gnu::always_inline]] inline void CellGrid::Reach(int32_t index, Point cell, int32_t from, float cost, Point to)
{
    Node& next = nodes[index];
    // Open nodes carry the even stamp and closed ones the odd stamp after it.
    if ((next.stamp | 1u) != closed) {
        next.stamp = opened;
        next.weight = cost;
        next.parent = from;
        // The estimate of a cell never changes within a search, so it is worked out once, on entry.
        next.distance = Estimate::Of(cell, to);
        orders[index] = nextOrder;
        entered[nextOrder] = index;
        open.push(cost + next.distance, nextOrder);
        ++nextOrder;
    } else if (next.stamp == opened && cost < next.weight) {
        next.weight = cost;
        next.parent = from;
        open.push(cost + next.distance, orders[index]);
    }
}

} // namespace grid
