#pragma once

// The run-time tile of one land cell, made by the world renderer. What the map and its elements read of it: whether
// it is a coast tile, and the announcement of every creep change on it, through which buildings, signposts and
// sheep switch between their clean and creeped looks.

#include "foundation/AObject.h"
#include "platform/Event.h"

namespace worldmap {

class MapTile : public foundation::AObject
{
    PLATFORM_COMPONENT(MapTile)
public:
    // A coast tile; set in the tile art's template.
    bool border = false;
    // Raised by every creep change of the tile, with whether it is creeped now.
    platform::Event<MapTile*, bool> onCreepSet;
};

} // namespace worldmap
