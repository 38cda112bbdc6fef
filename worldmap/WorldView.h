#pragma once

// The demonstration picture of a world: one pixel per cell, coloured by the cell's tile, on a plane laid over the
// map so that pixel (x, y) covers cell (x, y). It stands in for the world's art until the renderer draws it.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/AObject.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "worldgen/WorldGenerator.h"
#include "worldgen/WorldMapData.h"
#include "worldmap/WorldMap.h"

namespace worldmap {

class WorldView : public foundation::AObject, public WorldPicture
{
    PLATFORM_COMPONENT(WorldView)
public:
    // The object that shows the picture: a unit quad with a renderer, under this node; set with the scene.
    platform::Ref<platform::Node> planeView;
    std::shared_ptr<platform::Material> viewMaterial;
    // Made by Show.
    std::shared_ptr<platform::Texture2D> texture;
    // Treasure spots in spotColor.
    bool showSpots = false;

    platform::Color waterColor{0.0f, 0.0f, 1.0f, 1.0f};
    platform::Color groundColor{1.0f, 1.0f, 0.0f, 1.0f};
    platform::Color forestColor{0.0f, 1.0f, 0.0f, 1.0f};
    platform::Color rockColor{0.5f, 0.5f, 0.5f, 1.0f};
    platform::Color roadColor{0.0f, 1.0f, 1.0f, 1.0f};
    platform::Color townColor{1.0f, 0.0f, 1.0f, 1.0f};
    platform::Color villageColor = platform::Color::White();
    platform::Color castleColor = platform::Color::White();
    platform::Color tavernColor = platform::Color::White();
    platform::Color dungeonColor = platform::Color::Black();
    platform::Color propsColor{1.0f, 0.0f, 0.0f, 1.0f};
    platform::Color pointerColor{1.0f, 0.0f, 0.0f, 1.0f};
    platform::Color spotColor{1.0f, 0.0f, 0.0f, 1.0f};

    // The generator's last world; nothing when it has made none.
    void Show(worldgen::WorldGenerator* generator) override;
    // A saved world, which no generator has made in this run.
    void Show(const worldgen::WorldMapData& data);

    // Reefs and anything unnamed read as water.
    platform::Color GetColor(uint8_t tile) const;

private:
    template <class TileAt>
    void Paint(int32_t width, int32_t height, TileAt tileAt, const std::vector<platform::Vector2Int>& spots);
};

} // namespace worldmap
