#pragma once

// The run-time tile of one land cell, made by the world renderer. What the map and its elements read of it: whether
// it is a coast tile, and the announcement of every creep change on it, through which buildings, signposts and
// sheep switch between their clean and creeped looks.

#include <cstdint>
#include <vector>

#include "foundation/AObject.h"
#include "platform/Event.h"
#include "platform/Maths.h"

namespace worldmap {

class MapTile : public foundation::AObject
{
    PLATFORM_COMPONENT(MapTile)
public:
    // A coast tile; set in the tile art's template.
    bool border = false;
    // Raised by every creep change of the tile, with whether it is creeped now.
    platform::Event<MapTile*, bool> onCreepSet;

    // The tile's block of the mini-map picture: pixels x pixels colours, [x + y * pixels], row 0 first as the tile
    // art draws it. Until the tile art is set this is a plain land block.
    virtual std::vector<platform::Color> GetMiniMap(int32_t pixels, const platform::Color& waterColor) const;
};

} // namespace worldmap
