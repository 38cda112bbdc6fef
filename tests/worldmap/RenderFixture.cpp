/*
 * Builds a small art set in code and wires it to the real map, creep and road renderers, so tests
 * can draw a world from rows of letters. SetUp prepares the materials, tiles, models and roads;
 * Render makes a record from the rows, and RenderAgain puts a new map around that record and draws
 * it. Art has to be changed between SetUp and the render, because RenderAgain copies the setting
 * and roads into the new renderer. SetCreep acts on the latest map and needs a render before it.
 */
#include "tests/worldmap/RenderFixture.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Renderers.h"
#include "tests/worldmap/WorldMapFixture.h"
#include "worldmap/Environment.h"
#include "worldmap/MapTile.h"

namespace worldmap_testing {

namespace {

using platform::Node;

std::shared_ptr<platform::Material> Named(const std::string& name)
{
    auto material = std::make_shared<platform::Material>();
    material->name = name;
    // Every name its own colour: materials that look alike are drawn as one.
    uint32_t h = 2166136261u;
    // An FNV-1a hash of the name. The cast keeps a char with its top bit set from being
    // sign-extended into the upper bits of the hash.
    for (char c : name)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    // The three lowest bytes of the hash become red, green and blue, so a hash ending in ff0000
    // gives pure blue. Alpha stays 1.
    material->SetColor(platform::Color(static_cast<float>(h & 0xff) / 255.0f,
                                       static_cast<float>((h >> 8) & 0xff) / 255.0f,
                                       static_cast<float>((h >> 16) & 0xff) / 255.0f, 1.0f));
    return material;
}

platform::Ref<worldmap::MapTile> TileTemplate(const std::string& name, bool border,
                                              std::shared_ptr<platform::Material> material)
{
    Node* root = platform::Engine::BuildDormant([&] {
        Node* n = Node::Create(name);
        auto quad = std::make_shared<platform::Mesh>();
        // A unit square centred on the node, its corners listed clockwise from the lower left; the
        // two triangles share the diagonal from corner 0 to corner 2.
        quad->SetVertices({{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}});
        quad->SetTriangles({0, 1, 2, 0, 2, 3});
        n->AddComponent<platform::MeshFilter>()->SetSharedMesh(quad);
        n->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(material);
        return n;
    });
    auto* tile = root->AddComponent<worldmap::MapTile>();
    tile->tileRendere = root->GetComponent<platform::MeshRenderer>();
    tile->border = border;
    return tile;
}

// A model with both views as children.
template <class T> platform::Ref<T> Model(const std::string& name)
{
    Node* root = platform::Engine::BuildDormant([&] {
        Node* n = Node::Create(name);
        Node::Create("Default", n);
        Node::Create("Creeped", n)->SetActive(false);
        return n;
    });
    T* model = root->AddComponent<T>();
    // The views are found by the order in which the children were created, so swapping those two
    // Create lines would swap the views.
    model->defaultView = root->child(0);
    model->creepedView = root->child(1);
    return model;
}

// Bit i of the mask opens connection i: mask 5, binary 0101, opens connections 0 and 2 and leaves
// 1 and 3 closed.
platform::Ref<worldmap::Environment> RoadModel(int32_t mask)
{
    Node* root = platform::Engine::BuildDormant([&] {
        Node* n = Node::Create("Road" + std::to_string(mask));
        auto mesh = std::make_shared<platform::Mesh>();
        mesh->SetVertices({{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}});
        // The second UV set spans only an eighth of the range each way, unlike the full quad of
        // the vertices.
        mesh->SetUV2s({{0.0f, 0.0f}, {0.0f, 0.125f}, {0.125f, 0.125f}, {0.125f, 0.0f}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        n->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
        return n;
    });
    auto* road = root->AddComponent<worldmap::Road>();
    road->meshFilter = root->GetComponent<platform::MeshFilter>();
    road->type = 0;
    for (size_t i = 0; i < 4; ++i)
        road->connections[i] = (mask >> i) & 1;
    return road;
}

} // namespace

void RenderTest::SetUp()
{
    EngineTest::SetUp();
    // A fixed seed makes random picks, such as between ground variants, come out the same in each
    // run.
    platform::Random::Seed(7);
    inlandMaterials[0] = Named("Ground 0");
    inlandMaterials[1] = Named("Ground 1");
    coastMaterial = Named("Coast");
    creepMaterials[0] = Named("Creep 0");
    creepMaterials[1] = Named("Creep 1");
    defaultCreep = Named("Creep edge");

    inland = std::make_shared<worldmap::MapTileData>();
    inland->name = "Inland";
    inland->mapTile = TileTemplate("Inland", false, inlandMaterials[0]);
    inland->materials = {inlandMaterials[0], inlandMaterials[1]};
    // 511 has all nine bits set: the cell itself and its eight neighbours.
    inland->masks = {511};
    coast = std::make_shared<worldmap::MapTileData>();
    coast->name = "Coast";
    coast->mapTile = TileTemplate("Coast", true, coastMaterial);
    // Bit 16 is the cell itself, so the loop can start there and skips masks without it. That
    // leaves 255 masks: the 256 with the bit set, less the 511 that belongs to inland.
    for (int32_t mask = 16; mask < 511; ++mask)
        if (mask & 16)
            coast->masks.push_back(mask);
    // The setting shares these two objects with the fixture's fields, so a test that edits inland
    // or coast before rendering changes the setting too.
    setting.tiles = {inland, coast};
    for (int32_t i = 0; i < 3; ++i)
        setting.trees.emplace_back(Model<worldmap::Environment>("Tree" + std::to_string(i)));
    for (int32_t i = 0; i < 2; ++i)
        setting.rocks.emplace_back(Model<worldmap::Environment>("Rock" + std::to_string(i)));
    setting.props = Model<worldmap::Environment>("Props");
    setting.heap = Model<worldmap::Environment>("Heap");
    for (int32_t i = 0; i < 2; ++i)
        setting.reefs.emplace_back(
            platform::Engine::BuildDormant([i] { return Node::Create("Reef" + std::to_string(i)); }));
    for (int32_t mask = 0; mask < 16; ++mask)
        roads.push_back({mask, RoadModel(mask)});
}

worldmap::WorldMap* RenderTest::Render(const std::vector<std::string>& rows)
{
    resources = Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
    resources->worldMapData = RecordFromRows(rows);
    return RenderAgain();
}

// The earlier map is not destroyed here, but map, renderer, creep and roadManager now point at the
// new one.
worldmap::WorldMap* RenderTest::RenderAgain()
{
    Node* node = Node::Create("Map");
    map = node->AddComponent<worldmap::WorldMap>();
    Node* art = Node::Create("Map Renderer", node);
    renderer = art->AddComponent<worldmap::MapRenderer>();
    creep = art->AddComponent<worldmap::CreepRenderer>();
    worldmap::CreepRenderer::CreepTile full;
    full.materials = {creepMaterials[0], creepMaterials[1]};
    full.masks = {worldmap::MapRenderer::CENTER_CREEP_TILE};
    creep->creepTiles = {full};
    creep->defaultCreepMaterial = defaultCreep;
    roadManager = art->AddComponent<worldmap::RoadManager>();
    roadManager->worldMap = map;
    worldmap::RoadManager::RoadPart crossing;
    crossing.type = 0;
    crossing.frames = {{9, 42}, {1, 5}};
    roadManager->parts = {crossing};
    renderer->creepRenderer = creep;
    renderer->settings = {setting};
    renderer->roads = roads;
    map->mapRenderer = renderer;
    // The references and art above are in place before loading and drawing, since RenderWorld
    // works with whatever the renderer holds by then.
    map->Load(resources);
    map->RenderWorld();
    return map;
}

void RenderTest::SetCreep(const std::vector<std::string>& creepRows)
{
    // The row index is y and the letter's index is x. Letters other than c write 0, so this can
    // also clear creep; cells beyond the given rows keep their value.
    for (size_t y = 0; y < creepRows.size(); ++y)
        for (size_t x = 0; x < creepRows[y].size(); ++x)
            map->SetCreep(static_cast<int32_t>(x), static_cast<int32_t>(y), creepRows[y][x] == 'c' ? 5 : 0);
}

} // namespace worldmap_testing
