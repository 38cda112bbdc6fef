#pragma once

// Cell coordinates and the per-cell search record shared by the square-grid and hex-grid pathfinders.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace grid {

class Pathfinder
{
public:
    // An integer cell: x the column, y the row (row 0 on top).
    struct Point
    {
        int32_t x = 0;
        int32_t y = 0;

        constexpr Point() = default;
        constexpr Point(int32_t x, int32_t y) : x(x), y(y) {}

        constexpr bool Equals(const Point& other) const { return x == other.x && y == other.y; }
        // x + y with wrap-around, so (1, 2) and (2, 1) share a hash.
        constexpr int32_t GetHashCode() const
        {
            return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(y));
        }

        friend constexpr bool operator==(const Point& a, const Point& b) { return a.Equals(b); }
        friend constexpr Point operator+(const Point& a, const Point& b) { return {a.x + b.x, a.y + b.y}; }
        friend constexpr Point operator-(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y}; }
        // Truncates toward zero: (-7, 7) / 2 is (-3, 3).
        friend constexpr Point operator/(const Point& a, int32_t n) { return {a.x / n, a.y / n}; }

        static int32_t QuadDistance(const Point& a, const Point& b)
        {
            const int32_t dx = b.x - a.x;
            const int32_t dy = b.y - a.y;
            return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
        }
        // On float components; the searches' tie-breaking depends on this exact float arithmetic.
        static float Distance(const Point& a, const Point& b) { return std::sqrt(SqrDistance(a, b)); }
        static float SqrDistance(const Point& a, const Point& b)
        {
            const float dx = static_cast<float>(b.x) - static_cast<float>(a.x);
            const float dy = static_cast<float>(b.y) - static_cast<float>(a.y);
            return dx * dx + dy * dy;
        }
    };

    // One per cell, owned by its pathfinder and reused by every search. The cell is the node's index in its
    // pathfinder and the neighbours follow from the cell in offset order, so neither is stored.
    struct Node
    {
        static constexpr int32_t kNone = -1;

        // Cost from the start (g).
        float weight = 0.0f;
        // Estimate to the target (h).
        float distance = 0.0f;
        // Index of the node this one was reached from; kNone for the start.
        int32_t parent = kNone;
        // Twice the number of the search that last reached the node, plus one once that search closed it. Nodes of
        // older searches are neither open nor closed, so nothing is cleared between searches.
        uint32_t stamp = 0;
    };

protected:
    Pathfinder() = default;

    // The open list, ordered as a front-to-back scan of a plain list would choose: least weight + distance, ties to
    // the node that entered first. An entry is one integer: the cost's bits made order-preserving, then the
    // sequence number of the node's first entry in the search, so equal floats tie exactly as they do in the scan.
    // A node whose cost drops is pushed again with its old sequence number; the outdated entry is skipped when it
    // surfaces.
    using OpenKey = uint64_t;
    static OpenKey MakeKey(float cost, uint32_t order)
    {
        const float value = cost == 0.0f ? 0.0f : cost; // -0 ties with +0
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        bits = (bits & 0x80000000u) != 0 ? ~bits : (bits | 0x80000000u);
        return (static_cast<uint64_t>(bits) << 32) | order;
    }
    static float CostOf(OpenKey key)
    {
        uint32_t bits = static_cast<uint32_t>(key >> 32);
        bits = (bits & 0x80000000u) != 0 ? (bits & 0x7FFFFFFFu) : ~bits;
        float cost;
        std::memcpy(&cost, &bits, sizeof cost);
        return cost;
    }
    static uint32_t OrderOf(OpenKey key) { return static_cast<uint32_t>(key); }

    // Entries are binned by the top bits of their key: bins never reorder entries of different costs, and equal
    // costs share a bin (a bin spans 1/2048 of its binary order of magnitude). Only the bin at the front is kept as
    // a heap; the others are plain lists until the front reaches them, and entries beyond the bins' window wait in a
    // second heap. The order is exact, but nearly every push is an append and pops work on a few entries.
    class OpenList
    {
    public:
        void clear();
        bool empty() { return front.empty() && !Advance(); }
        // The least entry; only after empty() returned false.
        OpenKey top() const { return front.front(); }
        void pop()
        {
            std::pop_heap(front.begin(), front.end(), std::greater<>());
            front.pop_back();
        }
        // Costs that are not below the largest finite float are never chosen, so they are not kept.
        void push(float cost, uint32_t order)
        {
            if (!(cost < kMaxCost))
                return;
            const OpenKey key = MakeKey(cost, order);
            const uint32_t bin = BinOf(key);
            if (started && bin <= current) {
                front.push_back(key);
                std::push_heap(front.begin(), front.end(), std::greater<>());
            } else if (started && bin - current < kBins) {
                Bin(key, bin);
            } else {
                far.push_back(key);
                std::push_heap(far.begin(), far.end(), std::greater<>());
            }
        }

    private:
        static constexpr float kMaxCost = 3.4028235e38f;
        static constexpr uint32_t kBins = 4096;
        static constexpr int kBinShift = 44;
        static uint32_t BinOf(OpenKey key) { return static_cast<uint32_t>(key >> kBinShift); }
        void Bin(OpenKey key, uint32_t bin)
        {
            const uint32_t slot = bin & (kBins - 1);
            bins[slot].push_back(key);
            used[slot >> 6] |= uint64_t{1} << (slot & 63);
        }
        bool Advance();

        std::vector<OpenKey> front;
        std::vector<OpenKey> bins[kBins];
        uint64_t used[kBins / 64] = {};
        std::vector<OpenKey> far;
        uint32_t current = 0;
        bool started = false;
    };

    // Search numbers as stamps: open nodes carry 2n, closed ones 2n + 1.
    class Stamps
    {
    public:
        // A new search; true when the stamps wrapped and every node must be reset first.
        bool Next()
        {
            current += 2;
            if (current != 0)
                return false;
            current = 2;
            return true;
        }
        uint32_t open() const { return current; }
        uint32_t closed() const { return current + 1; }

    private:
        uint32_t current = 0;
    };
};

} // namespace grid

template <> struct std::hash<grid::Pathfinder::Point>
{
    size_t operator()(const grid::Pathfinder::Point& p) const noexcept
    {
        return static_cast<size_t>(static_cast<uint32_t>(p.GetHashCode()));
    }
};
