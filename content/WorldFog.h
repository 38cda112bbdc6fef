#pragma once

// The World scene's fog of war, mini maps, treasure map and path markers: the scene builder calls AddWorldFog once.
// The mini maps show the world record's roads and buildings over their background and the hero's mark.
// The scenario drives them through the components themselves (MiniMap::Init, TreasureMap::Init, the hero-spawned
// calls); until it does, the fog's own starter draws the mini maps once the world is rendered.

#include <cstdint>
#include <optional>

#include "platform/Component.h"
#include "platform/Object.h"

namespace grid {
class Map;
}
namespace worldmap {
class DynamicCamera;
class EnvironmentController;
class FogOfWar;
class MiniMap;
class PathRenderer;
class TreasureMap;
class WorldMap;
class WorldMiniMap;
} // namespace worldmap

namespace touch {
class InteractiveElementController;
} // namespace touch

namespace content {

// The mini-map pictures' render layer, which only the mini-map cameras draw.
constexpr int32_t kMiniMapLayer = 8;
// The fog's plane and its dispersal: the world camera draws them, the treasure map's camera leaves them out, since the
// treasure map shows its ground whatever the hero has seen.
constexpr int32_t kFogLayer = 9;
// The treasure map's mark on the dig spot, which only the treasure map's camera draws.
constexpr int32_t kTreasureMarkLayer = 10;

struct WorldFogObjects
{
    worldmap::FogOfWar* fog = nullptr;
    worldmap::MiniMap* miniMap = nullptr;
    worldmap::WorldMiniMap* worldMiniMap = nullptr;
    worldmap::TreasureMap* treasureMap = nullptr;
    worldmap::PathRenderer* pathRenderer = nullptr;
    // The fish in the sea near the hero; they start once the scenario calls Init and the hero is set.
    worldmap::EnvironmentController* environment = nullptr;
};

// Builds them beside the map; the world camera stops drawing the mini-map layer, and the HUD's corner shows the
// mini map under the interface root of touchLayer.
WorldFogObjects AddWorldFog(worldmap::WorldMap* map, worldmap::DynamicCamera* rig,
                            touch::InteractiveElementController* touchLayer);

// Draws the mini maps from the scenario holder once the world is rendered, or at the frame after the map is
// initialised when nothing renders it (the demonstration picture).
class WorldFogStarter final : public platform::Component
{
    PLATFORM_COMPONENT(WorldFogStarter)
public:
    platform::Ref<worldmap::WorldMap> map;
    platform::Ref<worldmap::MiniMap> miniMap;
    platform::Ref<worldmap::WorldMiniMap> worldMiniMap;
    // The roads and buildings on the mini-map layer, drawn from the world record each time the mini maps are.
    platform::Ref<platform::Node> marksPlane;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnMapInitiated(grid::Map* sender);
    void OnWorldRendered(worldmap::WorldMap* sender);
    void Paint(worldmap::WorldMap& sender, bool marksNow);
    void PaintMarks(worldmap::WorldMap& sender);

    bool pending = false;
    // The frame after which the marks are painted, when they wait.
    std::optional<int> marksFrame;
};

} // namespace content
