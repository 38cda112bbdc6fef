/*
 * Tests the three map pictures of the world scene: the mini map with its fog, the treasure map and
 * the whole-world picture. Fixtures turn rows of characters into a loaded, rendered WorldMap, and
 * each map component is then wired by hand and given that world's resources through Init. The
 * pictures are stored in ScenarioResources, so a second component with the same resources must
 * pick them up instead of making new ones. Several tests rely on this by building a second
 * component, and they use render counts and texture versions to prove that no needless drawing
 * takes place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/ScenarioResources.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Renderers.h"
#include "tests/worldmap/WorldMapFixture.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/MapTile.h"
#include "worldmap/MiniMap.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldShaders.h"

using platform::Color;
using worldmap::MiniMap;
using worldmap::TreasureMap;
using worldmap::WorldMap;
using worldmap::WorldMiniMap;
using namespace worldmap_testing;

namespace {

// Water equals the pattern tile's pixel at x = 0, y = 0, so land and water can be told apart only
// by comparing whole blocks.
const Color kWater{0, 0, 1, 1};
const Color kReef{1, 0, 0, 1};
const Color kRing{0, 1, 0, 1};

// A tile whose block tells its pixels apart: red where x > 0, green where y > 0.
class PatternTile final : public worldmap::MapTile
{
    // With n = 2 the four pixels are blue, magenta, cyan and white, so a block that is mirrored or
    // turned no longer matches.
    PLATFORM_COMPONENT(PatternTile)
public:
    std::vector<Color> GetMiniMap(int32_t n, const Color&) const override
    {
        std::vector<Color> block;
        // Pixels go row by row from y = 0, the same order the fixture's Block helper reads them
        // back in.
        for (int32_t y = 0; y < n; ++y)
            for (int32_t x = 0; x < n; ++x)
                block.push_back(Color{x > 0 ? 1.0f : 0.0f, y > 0 ? 1.0f : 0.0f, 1.0f, 1.0f});
        return block;
    }
};

class Walker final : public gamedata::Unit
{
    PLATFORM_COMPONENT(Walker)
};

// Tiles on the ground cells only, so that forest reads as land without art.
class PatternRenderer final : public worldmap::MapRenderer
{
    PLATFORM_COMPONENT(PatternRenderer)
public:
    void RenderRect(int32_t left, int32_t top, int32_t width, int32_t height) override
    {
        // Cells other than ground get no tile at all, which lets the background test meet land
        // that has no picture of its own.
        for (int32_t x = left; x < left + width; ++x)
            for (int32_t y = top; y < top + height; ++y)
                if (map->data().GetTile(x, y) == worldgen::WorldGenerator::GROUND)
                    SetTile(x, y, platform::Node::Create("Tile", node())->AddComponent<PatternTile>());
    }
};

class MiniMapTest : public testing_support::EngineTest
{
protected:
    // Leaves the resources in the fixture, because the components under test are initialised with
    // the same object that loaded the world.
    WorldMap* MakeWorld(const std::vector<std::string>& rows, const std::vector<std::string>& fogRows = {})
    {
        resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
        resources->worldMapData = RecordFromRows(rows, fogRows);
        return LoadWorld();
    }

    // Can be called again on the same resources to imitate the scene starting anew: the WorldMap
    // is new while the stored pictures remain.
    WorldMap* LoadWorld()
    {
        platform::Node* node = platform::Node::Create("Map");
        map = node->AddComponent<WorldMap>();
        // The renderer is assigned before RenderWorld, since the tiles whose blocks make up the
        // background come from it.
        map->mapRenderer = node->AddComponent<PatternRenderer>();
        map->Load(resources);
        map->RenderWorld();
        return map;
    }

    MiniMap* MakeMiniMap()
    {
        platform::Node* node = platform::Node::Create("MiniMap");
        // The depth of -7 differs from that of the heroes and cameras used here, so a test can see
        // whether following changes it.
        node->SetPosition(Vector3(0.0f, 0.0f, -7.0f));
        auto* mini = node->AddComponent<MiniMap>();
        mini->miniMapCamera = platform::Node::Create("Lens", node)->AddComponent<platform::Camera>();
        // Switched off so that a camera found enabled later must have been enabled by Init.
        mini->miniMapCamera->SetEnabled(false);
        mini->backgroundMaterial = std::make_shared<platform::Material>();
        mini->fogMaterial = std::make_shared<platform::Material>();
        mini->miniMapMaterial = std::make_shared<platform::Material>();
        mini->backgroundPlane = platform::Node::Create("Background");
        mini->fogPlane = platform::Node::Create("Fog");
        mini->waterColor = kWater;
        mini->reefMainColor = kReef;
        mini->reefBorderColor = kRing;
        return mini;
    }

    // Collects n by n pixels with x, y as the lowest corner, in the order GetMiniMap uses, so the
    // result compares directly with a tile's block.
    static std::vector<Color> Block(const platform::Texture2D& picture, int32_t x, int32_t y, int32_t n)
    {
        std::vector<Color> block;
        for (int32_t by = 0; by < n; ++by)
            for (int32_t bx = 0; bx < n; ++bx)
                block.push_back(picture.GetPixel(x + bx, y + by));
        return block;
    }

    gamedata::ScenarioResources* resources = nullptr;
    WorldMap* map = nullptr;
};

TEST_F(MiniMapTest, ReefBlockIsARingAroundTheMainColour)
{
    struct Case
    {
        int32_t n;
        // Rows of the block from y = 0, columns x = 0 onwards: W water, B border, M main.
        std::vector<std::string> rows;
    };
    // Size 2 has no room for an inside, so it is all border; the main colour first appears as a
    // single pixel at size 3. The cut corners belong to size 5 and are absent at 4.
    const Case cases[] = {
        {2, {"BB", "BB"}},
        {3, {"BBB", "BMB", "BBB"}},
        {4, {"BBBB", "BMMB", "BMMB", "BBBB"}},
        // Corners turn to water and paint their inner diagonal neighbours as border.
        {5, {"WBBBW", "BBMBB", "BMMMB", "BBMBB", "WBBBW"}},
    };
    MiniMap* mini = MakeMiniMap();
    for (const Case& c : cases) {
        const std::vector<Color> block = mini->GenerateReefTile(c.n);
        ASSERT_EQ(block.size(), static_cast<size_t>(c.n * c.n));
        for (int32_t y = 0; y < c.n; ++y) {
            for (int32_t x = 0; x < c.n; ++x) {
                const char want = c.rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                const Color expected = want == 'W' ? kWater : want == 'B' ? kRing : kReef;
                EXPECT_EQ(block[static_cast<size_t>(x + y * c.n)], expected) << c.n << " at " << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(mini->GenerateWaterTile(3), std::vector<Color>(9, kWater));
}

TEST_F(MiniMapTest, BackgroundHasMapRowZeroAtTheTopAndABlockPerCell)
{
    // Ground has tile art, forest has none (water then), and reefs and water have their own blocks.
    MakeWorld({"g.r", "Fgg"});
    MiniMap* mini = MakeMiniMap();
    // Three columns by two rows at 2 pixels a cell give the 6 by 4 picture expected below.
    mini->pixelsPerTile = 2;
    const auto picture = mini->RenderBackground(*map);
    ASSERT_EQ(picture->width(), 6);
    ASSERT_EQ(picture->height(), 4);
    const std::vector<Color> water = mini->GenerateWaterTile(2);
    const std::vector<Color> reef = mini->GenerateReefTile(2);
    // The pattern does not depend on a node, so a bare tile can supply the expected block.
    const std::vector<Color> land = PatternTile().GetMiniMap(2, kWater);
    // Map row 0 is picture rows 2 and 3; map row 1 is picture rows 0 and 1.
    EXPECT_EQ(Block(*picture, 0, 2, 2), land);
    EXPECT_EQ(Block(*picture, 2, 2, 2), water);
    EXPECT_EQ(Block(*picture, 4, 2, 2), reef);
    EXPECT_EQ(Block(*picture, 0, 0, 2), water) << "land without art";
    EXPECT_EQ(Block(*picture, 2, 0, 2), land);
    EXPECT_EQ(Block(*picture, 4, 0, 2), land);
    EXPECT_EQ(picture->wrapMode, platform::Texture::Wrap::Clamp);
}

TEST_F(MiniMapTest, FogPictureHasMapRowZeroAtTheBottomAndIsPatchedOnceWhereFogLifts)
{
    // The single open cell is (1, 1), which is off the middle in both directions: a picture with
    // its rows flipped would show it at pixel rows 4 and 5 instead of 2 and 3.
    MakeWorld(std::vector<std::string>(4, "gggggg"), {"~~~~~~", "~.~~~~", "~~~~~~", "~~~~~~"});
    MiniMap* mini = MakeMiniMap();
    mini->Init(map, resources);
    platform::Texture2D& fog = *mini->fogTexture();
    ASSERT_EQ(fog.width(), 12);
    ASSERT_EQ(fog.height(), 8);
    // A fogged cell holds four zeros and an uncovered one four ones, with 2 by 2 pixels to a cell.
    const Color shown{0, 0, 0, 0};
    const Color clear{1, 1, 1, 1};
    for (int32_t x = 0; x < 12; ++x)
        for (int32_t y = 0; y < 8; ++y)
            EXPECT_EQ(fog.GetPixel(x, y), (x / 2 == 1 && y / 2 == 1) ? clear : shown) << x << ", " << y;

    // The version counts uploads to the texture, so the difference shows how often the patching
    // was sent, however many cells it covered.
    const uint64_t applied = fog.appliedVersion();
    // Radius 1.5 reaches the diagonal neighbours at about 1.41 but not cells two away. Around (4,
    // 0) that leaves six cells on the map, since there is no row above. The last argument lifts
    // fog when 0 and lays it when 1.
    map->SetFog(map->MapToWorldPoint(4, 0, true), 1.5f, 0);
    EXPECT_EQ(fog.appliedVersion(), applied + 1) << "one upload for all cells";
    for (const auto& [x, y] : {std::pair{3, 0}, {4, 0}, {5, 0}, {3, 1}, {4, 1}, {5, 1}})
        EXPECT_EQ(Block(fog, x * 2, y * 2, 2), std::vector<Color>(4, clear)) << x << ", " << y;
    EXPECT_EQ(fog.GetPixel(4, 4), shown) << "map row 2 untouched";

    // These six cells are already open, so the call must not cause an upload.
    map->SetFog(map->MapToWorldPoint(4, 0, true), 1.5f, 0);
    map->SetFog(map->MapToWorldPoint(0, 3, true), 0.5f, 1);
    EXPECT_EQ(fog.appliedVersion(), applied + 1) << "nothing new uncovered, and fog laid again is not drawn";
}

TEST_F(MiniMapTest, PicturesAreMadeOncePerScenarioAndLaidOverTheMapsCells)
{
    MakeWorld({"gggg", "gggg", "gggg"});
    MiniMap* first = MakeMiniMap();
    first->Init(map, resources);
    ASSERT_NE(resources->miniMapTexture, nullptr);
    ASSERT_NE(resources->fogMapTexture, nullptr);
    ASSERT_NE(resources->miniMapRenderTexture, nullptr);
    const auto background = resources->miniMapTexture;
    const auto target = resources->miniMapRenderTexture;
    EXPECT_EQ(first->backgroundMaterial->mainTexture(), background);
    EXPECT_EQ(first->fogMaterial->mainTexture(), resources->fogMapTexture);
    // The render target has a fixed width of its own; the four columns of this map do not decide
    // it.
    EXPECT_EQ(target->width(), 456);
    EXPECT_EQ(target->depth(), MiniMap::DEFAULT_DEPTH);
    EXPECT_EQ(first->miniMapCamera->targetTexture, target);
    EXPECT_TRUE(first->miniMapCamera->enabled());
    EXPECT_EQ(first->miniMapMaterial->mainTexture(), target);
    // Cell centres run from 0 to 3 in x and from 0 to -2 in y, so the middle of the 4 by 3 map is
    // (1.5, -1).
    EXPECT_EQ(first->backgroundPlane->position(), Vector3(1.5f, -1.0f, 0.0f));
    EXPECT_EQ(first->backgroundPlane->localScale(), Vector3(4.0f, 3.0f, 1.0f));
    // The fog picture keeps map row 0 at the bottom while world y falls as rows increase, so the
    // plane needs a negative height to line up. The background already has row 0 at the top.
    EXPECT_EQ(first->fogPlane->localScale(), Vector3(4.0f, -3.0f, 1.0f)) << "rows flipped";

    // The world scene starts again after a battle: a changed record must not redraw the background.
    resources->worldMapData.tilesData.assign(resources->worldMapData.tilesData.size(), 0);
    LoadWorld();
    MiniMap* again = MakeMiniMap();
    // The new component has fresh materials and a fresh camera, so Init must connect the stored
    // textures to them even though it creates none.
    again->Init(map, resources);
    EXPECT_EQ(resources->miniMapTexture, background);
    EXPECT_EQ(again->backgroundMaterial->mainTexture(), background);
    EXPECT_EQ(again->fogTexture(), resources->fogMapTexture);
    EXPECT_EQ(again->miniMapTexture(), target);
    EXPECT_EQ(again->miniMapCamera->targetTexture, target);
}

TEST_F(MiniMapTest, FollowsTheWorldCameraFromTheHerosSpawnKeepingItsDepth)
{
    MakeWorld({"gggg", "gggg"});
    platform::Node* lens = platform::Node::Create("World Camera");
    // The world camera is never handed to the mini map, so it has to exist in the scene for the
    // mini map to follow it.
    auto* world = lens->AddComponent<worldmap::DynamicCamera>();
    world->gameCamera = lens->AddComponent<platform::Camera>();
    world->visionRange = 18.0f;
    MiniMap* mini = MakeMiniMap();
    mini->Init(map, resources);
    // Moved after Init but before a hero exists, to show that Init alone does not start the
    // following.
    world->SetPosition(Vector3(9.0f, 9.0f, 9.0f));
    EXPECT_EQ(mini->position(), Vector3(0.0f, 0.0f, -7.0f)) << "not before the hero spawns";

    auto* hero = platform::Node::Create("Hero")->AddComponent<Walker>();
    hero->SetPosition(Vector3(2.0f, -1.0f, -0.1f));
    mini->OnHeroSpawned(hero);
    // The orthographic size is a half-height, so a vision range of 18 becomes 9.
    EXPECT_EQ(mini->miniMapCamera->orthographicSize, 9.0f);
    // The view starts at the hero's x and y, not at the (9, 9) where the world camera was last
    // put.
    EXPECT_EQ(mini->position(), Vector3(2.0f, -1.0f, -7.0f));
    // No frame is stepped between the move and the check, so the mini map must follow at once. It
    // takes x and y and ignores the camera's z of -10.
    world->SetPosition(Vector3(3.5f, -0.5f, -10.0f));
    EXPECT_EQ(mini->position(), Vector3(3.5f, -0.5f, -7.0f));
}

TEST_F(MiniMapTest, TheHeroCarriesItsMarkFromItsSpawnOverTheFog)
{
    MakeWorld({"gggg", "gggg"});
    platform::Node* lens = platform::Node::Create("World Camera");
    auto* world = lens->AddComponent<worldmap::DynamicCamera>();
    world->gameCamera = lens->AddComponent<platform::Camera>();
    MiniMap* mini = MakeMiniMap();
    platform::Node* mark = platform::Node::Create("Mark", mini->node());
    // This local offset is what must survive the move to the hero: -0.1 for the hero plus -0.5
    // gives -0.6. Keeping the world position instead would leave the mark near -7.5.
    mark->SetLocalPosition(Vector3(0.0f, 0.0f, -0.5f));
    mark->SetActive(false);
    mini->heroMark = mark;
    mini->Init(map, resources);
    EXPECT_FALSE(mark->activeInHierarchy()) << "no hero yet";

    auto* hero = platform::Node::Create("Hero")->AddComponent<Walker>();
    hero->SetPosition(Vector3(2.0f, -1.0f, -0.1f));
    // The second pass guards against the lift being added twice, which would put the mark at -1.1.
    for (int spawn = 0; spawn < 2; ++spawn) {
        SCOPED_TRACE(spawn == 0 ? "spawned" : "spawned again");
        mini->OnHeroSpawned(hero);
        EXPECT_TRUE(mark->activeInHierarchy());
        EXPECT_EQ(mark->parent(), hero->node());
        EXPECT_EQ(mark->position(), Vector3(2.0f, -1.0f, -0.6f)) << "its lift towards the camera kept";
    }
    hero->SetPosition(Vector3(3.0f, -2.0f, -0.2f));
    EXPECT_EQ(mark->position(), Vector3(3.0f, -2.0f, -0.7f)) << "it walks with the hero";
}

class TreasureMapTest : public MiniMapTest
{
protected:
    // Builds the component with its camera and both renderers off, so whatever is enabled later
    // was enabled by the code under test.
    TreasureMap* MakeTreasureMap()
    {
        // The shaders are registered before the material is made, because the material asks for
        // its shader by name.
        worldmap::RegisterWorldShaders();
        platform::Node* node = platform::Node::Create("TreasureMap");
        auto* treasure = node->AddComponent<TreasureMap>();
        treasure->mapCamera = platform::Node::Create("Lens", node)->AddComponent<platform::Camera>();
        treasure->mapCamera->SetEnabled(false);
        platform::Node* marker = platform::Node::Create("Marker", node);
        marker->AddComponent<platform::MeshFilter>();
        treasure->miniMapRenderer = marker->AddComponent<platform::MeshRenderer>();
        treasure->miniMapRenderer->SetEnabled(false);
        platform::Node* mark = platform::Node::Create("Mark", node);
        mark->AddComponent<platform::MeshFilter>();
        treasure->mapMarkRenderer = mark->AddComponent<platform::MeshRenderer>();
        treasure->mapMarkRenderer->SetEnabled(false);
        treasure->mapMaterial = std::make_shared<platform::Material>("Game/Treasure");
        // A 2 by 2 grid over 5 by 4 pixels makes pieces of 2 by 2 by whole-number division, and
        // column 4 belongs to none of them.
        treasure->cols = 2;
        treasure->rows = 2;
        // 5 x 4: the last column is left over.
        treasure->maskTextureSource = std::make_shared<platform::Texture2D>(5, 4);
        // Full alpha everywhere means any clear pixel in the finished mask was cleared by the
        // treasure map.
        treasure->maskTextureSource->SetPixels(std::vector<Color>(20, Color{1, 1, 1, 1}));
        return treasure;
    }

    // Per pixel row from the bottom: '#' kept from the source, '.' cleared.
    static std::vector<std::string> Mask(const platform::Texture2D& mask)
    {
        std::vector<std::string> rows;
        for (int32_t y = 0; y < mask.height(); ++y) {
            std::string row;
            // Only alpha is read, so the colour of a cleared pixel does not matter to these tests.
            for (int32_t x = 0; x < mask.width(); ++x)
                row += mask.GetPixel(x, y).a > 0.5f ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(TreasureMapTest, MaskClearsEveryPieceNotFoundAndLeavesTheRemainderStrip)
{
    MakeWorld({"gg"});
    // Pieces 0 and 3 are missing, at opposite corners of the grid, so swapping the rows or the
    // columns would give a different mask.
    resources->scenarioData.player.map = {1, 2};
    TreasureMap* treasure = MakeTreasureMap();
    treasure->Init(Vector3(4.0f, -2.0f, 0.0f), resources);
    ASSERT_NE(treasure->maskTexture(), nullptr);
    // Piece 0 is (col 0, row 0), piece 3 is (col 1, row 1).
    EXPECT_EQ(Mask(*treasure->maskTexture()), (std::vector<std::string>{"..###", "..###", "##..#", "##..#"}));
    // Two of four pieces are not enough: the marker and the dig spot stay hidden until the map is
    // whole.
    EXPECT_FALSE(treasure->miniMapRenderer->enabled());
    EXPECT_FALSE(treasure->mapMarkRenderer->enabled());
    // Filmed in the frame after the one that asked, and once.
    EXPECT_EQ(treasure->mapCamera->renderCount, 0);
    platform::Engine::StepFrames(1);
    EXPECT_EQ(treasure->mapCamera->renderCount, 1);
    // Two more frames catch a request that was not cleared after filming.
    platform::Engine::StepFrames(2);
    EXPECT_EQ(treasure->mapCamera->renderCount, 1);

    // Unlike Init, this films without waiting for a frame, as the count read below shows. Cleared
    // pieces must also be restored from the source texture.
    treasure->UpdateTreasureMap({0, 1, 2, 3});
    EXPECT_EQ(Mask(*treasure->maskTexture()), std::vector<std::string>(4, "#####"));
    EXPECT_TRUE(treasure->miniMapRenderer->enabled());
    // The picture is filmed again, now with the dig spot's mark; a second call changes nothing.
    EXPECT_TRUE(treasure->mapMarkRenderer->enabled());
    EXPECT_EQ(treasure->mapCamera->renderCount, 2);
    // The same complete list again must neither change the mask nor film another picture.
    treasure->UpdateTreasureMap({0, 1, 2, 3});
    EXPECT_EQ(treasure->mapCamera->renderCount, 2);
}

TEST_F(TreasureMapTest, FilmsOnceEachSceneAndKeepsTheMaskAcrossScenes)
{
    MakeWorld({"gg"});
    // Starting with one piece and adding another later leaves a partial mask that the next scene
    // can be checked against.
    resources->scenarioData.player.map = {3};
    TreasureMap* first = MakeTreasureMap();
    first->Init(Vector3(4.0f, -2.0f, 0.0f), resources);
    EXPECT_EQ(first->position(), Vector3(4.0f, -2.0f, 0.0f));
    const auto picture = resources->treasureMapTexture;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 512);
    platform::Engine::StepFrames(3);
    EXPECT_EQ(first->mapCamera->renderCount, 1);
    EXPECT_EQ(first->mapMaterial->mainTexture(), picture);
    // The material gets two textures: the filmed picture as its main one and the mask under its
    // own property name.
    EXPECT_EQ(first->mapMaterial->GetTexture("_MaskTex"), resources->treasureMaskTexture);
    first->UpdateTreasureMap({0, 3});
    const std::vector<std::string> found = Mask(*resources->treasureMaskTexture);

    // A later scene: the holder's mask as it was, with no redraw from the pieces listed now.
    resources->scenarioData.player.map = {0, 1, 2, 3};
    TreasureMap* again = MakeTreasureMap();
    again->Init(Vector3(4.0f, -2.0f, 0.0f), resources);
    // The count belongs to the new camera and starts at 0. Several frames are stepped to show that
    // the complete map does not cause a second filming.
    platform::Engine::StepFrames(3);
    // Once for the scene, with the mark, the map being whole.
    EXPECT_EQ(again->mapCamera->renderCount, 1);
    EXPECT_TRUE(again->mapMarkRenderer->enabled());
    EXPECT_EQ(again->mapCamera->targetTexture, picture);
    EXPECT_EQ(again->maskTexture(), resources->treasureMaskTexture);
    EXPECT_EQ(Mask(*again->maskTexture()), found);
    EXPECT_TRUE(again->miniMapRenderer->enabled()) << "all pieces found: the marker shows from the start";
}

TEST_F(MiniMapTest, WorldMiniMapTextureIsKeptAndFilmedOnlyWhenAsked)
{
    MakeWorld({"gggggg", "gggggg"});
    auto* world = platform::Node::Create("World Mini Map")->AddComponent<WorldMiniMap>();
    world->mapCamera = platform::Node::Create("Lens")->AddComponent<platform::Camera>();
    world->mapMaterial = std::make_shared<platform::Material>();
    // Init only prepares the target and the view; nothing is filmed until Render is called.
    world->Init(*map, resources);
    const auto texture = resources->worldMiniMapRenderTexture;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(world->mapCamera->targetTexture, texture);
    EXPECT_EQ(world->mapMaterial->mainTexture(), texture);
    EXPECT_FALSE(world->mapCamera->enabled());
    // Half of the six columns is 3, which also covers the two rows.
    EXPECT_EQ(world->mapCamera->orthographicSize, 3.0f) << "the whole map in view";
    // Columns 0 to 5 centre on 2.5, and rows 0 and 1 at y = 0 and -1 centre on -0.5.
    EXPECT_EQ(world->mapCamera->node()->position().x, 2.5f);
    EXPECT_EQ(world->mapCamera->node()->position().y, -0.5f);
    world->Render();
    EXPECT_EQ(world->mapCamera->renderCount, 1);

    auto* again = platform::Node::Create("World Mini Map")->AddComponent<WorldMiniMap>();
    again->mapCamera = platform::Node::Create("Lens")->AddComponent<platform::Camera>();
    // No material is set on this second component, so Init has to cope without one while still
    // reusing the stored texture.
    again->Init(*map, resources);
    EXPECT_EQ(again->mapCamera->targetTexture, texture);
}

} // namespace
