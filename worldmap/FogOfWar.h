#pragma once

// The fog of war over the main map: a fixed window of cells round the camera's cell, (2 width + 1) x (2 height + 1),
// which follows the camera cell by cell. The window is drawn as one plane whose texture holds a texel per cell,
// point-sampled, so it shows exactly what a quad per cell would, for one draw and one small upload per camera cell;
// the plane's mesh covers only the runs of fogged cells, so nothing is drawn over what the fog leaves clear.
// Fog lifts round the hero when it spawns and at every step it starts, with a dispersal effect on each cell it
// uncovers.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/AObject.h"
#include "grid/Pathfinder.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Renderers.h"

namespace foundation {
class FogEffect;
}
namespace gamedata {
class Unit;
}
namespace grid {
class Map;
class Movement;
} // namespace grid

namespace worldmap {

using platform::Quaternion;
using platform::Vector3;

class DynamicCamera;
class WorldMap;

// The fog's drawn element; its renderer shows or hides it.
class FogElement : public foundation::AObject
{
    PLATFORM_COMPONENT(FogElement)
public:
    platform::Ref<platform::Renderer> elementRenderer;

    void SetVisible(bool value);
    // Called on the template: a clone named like it, under parent.
    FogElement* Instantiate(Vector3 position, Quaternion rotation, platform::Node* parent) const;
};

class FogOfWar : public foundation::AObject
{
    PLATFORM_COMPONENT(FogOfWar)
public:
    using Point = grid::Pathfinder::Point;

    // Fog values of a cell: VISIBLE shows its fog (the cell is hidden), INVISIBLE uncovers it.
    static constexpr uint8_t VISIBLE = 1;
    static constexpr uint8_t INVISIBLE = 0;

    // Half extents of the window in cells; they must cover the widest view.
    int32_t width = 0;
    int32_t height = 0;
    float visionRange = 5.0f;
    // A unit quad (one cell) with the fog material; the window's plane is a clone of it scaled to the window, its
    // material showing the window's texture over the material's colour.
    platform::Ref<FogElement> fogTemplate;
    platform::Ref<foundation::FogEffect> fogEffect;

    // The hero came into the world: fog lifts round it now and at the start of each step of its mover. The player
    // controller calls this.
    void OnHeroSpawned(gamedata::Unit* hero);
    // A step of the hero starts: fog lifts round the hero's destination, with the effect on each cell uncovered.
    // For steps another mover carries the hero through (a ship); a second call for the same step uncovers nothing
    // and plays nothing.
    void OnHeroTurnStart();
    // Redraws the window from the map's fog round the fog object's cell.
    void UpdateFog();

    // Window cell [i, j] (i from the left, j from the top) shows fog.
    bool IsFogShown(int32_t i, int32_t j) const;
    // The map cell the window is centred on.
    Point windowCell() const { return centre; }
    // One texel per window cell, row 0 at the bottom (j = 2 height); nullptr until the map is initialised.
    const std::shared_ptr<platform::Texture2D>& windowTexture() const { return texture; }
    FogElement* windowElement() const { return fogPlane.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnMapInitiated(grid::Map* sender);
    void OnCameraMoved(DynamicCamera* sender, Vector3 displacement);
    void OnTurnStart(grid::Movement*) { OnHeroTurnStart(); }
    void CoverFoggedCells(const std::vector<platform::Color32>& texels, int32_t columns, int32_t rows);
    void Unsubscribe();

    platform::Ref<WorldMap> map;
    platform::Ref<DynamicCamera> camera;
    platform::Ref<gamedata::Unit> hero;
    platform::Ref<grid::Movement> heroMovement;
    platform::Ref<FogElement> fogPlane;
    platform::NotCloned<std::shared_ptr<platform::Texture2D>> texture;
    Point centre{0, 0};
};

} // namespace worldmap
