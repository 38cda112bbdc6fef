#include "grid/Pathfinder.h"

#include <bit>
#include <iterator>

namespace grid {

void Pathfinder::OpenList::clear()
{
    front.clear();
    far.clear();
    for (size_t word = 0; word < std::size(used); ++word)
        for (uint64_t bits = used[word]; bits != 0; bits &= bits - 1)
            bins[word * 64 + static_cast<size_t>(std::countr_zero(bits))].clear();
    std::fill(std::begin(used), std::end(used), 0);
    current = 0;
    started = false;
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
            const uint32_t word = ((start >> 6) + step) % words;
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
    front.swap(bins[slot]);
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
    std::make_heap(front.begin(), front.end(), std::greater<>());
    return !front.empty();
}

} // namespace grid
