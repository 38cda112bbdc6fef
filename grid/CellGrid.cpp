/*
 * Stores the weights and layer bits of cells and prepares and finishes the searches run over them.
 * BeginSearch must come first: it opens the start node that the search loop takes up, and
 * TracePath then follows the parent links back. Stamps tell the nodes of this search from older
 * ones, which saves clearing every node each time.
 */
#include "grid/CellGrid.h"

#include <algorithm>

#include "platform/Maths.h"

namespace grid {

CellGrid::CellGrid(int32_t width, int32_t height, int32_t stride)
    : gridWidth(std::max(width, 0)), gridHeight(std::max(height, 0)), rowStride(stride)
{
    // The stride sizes the arrays and must not be below the width, or cells of neighbouring rows
    // would share an entry.
    const size_t count = static_cast<size_t>(gridHeight) * static_cast<size_t>(rowStride);
    weights.assign(count, 1.0f);
    layers.assign(count, 0);
    nodes.resize(count);
    orders.resize(count);
    // One entry per node is enough, as a node gets a sequence number only when a search first
    // meets it.
    entered.resize(count);
}

void CellGrid::SetWeight(int32_t x, int32_t y, float weight)
{
    if (Contains(x, y))
        weights[CellIndex(x, y)] = weight;
}

float CellGrid::GetWeight(int32_t x, int32_t y) const
{
    return Contains(x, y) ? weights[CellIndex(x, y)] : platform::kMaxFloat;
}

void CellGrid::SetLayer(int32_t x, int32_t y, uint8_t layer)
{
    if (Contains(x, y))
        layers[CellIndex(x, y)] = layer;
}

void CellGrid::AddLayer(int32_t x, int32_t y, int32_t layer)
{
    if (Contains(x, y))
        layers[CellIndex(x, y)] ^= Bit(layer);
}

void CellGrid::RemoveLayer(int32_t x, int32_t y, int32_t layer)
{
    if (Contains(x, y))
        layers[CellIndex(x, y)] &= static_cast<uint8_t>(~Bit(layer));
}

uint8_t CellGrid::GetMask(int32_t x, int32_t y) const
{
    return Contains(x, y) ? layers[CellIndex(x, y)] : uint8_t{0};
}

bool CellGrid::CheckLayerMask(int32_t x, int32_t y, uint8_t mask) const
{
    if (!Contains(x, y))
        return false;
    const uint8_t cell = layers[CellIndex(x, y)];
    // Every bit of the cell must be in the mask: a cell of 5 passes mask 7 but fails mask 4, and a
    // cell of 0 passes any.
    return (cell & mask) == cell;
}

bool CellGrid::BeginSearch(Point from, Point to, uint8_t mask, int32_t startIndex, float startDistance)
{
    open.clear();
    // Only the target is tested against the mask; the start may stand on a cell that fails it.
    if (!Contains(from) || !Contains(to) || !CheckLayerMask(to.x, to.y, mask))
        return false;
    // Zeroed stamps keep nodes of earlier searches from passing for open or closed ones.
    if (stamps.Next())
        for (Node& node : nodes)
            node.stamp = 0;
    opened = stamps.open();
    closed = stamps.closed();
    nextOrder = 0;
    Node& start = nodes[startIndex];
    start.stamp = opened;
    start.weight = 0.0f;
    start.parent = Node::kNone;
    start.distance = startDistance;
    orders[startIndex] = nextOrder;
    entered[nextOrder] = startIndex;
    open.push(start.weight + start.distance, nextOrder);
    ++nextOrder;
    return true;
}

const std::vector<Pathfinder::Point>* CellGrid::TracePath(int32_t target)
{
    // The path runs from the target back to the start, both included, and lives in a member that
    // the next trace overwrites.
    result.clear();
    for (int32_t i = target; i != Node::kNone; i = nodes[i].parent)
        result.emplace_back(i % rowStride, i / rowStride);
    return &result;
}

float CellGrid::WeightOf(const std::vector<Point>* path) const
{
    if (!path)
        return -1.0f;
    float sum = 0.0f;
    for (const Point& p : *path)
        sum += weights[CellIndex(p.x, p.y)];
    return sum;
}

} // namespace grid
