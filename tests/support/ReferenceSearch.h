/*
 * Finds a path between two cells by repeatedly expanding the open node with the least cost so far
 * plus estimate, until the target is chosen or the open list runs out. The base class holds the
 * cell weights, the layers, the nodes and both lists; the two derived classes differ in their
 * neighbours and in how they estimate. Fill the weights and layers first, through CopyFrom or
 * directly, then call GetPath. Each GetPath clears the lists and overwrites values in the shared
 * nodes, so one object runs one search at a time.
 */
#pragma once

// Literal transcriptions of the square-grid and hex-grid searches with plain lists: the open list is scanned front
// to back for the least weight + distance, the closed and open lists are searched linearly for membership, and
// nodes keep their values between searches. They are slow on purpose; tests compare the game's searches with them,
// and a benchmark measures how much faster the game's are.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "grid/GridPathfinder.h"
#include "grid/HexPathfinder.h"
#include "platform/Maths.h"

namespace testing_support {

using Point = grid::Pathfinder::Point;

class ReferenceSearchBase
{
public:
    // The search state lives in the nodes: weight is the cost from the start and parent the node
    // it was reached from. Both hold for the current search only once the node has entered the
    // open list, since older values are not wiped.
    struct Node
    {
        Point point;
        float weight = 0.0f;
        float distance = 0.0f;
        Node* parent = nullptr;
        std::vector<Node*> connections;
    };

    // Until filled otherwise, every cell costs 1 and has layer 0, which every mask accepts.
    ReferenceSearchBase(int32_t width, int32_t height)
        : width(width), height(height), weights(static_cast<size_t>(width * height), 1.0f),
          layers(static_cast<size_t>(width * height), 0), nodes(static_cast<size_t>(width * height))
    {
        for (int32_t x = 0; x < width; ++x)
            for (int32_t y = 0; y < height; ++y)
                At(x, y).point = Point(x, y);
    }

    bool Contains(Point p) const { return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height; }
    bool CheckLayerMask(Point p, uint8_t mask) const
    {
        if (!Contains(p))
            return false;
        const uint8_t cell = layers[Index(p)];
        // Every layer bit of the cell must be in the mask. A cell of 5 passes mask 7 but fails
        // mask 4, as 5 & 4 = 4 differs from 5; a cell of 0 passes any mask.
        return (cell & mask) == cell;
    }

    int32_t width;
    int32_t height;
    std::vector<float> weights;
    std::vector<uint8_t> layers;

protected:
    // Cells are stored row by row: with a width of 10, (3, 2) is at 3 + 2 * 10 = 23. The point
    // must be inside the grid, as nothing is checked here.
    size_t Index(Point p) const { return static_cast<size_t>(p.x + p.y * width); }
    Node& At(int32_t x, int32_t y) { return nodes[static_cast<size_t>(x + y * width)]; }
    Node& At(Point p) { return At(p.x, p.y); }

    static bool Has(const std::vector<Node*>& list, const Node* node)
    {
        return std::find(list.begin(), list.end(), node) != list.end();
    }
    // Follows the parents back from the target, so the path runs from target to start with both
    // ends included. It relies on the start's parent being null.
    static std::vector<Point> Walk(Node* node)
    {
        std::vector<Point> path;
        for (; node; node = node->parent)
            path.push_back(node->point);
        return path;
    }

    // Connections, parents and both lists point into this vector, so it must not be resized after
    // construction.
    std::vector<Node> nodes;
    std::vector<Node*> visitedNodeList;
    std::vector<Node*> actualNodeList;
};

class ReferenceGridSearch : public ReferenceSearchBase
{
public:
    bool quad = false;

    ReferenceGridSearch(int32_t width, int32_t height) : ReferenceSearchBase(width, height)
    {
        // The order of the offsets is the order in which neighbours join the open list, and so
        // decides between equal paths.
        const Point offsets[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (Node& node : nodes)
            for (const Point& o : offsets)
                if (Contains(node.point + o))
                    node.connections.push_back(&At(node.point + o));
    }

    // Takes the weights and layers of a pathfinder.
    void CopyFrom(const grid::GridPathfinder& pathfinder)
    {
        // Walks this search's own width and height, so both sides should be built with the same
        // size.
        for (int32_t x = 0; x < width; ++x)
            for (int32_t y = 0; y < height; ++y) {
                weights[Index({x, y})] = pathfinder.GetWeight(x, y);
                layers[Index({x, y})] = pathfinder.GetMask(x, y);
            }
        quad = pathfinder.optimizationMode == grid::GridPathfinder::OptimizationMode::Quad;
    }

    // Only the target is tested against the mask; the start may stand on a cell the mask excludes.
    // When both are the same cell, the path is that single point.
    std::optional<std::vector<Point>> GetPath(Point from, Point to, uint8_t mask,
                                              std::optional<float> maxWeight = std::nullopt)
    {
        visitedNodeList.clear();
        actualNodeList.clear();
        if (!Contains(from) || !Contains(to) || !CheckLayerMask(to, mask))
            return std::nullopt;
        Node* start = &At(from);
        start->weight = 0.0f;
        start->parent = nullptr;
        // The start's estimate is made afresh (an earlier target's must not bound this search).
        start->distance = 0.0f;
        actualNodeList.push_back(start);
        while (true) {
            if (actualNodeList.empty())
                return std::nullopt;
            Node* chosen = nullptr;
            float best = platform::kMaxFloat;
            for (Node* node : actualNodeList) {
                // Zero marks an estimate not made yet, so each node's is computed once after it
                // joins the list. The target's own is truly zero and is simply computed again.
                if (node->distance == 0.0f)
                    node->distance = quad ? static_cast<float>(Point::QuadDistance(node->point, to))
                                          : Point::Distance(node->point, to);
                const float value = node->weight + node->distance;
                // The strict comparison gives ties to the node that joined the list first. Using
                // <= would pick the last one and could change the path.
                if (value < best) {
                    best = value;
                    chosen = node;
                }
            }
            // The limit applies to cost plus estimate, and a sum equal to it is still allowed. As
            // best is the least sum in the list, no other open node could be within the limit
            // either.
            if (!chosen || (maxWeight && best > *maxWeight))
                return std::nullopt;
            if (chosen->point == to)
                return Walk(chosen);
            visitedNodeList.push_back(chosen);
            // erase keeps the order of the remaining nodes, on which the tie rule above depends.
            actualNodeList.erase(std::find(actualNodeList.begin(), actualNodeList.end(), chosen));
            for (Node* next : chosen->connections) {
                if (!CheckLayerMask(next->point, mask) || Has(visitedNodeList, next))
                    continue;
                // A step costs the weight of the cell being left. Over cells weighing 1, 3 and 5
                // the total is 1 + 3 = 4: the start counts, the target does not.
                const float cost = chosen->weight + weights[Index(chosen->point)];
                if (!Has(actualNodeList, next)) {
                    next->weight = cost;
                    next->distance = 0.0f;
                    next->parent = chosen;
                    actualNodeList.push_back(next);
                } else if (cost < next->weight) {
                    // A cheaper way updates the node in place: it keeps its position in the list
                    // and its estimate, which depends only on the target.
                    next->weight = cost;
                    next->parent = chosen;
                }
            }
        }
    }
};

class ReferenceHexSearch : public ReferenceSearchBase
{
public:
    using ReferenceSearchBase::ReferenceSearchBase;

    void CopyFrom(const grid::HexPathfinder& pathfinder)
    {
        for (int32_t x = 0; x < width; ++x)
            for (int32_t y = 0; y < height; ++y) {
                weights[Index({x, y})] = pathfinder.GetWeight(x, y);
                layers[Index({x, y})] = pathfinder.GetMask(x, y);
            }
    }

    std::optional<std::vector<Point>> GetPath(Point from, Point to, uint8_t mask)
    {
        // Rows are staggered, so the two extra neighbours depend on the parity of y. From (4, 2)
        // they are (5, 3) and (5, 1); from (5, 3) they are (4, 2) and (4, 4), so steps work both
        // ways.
        const Point odd[6] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, -1}, {-1, 1}};
        const Point even[6] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {1, 1}, {1, -1}};
        visitedNodeList.clear();
        actualNodeList.clear();
        std::vector<Node*> nodesList;
        if (!Contains(from) || !Contains(to) || !CheckLayerMask(to, mask))
            return std::nullopt;
        Node* start = &At(from);
        start->weight = 0.0f;
        start->parent = nullptr;
        actualNodeList.push_back(start);
        while (true) {
            if (actualNodeList.empty())
                return std::nullopt;
            Node* chosen = nullptr;
            float best = platform::kMaxFloat;
            for (Node* node : actualNodeList) {
                // The estimate is computed anew at every scan and never stored, so nothing from an
                // earlier target can linger in the nodes.
                const float value = node->weight + Point::Distance(node->point, to);
                if (value < best) {
                    best = value;
                    chosen = node;
                }
            }
            if (!chosen)
                return std::nullopt;
            if (chosen->point == to)
                return Walk(chosen);
            visitedNodeList.push_back(chosen);
            actualNodeList.erase(std::find(actualNodeList.begin(), actualNodeList.end(), chosen));
            nodesList.clear();
            // CheckLayerMask also rejects points outside the grid, and it has to run before At,
            // which would otherwise index past the nodes.
            for (const Point& o : (chosen->point.y & 1) != 0 ? odd : even)
                if (CheckLayerMask(chosen->point + o, mask))
                    nodesList.push_back(&At(chosen->point + o));
            for (Node* next : nodesList) {
                if (Has(visitedNodeList, next))
                    continue;
                const float cost = chosen->weight + weights[Index(chosen->point)];
                if (!Has(actualNodeList, next)) {
                    next->weight = cost;
                    next->parent = chosen;
                    actualNodeList.push_back(next);
                } else if (cost < next->weight) {
                    // As in the grid search, the node keeps its place in the open list, so a
                    // cheaper route does not alter the order among ties.
                    next->weight = cost;
                    next->parent = chosen;
                }
            }
        }
    }
};

} // namespace testing_support
