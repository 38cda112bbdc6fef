#pragma once

// The 3x3 masks an authored scheme stands for (an editor aid of the tile art and of the creep tiles alike).

#include <algorithm>
#include <cstdint>
#include <vector>

namespace worldmap {

// The bits of the cells marked set, plus every combination of the cells marked free, combinations in counting order,
// each mask once.
template <class Scheme, class Type> std::vector<int32_t> SchemeMasks(const Scheme& scheme, Type set, Type free)
{
    int32_t base = 0;
    std::vector<int32_t> freeBits;
    for (int32_t bit = 0; bit < 9; ++bit) {
        if (scheme[static_cast<size_t>(bit)] == set)
            base |= 1 << bit;
        else if (scheme[static_cast<size_t>(bit)] == free)
            freeBits.push_back(bit);
    }
    std::vector<int32_t> masks;
    for (int32_t combination = 0; combination < (1 << freeBits.size()); ++combination) {
        int32_t mask = base;
        for (size_t k = 0; k < freeBits.size(); ++k)
            if ((combination >> k) & 1)
                mask |= 1 << freeBits[k];
        if (std::find(masks.begin(), masks.end(), mask) == masks.end())
            masks.push_back(mask);
    }
    return masks;
}

} // namespace worldmap
