#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "content/WorldFog.h"
#include "content/WorldScene.h"
#include "foundation/MeshEditor.h"
#include "gamedata/ScenarioResources.h"
#include "grid/Movement.h"
#include "interfaces/HUD.h"
#include "interfaces/WorldMapScreen.h"
#include "platform/Scene.h"
#include "tests/content/gl/WorldShore.h"
#include "tests/content/gl/WorldWindowFixture.h"
#include "tests/support/WindowFixture.h"
#include "ui/UIManager.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/FogOfWar.h"
#include "worldmap/MiniMap.h"
#include "worldmap/PathRenderer.h"
#include "worldmap/WorldMap.h"

namespace {

using platform::Vector3;
using testing_support::Near;
using testing_support::Rgb;
using testing_support::Seen;
using worldgen::WorldGenerator;

class Hero final : public gamedata::Unit
{
    PLATFORM_COMPONENT(Hero)
};

const platform::Color32 kFog = Rgb(38, 46, 62);

class WorldFogWindowTest : public world_window::WorldWindowTest
{
protected:
    void LoadWorld(bool closeMessage = true)
    {
        ASSERT_TRUE(StartSmallWorld(5)->ready());
        map = worldmap::WorldMap::Find();
        // The scenario's camera starts on its own hero; these tests look at the north shore of the middle island,
        // where the sea and the land both show.
        worldmap::DynamicCamera::Find()->MoveTo(testing_support::MiddleNorthShore(*map), false);
        fog = platform::FindFirst<worldmap::FogOfWar>();
        ASSERT_NE(fog, nullptr);
        // A new game opens on the capital's message, whose shade covers the map until it is closed.
        if (interfaces::HUD* hud = platform::FindFirst<interfaces::HUD>();
            closeMessage && hud && hud->capitalScreen->show()) {
            hud->capitalScreen->Close();
            Frame();
        }
    }

    // A hero spawned inland, on the plain ground nearest the middle of the map, lifts the fog round it; the view goes
    // to it, as the game's does.
    void SpawnHeroAtTheCentre()
    {
        platform::Node* node = platform::Node::Create("Hero");
        hero = node->AddComponent<Hero>();
        hero->movement = node->AddComponent<grid::Movement>();
        const worldgen::WorldMapData& data = map->data();
        const worldmap::FogOfWar::Point middle{data.width / 2, data.height / 2};
        worldmap::FogOfWar::Point best = middle;
        int64_t bestDistance = -1;
        // Its eight neighbours plain ground too, and one cell two steps off, for a walk of two steps.
        for (int32_t y = 2; y + 2 < data.height; ++y)
            for (int32_t x = 2; x + 2 < data.width; ++x) {
                const auto ground = [&](int32_t dx, int32_t dy) {
                    return data.GetTile(x + dx, y + dy) == WorldGenerator::GROUND;
                };
                bool plain = ground(2, 0) || ground(-2, 0) || ground(0, 2) || ground(0, -2);
                for (int32_t dy = -1; dy <= 1 && plain; ++dy)
                    for (int32_t dx = -1; dx <= 1 && plain; ++dx)
                        plain = ground(dx, dy);
                const int64_t d = int64_t{x - middle.x} * (x - middle.x) + int64_t{y - middle.y} * (y - middle.y);
                if (plain && (bestDistance < 0 || d < bestDistance)) {
                    best = {x, y};
                    bestDistance = d;
                }
            }
        hero->SetPosition(map->MapToWorldPoint(best, true));
        fog->OnHeroSpawned(hero);
        platform::FindFirst<worldmap::MiniMap>()->OnHeroSpawned(hero);
        worldmap::DynamicCamera::Find()->MoveTo(hero->position(), false);
    }

    // A cell of that tile with its eight neighbours the same, in view, whose fog is as asked.
    std::optional<Vector3> Cell(uint8_t tile, bool fogged)
    {
        const worldgen::WorldMapData& data = map->data();
        platform::Camera* camera = platform::Camera::main();
        for (int32_t y = 1; y + 1 < data.height; ++y)
            for (int32_t x = 1; x + 1 < data.width; ++x) {
                bool same = true;
                for (int32_t dy = -1; dy <= 1 && same; ++dy)
                    for (int32_t dx = -1; dx <= 1 && same; ++dx)
                        same = data.GetTile(x + dx, y + dy) == tile &&
                               (map->GetFog(x + dx, y + dy) == worldmap::FogOfWar::VISIBLE) == fogged;
                const Vector3 centre(static_cast<float>(x), -static_cast<float>(y), 0.0f);
                const Vector3 screen = camera->WorldToScreenPoint(centre);
                // Clear of the HUD's mini map in the top-left corner.
                if (same && screen.x > 200.0f && screen.y > 8.0f && screen.x < camera->pixelWidth() - 8.0f &&
                    screen.y < camera->pixelHeight() - 200.0f)
                    return centre;
            }
        return std::nullopt;
    }

    void Save(const platform::Image& frame, const std::string& name)
    {
        if (const char* dir = std::getenv("GAME_SCREENSHOTS"))
            frame.WritePng(std::string(dir) + "/" + name + ".png");
    }

    // wide: the view is wide enough to show fogged sea and fogged land both; else it shows one of them.
    void ExpectFogWhereTheRecordSaysSo(const std::string& name, bool wide)
    {
        const platform::Image frame = Picture();
        Save(frame, name);
        platform::Camera* camera = platform::Camera::main();
        const std::optional<Vector3> land = Cell(WorldGenerator::GROUND, false);
        const std::optional<Vector3> hiddenWater = Cell(WorldGenerator::WATER, true);
        const std::optional<Vector3> hiddenLand = Cell(WorldGenerator::GROUND, true);
        ASSERT_TRUE(land) << name << ": the view shows uncovered ground";
        if (wide) {
            ASSERT_TRUE(hiddenWater && hiddenLand) << name << ": the view shows fogged sea and land";
        } else {
            ASSERT_TRUE(hiddenWater || hiddenLand) << name << ": the view shows fogged sea or land";
        }
        // The world renderer's grass and sea.
        const platform::Color32 ground = Seen(frame, *camera, *land);
        EXPECT_TRUE(ground.g > ground.r + 20 && ground.g > ground.b + 40) << name << ": uncovered ground";
        if (hiddenWater) {
            EXPECT_TRUE(Near(Seen(frame, *camera, *hiddenWater), kFog)) << name << ": fogged water";
        }
        if (hiddenLand) {
            EXPECT_TRUE(Near(Seen(frame, *camera, *hiddenLand), kFog)) << name << ": fogged ground";
        }
        if (const std::optional<Vector3> water = Cell(WorldGenerator::WATER, false)) {
            const platform::Color32 sea = Seen(frame, *camera, *water);
            EXPECT_TRUE(sea.b > sea.r + 60 && sea.b > sea.g + 20) << name << ": uncovered water";
        }
        // The HUD's mini map: the fogged world in the fog's colour there, the hero's surroundings not.
        EXPECT_TRUE(Near(OnTheMiniMap(frame, -12.0f, 12.0f), kFog)) << name << ": the mini map's fog";
        EXPECT_FALSE(Near(MiniMapMiddle(frame), kFog, 20)) << name << ": the mini map round the hero";
    }

    // The HUD's mini map's pixel that many cells right of and above its middle, where the world camera is.
    static platform::Color32 OnTheMiniMap(const platform::Image& frame, float right, float up)
    {
        platform::Renderer* view = nullptr;
        for (platform::MeshRenderer* r : platform::FindAll<platform::MeshRenderer>())
            if (r->node()->name() == "Mini Map View")
                view = r;
        if (!view)
            return Rgb(255, 0, 255);
        platform::Camera* ui = ui::UIManager::current()->uiCamera.get();
        const platform::Bounds bounds = view->bounds();
        const Vector3 middle = ui->WorldToScreenPoint(bounds.center);
        const Vector3 edge = ui->WorldToScreenPoint(bounds.max());
        const float perCell = 2.0f * (edge.x - middle.x) / worldmap::DynamicCamera::Find()->visionRange;
        return frame.At(static_cast<int>(middle.x + right * perCell), static_cast<int>(middle.y + up * perCell));
    }
    // Beside the hero's mark, where its surroundings show.
    static platform::Color32 MiniMapMiddle(const platform::Image& frame) { return OnTheMiniMap(frame, 2.0f, 0.0f); }

    static int Brightness(platform::Color32 c) { return c.r + c.g + c.b; }

    worldmap::WorldMap* map = nullptr;
    worldmap::FogOfWar* fog = nullptr;
    Hero* hero = nullptr;
};

TEST_F(WorldFogWindowTest, FogCoversTheWorldButRoundTheHeroAtTwoZoomLevels)
{
    LoadWorld();
    SpawnHeroAtTheCentre();
    worldmap::DynamicCamera* rig = worldmap::DynamicCamera::Find();
    rig->DefaultZoom();
    ExpectFogWhereTheRecordSaysSo("world-fog-default", false);

    // At the farthest zoom the window still covers the whole view.
    rig->ZoomOut();
    ASSERT_EQ(rig->gameCamera->orthographicSize, rig->zoomRange.max);
    ExpectFogWhereTheRecordSaysSo("world-fog-far", true);
    const platform::Image frame = Picture();
    // The map's view ends at the control bar.
    const int right = static_cast<int>(rig->gameCamera->pixelWidth()) - 2;
    EXPECT_TRUE(Near(frame.At(right, 1), kFog)) << "the bottom-right corner";
}

TEST_F(WorldFogWindowTest, PathMarkersShowOverTheUncoveredGroundAndGoAsTheHeroWalks)
{
    LoadWorld();
    SpawnHeroAtTheCentre();
    worldmap::DynamicCamera::Find()->DefaultZoom();
    auto* markers = platform::FindFirst<worldmap::PathRenderer>();
    ASSERT_NE(markers, nullptr);
    markers->SetPawn(hero);
    // Two steps on uncovered cells beside the hero, whichever way there is ground.
    const worldmap::FogOfWar::Point at = map->WorldToMapPoint(hero->position());
    std::vector<Vector3> path;
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        if (path.empty() && map->data().GetTile(at.x + dx, at.y + dy) == WorldGenerator::GROUND &&
            map->data().GetTile(at.x + 2 * dx, at.y + 2 * dy) == WorldGenerator::GROUND)
            path = {map->MapToWorldPoint(at.x + dx, at.y + dy, true),
                    map->MapToWorldPoint(at.x + 2 * dx, at.y + 2 * dy, true)};
    ASSERT_FALSE(path.empty()) << "ground two cells on from the hero";
    platform::Camera* camera = platform::Camera::main();
    const platform::Color32 ground = Seen(Picture(), *camera, path[0]);
    markers->SetPath(&path);
    platform::Image frame = Picture();
    Save(frame, "world-path");
    // The dot is a few pixels across: its middle differs from the ground round it.
    EXPECT_FALSE(Near(Seen(frame, *camera, path[0]), ground, 24)) << "the dot of the first step";
    EXPECT_TRUE(Near(Seen(frame, *camera, path[1]), Rgb(232, 64, 46), 24)) << "the red cross at the end";

    hero->SetPosition(path[0]);
    for (int i = 0; i < 4; ++i)
        frame = Picture();
    EXPECT_TRUE(Near(Seen(frame, *camera, path[0]), ground)) << "the dot is taken: ground again";
    EXPECT_TRUE(Near(Seen(frame, *camera, path[1]), Rgb(232, 64, 46), 24)) << "the cross stays";
}

TEST_F(WorldFogWindowTest, TheCornerMiniMapIsShadedWithTheMapUnderAModalMessage)
{
    LoadWorld(false);
    SpawnHeroAtTheCentre();
    interfaces::HUD* hud = platform::FindFirst<interfaces::HUD>();
    ASSERT_TRUE(hud && hud->capitalScreen->show()) << "a new game opens on the capital's message";
    // The mini map's camera films the hero's new surroundings over the next frames.
    platform::Image frame;
    for (int i = 0; i < 3; ++i)
        frame = Picture();
    Save(frame, "world-minimap-shaded");
    const platform::Color32 shaded = MiniMapMiddle(frame);
    hud->capitalScreen->Close();
    for (int i = 0; i < 3; ++i)
        frame = Picture();
    Save(frame, "world-minimap-clear");
    const platform::Color32 clear = MiniMapMiddle(frame);
    ASSERT_FALSE(Near(clear, kFog, 20)) << "the hero's surroundings on the mini map";
    // The shade lets 65 % through.
    EXPECT_LT(Brightness(shaded), Brightness(clear) * 8 / 10) << "the message's shade lies over the mini map";
    EXPECT_GT(Brightness(shaded), Brightness(clear) * 5 / 10) << "but the mini map still shows through it";
}

TEST_F(WorldFogWindowTest, TheWorldMapScreenShowsTheUncoveredLandWhereItLiesAndFogElsewhere)
{
    LoadWorld();
    SpawnHeroAtTheCentre();
    interfaces::HUD* hud = platform::FindFirst<interfaces::HUD>();
    ASSERT_TRUE(hud && hud->worldMapScreen);
    interfaces::WorldMapScreen* screen = hud->worldMapScreen.get();
    screen->Show();
    platform::Image frame;
    for (int i = 0; i < 3; ++i)
        frame = Picture();
    Save(frame, "world-map-screen");
    ASSERT_TRUE(screen->show());
    // The picture frames the whole (square) map: a cell's place in it follows from the cell alone.
    const worldmap::FogOfWar::Point at = map->WorldToMapPoint(hero->position());
    const float side = static_cast<float>(std::max(map->width(), map->height()));
    const auto* picture = screen->mapView->node()->GetComponent<foundation::PlaneEditor>();
    ASSERT_TRUE(picture);
    const float unit = picture->sizeSource.x / side;
    const Vector3 middle = screen->mapView->node()->position();
    platform::Camera* ui = ui::UIManager::current()->uiCamera.get();
    auto pictured = [&](float x, float y) {
        const Vector3 p = middle + Vector3((x - (static_cast<float>(map->width()) - 1.0f) * 0.5f) * unit,
                                           -(y - (static_cast<float>(map->height()) - 1.0f) * 0.5f) * unit, 0.0f) *
                                       ui->node()->lossyScale().x;
        const Vector3 screenPoint = ui->WorldToScreenPoint(p);
        return frame.At(static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y));
    };
    // Beside the hero's mark, on plain ground round it: the nearest cell two or more away whose block of nine is all
    // ground, clear of the marks of roads and buildings.
    std::optional<worldmap::FogOfWar::Point> plain;
    for (int32_t r = 2; r <= 4 && !plain; ++r)
        for (int32_t dy = -r; dy <= r && !plain; ++dy)
            for (int32_t dx = -r; dx <= r && !plain; ++dx) {
                bool all = true;
                for (int32_t y = -1; y <= 1; ++y)
                    for (int32_t x = -1; x <= 1; ++x)
                        all = all && map->Contains(at.x + dx + x, at.y + dy + y) &&
                              map->data().GetTile(at.x + dx + x, at.y + dy + y) == WorldGenerator::GROUND;
                if (all)
                    plain = worldmap::FogOfWar::Point{at.x + dx, at.y + dy};
            }
    ASSERT_TRUE(plain) << "plain ground near the hero";
    const platform::Color32 ground = pictured(static_cast<float>(plain->x), static_cast<float>(plain->y));
    EXPECT_TRUE(ground.g > ground.r + 20 && ground.g > ground.b + 20) << "the hero's ground is green";
    // The far corners are fogged, in the fog's colour.
    EXPECT_TRUE(Near(pictured(2.0f, 2.0f), kFog, 10)) << "the fogged north-west";
    EXPECT_TRUE(Near(pictured(static_cast<float>(map->width() - 3), static_cast<float>(map->height() - 3)), kFog, 10))
        << "the fogged south-east";
}

} // namespace
