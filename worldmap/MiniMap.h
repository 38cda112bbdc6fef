#pragma once

// The HUD's small map: a background picture of the whole world (a block of pixels per cell) and a fog picture (a
// smaller block per cell, cleared where fog lifts), laid over the map's cells on the mini-map layer and filmed round
// the world camera's position into a render texture. The pictures are made once per scenario and kept by the
// scenario resources holder, so a world scene that starts again reuses them.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/AObject.h"
#include "grid/Pathfinder.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Renderers.h"

namespace gamedata {
class ScenarioResources;
class Unit;
} // namespace gamedata

namespace worldmap {

using platform::Quaternion;
using platform::Vector3;

class DynamicCamera;
class WorldMap;

class MiniMap : public foundation::AObject
{
    PLATFORM_COMPONENT(MiniMap)
public:
    using Point = grid::Pathfinder::Point;

    static constexpr int32_t DEFAULT_DEPTH = 16;

    platform::Ref<platform::Camera> miniMapCamera;
    std::shared_ptr<platform::Material> backgroundMaterial;
    std::shared_ptr<platform::Material> fogMaterial;
    std::shared_ptr<platform::Material> miniMapMaterial;
    // The two planes that show the pictures; Init lays them over the map's cells, the fog plane flipped, since its
    // picture has map row 0 at the bottom and the background's has it at the top.
    platform::Ref<platform::Node> backgroundPlane;
    platform::Ref<platform::Node> fogPlane;
    // A mark on the mini-map layer that the hero carries from its spawn on, so that the mini maps show where it
    // stands; the scene may give none.
    platform::Ref<platform::Node> heroMark;

    platform::Color waterColor{0.0f, 0.0f, 1.0f, 1.0f};
    platform::Color reefMainColor{0.5f, 0.5f, 0.5f, 1.0f};
    platform::Color reefBorderColor{0.5f, 0.5f, 0.5f, 1.0f};
    platform::Color defaultFogColor{0.0f, 0.0f, 0.0f, 0.0f};
    platform::Color clearFogColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t pixelsPerTile = 4;
    int32_t pixelsPerFog = 2;
    int32_t miniMapSize = 456;
    platform::RenderTexture::Format miniMapFormat = platform::RenderTexture::Format::Default;
    platform::Texture2D::Format backgroundFormat = platform::Texture2D::Format::RGB24;
    platform::Texture2D::Format fogFormat = platform::Texture2D::Format::RGBA32;

    // Takes the pictures from the holder, or draws them and leaves them there; points the camera at the render
    // texture and follows the map's fog from then on.
    void Init(WorldMap* worldMap, gamedata::ScenarioResources* resources);
    // The camera's view becomes half the world camera's vision range, and the mini map follows the world camera
    // from the hero's position on; the hero takes the mark. The player controller calls this.
    void OnHeroSpawned(gamedata::Unit* hero);

    // (pixelsPerTile x width) by (pixelsPerTile x height), map row 0 at the top.
    std::shared_ptr<platform::Texture2D> RenderBackground(WorldMap& worldMap) const;
    // (pixelsPerFog x width) by (pixelsPerFog x height), map row 0 at the bottom.
    std::shared_ptr<platform::Texture2D> RenderFog(WorldMap& worldMap);
    // n x n blocks, [x + y * n].
    std::vector<platform::Color> GenerateWaterTile(int32_t n) const;
    std::vector<platform::Color> GenerateReefTile(int32_t n) const;
    const std::vector<platform::Color>& GetFogBrushColors();
    // To the point's x and y; z is kept.
    void SetPosition(Vector3 point);

    const std::shared_ptr<platform::Texture2D>& fogTexture() const { return fog; }
    const std::shared_ptr<platform::RenderTexture>& miniMapTexture() const { return target; }

protected:
    void OnDestroy() override;

private:
    void OnFogUpdated(WorldMap* sender, uint8_t value, const std::vector<Point>& cells);
    void OnCameraMoved(DynamicCamera* sender, Vector3 displacement);
    void PaintBrush(platform::Texture2D& picture, const Point& cell);
    void LayPlanes(const WorldMap& worldMap);

    platform::Ref<WorldMap> map;
    platform::Ref<DynamicCamera> camera;
    // Kept by the scenario resources holder.
    std::shared_ptr<platform::Texture2D> fog;
    std::shared_ptr<platform::RenderTexture> target;
    std::vector<platform::Color> fogBrush;
};

// The world-map screen's picture of the whole world, filmed into a square render texture each time the screen
// opens.
class WorldMiniMap : public platform::Component
{
    PLATFORM_COMPONENT(WorldMiniMap)
public:
    static constexpr int32_t DEFAULT_DEPTH = 16;

    platform::Ref<platform::Camera> mapCamera;
    std::shared_ptr<platform::Material> mapMaterial;
    int32_t mapWidth = 456;
    int32_t mapHeight = 456;
    platform::RenderTexture::Format textureFormat = platform::RenderTexture::Format::Default;

    // The holder's texture, or a new one left there; the camera is framed on the whole map and films nothing until
    // Render.
    void Init(const WorldMap& worldMap, gamedata::ScenarioResources* resources);
    void Render();
};

// The treasure map: the surroundings of the hidden artifact filmed once, cut out piece by piece by a mask of the
// pieces found. When all are found its marker shows on the mini map, and the picture is filmed again with its own
// mark on the dig spot.
class TreasureMap : public foundation::AObject
{
    PLATFORM_COMPONENT(TreasureMap)
public:
    static constexpr int32_t DEFAULT_DEPTH = 16;

    platform::Ref<platform::Camera> mapCamera;
    platform::Ref<platform::Renderer> miniMapRenderer;
    // The dig spot's mark in the picture, on a layer only mapCamera films; the scene may give none.
    platform::Ref<platform::Renderer> mapMarkRenderer;
    // Reads the mask of found pieces as "_MaskTex".
    std::shared_ptr<platform::Material> mapMaterial;
    int32_t cols = 1;
    int32_t rows = 1;
    int32_t mapWidth = 512;
    int32_t mapHeight = 512;
    platform::RenderTexture::Format textureFormat = platform::RenderTexture::Format::Default;
    std::shared_ptr<platform::Texture2D> maskTextureSource;

    int32_t mapPieces() const { return cols * rows; }
    // Moves to the point (the hidden artifact's cell), films, and masks with the player's found pieces; the first
    // time in a scenario it makes the two textures and leaves them in the holder.
    void Init(Vector3 point, gamedata::ScenarioResources* resources);
    // The mask from the source with every piece not listed cleared; the marker shows once all are listed.
    void UpdateTreasureMap(const std::vector<int32_t>& pieces);
    void OnMapDiscovered();

    const std::shared_ptr<platform::Texture2D>& maskTexture() const { return mask; }

    // The film asked for by Init or the whole map, taken the frame after it was asked.
    void Update() override;

private:
    // One picture into the camera's texture.
    void Film();
    // Asks for a film in the next frame: the world's first frame after a load already builds everything else.
    void FilmNextFrame();

    int filmAskedAt = -1;

    // Kept by the scenario resources holder.
    std::shared_ptr<platform::Texture2D> mask;
};

} // namespace worldmap
