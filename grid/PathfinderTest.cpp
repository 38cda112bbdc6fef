/*
 * Walks the grid column by column, reading each mask back right after its layer is added, so the
 * log follows that order.
 */
#include "grid/PathfinderTest.h"

#include "platform/Log.h"
#include "platform/Numbers.h"

namespace grid {

void PathfinderTest::Start()
{
    finder = std::make_unique<GridPathfinder>(width, height);
    for (int32_t col = 0; col < width; ++col)
        for (int32_t row = 0; row < height; ++row) {
            finder->AddLayer(col, row, GROUND_LAYER);
            platform::Log(platform::FormatInt(finder->GetMask(col, row)));
        }
}

} // namespace grid
