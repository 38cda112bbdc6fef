#include "worldmap/MapRenderer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "foundation/Game.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Renderers.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/CreepRenderer.h"
#include "worldmap/Environment.h"
#include "worldmap/MapTile.h"
#include "worldmap/MapTileBorderData.h"
#include "worldmap/MapTileData.h"
#include "worldmap/Road.h"
#include "worldmap/WorldMap.h"

namespace worldmap {

using worldgen::WorldGenerator;

namespace {

Environment* CloneOf(const platform::Ref<Environment>& model)
{
    const Environment* original = model.get();
    return original ? original->Instantiate() : nullptr;
}

template <class T> Environment* CloneAt(const std::vector<platform::Ref<T>>& list, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return nullptr;
    return CloneOf(list[static_cast<size_t>(index)]);
}

} // namespace

// --- Setting ---

void MapRenderer::Setting::Init()
{
    tilesDictionary.clear();
    for (const std::shared_ptr<MapTileData>& tile : tiles)
        if (tile)
            for (int32_t mask : tile->masks)
                tilesDictionary.emplace(mask, tile.get());
}

std::vector<std::string> MapRenderer::Setting::Problems() const
{
    std::vector<std::string> problems;
    if (trees.empty())
        problems.emplace_back("trees: empty");
    if (rocks.empty())
        problems.emplace_back("rocks: empty");
    if (reefs.empty())
        problems.emplace_back("reefs: empty");
    if (!props)
        problems.emplace_back("props: missing");
    if (!heap)
        problems.emplace_back("heap: missing");
    for (const std::shared_ptr<MapTileData>& tile : tiles)
        if (tile && !tile->mapTile)
            problems.push_back("tiles[" + tile->name + "]: no template");
    return problems;
}

MapTileData* MapRenderer::Setting::GetTileByMask(int32_t mask) const
{
    const auto found = tilesDictionary.find(mask);
    return found == tilesDictionary.end() ? nullptr : found->second;
}

Environment* MapRenderer::Setting::GetTree(int32_t index) const
{
    return CloneAt(trees, index);
}

Environment* MapRenderer::Setting::GetRock(int32_t index) const
{
    return CloneAt(rocks, index);
}

Environment* MapRenderer::Setting::GetProps() const
{
    return CloneOf(props);
}

Environment* MapRenderer::Setting::GetHeap() const
{
    return CloneOf(heap);
}

platform::Node* MapRenderer::Setting::InstantiateReef(int32_t index, platform::Vector3 position,
                                                      platform::Node* parent) const
{
    if (index < 0 || static_cast<size_t>(index) >= reefs.size())
        return nullptr;
    const platform::Node* original = reefs[static_cast<size_t>(index)].get();
    return original ? platform::Instantiate(original, position, platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), parent)
                    : nullptr;
}

int32_t MapRenderer::Setting::Pick(int32_t& last, size_t count)
{
    // An empty list would divide by zero below.
    if (count == 0)
        return -1;
    const int32_t n = static_cast<int32_t>(count);
    const int32_t r = platform::Random::Range(0, n - 1);
    last = (last + r) % n;
    return last;
}

// --- MapRenderer ---

void MapRenderer::Init(WorldMap* worldMap)
{
    map = worldMap;
    mapWidth = worldMap ? worldMap->width() : 0;
    mapHeight = worldMap ? worldMap->height() : 0;
    const size_t cells = static_cast<size_t>(mapWidth) * static_cast<size_t>(mapHeight);
    tilesMap.assign(cells, {});
    renderMap.assign(cells, 0);
    for (Region& region : regions)
        for (const platform::Ref<platform::Node>& merged : region.merged)
            if (platform::Node* n = merged.get())
                platform::Destroy(n);
    regions.clear();
    dirty.clear();
    if (batchRegions && regionSize > 0)
        regions.resize(static_cast<size_t>(RegionColumns()) *
                       static_cast<size_t>((mapHeight + regionSize - 1) / regionSize));
    for (Setting& setting : settings) {
        setting.Init();
        for (const std::string& problem : setting.Problems())
            platform::Log("MapRenderer: settings: " + problem);
    }
    roadsDictionary.clear();
    for (const Road& road : roads)
        roadsDictionary.emplace(road.mask, road.element);
}

MapTile* MapRenderer::GetTile(int32_t x, int32_t y) const
{
    return Contains(x, y) ? tilesMap[Index(x, y)].get() : nullptr;
}

bool MapRenderer::IsMapTileCreepable(int32_t x, int32_t y) const
{
    const MapTile* tile = GetTile(x, y);
    return tile && !tile->border;
}

void MapRenderer::SetTile(int32_t x, int32_t y, MapTile* tile)
{
    if (Contains(x, y))
        tilesMap[Index(x, y)] = tile;
}

uint8_t MapRenderer::TileAt(int32_t x, int32_t y) const
{
    WorldMap* world = map.get();
    return world && Contains(x, y) ? world->data().GetTile(x, y) : WorldGenerator::WATER;
}

template <class Mark> static int32_t NeighbourMask(int32_t x, int32_t y, Mark mark)
{
    int32_t mask = 0;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if (mark(x + dx, y + dy))
                mask |= 1 << ((dy + 1) * 3 + (dx + 1));
    return mask;
}

int32_t MapRenderer::GetTileMask(int32_t x, int32_t y) const
{
    return NeighbourMask(x, y, [this](int32_t cx, int32_t cy) {
        const uint8_t t = TileAt(cx, cy);
        return Contains(cx, cy) && t != WorldGenerator::WATER && t != WorldGenerator::REEF;
    });
}

int32_t MapRenderer::GetEnvironmentMask(int32_t x, int32_t y) const
{
    return NeighbourMask(x, y, [this](int32_t cx, int32_t cy) {
        const uint8_t t = TileAt(cx, cy);
        return Contains(cx, cy) && (t == WorldGenerator::FOREST || t == WorldGenerator::ROCK);
    });
}

int32_t MapRenderer::GetCreepMask(int32_t x, int32_t y) const
{
    const WorldMap* world = map.get();
    if (!world || world->GetCreep(x, y) <= 0)
        return 0;
    return NeighbourMask(x, y, [world](int32_t cx, int32_t cy) { return world->GetCreep(cx, cy) > 0; });
}

int32_t MapRenderer::GetRoadMask(int32_t x, int32_t y) const
{
    auto road = [this](int32_t cx, int32_t cy) { return Contains(cx, cy) && TileAt(cx, cy) == WorldGenerator::ROAD; };
    return (road(x, y - 1) ? 1 : 0) | (road(x + 1, y) ? 2 : 0) | (road(x, y + 1) ? 4 : 0) | (road(x - 1, y) ? 8 : 0);
}

Environment* MapRenderer::GetRoadByMask(int32_t mask) const
{
    const auto found = roadsDictionary.find(mask);
    return found == roadsDictionary.end() ? nullptr : found->second.get();
}

template <class Choose> int32_t MapRenderer::StoredChoice(int32_t x, int32_t y, int32_t limit, Choose choose)
{
    worldgen::WorldMapData& record = map->data();
    const uint8_t element = record.GetElement(x, y);
    // A stored value beyond the current art (a damaged or older save) is chosen again and rewritten.
    if (IsElementInided(element) && GetElementValue(element) < limit)
        return GetElementValue(element);
    const int32_t value = choose();
    if (value >= 0)
        record.SetElement(x, y, SetInitedFlag(static_cast<uint8_t>(value & 0x7f)));
    return value;
}

void MapRenderer::RenderRect(int32_t left, int32_t top, int32_t width, int32_t height)
{
    foundation::LogTimer::Init(this);
    if (map && !settings.empty()) {
        for (int32_t x = left; x < left + width; ++x)
            for (int32_t y = top; y < top + height; ++y)
                if (Contains(x, y) && !IsRendered(x, y))
                    RenderCell(x, y);
        for (const worldgen::WorldMapData::Coordinate& dug : map->data().digging)
            RenderHeap(dug.x, dug.y);
        // Merged now, so that the first frame shows them.
        LateUpdate();
    }
    foundation::LogTimer::Log(this, "Render Map", false);
}

void MapRenderer::RenderCell(int32_t x, int32_t y)
{
    Setting& setting = settings[DEFAULT_SETTING];
    WorldMap& world = *map;
    const platform::Vector3 tilePosition = position() + platform::Vector3(x, -y, 0);
    const uint8_t t = TileAt(x, y);
    if (t == WorldGenerator::WATER)
        return;
    if (t == WorldGenerator::REEF) {
        const int32_t index = StoredChoice(x, y, static_cast<int32_t>(setting.reefs.size()),
                                           [&] { return setting.GetRandomReefIndex(); });
        if (platform::Node* reef = setting.InstantiateReef(index, world.MapToWorldPoint(x, y, true), node()))
            reefList.emplace_back(reef);
        return;
    }
    const int32_t landMask = GetTileMask(x, y);
    if (const MapTileData* art = setting.GetTileByMask(landMask)) {
        MapTile* tile = art->Instantiate(tilePosition, rotation(), node());
        if (tile) {
            SetTile(x, y, tile);
            const float rowDepth = world.MapToWorldPoint(x, y, true).z;
            if (t == WorldGenerator::GROUND) {
                if (tile->customizable()) {
                    const int32_t variant =
                        StoredChoice(x, y, static_cast<int32_t>(art->materials.size()), [&]() -> int32_t {
                            const platform::Vector3 above = tilePosition + platform::Vector3(0.0f, 1.0f, 0.0f);
                            return world.CheckTileTypes(
                                       above, {WorldGenerator::GROUND, WorldGenerator::FOREST, WorldGenerator::ROAD})
                                       ? art->GetRandomMaterialIndex()
                                       : 0;
                        });
                    tile->Customize(variant);
                }
            } else if (t == WorldGenerator::ROAD) {
                const int32_t mask = StoredChoice(x, y, 16, [&] { return GetRoadMask(x, y); });
                if (Environment* model = GetRoadByMask(mask))
                    tile->SetElement(model->Instantiate(), ROAD_DEPTH);
            } else if (t == WorldGenerator::PROPS) {
                tile->SetElement(setting.GetProps(), rowDepth);
            } else if (t == WorldGenerator::FOREST || t == WorldGenerator::ROCK) {
                const int32_t environmentMask = GetEnvironmentMask(x, y);
                const bool forest = t == WorldGenerator::FOREST;
                const int32_t count = static_cast<int32_t>(forest ? setting.trees.size() : setting.rocks.size());
                const int32_t index = StoredChoice(
                    x, y, count, [&] { return forest ? setting.GetRandomTreeIndex() : setting.GetRandomRockIndex(); });
                Environment* element = forest ? setting.GetTree(index) : setting.GetRock(index);
                tile->SetEnvironment(element, rowDepth, environmentMask);
            }
            if (tile->border) {
                if (MapTileBorderData* borders = borderData.get())
                    borders->Instantiate(tile, landMask);
                tile->SetCreep(nullptr);
            } else {
                const int32_t creepMask = GetCreepMask(x, y);
                CreepRenderer* creep = creepRenderer.get();
                tile->SetCreep(creepMask < 1 || !creep ? nullptr
                                                       : creep->GetCreepMaterial(creepMask, tile->customization));
            }
            OnTileMade(x, y, tile);
        }
    }
    SetRendered(x, y);
}

void MapRenderer::RenderHeap(int32_t x, int32_t y)
{
    if (settings.empty())
        return;
    Environment* heap = settings[DEFAULT_SETTING].GetHeap();
    if (!heap || !map)
        return;
    const platform::Vector3 at = map->MapToWorldPoint(x, y, false);
    heap->SetParent(node());
    heap->SetPosition(platform::Vector3(at.x, at.y, position().z + HEAP_DEPTH));
    heapList.emplace_back(heap);
}

void MapRenderer::UpdateCreep(int32_t left, int32_t top, int32_t width, int32_t height)
{
    CreepRenderer* creep = creepRenderer.get();
    for (int32_t i = 0; i < width; ++i) {
        for (int32_t j = 0; j < height; ++j) {
            const int32_t x = left + i;
            const int32_t y = top - j;
            if (!Contains(x, y))
                continue;
            MapTile* tile = GetTile(x, y);
            if (!tile || tile->border)
                continue;
            tile->SetCreep(creep ? creep->GetCreepMaterial(GetCreepMask(x, y), tile->customization) : nullptr);
        }
    }
}

} // namespace worldmap

namespace worldmap {

void MapRenderer::OnTileMade(int32_t x, int32_t y, MapTile* tile)
{
    if (regions.empty())
        return;
    const size_t index = static_cast<size_t>(x / regionSize + (y / regionSize) * RegionColumns());
    regions[index].tiles.emplace_back(tile);
    tile->onMaterialChanged.Add(this, [this, x, y](MapTile*) { MarkDirty(x, y); });
    // Creep switches the views of what stands on the tile.
    tile->onCreepSet.Add(this, [this, x, y](MapTile* changed, bool) {
        if (changed->environment)
            MarkDirty(x, y);
    });
    MarkDirty(x, y);
}

void MapRenderer::MarkDirty(int32_t x, int32_t y)
{
    const size_t index = static_cast<size_t>(x / regionSize + (y / regionSize) * RegionColumns());
    if (std::find(dirty.begin(), dirty.end(), index) == dirty.end())
        dirty.push_back(index);
}

void MapRenderer::LateUpdate()
{
    for (size_t region : dirty)
        Merge(region);
    dirty.clear();
    if (cullRegions && !regions.empty())
        CullRegions();
}

void MapRenderer::CullRegions()
{
    const platform::Camera* camera = platform::Camera::main();
    if (!camera || !camera->orthographic)
        return;
    // The view in map cells, a cell wider on each side for what stands over a region's edge.
    const platform::Vector3 at = camera->node()->position() - position();
    const float halfHeight = camera->orthographicSize + 1.0f;
    const float halfWidth = camera->orthographicSize * camera->aspect() + 1.0f;
    const float left = at.x - halfWidth;
    const float right = at.x + halfWidth;
    const float top = -at.y - halfHeight;
    const float bottom = -at.y + halfHeight;
    const int32_t columns = RegionColumns();
    for (size_t i = 0; i < regions.size(); ++i) {
        const float x0 = static_cast<float>((static_cast<int32_t>(i) % columns) * regionSize) - 0.5f;
        const float y0 = static_cast<float>((static_cast<int32_t>(i) / columns) * regionSize) - 0.5f;
        const float size = static_cast<float>(regionSize);
        const bool shown = x0 < right && x0 + size > left && y0 < bottom && y0 + size > top;
        if (shown != regions[i].shown)
            ShowRegion(regions[i], shown);
    }
}

void MapRenderer::ShowRegion(Region& region, bool shown)
{
    region.shown = shown;
    for (const platform::Ref<platform::Node>& merged : region.merged)
        if (platform::Node* n = merged.get())
            n->SetActive(shown);
    for (const platform::Ref<MapTile>& held : region.tiles)
        if (MapTile* tile = held.get())
            if (Environment* element = tile->environment.get())
                element->node()->SetActive(shown);
}

std::vector<platform::Node*> MapRenderer::RegionNodes(int32_t regionX, int32_t regionY) const
{
    std::vector<platform::Node*> nodes;
    const size_t index = static_cast<size_t>(regionX + regionY * RegionColumns());
    if (index < regions.size())
        for (const platform::Ref<platform::Node>& merged : regions[index].merged)
            if (platform::Node* n = merged.get())
                nodes.push_back(n);
    return nodes;
}

namespace {

bool SameTextures(const platform::Material& a, const platform::Material& b, bool ignoreMainTransform)
{
    const auto& x = a.textures();
    const auto& y = b.textures();
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [&](const auto& p, const auto& q) {
               if (p.id != q.id || p.value.texture != q.value.texture)
                   return false;
               if (ignoreMainTransform && p.id == platform::Material::kMainTex)
                   return true;
               return p.value.offset == q.value.offset && p.value.scale == q.value.scale;
           });
}

// The engine's unlit shaders read the main texture at the first uv set through its scale and offset, so with those
// written into the uvs one material serves every frame of an atlas.
bool MovesMainTransformToUv(const platform::Material& m)
{
    const std::string& shader = m.shader().name;
    return shader == "Unlit/Texture" || shader == "Unlit/Transparent";
}

bool SameLook(const platform::Material& a, const platform::Material& b, bool ignoreMainTransform)
{
    if (&a.shader() != &b.shader() || a.cullBackFaces != b.cullBackFaces || a.renderQueue != b.renderQueue)
        return false;
    if (!SameTextures(a, b, ignoreMainTransform))
        return false;
    const auto& fa = a.floats();
    const auto& fb = b.floats();
    if (fa.size() != fb.size() || !std::equal(fa.begin(), fa.end(), fb.begin(), [](const auto& p, const auto& q) {
            return p.id == q.id && p.value == q.value;
        }))
        return false;
    const auto& ca = a.colors();
    const auto& cb = b.colors();
    return ca.size() == cb.size() && std::equal(ca.begin(), ca.end(), cb.begin(), [](const auto& p, const auto& q) {
               return p.id == q.id && p.value == q.value;
           });
}

} // namespace

const MapRenderer::Look& MapRenderer::LookOf(const std::shared_ptr<platform::Material>& material)
{
    if (auto known = lookMemo.find(material.get()); known != lookMemo.end() && known->second.first.lock() == material)
        return looks[known->second.second];
    const bool movable = MovesMainTransformToUv(*material);
    const platform::Vector4 transform =
        movable ? platform::Vector4(material->mainTextureScale(), material->mainTextureOffset()) : PlainUv();
    size_t index = looks.size();
    for (size_t i = 0; i < looks.size(); ++i)
        if (looks[i].uvTransform == transform && SameLook(*looks[i].material, *material, movable)) {
            index = i;
            break;
        }
    if (index == looks.size()) {
        // Materials that look the same share one, so a region draws each look once.
        std::shared_ptr<platform::Material> shared = material;
        for (const Look& look : looks)
            if (SameLook(*look.material, *material, movable)) {
                shared = look.material;
                break;
            }
        if (shared == material && movable && transform != PlainUv()) {
            shared = material->Copy();
            shared->SetMainTextureScale(platform::Vector2(1.0f));
            shared->SetMainTextureOffset(platform::Vector2(0.0f));
        }
        looks.push_back({shared, transform});
    }
    lookMemo[material.get()] = {material, index};
    return looks[index];
}

void MapRenderer::Merge(size_t index)
{
    Region& region = regions[index];
    for (const platform::Ref<platform::Node>& merged : region.merged)
        if (platform::Node* n = merged.get())
            platform::Destroy(n);
    region.merged.clear();
    // The meshes of the region in world space, by material, in the order the tiles were made.
    struct Part
    {
        std::shared_ptr<platform::Material> material;
        struct Piece
        {
            const platform::Mesh* mesh;
            platform::Matrix4 toWorld;
            // The main texture's scale and offset of the piece's own material, written into the merged uvs.
            platform::Vector4 uvTransform;
        };
        std::vector<Piece> pieces;
        size_t vertices = 0;
        size_t indices = 0;
        bool uv = false;
        bool colors = false;
    };
    std::vector<Part> parts;
    auto add = [&](platform::MeshRenderer* drawn) {
        if (!drawn)
            return;
        const platform::MeshFilter* filter = drawn->node()->GetComponent<platform::MeshFilter>();
        const std::shared_ptr<platform::Material> material = drawn->sharedMaterial();
        if (!filter || !filter->sharedMesh() || !material)
            return;
        const platform::Mesh* mesh = filter->sharedMesh().get();
        const Look& look = LookOf(material);
        auto same = std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return p.material == look.material; });
        if (same == parts.end()) {
            parts.push_back({look.material, {}});
            same = parts.end() - 1;
        }
        same->pieces.push_back({mesh, drawn->node()->localToWorldMatrix(), look.uvTransform});
        same->vertices += mesh->vertexData().size();
        same->indices += mesh->triangleData().size();
        same->uv = same->uv || !mesh->uvData().empty() || look.uvTransform != PlainUv();
        same->colors = same->colors || !mesh->colorData().empty();
        drawn->SetEnabled(false);
    };
    std::erase_if(region.tiles, [](const platform::Ref<MapTile>& t) { return !t; });
    for (const platform::Ref<MapTile>& held : region.tiles) {
        MapTile* tile = held.get();
        add(dynamic_cast<platform::MeshRenderer*>(tile->tileRendere.get()));
        // The coast pieces hang right under the tile.
        for (int i = 0; i < tile->node()->childCount(); ++i) {
            platform::Node* child = tile->node()->child(i);
            if (!child->GetComponent<Environment>())
                add(child->GetComponent<platform::MeshRenderer>());
        }
        // Rocks, props and road pieces stand still; swaying trees and a road's creep frame stay on their own.
        Environment* element = tile->environment.get();
        if (element && !dynamic_cast<AnimatedTree*>(element)) {
            const worldmap::Road* road = dynamic_cast<const worldmap::Road*>(element);
            const platform::Node* overlay = road && road->meshFilter ? road->meshFilter->node() : nullptr;
            for (platform::MeshRenderer* r : element->node()->GetComponentsInChildren<platform::MeshRenderer>(true)) {
                if (r->node() == overlay)
                    continue;
                // Active within the element: the element itself may be switched off with its region.
                bool active = true;
                for (const platform::Node* n = r->node(); n && n != element->node(); n = n->parent())
                    active = active && n->activeSelf();
                if (active)
                    add(r);
                else
                    r->SetEnabled(true);
            }
        }
    }
    for (const Part& part : parts) {
        std::vector<platform::Vector3> vertices;
        std::vector<platform::Vector2> uv;
        std::vector<platform::Color> colors;
        std::vector<int32_t> triangles;
        vertices.reserve(part.vertices);
        triangles.reserve(part.indices);
        for (const Part::Piece& piece : part.pieces) {
            const platform::Mesh* mesh = piece.mesh;
            const int32_t base = static_cast<int32_t>(vertices.size());
            for (const platform::Vector3& v : mesh->vertexData())
                vertices.emplace_back(piece.toWorld * platform::Vector4(v, 1.0f));
            const size_t n = mesh->vertexData().size();
            if (part.uv) {
                const platform::Vector2 scale(piece.uvTransform.x, piece.uvTransform.y);
                const platform::Vector2 offset(piece.uvTransform.z, piece.uvTransform.w);
                if (mesh->uvData().size() == n)
                    for (const platform::Vector2& t : mesh->uvData())
                        uv.push_back(t * scale + offset);
                else
                    uv.resize(uv.size() + n, offset);
            }
            if (part.colors) {
                if (mesh->colorData().size() == n)
                    colors.insert(colors.end(), mesh->colorData().begin(), mesh->colorData().end());
                else
                    colors.resize(colors.size() + n, platform::Color::White());
            }
            for (int32_t t : mesh->triangleData())
                triangles.push_back(base + t);
        }
        platform::Node* n = platform::Node::Create("Region " + std::to_string(index), node());
        n->SetPosition(platform::Vector3(0.0f));
        n->SetRotation(platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        auto mesh = std::make_shared<platform::Mesh>();
        mesh->name = n->name();
        mesh->SetVertices(std::move(vertices));
        if (part.uv)
            mesh->SetUVs(std::move(uv));
        if (part.colors)
            mesh->SetColors(std::move(colors));
        mesh->SetTriangles(std::move(triangles));
        n->AddComponent<platform::MeshFilter>()->SetSharedMesh(std::move(mesh));
        n->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(part.material);
        n->SetActive(region.shown);
        region.merged.emplace_back(n);
    }
}

} // namespace worldmap
