/*
 * Builds and updates three map pictures: the mini map that follows the camera, a picture of the
 * whole world, and the treasure map whose pieces appear as they are found. MiniMap::Init paints a
 * background and a fog texture, lays them on planes over the cells and gives the camera a render
 * texture to draw into; afterwards OnFogUpdated clears fog patches and OnCameraMoved shifts the
 * view. The textures are kept in ScenarioResources, so a later Init takes them up again instead of
 * making new ones. TreasureMap delays its filming to a later frame through filmAskedAt, which
 * Update checks.
 */
#include "worldmap/MiniMap.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "foundation/Game.h"
#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Node.h"
#include "platform/Numbers.h"
#include "platform/Time.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/MapRenderer.h"
#include "worldmap/MapTile.h"
#include "worldmap/WorldMap.h"

namespace worldmap {

using platform::Color;
using platform::Texture2D;

namespace {

// A plane on the map's cells: cell (x, y) spans x - 0.5 .. x + 0.5 and -y - 0.5 .. -y + 0.5 of the map's space.
void LayOverCells(platform::Node* plane, const WorldMap& worldMap, bool flipRows)
{
    if (!plane)
        return;
    const float w = static_cast<float>(worldMap.width());
    const float h = static_cast<float>(worldMap.height());
    const Vector3 z(0.0f, 0.0f, plane->localPosition().z);
    // Cell centres run from 0 to w - 1, so the middle is half of that, not of w. A map of 4 x 3
    // cells is centred on (1.5, -1) and spans -0.5 to 3.5 in x. The plane keeps its own depth,
    // which orders it against the other planes.
    plane->SetLocalPosition(Vector3((w - 1.0f) * 0.5f, -(h - 1.0f) * 0.5f, 0.0f) + z);
    // The negative height mirrors a picture whose first pixel row is map row 0, so that this row
    // lands on the northern edge.
    plane->SetLocalScale(Vector3(w, flipRows ? -h : h, 1.0f));
}

} // namespace

void MiniMap::Init(WorldMap* worldMap, gamedata::ScenarioResources* resources)
{
    map = worldMap;
    if (!worldMap || !resources)
        return;
    // The background texture stands for the whole set: the fog and render textures are stored
    // along with it in the other branch.
    if (resources->miniMapTexture) {
        if (backgroundMaterial)
            backgroundMaterial->SetMainTexture(resources->miniMapTexture);
        // This is the same texture the resources hold, not a copy, so patches cleared by
        // OnFogUpdated are still clear when a later Init takes it up. The map's fog is not read
        // again here.
        fog = std::shared_ptr<Texture2D>(resources->fogMapTexture);
        if (fogMaterial)
            fogMaterial->SetMainTexture(fog);
        target = std::shared_ptr<platform::RenderTexture>(resources->miniMapRenderTexture);
    } else {
        foundation::LogTimer::Init(this);
        std::shared_ptr<Texture2D> background = RenderBackground(*worldMap);
        // The log texts are kept as they have always read.
        foundation::LogTimer::Log(this, "Mini Map Background Rendere", true);
        if (backgroundMaterial)
            backgroundMaterial->SetMainTexture(background);
        fog = RenderFog(*worldMap);
        foundation::LogTimer::Log(this, "Mini Map Fog Rendere", false);
        if (fogMaterial)
            fogMaterial->SetMainTexture(fog);
        // The background is moved away here, so the material has to receive it first. The fog is
        // copied, as OnFogUpdated goes on painting into it.
        resources->miniMapTexture = std::move(background);
        resources->fogMapTexture = fog;
        target = std::make_shared<platform::RenderTexture>(miniMapSize, miniMapSize, DEFAULT_DEPTH, miniMapFormat);
        target->name = "Mini Map";
        resources->miniMapRenderTexture = target;
    }
    LayOverCells(backgroundPlane.get(), *worldMap, false);
    LayOverCells(fogPlane.get(), *worldMap, true);
    if (platform::Camera* c = miniMapCamera.get()) {
        c->targetTexture = target;
        c->SetEnabled(true);
    }
    if (miniMapMaterial)
        miniMapMaterial->SetMainTexture(target);
    // A second Init (the scenario's, after the scene's own) must not paint every patch twice.
    worldMap->onFogUpdated.Remove(this, &MiniMap::OnFogUpdated);
    worldMap->onFogUpdated.Add(this, &MiniMap::OnFogUpdated);
}

void MiniMap::OnDestroy()
{
    // Both events must let go of this object, or they would call into it after its destruction.
    if (WorldMap* m = map.get())
        m->onFogUpdated.Remove(this, &MiniMap::OnFogUpdated);
    if (DynamicCamera* c = camera.get())
        c->onPositionUpdated.Remove(this, &MiniMap::OnCameraMoved);
}

void MiniMap::OnHeroSpawned(gamedata::Unit* hero)
{
    DynamicCamera* world = DynamicCamera::Find();
    if (world) {
        // The orthographic size is half the visible height, so the mini map shows visionRange
        // units from bottom to top.
        if (platform::Camera* c = miniMapCamera.get())
            c->orthographicSize = world->visionRange * 0.5f;
        // Also drops the earlier subscription when the camera is still the same one, so a second
        // hero spawn does not make OnCameraMoved run twice per move.
        if (DynamicCamera* old = camera.get())
            old->onPositionUpdated.Remove(this, &MiniMap::OnCameraMoved);
        camera = world;
        world->onPositionUpdated.Add(this, &MiniMap::OnCameraMoved);
    }
    // Without a hero the mini map still follows the camera, but it stays where it is until the
    // camera moves.
    if (!hero)
        return;
    SetPosition(hero->position());
    if (platform::Node* mark = heroMark.get()) {
        // Its own depth is kept as a lift towards the mini-map camera, over the fog picture.
        const float lift = mark->localPosition().z;
        // The depth is read before this and written back unchanged afterwards, so a later spawn
        // finds the same lift again.
        mark->SetParent(hero->node(), false);
        mark->SetLocalPosition(Vector3(0.0f, 0.0f, lift));
        mark->SetActive(true);
    }
}

void MiniMap::OnCameraMoved(DynamicCamera* sender, Vector3)
{
    // The event carries the displacement; the mini map follows where the camera is.
    if (sender)
        SetPosition(sender->position());
}

// Takes over x and y only. The points come from the hero or the world camera, whose depth must not
// shift the mini map's own.
void MiniMap::SetPosition(Vector3 point)
{
    AObject::SetPosition(Vector3(point.x, point.y, position().z));
}

// Water and reef cells use two blocks prepared in advance. Other cells ask the renderer for art
// whose block can be shared, then for the block of a made tile, and fall back to water when there
// is neither.
std::shared_ptr<Texture2D> MiniMap::RenderBackground(WorldMap& worldMap) const
{
    const int32_t n = pixelsPerTile;
    const int32_t width = worldMap.width();
    const int32_t height = worldMap.height();
    auto picture = std::make_shared<Texture2D>(n * width, n * height, backgroundFormat);
    picture->wrapMode = platform::Texture::Wrap::Clamp;
    picture->name = "Mini Map Background";
    // Painted once a scenario and never read back: the renderer's copy is the only one kept.
    picture->SetReleasedAfterUpload(true);
    // In bytes once: most of an archipelago is sea, and the picture is a world's cells times n x n pixels.
    const auto bytes = [](const std::vector<Color>& colors) {
        std::vector<platform::Color32> converted(colors.size());
        std::transform(colors.begin(), colors.end(), converted.begin(), platform::ToColor32);
        return converted;
    };
    const std::vector<platform::Color32> water = bytes(GenerateWaterTile(n));
    const std::vector<platform::Color32> reef = bytes(GenerateReefTile(n));
    const MapRenderer* renderer = worldMap.mapRenderer.get();
    const worldgen::WorldMapData& data = worldMap.data();
    std::vector<Color> block;
    // Land cells without a made tile of their own that share their art and environment mask share one block.
    std::map<std::pair<const MapTileData*, int32_t>, std::vector<platform::Color32>> painted;
    // Row by row of the picture, as it lies in memory.
    for (int32_t i = 0; i < height; ++i) {
        // Map row 0, the northern edge, is the top of the picture.
        const int32_t y = height - 1 - i;
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t tile = data.GetTile(x, y);
            // Starts at 0 for each cell, since it is half of the key under which the block is
            // shared.
            int32_t environmentMask = 0;
            if (tile == worldgen::WorldGenerator::WATER) {
                picture->SetPixels32(x * n, i * n, n, n, water);
            } else if (tile == worldgen::WorldGenerator::REEF) {
                picture->SetPixels32(x * n, i * n, n, n, reef);
            } else if (const MapTileData* art = renderer ? renderer->MiniMapArt(x, y, environmentMask) : nullptr) {
                // The lookup inserts an empty block for a new pair of art and mask; being empty is
                // the sign that it has yet to be painted.
                std::vector<platform::Color32>& bytesOfArt = painted[{art, environmentMask}];
                if (bytesOfArt.empty() && renderer->GetMiniMap(x, y, n, waterColor, block))
                    bytesOfArt = bytes(block);
                picture->SetPixels32(x * n, i * n, n, n, bytesOfArt);
            } else if (renderer && renderer->GetMiniMap(x, y, n, waterColor, block)) {
                // A made tile paints its own block.
                picture->SetPixels(x * n, i * n, n, n, block);
            } else {
                picture->SetPixels32(x * n, i * n, n, n, water);
            }
        }
    }
    picture->Apply();
    return picture;
}

// Starts from a picture covered all over and clears the cells whose fog value is 0. Unlike the
// background it is not released after upload, because OnFogUpdated paints into it later.
std::shared_ptr<Texture2D> MiniMap::RenderFog(WorldMap& worldMap)
{
    const int32_t m = pixelsPerFog;
    auto picture = std::make_shared<Texture2D>(m * worldMap.width(), m * worldMap.height(), fogFormat);
    picture->wrapMode = platform::Texture::Wrap::Clamp;
    picture->name = "Mini Map Fog";
    picture->SetPixels32(
        std::vector<platform::Color32>(static_cast<size_t>(picture->width()) * static_cast<size_t>(picture->height()),
                                       platform::ToColor32(defaultFogColor)));
    for (int32_t x = 0; x < worldMap.width(); ++x)
        for (int32_t y = 0; y < worldMap.height(); ++y)
            if (worldMap.GetFog(x, y) == 0)
                PaintBrush(*picture, {x, y});
    picture->Apply();
    return picture;
}

void MiniMap::PaintBrush(Texture2D& picture, const Point& cell)
{
    const int32_t m = pixelsPerFog;
    // Rows are not reversed as in RenderBackground; the mirrored fog plane makes up for that. With
    // 4 pixels per cell, cell (2, 1) starts at pixel (8, 4).
    picture.SetPixels(cell.x * m, cell.y * m, m, m, GetFogBrushColors());
}

void MiniMap::OnFogUpdated(WorldMap*, uint8_t value, const std::vector<Point>& cells)
{
    Texture2D* picture = fog.get();
    // Only a change to 0 is painted, so a patch once cleared stays clear in the picture even if
    // the cell gets another fog value.
    if (value != 0 || cells.empty() || !picture)
        return;
    for (const Point& cell : cells)
        PaintBrush(*picture, cell);
    // One upload after the loop serves the whole batch of cells.
    picture->Apply();
}

std::vector<Color> MiniMap::GenerateWaterTile(int32_t n) const
{
    return std::vector<Color>(static_cast<size_t>(std::max(n, 0) * std::max(n, 0)), waterColor);
}

// Draws a disc of the main colour with a border ring, and water outside it. Pixels are sorted by
// their rounded distance from the block's centre against h, half the block size. With n of 8 the
// centre is 3.5 and h is 4: (0, 0) lies at 4.95, rounded to 5, and is water, (1, 0) at 4.30 is
// border, and (2, 1) at 2.92 keeps the main colour.
std::vector<Color> MiniMap::GenerateReefTile(int32_t n) const
{
    if (n <= 0)
        return {};
    std::vector<Color> block(static_cast<size_t>(n * n), reefMainColor);
    const float c = static_cast<float>(n - 1) / 2.0f;
    const int32_t h = n / 2;
    auto at = [&](int32_t x, int32_t y) -> Color& { return block[static_cast<size_t>(x + y * n)]; };
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            const float dx = static_cast<float>(x) - c;
            const float dy = static_cast<float>(y) - c;
            const int32_t d = platform::RoundToEvenInt(std::sqrt(dx * dx + dy * dy));
            if (d == h) {
                at(x, y) = reefBorderColor;
            } else if (d > h) {
                at(x, y) = waterColor;
                // Thickens the ring on the pixels diagonal to a water pixel. The visiting order
                // counts: a diagonal pixel in the next column is visited later and turns to water
                // if it lies outside too, while one in the previous column keeps the border colour
                // given here.
                for (const auto& [ox, oy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
                    const int32_t nx = x + ox;
                    const int32_t ny = y + oy;
                    if (nx >= 0 && ny >= 0 && nx < n && ny < n)
                        at(nx, ny) = reefBorderColor;
                }
            }
        }
    }
    return block;
}

const std::vector<Color>& MiniMap::GetFogBrushColors()
{
    // Filled once and then reused, so later changes of clearFogColor or pixelsPerFog do not reach
    // the brush.
    if (fogBrush.empty())
        fogBrush.assign(static_cast<size_t>(pixelsPerFog * pixelsPerFog), clearFogColor);
    return fogBrush;
}

void WorldMiniMap::Init(const WorldMap& worldMap, gamedata::ScenarioResources* resources)
{
    std::shared_ptr<platform::RenderTexture> texture;
    if (resources)
        texture = resources->worldMiniMapRenderTexture;
    // Without resources there is nowhere to keep the texture, so every such Init makes a new one.
    if (!texture) {
        texture = std::make_shared<platform::RenderTexture>(mapWidth, mapHeight, DEFAULT_DEPTH, textureFormat);
        texture->name = "World Mini Map";
        if (resources)
            resources->worldMiniMapRenderTexture = texture;
    }
    if (mapMaterial)
        mapMaterial->SetMainTexture(texture);
    platform::Camera* c = mapCamera.get();
    if (!c)
        return;
    c->targetTexture = texture;
    // The camera stays disabled and draws only when Render asks it to.
    c->SetEnabled(false);
    // The whole map, centred, in a square picture.
    const float w = static_cast<float>(worldMap.width());
    const float h = static_cast<float>(worldMap.height());
    c->orthographic = true;
    // The longer side decides: a map of 100 x 60 cells gets size 50, which shows 100 units from
    // bottom to top, around the centre (49.5, -29.5).
    c->orthographicSize = std::max(w, h) * 0.5f;
    const Vector3 at = c->node()->position();
    c->node()->SetPosition(Vector3((w - 1.0f) * 0.5f, -(h - 1.0f) * 0.5f, at.z));
}

void WorldMiniMap::Render()
{
    if (platform::Camera* c = mapCamera.get())
        c->Render();
}

// The first Init for a scenario makes the render texture and the mask and stores both; a later one
// takes them up again. Either way a new film is asked for, while the position is set even without
// resources.
void TreasureMap::Init(Vector3 point, gamedata::ScenarioResources* resources)
{
    SetPosition(point);
    if (!resources)
        return;
    const std::vector<int32_t>& found = resources->scenarioData.player.map;
    platform::Camera* c = mapCamera.get();
    if (!resources->treasureMapTexture) {
        auto texture = std::make_shared<platform::RenderTexture>(mapWidth, mapHeight, DEFAULT_DEPTH, textureFormat);
        texture->name = "Treasure Map";
        if (c)
            c->targetTexture = texture;
        // Asked for before UpdateTreasureMap runs: if all pieces are already found,
        // OnMapDiscovered sees the waiting film and leaves the mark to it instead of filming at
        // once.
        FilmNextFrame();
        if (mapMaterial)
            mapMaterial->SetMainTexture(texture);
        resources->treasureMapTexture = texture;
        if (maskTextureSource) {
            // A texture of its own, because UpdateTreasureMap blanks blocks in it and needs the
            // source whole to start from each time.
            mask = std::make_shared<Texture2D>(maskTextureSource->width(), maskTextureSource->height(),
                                               maskTextureSource->format());
            mask->wrapMode = platform::Texture::Wrap::Clamp;
            mask->name = "Treasure Map Mask";
        }
        resources->treasureMaskTexture = mask;
        if (mapMaterial)
            mapMaterial->SetTexture("_MaskTex", mask);
        UpdateTreasureMap(found);
        return;
    }
    if (c)
        c->targetTexture = resources->treasureMapTexture;
    FilmNextFrame();
    mask = std::shared_ptr<Texture2D>(resources->treasureMaskTexture);
    if (mapMaterial) {
        mapMaterial->SetMainTexture(resources->treasureMapTexture);
        mapMaterial->SetTexture("_MaskTex", mask);
    }
    // The stored mask already shows the pieces, so only the marks have to be switched on.
    if (static_cast<int32_t>(found.size()) == mapPieces())
        OnMapDiscovered();
}

void TreasureMap::UpdateTreasureMap(const std::vector<int32_t>& pieces)
{
    Texture2D* picture = mask.get();
    if (picture && maskTextureSource && cols > 0 && rows > 0) {
        const int32_t blockWidth = picture->width() / cols;
        const int32_t blockHeight = picture->height() / rows;
        // Restores the full mask first, so that a piece found since the last call shows again; the
        // blocks of pieces still missing are then blanked with zero alpha. Pieces are numbered row
        // by row: with 3 columns, column 2 of row 1 is piece 5.
        picture->SetPixels32(maskTextureSource->pixels32());
        const std::vector<Color> clear(static_cast<size_t>(blockWidth * blockHeight), Color{0.0f, 0.0f, 0.0f, 0.0f});
        for (int32_t col = 0; col < cols; ++col)
            for (int32_t row = 0; row < rows; ++row)
                if (std::find(pieces.begin(), pieces.end(), col + cols * row) == pieces.end())
                    picture->SetPixels(col * blockWidth, row * blockHeight, blockWidth, blockHeight, clear);
        picture->Apply();
    }
    // Compares the number of entries, so the list has to name each piece once. This runs even when
    // there is no mask to paint.
    if (static_cast<int32_t>(pieces.size()) == mapPieces())
        OnMapDiscovered();
}

void TreasureMap::OnMapDiscovered()
{
    if (platform::Renderer* marker = miniMapRenderer.get())
        marker->SetEnabled(true);
    // The picture was filmed without its mark: the whole map shows where to dig.
    platform::Renderer* mark = mapMarkRenderer.get();
    // A mark that is already on means the picture has been filmed with it or soon will be, so
    // repeated calls do not film again.
    if (!mark || mark->enabled())
        return;
    mark->SetEnabled(true);
    // A film already asked for takes the mark too.
    if (filmAskedAt < 0)
        Film();
}

void TreasureMap::FilmNextFrame()
{
    filmAskedAt = platform::Time::frameCount();
}

void TreasureMap::Update()
{
    // The film waits for a later frame than the one that asked: asked in frame 120, it is taken by
    // the first Update from frame 121 on. A negative value means that none is waiting.
    if (filmAskedAt < 0 || platform::Time::frameCount() <= filmAskedAt)
        return;
    filmAskedAt = -1;
    Film();
}

// Has the map's art drawn around this object's position and then renders the camera once into its
// target texture. Without a target it does nothing; without a world or its renderer the camera
// still renders.
void TreasureMap::Film()
{
    platform::Camera* c = mapCamera.get();
    if (!c || !c->targetTexture)
        return;
    // The map's art is drawn only round the world camera and out of the fog: round the artifact, for this film.
    WorldMap* world = WorldMap::Find();
    if (MapRenderer* art = world ? world->mapRenderer.get() : nullptr) {
        const grid::Pathfinder::Point cell = static_cast<grid::Map*>(world)->WorldToMapPoint(position());
        // The larger half extent of the view in cells, rounded up, plus one cell of margin. Size 5
        // with aspect 1.5 gives 7.5, so 8 + 1 = 9, and a square of 19 x 19 cells is drawn with the
        // position's cell in the middle.
        const int32_t reach = static_cast<int32_t>(std::ceil(c->orthographicSize * std::max(1.0f, c->aspect()))) + 1;
        art->DrawCellsForFilm(cell.x - reach, cell.y - reach, 2 * reach + 1, 2 * reach + 1);
    }
    c->Render();
}

} // namespace worldmap
