#include "grid/HexPathfinder.h"

#include <algorithm>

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
    return LengthOf(GetPath(from, to, mask));
}

float HexPathfinder::GetDistance(Point from, Point to, uint8_t mask)
{
    return WeightOf(GetPath(from, to, mask));
}

const std::vector<Pathfinder::Point>* HexPathfinder::GetPath(Point from, Point to, uint8_t mask)
{
    if (!BeginSearch(from, to, mask, Index(from.x, from.y), Point::Distance(from, to)))
        return nullptr;
    // Inlined into the search loop: a call for every node expanded made the search a seventh slower.
    const auto expand = [&](int32_t here, float cost) __attribute__((always_inline))
    {
        const Point cell(here % gridWidth, here / gridWidth);
        const Point* offsets = OffsetsOf(cell.y);
        for (int i = 0; i < 6; ++i) {
            const Point p = cell + offsets[i];
            if (CheckLayerMask(p.x, p.y, mask))
                Reach<CurveEstimate>(Index(p.x, p.y), p, here, cost, to);
        }
    };
    return RunSearch(Index(to.x, to.y), false, 0.0f, expand);
}

} // namespace grid
