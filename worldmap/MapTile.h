#pragma once

// The run-time tile of one land cell, made by the world renderer from its art record. What the map and its elements
// read of it: whether it is a coast tile, and the announcement of every creep change on it, through which
// buildings, signposts and sheep switch between their clean and creeped looks.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/AObject.h"
#include "platform/Event.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Renderers.h"

namespace worldmap {

class Environment;
class MapTileData;

class MapTile : public foundation::AObject
{
    PLATFORM_COMPONENT(MapTile)
public:
    // The placement jitter of trees and rocks.
    static constexpr float DELTA_POSITION = 0.1f;
    static constexpr int32_t MINI_MAP_GROUND = 0;
    static constexpr int32_t MINI_MAP_BORDER = 1;
    static constexpr int32_t MINI_MAP_WATER = 2;

    // Set by MapTileData::Instantiate; none on a template.
    std::shared_ptr<const MapTileData> data;
    // The renderer whose material is switched (the name is kept as the art knows it).
    platform::Ref<platform::Renderer> tileRendere;
    // A coast tile; set in the tile art's template.
    bool border = false;
    platform::Ref<Environment> environment;
    // Forest and rock cells around it; 0 on every other tile.
    int32_t environmentMask = 0;
    int32_t customization = 0;
    // Raised by every creep change of the tile, with whether it is creeped now.
    platform::Event<MapTile*, bool> onCreepSet;
    // Raised whenever the tile's material changes, for whoever draws the tiles in batches.
    platform::Event<MapTile*> onMaterialChanged;

    bool customizable() const;
    // Whether the last SetCreep put creep on it.
    bool creeped() const { return isCreeped; }

    void Customize(int32_t index);
    // Places the element with a jitter of up to DELTA_POSITION in x and y.
    void SetEnvironment(Environment* element, float depth, int32_t mask);
    void SetElement(Environment* element, float depth);
    // A material puts creep on the tile, none takes it off.
    void SetCreep(std::shared_ptr<platform::Material> material);
    // The material the tile was made with, given back when creep leaves a tile without variants.
    void RememberMaterial();

    // The tile's block of the mini-map picture: pixels x pixels colours, [x + y * pixels], row 0 at the cell's south
    // edge. A tile without art gives a plain land block.
    virtual std::vector<platform::Color> GetMiniMap(int32_t pixels, const platform::Color& waterColor) const;

private:
    void SetMaterial(std::shared_ptr<platform::Material> material);

    std::shared_ptr<platform::Material> madeWith;
    bool isCreeped = false;
};

} // namespace worldmap
