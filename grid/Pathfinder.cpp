#include "grid/Pathfinder.h"

#include <bit>
#include <iterator>

namespace grid {

void Pathfinder::OpenList::clear()
{
    front.clear();
    frontHeap = false;
    far.clear();
    linked = 0;
    for (size_t word = 0; word < std::size(used); ++word) {
        for (uint64_t bits = used[word]; bits != 0; bits &= bits - 1)
            heads[word * 64 + static_cast<size_t>(std::countr_zero(bits))] = -1;
        used[word] = 0;
    }
    current = kIdle;
    started = false;
}

void Pathfinder::OpenList::PushFront(OpenKey key)
{
    if (frontHeap) {
        front.push_back(key);
        std::push_heap(front.begin(), front.end(), std::greater<>());
        return;
    }
    if (front.size() >= kScanned) {
        front.push_back(key);
        std::make_heap(front.begin(), front.end(), std::greater<>());
        frontHeap = true;
        return;
    }
    // Kept sorted with the least key last: the bin is short.
    size_t i = front.size();
    front.push_back(key);
    while (i > 0 && front[i - 1] < key) {
        front[i] = front[i - 1];
        --i;
    }
    front[i] = key;
}

void Pathfinder::OpenList::PushElsewhere(OpenKey key, uint32_t bin, float cost)
{
    if (!(cost < kMaxCost))
        return;
    if (started && bin <= current) {
        PushFront(key);
    } else if (started && bin - current < kBins) {
        Bin(key, bin);
    } else {
        far.push_back(key);
        std::push_heap(far.begin(), far.end(), std::greater<>());
    }
}

void Pathfinder::OpenList::PopHeap()
{
    std::pop_heap(front.begin(), front.end(), std::greater<>());
    front.pop_back();
    if (front.size() <= kScanned) {
        std::sort(front.begin(), front.end(), std::greater<>());
        frontHeap = false;
    }
}

bool Pathfinder::OpenList::Advance()
{
    // The next used bin after the front one, from the bitmap, starting at the slot after the front's.
    bool found = false;
    uint32_t next = 0;
    if (started) {
        const uint32_t start = (current + 1) & (kBins - 1);
        constexpr uint32_t words = kBins / 64;
        for (uint32_t step = 0; step <= words; ++step) {
            const uint32_t word = ((start >> 6) + step) & (words - 1);
            uint64_t bits = used[word];
            if (step == 0)
                bits &= ~uint64_t{0} << (start & 63);
            if (bits != 0) {
                const uint32_t slot = word * 64 + static_cast<uint32_t>(std::countr_zero(bits));
                next = current + 1 + ((slot - start) & (kBins - 1));
                found = true;
                break;
            }
        }
    }
    if (!found) {
        if (far.empty())
            return false;
        next = BinOf(far.front());
    }
    current = next;
    started = true;
    const uint32_t slot = current & (kBins - 1);
    for (int32_t i = heads[slot]; i >= 0; i = arena[i].next)
        front.push_back(arena[i].key);
    heads[slot] = -1;
    used[slot >> 6] &= ~(uint64_t{1} << (slot & 63));
    // Entries that waited beyond the window join the bins now in reach, so a bin holds all of its entries before it
    // comes to the front.
    while (!far.empty() && BinOf(far.front()) - current < kBins) {
        const OpenKey key = far.front();
        std::pop_heap(far.begin(), far.end(), std::greater<>());
        far.pop_back();
        const uint32_t bin = BinOf(key);
        if (bin == current)
            front.push_back(key);
        else
            Bin(key, bin);
    }
    frontHeap = front.size() > kScanned;
    if (frontHeap) {
        std::make_heap(front.begin(), front.end(), std::greater<>());
    } else {
        for (size_t i = 1; i < front.size(); ++i) {
            const OpenKey key = front[i];
            size_t j = i;
            for (; j > 0 && front[j - 1] < key; --j)
                front[j] = front[j - 1];
            front[j] = key;
        }
    }
    return !front.empty();
}

} // namespace grid
