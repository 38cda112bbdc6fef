#pragma once

// What the map renderer keeps of a world's batched regions across scenes; shared by the renderer's tiles and its
// region merging.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/ScenarioResources.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace worldmap {

// The batched regions' meshes and the jitter of what stands on the cells, kept for the run while the same world
// is shown again, so that coming back to it builds nothing that still looks as it did.
struct KeptWorld
{
    // The holder of the record and the record's size: the same world as long as these agree.
    platform::Ref<gamedata::ScenarioResources> owner;
    int32_t width = 0;
    int32_t height = 0;
    int32_t regionSize = 0;
    struct Part
    {
        std::string look;
        std::shared_ptr<platform::Mesh> mesh;
    };
    struct Region
    {
        uint64_t content = 0;
        std::vector<Part> parts;
    };
    std::vector<Region> regions;
    // NaN where nothing stood yet.
    std::vector<platform::Vector2> jitters;
};

// The one of the engine context.
KeptWorld& Kept();

} // namespace worldmap
