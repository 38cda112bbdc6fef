#include "grid/GridPathfinder.h"

#include "platform/Maths.h"

namespace grid {

namespace {

constexpr Pathfinder::Point kOffsets[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

} // namespace

int32_t GridPathfinder::ShiftFor(int32_t width)
{
    int32_t shift = 0;
    while ((1 << shift) < width)
        ++shift;
    return shift;
}

GridPathfinder::GridPathfinder(int32_t width, int32_t height)
    : CellGrid(width, height, 1 << ShiftFor(width)), strideShift(ShiftFor(width))
{
}

std::vector<Pathfinder::Point> GridPathfinder::GetPointsAround(Point point, uint8_t mask) const
{
    std::vector<Point> around;
    if (!Contains(point))
        return around;
    for (const Point& offset : kOffsets) {
        const Point p = point + offset;
        if (CheckLayerMask(p.x, p.y, mask))
            around.push_back(p);
    }
    return around;
}

std::vector<Pathfinder::Point> GridPathfinder::GetPointsAround(Point point, int32_t range, uint8_t mask) const
{
    std::vector<Point> around;
    if (!Contains(point))
        return around;
    for (int32_t dx = -range; dx <= range; ++dx)
        for (int32_t dy = -range; dy <= range; ++dy)
            if ((dx != 0 || dy != 0) && CheckLayerMask(point.x + dx, point.y + dy, mask))
                around.emplace_back(point.x + dx, point.y + dy);
    return around;
}

const std::vector<Pathfinder::Point>* GridPathfinder::GetPath(Point from, Point to, uint8_t mask)
{
    return Search(from, to, mask, false, 0.0f);
}

const std::vector<Pathfinder::Point>* GridPathfinder::GetPath(Point from, Point to, uint8_t mask, float maxWeight)
{
    return Search(from, to, mask, true, maxWeight);
}

int32_t GridPathfinder::GetPathLength(Point from, Point to, uint8_t mask)
{
    const std::vector<Point>* path = GetPath(from, to, mask);
    return path ? static_cast<int32_t>(path->size()) : -1;
}

float GridPathfinder::GetDistance(Point from, Point to, uint8_t mask)
{
    const std::vector<Point>* path = GetPath(from, to, mask);
    if (!path)
        return -1.0f;
    float sum = 0.0f;
    for (const Point& p : *path)
        sum += weights[Index(p.x, p.y)];
    return sum;
}

namespace {

struct CurveEstimate
{
    static float Of(Pathfinder::Point from, Pathfinder::Point to) { return Pathfinder::Point::Distance(from, to); }
};

struct QuadEstimate
{
    static float Of(Pathfinder::Point from, Pathfinder::Point to)
    {
        return static_cast<float>(Pathfinder::Point::QuadDistance(from, to));
    }
};

} // namespace

const std::vector<Pathfinder::Point>* GridPathfinder::Search(Point from, Point to, uint8_t mask, bool bounded,
                                                             float maxWeight)
{
    if (optimizationMode == OptimizationMode::Quad)
        return SearchWith<QuadEstimate>(from, to, mask, bounded, maxWeight);
    return SearchWith<CurveEstimate>(from, to, mask, bounded, maxWeight);
}

template <class Estimate>
[[gnu::always_inline]] inline void GridPathfinder::Visit(int32_t index, Point cell, int32_t from, float cost, Point to,
                                                         uint8_t mask)
{
    const uint8_t bits = layers[index];
    if ((bits & mask) != bits)
        return;
    Node& next = nodes[index];
    // Open nodes carry the even stamp and closed ones the odd stamp after it.
    if ((next.stamp | 1u) != closed) {
        next.stamp = opened;
        next.weight = cost;
        next.parent = from;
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

template <class Estimate>
const std::vector<Pathfinder::Point>* GridPathfinder::SearchWith(Point from, Point to, uint8_t mask, bool bounded,
                                                                 float maxWeight)
{
    // The start's estimate is always computed afresh: one left from an earlier target would let a bounded search
    // give up on a reachable cell.
    if (!BeginSearch(from, to, mask, Index(from.x, from.y), Estimate::Of(from, to)))
        return nullptr;
    const int32_t targetIndex = Index(to.x, to.y);
    const int32_t stride = 1 << strideShift;

    while (true) {
        // Entries of closed nodes and entries made outdated by a cheaper route are dropped here.
        int32_t here = Node::kNone;
        float best = 0.0f;
        while (!open.empty()) {
            const OpenKey key = open.top();
            const int32_t index = entered[OrderOf(key)];
            const Node& node = nodes[index];
            best = CostOf(key);
            if (node.stamp == opened && best == node.weight + node.distance) {
                here = index;
                break;
            }
            open.pop();
        }
        if (here == Node::kNone)
            return nullptr;
        // A plain scan starts from the largest finite float and keeps only strictly smaller values.
        if (!(best < platform::kMaxFloat))
            return nullptr;
        if (bounded && best > maxWeight)
            return nullptr;
        open.pop();

        const int32_t hx = here & (stride - 1);
        const int32_t hy = here >> strideShift;
        if (here == targetIndex) {
            result.clear();
            for (int32_t i = here; i != Node::kNone; i = nodes[i].parent)
                result.emplace_back(i & (stride - 1), i >> strideShift);
            return &result;
        }
        Node& chosen = nodes[here];
        chosen.stamp = closed;
        const float cost = chosen.weight + weights[here];

        // Offset order: left, right, above, below.
        if (hx > 0)
            Visit<Estimate>(here - 1, {hx - 1, hy}, here, cost, to, mask);
        if (hx + 1 < gridWidth)
            Visit<Estimate>(here + 1, {hx + 1, hy}, here, cost, to, mask);
        if (hy > 0)
            Visit<Estimate>(here - stride, {hx, hy - 1}, here, cost, to, mask);
        if (hy + 1 < gridHeight)
            Visit<Estimate>(here + stride, {hx, hy + 1}, here, cost, to, mask);
    }
}

} // namespace grid
