#include "content/WorldFog.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "adventure/Scenario.h"
#include "foundation/Effect.h"
#include "foundation/Sprite.h"
#include "gamedata/ScenarioResources.h"
#include "grid/Map.h"
#include "platform/Log.h"
#include "platform/ModelAnimation.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "screens/ScreensLayout.h"
#include "touch/InteractiveElementController.h"
#include "ui/RelativeLayout.h"
#include "ui/UIElement.h"
#include "worldgen/WorldGenerator.h"
#include "worldgen/WorldMapData.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/EnvironmentController.h"
#include "worldmap/FogOfWar.h"
#include "worldmap/MiniMap.h"
#include "worldmap/PathRenderer.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldShaders.h"

namespace content {

using platform::Color;
using platform::Material;
using platform::Node;
using platform::Vector3;

namespace {

// The widest screen the fog window covers, width over height.
constexpr float kWidestAspect = 19.5f / 9.0f;
constexpr Color kFogColor{0.149f, 0.18f, 0.243f, 1.0f};
// Drawn after the world's own transparent art.
constexpr int kFogQueue = 1000;
// In front of the nearest row's art: rows come 0.1 towards the camera each, and a map has at most 256.
constexpr float kFogLift = -30.0f;
// The HUD's mini map: its side in interface units, its margin from the corner and the frame round it.
constexpr float kMiniMapView = 170.0f;
constexpr float kMiniMapMargin = 8.0f;
constexpr float kMiniMapFrame = 3.0f;
constexpr float kMiniMapDepth = screens::ScreensLayout::kHudDepth - screens::ScreensLayout::kStep;
// Its picture: about a texel and a third for each pixel it fills on a 720-pixel screen.
constexpr int32_t kMiniMapPixels = 256;
// The mini maps' look: sea, reefs and fog in the world's own colours, roads and buildings marked over the land (the
// capital in gold, castles in stone, dungeons in the creep's purple), the hero in the path markers' red.
constexpr Color kMiniMapSea{0.23f, 0.49f, 0.72f, 1.0f};
constexpr Color kMiniMapReef{0.58f, 0.55f, 0.48f, 1.0f};
constexpr Color kMiniMapReefRim{0.4f, 0.46f, 0.52f, 1.0f};
constexpr Color kMiniMapFrameColor{0.62f, 0.5f, 0.26f, 1.0f};
constexpr Color kRoadMark{0.88f, 0.76f, 0.52f, 1.0f};
constexpr Color kBuildingMark{0.97f, 0.94f, 0.84f, 1.0f};
constexpr Color kCastleMark{0.74f, 0.76f, 0.8f, 1.0f};
constexpr Color kDungeonMark{0.66f, 0.36f, 0.74f, 1.0f};
constexpr Color kCapitalMark{1.0f, 0.84f, 0.35f, 1.0f};
constexpr Color kMarkRim{0.2f, 0.16f, 0.12f, 1.0f};
constexpr Color kHeroMark{0.91f, 0.25f, 0.18f, 1.0f};
// Half the side of a building cell's mark, and the side of the hero's mark, in cells.
constexpr float kBuildingMarkReach = 0.75f;
constexpr float kHeroMarkSize = 2.4f;
// The mini-map layer's planes one behind the other, and the hero's mark in front of them all.
constexpr float kMarksDepth = -0.05f;
constexpr float kFogPlaneDepth = -0.1f;
constexpr float kHeroMarkLift = -0.5f;
// What the treasure map's camera shows round the artifact, in cells each way.
constexpr float kTreasureView = 4.0f;
// What the treasure map's camera films: every layer of the world's art, without the fog.
constexpr uint32_t kTreasureLayers = ~((1u << ui::UIElement::UI_LAYER) | (1u << ui::UIElement::INVISIBLE_LAYER) |
                                       (1u << kMiniMapLayer) | (1u << kFogLayer));
// The mark on the dig spot, in cells across.
constexpr float kTreasureMarkSize = 1.4f;

std::shared_ptr<platform::Mesh> UnitQuad()
{
    auto m = std::make_shared<platform::Mesh>();
    m->SetVertices({{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}});
    m->SetUVs({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    m->RecalculateBounds();
    return m;
}

Node* Quad(const std::string& name, Node* parent, std::shared_ptr<Material> material, int layer)
{
    Node* node = Node::Create(name, parent);
    node->SetLayer(layer);
    node->AddComponent<platform::MeshFilter>()->SetSharedMesh(UnitQuad());
    node->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return node;
}

std::shared_ptr<Material> Colored(const std::string& shader, Color color, int queue)
{
    auto material = std::make_shared<Material>(shader);
    material->SetColor(color);
    material->renderQueue = queue;
    return material;
}

platform::Camera* FilmCamera(const std::string& name, Node* parent, uint32_t layers)
{
    Node* lens = Node::Create(name, parent);
    // As far back as the world camera: every row's art and the marks the hero carries stand in front of it.
    lens->SetLocalPosition(Vector3(0.0f, 0.0f, -40.0f));
    auto* camera = lens->AddComponent<platform::Camera>();
    camera->orthographic = true;
    camera->farClipPlane = 100.0f;
    camera->cullingMask = layers;
    camera->backgroundColor = Color{0.0f, 0.0f, 1.0f, 1.0f};
    camera->SetEnabled(false);
    return camera;
}

worldmap::FogOfWar* BuildFog(const worldmap::DynamicCamera* rig)
{
    Node* node = Node::Create("Fog Of War");
    auto* fog = node->AddComponent<worldmap::FogOfWar>();
    // Half extents of the window: the farthest view on the widest screen, with a cell to spare, since the window
    // stands on the camera's cell and the camera may be half a cell beside it.
    // Without a rig, the camera's creation value.
    const float farthest = rig ? rig->zoomRange.max : 30.0f;
    const auto cells = [](float extent) { return static_cast<int32_t>(std::ceil(extent - 1e-3f)) + 1; };
    fog->width = cells(farthest * kWidestAspect);
    fog->height = cells(farthest);

    Node* quad = Quad("FogElement", node, Colored("Unlit/Transparent", kFogColor, kFogQueue), kFogLayer);
    // Towards the camera, over the world's art.
    quad->SetLocalPosition(Vector3(0.0f, 0.0f, kFogLift));
    auto* element = quad->AddComponent<worldmap::FogElement>();
    element->elementRenderer = quad->GetComponent<platform::MeshRenderer>();
    quad->SetActive(false);
    fog->fogTemplate = element;

    Node* effectNode = Node::Create("FogEffect", node);
    effectNode->SetLayer(kFogLayer);
    auto* effect = effectNode->AddComponent<foundation::FogEffect>();
    Node* spriteNode = Node::Create("Sprite", effectNode);
    spriteNode->SetLayer(kFogLayer);
    spriteNode->SetLocalPosition(Vector3(0.0f, 0.0f, kFogLift));
    spriteNode->AddComponent<platform::MeshFilter>();
    auto atlasMaterial = Colored("Unlit/Transparent", Color::White(), kFogQueue + 1);
    atlasMaterial->SetMainTexture(platform::Resources::LoadTexture("world/fog/FogAtlas"));
    spriteNode->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(atlasMaterial);
    auto* sprite = spriteNode->AddComponent<foundation::Sprite>();
    sprite->frames = foundation::Sprite::FrameMap{3, 3};
    // A little wider than its cell, so the puff frays over the neighbours.
    sprite->size = 1.5f;
    sprite->SetSize(1.5f);
    effect->sprite = sprite;
    effect->animationFrames = 9;
    effectNode->SetActive(false);
    fog->fogEffect = effect;
    return fog;
}

// A disc of the colour with a white rim, transparent round it.
std::shared_ptr<platform::Texture2D> MarkTexture(Color fill)
{
    constexpr int kSize = 32;
    auto texture = std::make_shared<platform::Texture2D>(kSize, kSize, platform::Texture2D::Format::RGBA32);
    texture->name = "Hero Mark";
    std::vector<platform::Color32> pixels;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            Color c = r < 0.62f ? fill : Color::White();
            c.a = std::clamp((1.0f - r) * kSize * 0.5f, 0.0f, 1.0f);
            pixels.push_back(platform::ToColor32(c));
        }
    texture->SetPixels32(std::move(pixels));
    texture->Apply();
    return texture;
}

// A quad of the HUD in its top-left corner, side units across, pinned there at every screen size.
Node* CornerQuad(const std::string& name, Node* uiRoot, std::shared_ptr<Material> material, float side, float depth)
{
    Node* quad = Quad(name, uiRoot, std::move(material), ui::UIElement::UI_LAYER);
    quad->SetLocalPosition(Vector3(0.0f, 0.0f, depth));
    quad->SetLocalScale(Vector3(side, side, 1.0f));
    auto* layout = quad->AddComponent<ui::RelativeLayout>();
    using Rule = ui::RelativeLayout::Rule;
    const float inset = kMiniMapMargin + kMiniMapView * 0.5f;
    layout->AddRule(Rule{Rule::Alignment::Left, {}, Rule::OffsetType::Units, inset});
    layout->AddRule(Rule{Rule::Alignment::Top, {}, Rule::OffsetType::Units, inset});
    return quad;
}

worldmap::MiniMap* BuildMiniMap(Node* uiRoot)
{
    Node* node = Node::Create("Mini Map");
    auto* mini = node->AddComponent<worldmap::MiniMap>();
    mini->miniMapCamera = FilmCamera("Mini Map Camera", node, 1u << kMiniMapLayer);
    mini->miniMapCamera->backgroundColor = kMiniMapSea;
    mini->miniMapSize = kMiniMapPixels;
    mini->waterColor = kMiniMapSea;
    mini->reefMainColor = kMiniMapReef;
    mini->reefBorderColor = kMiniMapReefRim;
    // Only its colour shows: the fog shader draws a pixel opaque where its alpha is 0.
    mini->defaultFogColor = Color{kFogColor.r, kFogColor.g, kFogColor.b, 0.0f};
    mini->backgroundMaterial = std::make_shared<Material>("Unlit/Texture");
    mini->fogMaterial = Colored("Game/Fog", Color::White(), 1);
    mini->miniMapMaterial = std::make_shared<Material>("Unlit/Texture");
    mini->backgroundPlane = Quad("Mini Map Background", nullptr, mini->backgroundMaterial, kMiniMapLayer);
    Node* fogPlane = Quad("Mini Map Fog", nullptr, mini->fogMaterial, kMiniMapLayer);
    fogPlane->SetLocalPosition(Vector3(0.0f, 0.0f, kFogPlaneDepth));
    mini->fogPlane = fogPlane;
    auto markLook = Colored("Unlit/Transparent", Color::White(), 2);
    markLook->SetMainTexture(MarkTexture(kHeroMark));
    Node* mark = Quad("Mini Map Hero", node, markLook, kMiniMapLayer);
    mark->SetLocalPosition(Vector3(0.0f, 0.0f, kHeroMarkLift));
    mark->SetLocalScale(Vector3(kHeroMarkSize, kHeroMarkSize, 1.0f));
    // Shown once the hero carries it.
    mark->SetActive(false);
    mini->heroMark = mark;

    if (uiRoot) {
        // With the HUD, behind the bar, the sheets and every modal screen and its shade.
        CornerQuad("Mini Map View", uiRoot, mini->miniMapMaterial, kMiniMapView, kMiniMapDepth);
        CornerQuad("Mini Map Frame", uiRoot, Colored("Unlit/Texture", kMiniMapFrameColor, 0),
                   kMiniMapView + 2.0f * kMiniMapFrame, kMiniMapDepth + 0.5f * screens::ScreensLayout::kStep);
    }
    return mini;
}

// The roads and buildings over the mini maps' background, under their fog: n pixels a cell, map row 0 at the top as
// in the background. A road is a line through its cell's middle to every road or building beside it; a building is a
// block of squares a cell and a half across, one on each of its cells, with a dark rim round the block; the capital's
// block is gold.
std::shared_ptr<platform::Texture2D> DrawMapMarks(const worldgen::WorldMapData& record, int32_t n)
{
    using worldgen::WorldGenerator;
    const int32_t width = record.width * n;
    const int32_t height = record.height * n;
    std::vector<platform::Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height),
                                          platform::Color32{0, 0, 0, 0});
    const auto fill = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, Color c) {
        const platform::Color32 p = platform::ToColor32(c);
        for (int32_t y = std::max(0, y0); y <= std::min(height - 1, y1); ++y)
            for (int32_t x = std::max(0, x0); x <= std::min(width - 1, x1); ++x)
                pixels[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)] = p;
    };
    const auto isBuilding = [](uint8_t t) { return t >= WorldGenerator::TOWN && t <= WorldGenerator::DUNGEON; };
    const auto joins = [&](int32_t x, int32_t y) {
        if (!record.Contains(x, y))
            return false;
        const uint8_t t = record.GetTile(x, y);
        return t == WorldGenerator::ROAD || isBuilding(t);
    };
    // The cell's block: left column and bottom row of its pixels.
    const auto block = [&](int32_t x, int32_t y) { return std::pair{x * n, (record.height - 1 - y) * n}; };
    const int32_t lo = n / 4;
    const int32_t hi = n - 1 - n / 4;
    for (int32_t y = 0; y < record.height; ++y)
        for (int32_t x = 0; x < record.width; ++x) {
            if (record.GetTile(x, y) != WorldGenerator::ROAD)
                continue;
            const auto [bx, by] = block(x, y);
            fill(bx + lo, by + lo, bx + hi, by + hi, kRoadMark);
            if (joins(x - 1, y))
                fill(bx, by + lo, bx + lo, by + hi, kRoadMark);
            if (joins(x + 1, y))
                fill(bx + hi, by + lo, bx + n - 1, by + hi, kRoadMark);
            // North is up the picture.
            if (joins(x, y - 1))
                fill(bx + lo, by + hi, bx + hi, by + n - 1, kRoadMark);
            if (joins(x, y + 1))
                fill(bx + lo, by, bx + hi, by + lo, kRoadMark);
        }
    // The capital is the block of building cells round its own.
    std::vector<uint8_t> capital(static_cast<size_t>(record.width) * static_cast<size_t>(record.height), 0);
    const auto index = [&](int32_t x, int32_t y) {
        return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(record.width);
    };
    if (record.capital && record.Contains(record.capital->x, record.capital->y)) {
        std::vector<std::pair<int32_t, int32_t>> open{{record.capital->x, record.capital->y}};
        capital[index(record.capital->x, record.capital->y)] = 1;
        while (!open.empty()) {
            const auto [x, y] = open.back();
            open.pop_back();
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (record.Contains(x + dx, y + dy) && !capital[index(x + dx, y + dy)] &&
                    isBuilding(record.GetTile(x + dx, y + dy))) {
                    capital[index(x + dx, y + dy)] = 1;
                    open.emplace_back(x + dx, y + dy);
                }
        }
    }
    // A building's cells make one square each; the rims go first, so that a building of several cells is one block.
    const int32_t half = static_cast<int32_t>(std::lround(kBuildingMarkReach * static_cast<float>(n)));
    for (const bool rims : {true, false})
        for (int32_t y = 0; y < record.height; ++y)
            for (int32_t x = 0; x < record.width; ++x) {
                const uint8_t t = record.GetTile(x, y);
                if (!isBuilding(t))
                    continue;
                const auto [bx, by] = block(x, y);
                const int32_t cx = bx + n / 2;
                const int32_t cy = by + n / 2;
                if (rims) {
                    fill(cx - half, cy - half, cx + half - 1, cy + half - 1, kMarkRim);
                    continue;
                }
                const Color c = capital[index(x, y)]           ? kCapitalMark
                                : t == WorldGenerator::CASTLE  ? kCastleMark
                                : t == WorldGenerator::DUNGEON ? kDungeonMark
                                                               : kBuildingMark;
                fill(cx - half + 1, cy - half + 1, cx + half - 2, cy + half - 2, c);
            }
    auto picture =
        std::make_shared<platform::Texture2D>(width, height, platform::Texture2D::Format::RGBA32, std::move(pixels));
    picture->wrapMode = platform::Texture::Wrap::Clamp;
    picture->name = "Mini Map Marks";
    // Drawn once a start and never read back: the renderer's copy is the only one kept.
    picture->SetReleasedAfterUpload(true);
    picture->Apply();
    return picture;
}

// A red cross with a dark rim, transparent round it: where the whole treasure map says to dig.
std::shared_ptr<platform::Texture2D> CrossTexture()
{
    constexpr int kSize = 64;
    auto texture = std::make_shared<platform::Texture2D>(kSize, kSize, platform::Texture2D::Format::RGBA32);
    texture->name = "Treasure Mark";
    const Color red{0.78f, 0.12f, 0.1f, 1.0f};
    const Color rim{0.25f, 0.08f, 0.05f, 1.0f};
    std::vector<platform::Color32> pixels;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            // Distance to the nearer diagonal, and how far along it: the bars end short of the corners.
            const float across = std::min(std::fabs(u - v), std::fabs(u + v)) / std::sqrt(2.0f);
            const float along = std::max(std::fabs(u), std::fabs(v));
            Color c = across < 0.13f ? red : rim;
            const float edge = std::min(0.21f - across, 0.9f - along);
            c.a = std::clamp(edge * kSize * 0.5f, 0.0f, 1.0f);
            pixels.push_back(platform::ToColor32(c));
        }
    texture->SetPixels32(std::move(pixels));
    texture->Apply();
    return texture;
}

worldmap::TreasureMap* BuildTreasureMap()
{
    Node* node = Node::Create("Treasure Map");
    auto* treasure = node->AddComponent<worldmap::TreasureMap>();
    platform::Camera* camera = FilmCamera("Treasure Map Camera", node, kTreasureLayers);
    camera->orthographicSize = kTreasureView;
    treasure->mapCamera = camera;
    treasure->mapMaterial = std::make_shared<Material>("Game/Treasure");
    treasure->cols = 2;
    treasure->rows = 2;
    treasure->maskTextureSource = platform::Resources::LoadTexture("world/fog/TreasureMask");
    // The dig spot on the mini map, once the map is whole.
    Node* marker =
        Quad("Treasure Marker", node, Colored("Unlit/Transparent", Color{0.91f, 0.25f, 0.18f, 1.0f}, 2), kMiniMapLayer);
    marker->SetLocalPosition(Vector3(0.0f, 0.0f, -0.2f));
    marker->SetLocalScale(Vector3(2.0f, 2.0f, 1.0f));
    treasure->miniMapRenderer = marker->GetComponent<platform::MeshRenderer>();
    treasure->miniMapRenderer->SetEnabled(false);
    // In front of the artifact cell's art, behind the camera's near plane.
    auto crossMaterial = Colored("Unlit/Transparent", Color::White(), kFogQueue);
    crossMaterial->SetMainTexture(CrossTexture());
    Node* cross = Quad("Treasure Map Mark", node, std::move(crossMaterial), kTreasureMarkLayer);
    cross->SetLocalPosition(Vector3(0.0f, 0.0f, kFogLift));
    cross->SetLocalScale(Vector3(kTreasureMarkSize, kTreasureMarkSize, 1.0f));
    treasure->mapMarkRenderer = cross->GetComponent<platform::MeshRenderer>();
    treasure->mapMarkRenderer->SetEnabled(false);
    return treasure;
}

worldmap::WorldMiniMap* BuildWorldMiniMap()
{
    Node* node = Node::Create("World Mini Map");
    auto* world = node->AddComponent<worldmap::WorldMiniMap>();
    world->mapCamera = FilmCamera("World Mini Map Camera", node, 1u << kMiniMapLayer);
    world->mapMaterial = std::make_shared<Material>("Unlit/Texture");
    return world;
}

// The marker meshes are the path models'; they colour their vertices, so one material serves all four.
worldmap::PathRenderer* BuildPathRenderer()
{
    Node* node = Node::Create("Path Renderer");
    auto* renderer = node->AddComponent<worldmap::PathRenderer>();
    Node* markerNode = Node::Create("PathPoint", node);
    auto* marker = markerNode->AddComponent<worldmap::PathPoint>();
    marker->meshFilter = markerNode->AddComponent<platform::MeshFilter>();
    auto* markerRenderer = markerNode->AddComponent<platform::MeshRenderer>();
    const char* models[] = {"PathPoint", "PathCross", "PathArrow", "PathSword"};
    for (size_t i = 0; i < marker->meshs.size(); ++i) {
        // The game registers every model at start-up; a scene built without that (a test) reads them itself.
        if (!platform::Resources::HasTemplate(models[i]))
            platform::gltf::RegisterModelTemplate(models[i]);
        Node* model = platform::Resources::Load(models[i]);
        auto* filter = model ? model->GetComponentInChildren<platform::MeshFilter>(true) : nullptr;
        if (!filter) {
            platform::Log(std::string("World: no model ") + models[i] + " for the path markers");
            continue;
        }
        marker->meshs[i] = filter->sharedMesh();
        if (!markerRenderer->sharedMaterial())
            if (auto* drawn = filter->node()->GetComponent<platform::MeshRenderer>())
                markerRenderer->SetSharedMaterial(drawn->sharedMaterial());
    }
    marker->SetType(worldmap::PathPoint::Type::Point);
    markerNode->SetActive(false);
    renderer->pointTemplate = marker;
    return renderer;
}

// A soft dot (ring 0) or a thin ring (ring 1) of white, transparent around it.
std::shared_ptr<platform::Texture2D> SplashTexture(bool ring)
{
    constexpr int kSize = 32;
    auto texture = std::make_shared<platform::Texture2D>(kSize, kSize, platform::Texture2D::Format::RGBA32);
    texture->name = ring ? "Fish Ripple" : "Fish Drop";
    std::vector<platform::Color32> pixels;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = ring ? std::clamp(1.0f - std::fabs(r - 0.8f) / 0.12f, 0.0f, 1.0f)
                                 : std::clamp((1.0f - r) * 2.5f, 0.0f, 1.0f);
            pixels.push_back(platform::Color32{255, 255, 255, static_cast<uint8_t>(std::lround(a * 255.0f))});
        }
    texture->SetPixels32(std::move(pixels));
    texture->Apply();
    return texture;
}

// A fish leaping in open water: a ring of drops thrown out and a ripple that widens and fades.
foundation::Effect* FishEffect(Node* parent, int variant)
{
    Node* node = Node::Create("Fish" + std::to_string(variant), parent);
    auto* effect = node->AddComponent<foundation::AutoRemoveEffect>();
    effect->delay = 1.4f;
    const Color foam{0.9f, 0.96f, 1.0f, 0.9f};

    auto* ripple = Node::Create("Ripple", node)->AddComponent<platform::ParticleSystem>();
    ripple->burstCount = 1;
    ripple->startSpeed = 0.0f;
    ripple->startLifetime = 1.3f;
    ripple->startSize = 0.9f + 0.2f * static_cast<float>(variant);
    ripple->startColor = foam;
    ripple->sizeOverLifetime = platform::AnimationCurve::Linear({{0.0f, 0.25f}, {1.0f, 1.0f}});
    ripple->alphaOverLifetime = platform::AnimationCurve::Linear({{0.0f, 0.9f}, {1.0f, 0.0f}});
    ripple->worldSpace = false;
    ripple->material = Colored("Unlit/Transparent", Color::White(), 0);
    ripple->material->SetMainTexture(SplashTexture(true));

    auto* drops = Node::Create("Drops", node)->AddComponent<platform::ParticleSystem>();
    drops->burstCount = 10 + 4 * variant;
    drops->startSpeed = 0.7f + 0.2f * static_cast<float>(variant);
    drops->startLifetime = 0.6f;
    drops->startSize = 0.12f;
    drops->startColor = foam;
    drops->alphaOverLifetime = platform::AnimationCurve::Linear({{0.0f, 1.0f}, {1.0f, 0.0f}});
    drops->worldSpace = false;
    drops->material = Colored("Unlit/Transparent", Color::White(), 0);
    drops->material->SetMainTexture(SplashTexture(false));
    node->SetActive(false);
    return effect;
}

worldmap::EnvironmentController* BuildEnvironment()
{
    Node* node = Node::Create("Environment");
    auto* environment = node->AddComponent<worldmap::EnvironmentController>();
    for (int variant = 0; variant < 2; ++variant)
        environment->fishEffects.emplace_back(FishEffect(node, variant));
    environment->fishDelay = foundation::Interval{1.5f, 4.0f};
    environment->fishRange = 6;
    return environment;
}

} // namespace

WorldFogObjects AddWorldFog(worldmap::WorldMap* map, worldmap::DynamicCamera* rig,
                            touch::InteractiveElementController* touchLayer)
{
    worldmap::RegisterWorldShaders();
    if (rig)
        if (platform::Camera* camera = rig->gameCamera.get())
            camera->cullingMask &= ~((1u << kMiniMapLayer) | (1u << kTreasureMarkLayer));
    WorldFogObjects objects;
    objects.fog = BuildFog(rig);
    objects.miniMap = BuildMiniMap(touchLayer ? touchLayer->node()->parent() : nullptr);
    objects.worldMiniMap = BuildWorldMiniMap();
    objects.treasureMap = BuildTreasureMap();
    objects.pathRenderer = BuildPathRenderer();
    objects.environment = BuildEnvironment();
    auto* starter = Node::Create("World Fog Starter")->AddComponent<WorldFogStarter>();
    starter->map = map;
    starter->miniMap = objects.miniMap;
    starter->worldMiniMap = objects.worldMiniMap;
    Node* marks = Quad("Mini Map Marks", nullptr, Colored("Unlit/Transparent", Color::White(), 0), kMiniMapLayer);
    marks->SetLocalPosition(Vector3(0.0f, 0.0f, kMarksDepth));
    starter->marksPlane = marks;
    return objects;
}

void WorldFogStarter::Awake()
{
    if (worldmap::WorldMap* m = map.get()) {
        m->onInitiated.Add(this, &WorldFogStarter::OnMapInitiated);
        m->onWorldRendered.Add(this, &WorldFogStarter::OnWorldRendered);
    }
}

void WorldFogStarter::OnDestroy()
{
    if (worldmap::WorldMap* m = map.get()) {
        m->onInitiated.Remove(this, &WorldFogStarter::OnMapInitiated);
        m->onWorldRendered.Remove(this, &WorldFogStarter::OnWorldRendered);
    }
}

void WorldFogStarter::OnMapInitiated(grid::Map*)
{
    pending = true;
}

void WorldFogStarter::Update()
{
    if (const adventure::Scenario* scenario = adventure::Scenario::Find(); scenario && scenario->miniMapsPending())
        return;
    worldmap::WorldMap* m = map.get();
    if (pending) {
        if (m)
            Paint(*m, true);
    } else if (marksFrame && platform::Time::frameCount() > *marksFrame) {
        marksFrame.reset();
        if (m)
            PaintMarks(*m);
    }
}

void WorldFogStarter::OnWorldRendered(worldmap::WorldMap* sender)
{
    // A new world's pictures are painted in a frame of their own, after the one its scenario started in.
    if (const adventure::Scenario* scenario = adventure::Scenario::Find(); scenario && scenario->miniMapsPending()) {
        pending = true;
        return;
    }
    if (!sender)
        return;
    // The world's first frame after a battle has the whole world to start, so the marks wait for the next one: the
    // mini map shows its background alone for that frame.
    const gamedata::ScenarioResources* resources = gamedata::ScenarioResources::Find();
    Paint(*sender, !resources || resources->battleData.result == gamedata::BattleData::Result::None);
}

void WorldFogStarter::Paint(worldmap::WorldMap& sender, bool marksNow)
{
    pending = false;
    gamedata::ScenarioResources* resources = gamedata::ScenarioResources::Find();
    if (worldmap::MiniMap* mini = miniMap.get())
        mini->Init(&sender, resources);
    if (marksNow) {
        PaintMarks(sender);
    } else {
        marksFrame = platform::Time::frameCount();
        if (platform::Node* marks = marksPlane.get())
            if (auto* renderer = marks->GetComponent<platform::MeshRenderer>())
                renderer->SetEnabled(false);
    }
    if (worldmap::WorldMiniMap* world = worldMiniMap.get())
        world->Init(sender, resources);
}

void WorldFogStarter::PaintMarks(worldmap::WorldMap& sender)
{
    const worldmap::MiniMap* mini = miniMap.get();
    platform::Node* marks = marksPlane.get();
    if (!marks || !mini)
        return;
    const worldgen::WorldMapData& record = sender.data();
    auto* renderer = marks->GetComponent<platform::MeshRenderer>();
    renderer->sharedMaterial()->SetMainTexture(DrawMapMarks(record, mini->pixelsPerTile));
    renderer->SetEnabled(true);
    // Over the map's cells as the background lies.
    const float w = static_cast<float>(record.width);
    const float h = static_cast<float>(record.height);
    marks->SetLocalPosition(Vector3((w - 1.0f) * 0.5f, -(h - 1.0f) * 0.5f, kMarksDepth));
    marks->SetLocalScale(Vector3(w, h, 1.0f));
}

} // namespace content
