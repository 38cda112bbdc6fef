/*
 * Keeps a creep tumour's owned cells and growth cells in step through adding, removing and
 * sorting, and derives the growth interval from the number of owned cells.
 */
#include "adventure/CreepTumor.h"

#include <algorithm>

namespace adventure {

namespace {

void Erase(std::vector<TumorData::Point>& list, TumorData::Point cell)
{
    // Only the first match goes, and a cell not in the list is ignored, so RemovePoint also works
    // for cells that have already left activePoints.
    auto it = std::find_if(list.begin(), list.end(), [cell](const TumorData::Point& p) { return p.Equals(cell); });
    if (it != list.end())
        list.erase(it);
}

} // namespace

int32_t TumorData::GetDelay(size_t count)
{
    // The comparison is strict: 7 cells give 1, 8 cells give 2, and 128 or more fall through to 6.
    for (size_t i = 0; i < delaysTable.size(); ++i)
        if (count < static_cast<size_t>(delaysTable[i]))
            return static_cast<int32_t>(i) + 1;
    return static_cast<int32_t>(delaysTable.size()) + 1;
}

void TumorData::AddPoint(Point cell)
{
    points.push_back(cell);
    activePoints.push_back(cell);
    delay = GetDelay(points.size());
}

void TumorData::RemovePoint(Point cell)
{
    Erase(points, cell);
    Erase(activePoints, cell);
}

void TumorData::RemovePoints(const std::vector<Point>& cells)
{
    for (const Point& cell : cells)
        RemovePoint(cell);
}

void TumorData::SortPoints(Point origin)
{
    auto distance = [origin](const Point& p) {
        const int64_t dx = p.x - origin.x;
        const int64_t dy = p.y - origin.y;
        return dx * dx + dy * dy;
    };
    // Stable, so cells at one distance keep the column order the rebuild gave them.
    auto nearer = [&](const Point& a, const Point& b) { return distance(a) < distance(b); };
    std::stable_sort(points.begin(), points.end(), nearer);
    std::stable_sort(activePoints.begin(), activePoints.end(), nearer);
}

} // namespace adventure
