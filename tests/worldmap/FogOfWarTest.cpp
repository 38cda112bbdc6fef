/*
 * Checks that the fog window drawn around the camera agrees with the map's fog values, and that
 * heroes lift fog where they spawn and step. Each test calls MakeFoggedMap first, because the
 * other helpers use the pointers it fills. MoveCamera then shifts the window, and
 * ExpectWindowMatchesMap compares three answers for each window cell: the map's fog value,
 * IsFogShown, and the texel found by DrawnAt. The hero test feeds the fog through its spawn and
 * turn calls, and counts uncovered cells against effects playing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/Effect.h"
#include "grid/Movement.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Renderers.h"
#include "tests/worldmap/WorldMapFixture.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/FogOfWar.h"
#include "worldmap/WorldMap.h"

using worldmap::FogElement;
using worldmap::FogOfWar;
using worldmap::WorldMap;
using namespace worldmap_testing;

namespace {

// A hero whose next cell the test sets.
class TestHero final : public gamedata::Unit
{
    PLATFORM_COMPONENT(TestHero)
public:
    Vector3 next{0.0f};
    Vector3 destination() override { return next; }
};

class FogOfWarTest : public testing_support::EngineTest
{
protected:
    // A map of land with the fog rows given, and a fog whose window is (2 w + 1) x (2 h + 1), made before the map is
    // initialised as the scene builds it.
    void MakeFoggedMap(const std::vector<std::string>& fogRows, int32_t w, int32_t h)
    {
        // The land takes its size from the fog: as many rows, each as long as the first fog row.
        // fogRows must therefore hold at least one row, since fogRows[0] is read without a check.
        const std::vector<std::string> land(fogRows.size(), std::string(fogRows[0].size(), 'g'));
        resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
        resources->worldMapData = RecordFromRows(land, fogRows);
        platform::Node* mapNode = platform::Node::Create("Map");
        map = mapNode->AddComponent<WorldMap>();
        map->mapRenderer = mapNode->AddComponent<TestRenderer>();

        platform::Node* lens = platform::Node::Create("Camera");
        camera = lens->AddComponent<worldmap::DynamicCamera>();
        camera->gameCamera = lens->AddComponent<platform::Camera>();

        platform::Node* quad = platform::Node::Create("FogElement");
        auto* element = quad->AddComponent<FogElement>();
        quad->AddComponent<platform::MeshFilter>();
        element->elementRenderer = quad->AddComponent<platform::MeshRenderer>();
        // The quad serves only as the template handed to the fog below, so it is switched off and
        // does not show as a stray piece of fog.
        quad->SetActive(false);
        platform::Node* effectNode = platform::Node::Create("FogEffect");
        effect = effectNode->AddComponent<foundation::FogEffect>();
        // Switched off for the count in EffectsPlaying: the hero test expects 0 effects after the
        // spawn, although this template exists by then.
        effectNode->SetActive(false);

        fog = platform::Node::Create("Fog")->AddComponent<FogOfWar>();
        // Both sizes count cells to one side of the centre. With w = 3 and h = 2 the window is 7 x
        // 5 cells.
        fog->width = w;
        fog->height = h;
        fog->fogTemplate = element;
        fog->fogEffect = effect;
        map->Load(resources);
        map->RenderWorld();
    }

    void MoveCamera(Vector3 point) { camera->SetPosition(point); }

    // What a quad per window cell would show: [i, j] sits at the fog's position + (i - w, h - j) and shows fog
    // exactly when that cell's fog is 1, cells off the map fogged.
    void ExpectWindowMatchesMap(const std::string& where)
    {
        const FogOfWar::Point c = fog->windowCell();
        EXPECT_EQ(c, map->WorldToMapPoint(fog->position())) << where;
        for (int32_t i = 0; i <= 2 * fog->width; ++i) {
            for (int32_t j = 0; j <= 2 * fog->height; ++j) {
                // Map rows grow downwards while world y grows upwards, so j is added here but
                // subtracted in the world offset below. With width 3, i = 0 is three columns left
                // of the centre and i = 3 is the centre itself.
                const bool fogged = map->GetFog(c.x + i - fog->width, c.y + j - fog->height, 1) == 1;
                EXPECT_EQ(fog->IsFogShown(i, j), fogged) << where << " [" << i << ", " << j << "]";
                EXPECT_EQ(DrawnAt(fog->position() + Vector3(i - fog->width, fog->height - j, 0.0f)), fogged)
                    << where << " [" << i << ", " << j << "]";
            }
        }
    }

    // Whether the window's plane shows fog at a world point, sampling its texture as the renderer does.
    bool DrawnAt(Vector3 point)
    {
        FogElement* plane = fog->windowElement();
        const platform::Texture2D& texture = *fog->windowTexture();
        EXPECT_EQ(plane->elementRenderer->sharedMaterial()->mainTexture(), fog->windowTexture());
        // Point filtering is a condition for the lookup below: reading a single texel tells what
        // is drawn only if neighbouring texels are not blended in.
        EXPECT_EQ(texture.filterMode, platform::Texture::Filter::Point);
        const Vector3 local = point - plane->position();
        const Vector3 scale = plane->localScale();
        // The plane is centred on its position, so adding 0.5 moves the range from -0.5..0.5 to
        // 0..1. On a plane 7 wide with 7 texels, local x = -3 gives u = 0.071, times 7 is 0.5, and
        // the floor is texel 0. Cell centres thus fall in the middle of a texel, away from
        // rounding trouble.
        const float u = local.x / scale.x + 0.5f;
        const float v = local.y / scale.y + 0.5f;
        const int32_t x = static_cast<int32_t>(std::floor(u * static_cast<float>(texture.width())));
        const int32_t y = static_cast<int32_t>(std::floor(v * static_cast<float>(texture.height())));
        return texture.GetPixel(x, y).a > 0.5f;
    }

    // Counts the cells of the map whose fog is 0. The hero test takes the difference of two counts
    // to learn how many cells one step cleared.
    size_t Uncovered()
    {
        size_t count = 0;
        for (int32_t x = 0; x < map->width(); ++x)
            for (int32_t y = 0; y < map->height(); ++y)
                count += map->GetFog(x, y) == 0 ? 1 : 0;
        return count;
    }

    size_t EffectsPlaying() { return platform::FindAll<foundation::FogEffect>().size(); }

    gamedata::ScenarioResources* resources = nullptr;
    WorldMap* map = nullptr;
    worldmap::DynamicCamera* camera = nullptr;
    foundation::FogEffect* effect = nullptr;
    FogOfWar* fog = nullptr;
};

// Ten columns by six rows, where '~' is fogged and '.' is clear. The lone clear cell at (8, 5)
// lies on the bottom edge, so a window near it shows map cells and cells beyond the map together.
const std::vector<std::string> kIsland = {
    "~~~~~~~~~~", "~~~...~~~~", "~~....~~~~", "~~~~.~~~~~", "~~~~~~~~~~", "~~~~~~~~.~",
};

TEST_F(FogOfWarTest, WindowFollowsTheCameraCellByCellAndShowsEveryCellsFog)
{
    MakeFoggedMap(kIsland, 3, 2);
    ASSERT_NE(fog->windowTexture(), nullptr);
    EXPECT_EQ(fog->windowTexture()->width(), 7);
    EXPECT_EQ(fog->windowTexture()->height(), 5);
    ExpectWindowMatchesMap("at the start");
    // The first three cells are single steps apart, then come jumps to two opposite corners, (0,
    // 0) and (9, 5), where much of the window hangs over the edge of the map.
    for (const FogOfWar::Point cell : {FogOfWar::Point{4, 2}, {5, 2}, {5, 3}, {0, 0}, {9, 5}, {8, 4}}) {
        // The offset stays under half a cell on both axes, so the camera is still in the same
        // cell. The window must snap to the cell's own point and ignore both the remainder and the
        // camera's depth.
        MoveCamera(map->MapToWorldPoint(cell, true) + Vector3(0.3f, -0.2f, -10.0f));
        EXPECT_EQ(fog->windowCell(), cell);
        EXPECT_EQ(fog->position(), map->MapToWorldPoint(cell, false));
        ExpectWindowMatchesMap("at " + std::to_string(cell.x) + ", " + std::to_string(cell.y));
    }
}

TEST_F(FogOfWarTest, MovingWithinTheSameCellLeavesTheWindowAlone)
{
    MakeFoggedMap(kIsland, 2, 2);
    MoveCamera(map->MapToWorldPoint(4, 2, false));
    ASSERT_TRUE(fog->IsFogShown(2, 0)) << "cell 4, 0";
    // Index 4 is x + 10 * y for the cell (4, 0). The value is written straight into the data, with
    // no call to the map or the fog, so only a redraw of the window could reveal it.
    map->data().fogsMap[4] = 0;
    MoveCamera(map->MapToWorldPoint(4, 2, false) + Vector3(0.4f, 0.4f, 0.0f));
    EXPECT_TRUE(fog->IsFogShown(2, 0)) << "the same cell: not redrawn";
    MoveCamera(map->MapToWorldPoint(4, 3, false));
    EXPECT_FALSE(fog->IsFogShown(2, 1)) << "one cell down, the change shows";
    ExpectWindowMatchesMap("after the move");
}

TEST_F(FogOfWarTest, HeroLiftsFogAtSpawnAndAtEachStepWithAnEffectPerUncoveredCell)
{
    MakeFoggedMap(std::vector<std::string>(12, std::string(12, '~')), 6, 6);
    platform::Node* heroNode = platform::Node::Create("Hero");
    auto* hero = heroNode->AddComponent<TestHero>();
    auto* movement = heroNode->AddComponent<grid::Movement>();
    // The movement must be in place before OnHeroSpawned, the one call that hands the hero to the
    // fog. Later the test fires onTurnStart on this movement and expects the fog to answer.
    hero->movement = movement;
    hero->SetPosition(map->MapToWorldPoint(3, 3, true));
    // Centred on (6, 6) with 6 cells to each side, the window spans 0 to 12 and so covers the
    // whole 12 x 12 map, plus one column and one row beyond it.
    MoveCamera(map->MapToWorldPoint(6, 6, false));

    fog->OnHeroSpawned(hero);
    EXPECT_FALSE(map->GetFog(3, 3, 1));
    EXPECT_FALSE(map->GetFog(7, 3, 1)) << "4 away, within 5";
    EXPECT_TRUE(map->GetFog(8, 3, 1)) << "5 away is not within 5";
    EXPECT_EQ(EffectsPlaying(), 0u) << "no effect at the spawn";
    ExpectWindowMatchesMap("after the spawn");

    const size_t afterSpawn = Uncovered();
    // The hero's node stays at (3, 3) and only its next cell changes, so the fog has to lift
    // around the destination. From (4, 3) the cell (8, 3) is 4 away and comes into range.
    hero->next = map->MapToWorldPoint(4, 3, true);
    movement->onTurnStart(movement);
    EXPECT_FALSE(map->GetFog(8, 3, 1));
    EXPECT_GT(Uncovered(), afterSpawn);
    EXPECT_EQ(EffectsPlaying(), Uncovered() - afterSpawn);
    for (foundation::FogEffect* played : platform::FindAll<foundation::FogEffect>()) {
        const FogOfWar::Point cell = map->WorldToMapPoint(played->position());
        EXPECT_EQ(played->position(), map->MapToWorldPoint(cell, false));
        EXPECT_EQ(map->GetFog(cell.x, cell.y), 0);
        // A cell newly in range is nearer to (4, 3) than to (3, 3), which puts its x above 3.5,
        // hence at least 4.
        EXPECT_GE(cell.x, 4) << "only the cells the step uncovered";
    }
    ExpectWindowMatchesMap("after a step");

    const size_t before = EffectsPlaying();
    // The destination is still (4, 3), whose surroundings are already clear, so repeating the turn
    // must not play effects a second time.
    fog->OnHeroTurnStart();
    EXPECT_EQ(EffectsPlaying(), before) << "a step that uncovers nothing plays nothing";

    // A step the hero is carried through by another mover, relayed.
    hero->next = map->MapToWorldPoint(10, 10, true);
    fog->OnHeroTurnStart();
    EXPECT_FALSE(map->GetFog(10, 10, 1));
    EXPECT_GT(EffectsPlaying(), before);
}

TEST_F(FogOfWarTest, WindowOffTheMapShowsFog)
{
    // With 3 cells to each side of (0, 0) the window spans -3 to 3, while the map spans 0 to 2.
    // The map itself has no fog, so what fog is seen here comes from cells off the map.
    MakeFoggedMap({"...", "...", "..."}, 3, 3);
    MoveCamera(map->MapToWorldPoint(0, 0, false));
    EXPECT_TRUE(fog->IsFogShown(0, 0));
    EXPECT_TRUE(fog->IsFogShown(2, 3)) << "x = -1";
    EXPECT_FALSE(fog->IsFogShown(3, 3));
    EXPECT_TRUE(fog->IsFogShown(3, 6)) << "y = 3";
    ExpectWindowMatchesMap("at the corner");
}

} // namespace
