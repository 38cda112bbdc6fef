#include "grid/HexPathfinder.h"

#include <algorithm>

#include "platform/Maths.h"

namespace grid {

namespace {

// Odd rows, then even rows; the order is the order in which neighbours enter the open list.
constexpr Pathfinder::Point kOffsetsLeft[6] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, -1}, {-1, 1}};
constexpr Pathfinder::Point kOffsetsRight[6] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {1, 1}, {1, -1}};

const Pathfinder::Point* OffsetsOf(int32_t y)
{
    return (y & 1) != 0 ? kOffsetsLeft : kOffsetsRight;
}

} // namespace

HexPathfinder::HexPathfinder(int32_t width, int32_t height) : CellGrid(width, height, std::max(width, 0)) {}

std::vector<Pathfinder::Point> HexPathfinder::GetPointsAround(Point point, uint8_t mask) const
{
    std::vector<Point> around;
    if (!Contains(point))
        return around;
    const Point* offsets = OffsetsOf(point.y);
    for (int i = 0; i < 6; ++i) {
        const Point p = point + offsets[i];
        if (CheckLayerMask(p.x, p.y, mask))
            around.push_back(p);
    }
    return around;
}

int32_t HexPathfinder::GetPathLength(Point from, Point to, uint8_t mask)
{
    const std::vector<Point>* path = GetPath(from, to, mask);
    return path ? static_cast<int32_t>(path->size()) : -1;
}

float HexPathfinder::GetDistance(Point from, Point to, uint8_t mask)
{
    const std::vector<Point>* path = GetPath(from, to, mask);
    if (!path)
        return -1.0f;
    float sum = 0.0f;
    for (const Point& p : *path)
        sum += weights[Index(p.x, p.y)];
    return sum;
}

inline void HexPathfinder::Visit(int32_t index, Point cell, int32_t from, float cost, Point to)
{
    Node& next = nodes[index];
    // Open nodes carry the even stamp and closed ones the odd stamp after it.
    if ((next.stamp | 1u) != closed) {
        next.stamp = opened;
        next.weight = cost;
        next.parent = from;
        // The estimate of a cell never changes within a search, so it is worked out once, on entry.
        next.distance = Point::Distance(cell, to);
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

const std::vector<Pathfinder::Point>* HexPathfinder::GetPath(Point from, Point to, uint8_t mask)
{
    if (!BeginSearch(from, to, mask, Index(from.x, from.y), Point::Distance(from, to)))
        return nullptr;
    const int32_t targetIndex = Index(to.x, to.y);

    while (true) {
        int32_t here = Node::kNone;
        while (!open.empty()) {
            const OpenKey key = open.top();
            const int32_t index = entered[OrderOf(key)];
            const Node& node = nodes[index];
            if (node.stamp == opened && CostOf(key) == node.weight + node.distance) {
                here = index;
                break;
            }
            open.pop();
        }
        if (here == Node::kNone)
            return nullptr;
        open.pop();

        if (here == targetIndex) {
            result.clear();
            for (int32_t i = here; i != Node::kNone; i = nodes[i].parent)
                result.emplace_back(i % gridWidth, i / gridWidth);
            return &result;
        }
        Node& chosen = nodes[here];
        chosen.stamp = closed;
        const float cost = chosen.weight + weights[here];
        const Point cell(here % gridWidth, here / gridWidth);
        const Point* offsets = OffsetsOf(cell.y);
        for (int i = 0; i < 6; ++i) {
            const Point p = cell + offsets[i];
            if (CheckLayerMask(p.x, p.y, mask))
                Visit(Index(p.x, p.y), p, here, cost, to);
        }
    }
}

} // namespace grid
