#pragma once

// The world renderer: turns the saved world record into scene objects, one tile per land cell chosen by its 3x3
// land neighbourhood, with its road piece, tree, rock or props on it, reefs, coast borders, creep materials and dig
// heaps. Every random choice is written into the cell's element byte of the record (bit 7 marks a made choice, bits
// 0-6 hold it), so a saved world looks the same every time it is shown.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/AObject.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace platform {
class Node;
}

namespace worldmap {

class CreepRenderer;
class Environment;
class MapTile;
class MapTileBorderData;
class MapTileData;
class WorldMap;

class MapRenderer : public foundation::AObject
{
    PLATFORM_COMPONENT(MapRenderer)
public:
    static constexpr int32_t DEFAULT_SETTING = 0;
    static constexpr int32_t CENTER_CREEP_TILE = 511;
    static constexpr int32_t INITED_LAYER = 7;
    static constexpr float ROAD_DEPTH = -0.01f;
    static constexpr float HEAP_DEPTH = -0.01f;

    // One art theme.
    class Setting
    {
    public:
        std::vector<std::shared_ptr<MapTileData>> tiles;
        // Dormant templates.
        std::vector<platform::Ref<Environment>> trees;
        std::vector<platform::Ref<Environment>> rocks;
        platform::Ref<Environment> props;
        platform::Ref<Environment> heap;
        std::vector<platform::Ref<platform::Node>> reefs;

        // Builds the land-mask lookup; a mask listed twice keeps its first record.
        void Init();
        // Every empty list or missing model, by name; such cells get nothing on them.
        std::vector<std::string> Problems() const;
        // nullptr when the mask is not listed.
        MapTileData* GetTileByMask(int32_t mask) const;
        // Fresh clones; nullptr for an index outside the list or a missing model.
        Environment* GetTree(int32_t index) const;
        Environment* GetRock(int32_t index) const;
        Environment* GetProps() const;
        Environment* GetHeap() const;
        // Never the index just below the previous result; -1 for an empty list.
        int32_t GetRandomTreeIndex() { return Pick(randomTreeIndex, trees.size()); }
        int32_t GetRandomRockIndex() { return Pick(randomRockIndex, rocks.size()); }
        int32_t GetRandomReefIndex() { return Pick(randomReefIndex, reefs.size()); }
        platform::Node* InstantiateReef(int32_t index, platform::Vector3 position, platform::Node* parent) const;

    private:
        static int32_t Pick(int32_t& last, size_t count);

        int32_t randomTreeIndex = 0;
        int32_t randomRockIndex = 0;
        int32_t randomReefIndex = 0;
        std::unordered_map<int32_t, MapTileData*> tilesDictionary;
    };

    struct Road
    {
        // Bits 1 up, 2 right, 4 down, 8 left.
        int32_t mask = 0;
        platform::Ref<Environment> element;
    };

    // Ground, coast, roads with their creep frames, rocks, props and reefs drawn from a few merged meshes per region
    // of regionSize x regionSize cells, built straight from the record and the art without a node per cell; a region
    // is merged again at the end of a frame in which the look of one of its cells changed, and only while it can be
    // seen. Swaying trees stay models of their own, made the first time their region is shown. The merged meshes,
    // and where trees and rocks stand, are kept for the run while the same world is shown again (after a battle,
    // say), so that a region that looks as it did is not built again; another world drops them. A tile is made only
    // when someone asks for it (GetTile), with its renderer off, so that what it reports and announces is as without
    // batches.
    bool batchRegions = false;
    int32_t regionSize = 16;
    // With batches: regions the main camera cannot see are switched off, trees and all, so trees far away neither
    // sway nor cost the draw anything; the meshes of regions under fog are not drawn either.
    bool cullRegions = true;

    platform::Ref<CreepRenderer> creepRenderer;
    std::shared_ptr<MapTileBorderData> borderData;
    std::vector<Setting> settings;
    std::vector<Road> roads;

    // Remembers the map, makes the tile grid and the rendered-cell grid of its size, both empty, and builds the
    // lookups of the art.
    virtual void Init(WorldMap* worldMap);
    // Cells x = left .. left + width - 1, rows y = top .. top + height - 1 (rows counted downward), each once; then
    // the dig heaps of the whole map.
    virtual void RenderRect(int32_t left, int32_t top, int32_t width, int32_t height);
    // With batches: the regions over cells left .. left + width - 1, rows top .. top + height - 1, are drawn whatever
    // the fog and the main camera's view, until the next frame's culling: for a camera that films the map away from
    // the view (the treasure map).
    void DrawCellsForFilm(int32_t left, int32_t top, int32_t width, int32_t height);
    // One dig heap on the cell.
    virtual void RenderHeap(int32_t x, int32_t y);
    // Re-applies creep to columns left .. left + width - 1 and rows top down to top - height + 1: here top is the
    // largest row.
    void UpdateCreep(int32_t left, int32_t top, int32_t width, int32_t height);

    // The cell's tile; nullptr for water, reefs, cells without art and cells off the map. With batches the tile is
    // made on the first call.
    MapTile* GetTile(int32_t x, int32_t y) const;
    // The cell has a tile and it is not a coast tile; makes no tile.
    bool IsMapTileCreepable(int32_t x, int32_t y) const;
    // The cell's block of the mini-map picture, as its tile gives it (MapTile::GetMiniMap); false for a cell without
    // a tile. Makes no tile.
    bool GetMiniMap(int32_t x, int32_t y, int32_t pixels, const platform::Color& waterColor,
                    std::vector<platform::Color>& block) const;
    // What GetMiniMap paints a cell without a made tile from: its art, and the environment mask it is painted with.
    // Cells that share both share the block. Nullptr for a cell with a made tile (which paints its own) or no art.
    const MapTileData* MiniMapArt(int32_t x, int32_t y, int32_t& environmentMask) const;

    // 3x3 masks, bit (dy + 1) * 3 + (dx + 1); cells off the map never set a bit.
    int32_t GetTileMask(int32_t x, int32_t y) const;
    int32_t GetEnvironmentMask(int32_t x, int32_t y) const;
    // 0 when the cell itself has no creep.
    int32_t GetCreepMask(int32_t x, int32_t y) const;
    // 1 up, 2 right, 4 down, 8 left: the neighbours that are road.
    int32_t GetRoadMask(int32_t x, int32_t y) const;
    // nullptr when the mask is not listed.
    Environment* GetRoadByMask(int32_t mask) const;

    static bool IsElementInided(uint8_t element) { return (element >> INITED_LAYER) & 1; }
    static int32_t GetElementValue(uint8_t element) { return element & 0x7f; }
    static uint8_t SetInitedFlag(uint8_t element) { return static_cast<uint8_t>(element ^ 0x80); }

    // The merged meshes' nodes of a region, one per material; none before the first merge.
    std::vector<platform::Node*> RegionNodes(int32_t regionX, int32_t regionY) const;
    size_t dirtyRegions() const { return dirty.size(); }
    // With batches: the tree models standing on the map.
    std::vector<Environment*> treeObjects() const;

    // The reefs and heaps made so far; with batches the reefs are drawn in their regions and none is made.
    const std::vector<platform::Ref<platform::Node>>& reefObjects() const { return reefList; }
    const std::vector<platform::Ref<Environment>>& heapObjects() const { return heapList; }

protected:
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && x < mapWidth && y >= 0 && y < mapHeight; }
    void SetTile(int32_t x, int32_t y, MapTile* tile);
    bool IsRendered(int32_t x, int32_t y) const { return renderMap[Index(x, y)] != 0; }
    void SetRendered(int32_t x, int32_t y) { renderMap[Index(x, y)] = 1; }
    void LateUpdate() override;

    platform::Ref<WorldMap> map;

private:
    size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(x) + static_cast<size_t>(y) * mapWidth; }
    uint8_t TileAt(int32_t x, int32_t y) const;
    void RenderCell(int32_t x, int32_t y);
    // The value stored in the cell's element byte when it is marked and below limit, else choose() stored marked.
    template <class Choose> int32_t StoredChoice(int32_t x, int32_t y, int32_t limit, Choose choose);

    // What a batched cell shows, as its tile would: the art, the choices made for it and its creep as last applied.
    struct Cell
    {
        enum class Element : uint8_t
        {
            None,
            Road,
            Props,
            Tree,
            Rock,
            Reef
        };
        const MapTileData* data = nullptr;
        platform::Vector2 jitter{0.0f};
        // The creep mask SetCreep was last given for, 0 for none; coast tiles never take creep.
        int16_t creepMask = 0;
        uint8_t customization = 0;
        uint8_t roadFrame = 0;
        Element element = Element::None;
        // The model's index, the road mask or the reef's index.
        uint8_t index = 0;
        bool border = false;
    };
    struct Region
    {
        std::vector<platform::Ref<MapTile>> tiles;
        // With batches: the cells in the order they were rendered, and their trees.
        std::vector<uint32_t> cells;
        std::vector<platform::Ref<Environment>> trees;
        std::vector<platform::Ref<platform::Node>> merged;
        bool shown = true;
        // Its trees are made the first time it is shown.
        bool treesMade = false;
        // Under fog to a cell beyond its edges: its meshes would only be hidden by the fog, so they are not drawn
        // (nor made). Its trees follow the view alone.
        bool fogged = false;
        // In the dirty list: the walk of a whole map marks each region once per cell.
        bool queued = false;
        bool drawn() const { return shown && !fogged; }
    };
    void CullRegions();
    bool UnderFog(size_t region) const;
    void ShowRegion(Region& region, bool shown);
    void OnTileMade(int32_t x, int32_t y, MapTile* tile);
    void MarkDirty(int32_t x, int32_t y);
    size_t RegionOf(int32_t x, int32_t y) const
    {
        return static_cast<size_t>(x / regionSize + (y / regionSize) * RegionColumns());
    }
    // Gathers the region's meshes by look, then builds and emits one mesh for each (worldmap/MapRegions.cpp).
    void Merge(size_t region);
    struct RegionPart;
    std::vector<RegionPart> GatherRegion(const Region& region);
    // Kept meshes of a region that still looks the same are emitted again; the others are built.
    void EmitRegion(Region& region, size_t index, const std::vector<RegionPart>& parts);
    static std::shared_ptr<platform::Mesh> BuildRegionMesh(const RegionPart& part, size_t index);
    // Merges the dirty regions that are drawn; the others wait.
    void MergeDrawn();
    void AddRegionNode(Region& region, size_t index, std::shared_ptr<platform::Mesh> mesh,
                       std::shared_ptr<platform::Material> material);
    // With batches: what the region's cells show, for the meshes kept across scenes.
    uint64_t RegionContent(const Region& region) const;
    void BatchCell(int32_t x, int32_t y, int32_t landMask, const MapTileData& art, uint8_t t);
    std::shared_ptr<platform::Material> CellMaterial(const Cell& cell) const;
    bool CellCreeped(const Cell& cell) const;
    // Applies the cell's creep as SetCreep would on its tile; true when what the region draws of it changed.
    bool ApplyCreep(int32_t x, int32_t y, int32_t creepMask);
    Environment* CellModel(const Cell& cell) const;
    Environment* TreeAt(int32_t x, int32_t y) const;
    void MakeTree(uint32_t cellIndex);
    void MakeTrees(bool rendering);
    // Within RenderRect's own end-of-frame pass.
    bool rendering = false;
    MapTile* MakeTile(int32_t x, int32_t y) const;
    // The material a merged mesh draws a renderer's material with, and the main texture's scale (x, y) and offset
    // (z, w) that go into the merged uvs instead.
    struct Look
    {
        std::shared_ptr<platform::Material> material;
        platform::Vector4 uvTransform;
        // What the material shows, the same for its look-alike in the next scene's art.
        std::string signature;
    };
    static platform::Vector4 PlainUv() { return platform::Vector4(1.0f, 1.0f, 0.0f, 0.0f); }
    const Look& LookOf(const std::shared_ptr<platform::Material>& material);
    int32_t RegionColumns() const { return (mapWidth + regionSize - 1) / regionSize; }

    int32_t mapWidth = 0;
    int32_t mapHeight = 0;
    std::vector<Region> regions;
    std::vector<size_t> dirty;
    std::vector<Look> looks;
    std::unordered_map<const platform::Material*, std::pair<std::weak_ptr<platform::Material>, size_t>> lookMemo;
    // [x + y * width]; with batches the tiles are made on demand.
    mutable std::vector<platform::Ref<MapTile>> tilesMap;
    std::vector<Cell> cellsMap;
    std::unordered_map<uint32_t, platform::Ref<Environment>> treesMap;
    std::vector<uint8_t> renderMap;
    std::unordered_map<int32_t, platform::Ref<Environment>> roadsDictionary;
    std::vector<platform::Ref<platform::Node>> reefList;
    std::vector<platform::Ref<Environment>> heapList;
};

} // namespace worldmap
