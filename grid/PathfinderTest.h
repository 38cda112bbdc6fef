#pragma once

// Debug component: builds a small pathfinder at start, marks every cell as ground and logs each cell's layer byte.

#include <cstdint>
#include <memory>

#include "grid/GridPathfinder.h"
#include "platform/Component.h"

namespace grid {

class PathfinderTest : public platform::Component
{
    PLATFORM_COMPONENT(PathfinderTest)
public:
    int32_t width = 2;
    int32_t height = 2;

    PathfinderTest() = default;
    PathfinderTest(const PathfinderTest& other) : Component(other), width(other.width), height(other.height) {}

    const GridPathfinder* pathfinder() const { return finder.get(); }

protected:
    void Start() override;

private:
    static constexpr int32_t GROUND_LAYER = 0;
    static constexpr uint8_t GROUND_MASK = 1;
    std::unique_ptr<GridPathfinder> finder;
};

} // namespace grid
