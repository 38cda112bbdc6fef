#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "content/FoundationResources.h"
#include "content/WorldScene.h"
#include "foundation/Effect.h"
#include "foundation/Localizator.h"
#include "gamedata/RulesTables.h"
#include "interfaces/ControlBar.h"
#include "interfaces/HUD.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/sdl/SdlInput.h"
#include "tests/content/gl/WorldWindowFixture.h"
#include "tests/support/WindowFixture.h"
#include "ui/UIDefaultButtonView.h"
#include "ui/UIManager.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/EnvironmentController.h"
#include "worldmap/FogOfWar.h"
#include "worldmap/WorldMap.h"

namespace {

using platform::Vector3;
using testing_support::Near;
using testing_support::Rgb;
using testing_support::Seen;
using worldgen::WorldGenerator;
namespace ev = platform::SdlEvents;

class WorldSceneWindowTest : public world_window::WorldWindowTest
{
protected:
    content::WorldDemo* LoadWorld(bool closeMessage = true)
    {
        EXPECT_TRUE(gamedata::RulesTables::Load());
        auto* demo = StartSmallWorld(2);
        worldmap::WorldMap* map = worldmap::WorldMap::Find();
        // The picture under the fog: the fog's own test is WorldFogWindowTest.
        LiftFog(*map);
        // The scenario's camera starts on its own hero; these tests look at a straight north shore nearest the
        // middle of the map, with open sea above and inland ground below, the whole map open to the camera.
        worldmap::DynamicCamera* rig = worldmap::DynamicCamera::Find();
        const worldgen::WorldMapData& data = map->data();
        rig->SetBorderRect(
            platform::Rect{-0.5f, 0.5f, static_cast<float>(data.width), static_cast<float>(data.height)});
        const Vector3 middle(static_cast<float>(data.width) * 0.5f, -static_cast<float>(data.height) * 0.5f, 0.0f);
        std::optional<Vector3> shore;
        for (int32_t y = 3; y + 3 < data.height; ++y)
            for (int32_t x = 3; x + 3 < data.width; ++x) {
                const Vector3 at(static_cast<float>(x), -static_cast<float>(y), 0.0f);
                if ((!shore || glm::length(at - middle) < glm::length(*shore - middle)) &&
                    StraightNorthShore(data, x, y))
                    shore = at;
            }
        EXPECT_TRUE(shore) << "the world has a straight north shore";
        // On the waterline, so that even the nearest view has sea above and ground below.
        rig->MoveTo((shore ? *shore : middle) + Vector3(0.0f, 0.5f, 0.0f), false);
        // A new game opens on the capital's message, which covers the map until its Ok.
        if (closeMessage)
            if (interfaces::HUD* hud = platform::FindFirst<interfaces::HUD>(); hud && hud->capitalScreen->show())
                Click(hud->capitalScreen->doneButton.get());
        return demo;
    }

    // A left click in the window where the interface camera shows the button.
    void Click(ui::UIButton* button)
    {
        ASSERT_TRUE(button);
        const Vector3 at = ui::UIManager::current()->uiCamera->WorldToScreenPoint(button->node()->position());
        const int x = static_cast<int>(at.x);
        const int y = static_cast<int>(platform::Camera::main()->pixelHeight()) - static_cast<int>(at.y);
        ev::Mouse(ev::MouseButton::Left, true, x, y);
        Frame();
        ev::Mouse(ev::MouseButton::Left, false, x, y);
        Frame();
        Frame();
    }

    // Pixels near the colour within a rectangle of interface units (centre, size).
    static int Near(const platform::Image& frame, platform::Vector2 centre, platform::Vector2 size,
                    platform::Color32 colour, int tolerance)
    {
        const float unit = static_cast<float>(frame.height) / (2.0f * ui::UIManager::SIZE);
        const platform::Vector2 mid(static_cast<float>(frame.width) * 0.5f, static_cast<float>(frame.height) * 0.5f);
        const platform::Vector2 lo = mid + (centre - size * 0.5f) * unit;
        const platform::Vector2 hi = mid + (centre + size * 0.5f) * unit;
        int n = 0;
        for (int y = std::max(0, static_cast<int>(lo.y)); y < std::min(frame.height, static_cast<int>(hi.y)); ++y)
            for (int x = std::max(0, static_cast<int>(lo.x)); x < std::min(frame.width, static_cast<int>(hi.x)); ++x)
                if (testing_support::Near(frame.At(x, y), colour, tolerance))
                    ++n;
        return n;
    }

    // The centre of a cell whose 3x3 block passes the test, within the camera's view.
    template <class Fits> std::optional<Vector3> FindCell(Fits fits)
    {
        const worldgen::WorldMapData& data = worldmap::WorldMap::Find()->data();
        platform::Camera* camera = platform::Camera::main();
        for (int32_t y = 1; y + 1 < data.height; ++y)
            for (int32_t x = 1; x + 1 < data.width; ++x) {
                const Vector3 centre(static_cast<float>(x), -static_cast<float>(y), 0.0f);
                const Vector3 screen = camera->WorldToScreenPoint(centre);
                const bool underMiniMap = screen.x < 200.0f && screen.y > camera->pixelHeight() - 200.0f;
                if (!underMiniMap && screen.x > 8.0f && screen.y > 8.0f && screen.x < camera->pixelWidth() - 8.0f &&
                    screen.y < camera->pixelHeight() - 8.0f && fits(data, x, y))
                    return centre;
            }
        return std::nullopt;
    }

    // A cell of that tile whose eight neighbours share it and which has no creep.
    std::optional<Vector3> InteriorCell(uint8_t tile)
    {
        return FindCell([tile](const worldgen::WorldMapData& data, int32_t x, int32_t y) {
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    if (data.GetTile(x + dx, y + dy) != tile || data.GetCreep(x + dx, y + dy) != 0)
                        return false;
            return true;
        });
    }

    // Ground with open water above it and ground on both sides: a straight north shore.
    static bool NorthShoreAt(const worldgen::WorldMapData& data, int32_t x, int32_t y)
    {
        auto is = [&](int32_t dx, int32_t dy, uint8_t t) { return data.GetTile(x + dx, y + dy) == t; };
        return is(0, 0, WorldGenerator::GROUND) && is(-1, 0, WorldGenerator::GROUND) &&
               is(1, 0, WorldGenerator::GROUND) && is(-1, -1, WorldGenerator::WATER) &&
               is(0, -1, WorldGenerator::WATER) && is(1, -1, WorldGenerator::WATER) &&
               is(0, 1, WorldGenerator::GROUND) && data.GetCreep(x, y) == 0;
    }
    // Such a shore with open sea three rows over it and inland ground two rows under it.
    static bool StraightNorthShore(const worldgen::WorldMapData& data, int32_t x, int32_t y)
    {
        if (!NorthShoreAt(data, x, y))
            return false;
        for (int32_t dx = -1; dx <= 1; ++dx) {
            for (int32_t dy = 1; dy <= 3; ++dy)
                if (data.GetTile(x + dx, y - dy) != WorldGenerator::WATER)
                    return false;
            for (int32_t dy = 1; dy <= 2; ++dy)
                if (data.GetTile(x + dx, y + dy) != WorldGenerator::GROUND || data.GetCreep(x + dx, y + dy) != 0)
                    return false;
        }
        return true;
    }
    std::optional<Vector3> NorthShore() { return FindCell(NorthShoreAt); }

    static bool Watery(platform::Color32 c) { return c.b > c.r + 60 && c.b > c.g + 20; }
    static bool Grassy(platform::Color32 c) { return c.g > c.r + 20 && c.g > c.b + 40; }
    // Foam and sand: light and warm, neither sea nor grass.
    static bool Shore(platform::Color32 c) { return c.r > 170 && c.g > 160 && c.b > 100 && !Watery(c) && !Grassy(c); }

    // Wherever the view went, what it shows of open sea and inland ground; both when asked.
    void ExpectWaterLandAndCoastWhereTheRecordSays(const std::string& picture = "", bool both = true)
    {
        const platform::Image frame = Picture();
        if (!picture.empty())
            frame.WritePng(::testing::TempDir() + picture);
        platform::Camera* camera = platform::Camera::main();
        const std::optional<Vector3> water = InteriorCell(WorldGenerator::WATER);
        const std::optional<Vector3> land = InteriorCell(WorldGenerator::GROUND);
        if (both) {
            ASSERT_TRUE(water && land) << "the view shows open sea and inland ground";
        } else {
            ASSERT_TRUE(water || land) << "the view shows open sea or inland ground";
        }
        if (water) {
            EXPECT_TRUE(Watery(Seen(frame, *camera, *water)));
        }
        if (land) {
            EXPECT_TRUE(Grassy(Seen(frame, *camera, *land)));
        }
        if (const std::optional<Vector3> shore = NorthShore()) {
            // The foam is a thin band at the cell's top edge: a pixel or two thick at the farther zooms.
            bool foam = false;
            for (float up : {0.49f, 0.45f, 0.41f, 0.37f})
                foam = foam || Shore(Seen(frame, *camera, *shore + Vector3(0.0f, up, 0.0f)));
            EXPECT_TRUE(foam) << "the waterline's foam";
            EXPECT_TRUE(Grassy(Seen(frame, *camera, *shore + Vector3(0.0f, -0.3f, 0.0f)))) << "grass behind it";
        }
    }
};

TEST_F(WorldSceneWindowTest, TheWorldIsDrawnWhereItsRecordSaysAndFollowsTheMouse)
{
    content::WorldDemo* demo = LoadWorld();
    ASSERT_TRUE(demo->ready());
    worldmap::DynamicCamera* rig = demo->rig.get();
    ExpectWaterLandAndCoastWhereTheRecordSays("world_default.png");

    // Window coordinates from the top-left: the left button drags the map 96 pixels to the right.
    const Vector3 start = rig->position();
    ev::Mouse(ev::MouseButton::Left, true, 568, 320);
    Frame();
    for (int x = 600; x <= 664; x += 32) {
        ev::MouseMotion(x, 320, 32, 0);
        Frame();
    }
    ev::Mouse(ev::MouseButton::Left, false, 664, 320);
    for (int i = 0; i < 240; ++i)
        Frame();
    EXPECT_LT(rig->position().x, start.x - 96.0f * rig->scaleRatio) << "at least as far as the pointer went";
    ExpectWaterLandAndCoastWhereTheRecordSays("world_dragged.png", false);

    // The right button dragged up zooms in.
    const float size = rig->gameCamera->orthographicSize;
    ev::Mouse(ev::MouseButton::Right, true, 568, 320);
    Frame();
    for (int y = 300; y >= 260; y -= 20) {
        ev::MouseMotion(568, y, 0, -20);
        Frame();
    }
    ev::Mouse(ev::MouseButton::Right, false, 568, 260);
    Frame();
    EXPECT_LT(rig->gameCamera->orthographicSize, size);
    ExpectWaterLandAndCoastWhereTheRecordSays("world_zoomed.png", false);
}

TEST_F(WorldSceneWindowTest, TheHudIsDrawnInBothLanguagesAndItsBarAnswersTheMouse)
{
    const struct
    {
        int language;
        const char* name;
        const char* ok;
    } cases[] = {{0, "en", "Ok"}, {1, "ru", "Ок"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!RestartIn(c.language))
            return;
        content::WorldDemo* demo = LoadWorld(false);
        ASSERT_TRUE(demo->ready());
        interfaces::HUD* hud = platform::FindFirst<interfaces::HUD>();
        ASSERT_TRUE(hud);
        ASSERT_TRUE(hud->capitalScreen->show());
        for (int i = 0; i < 10; ++i)
            Frame();
        platform::Image frame = Picture();
        frame.WritePng(::testing::TempDir() + "world_hud_message_" + c.name + ".png");
        auto* ok = dynamic_cast<ui::UITextButtonView*>(hud->capitalScreen->doneButton->view.get());
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->text(), c.ok);
        const platform::Color32 ink = Rgb(245, 235, 204);
        const platform::Vector3 button = hud->capitalScreen->doneButton->node()->localPosition();
        EXPECT_GT(Near(frame, {button.x, button.y}, {120.0f, 40.0f}, ink, 40), 20) << "the Ok caption";
        EXPECT_GT(Near(frame, {0.0f, 30.0f}, {500.0f, 120.0f}, ink, 40), 100) << "the capital's text";

        Click(hud->capitalScreen->doneButton.get());
        ASSERT_TRUE(hud->show());
        for (int i = 0; i < 10; ++i)
            Frame();
        frame = Picture();
        frame.WritePng(::testing::TempDir() + "world_hud_" + c.name + ".png");
        // The bar at the right edge: its gold number at the top in gold, the sea nowhere under it.
        const float barX = hud->controlBar->node()->position().x;
        EXPECT_NEAR(barX + hud->controlBar->size * 0.5f,
                    static_cast<float>(frame.width) / static_cast<float>(frame.height) * ui::UIManager::SIZE, 1.0f)
            << "the bar keeps to the right edge";
        EXPECT_GT(Near(frame, {barX, 290.0f}, {200.0f, 30.0f}, Rgb(255, 214, 89), 60), 10) << "the gold";
        EXPECT_EQ(Near(frame, {barX, 0.0f}, {200.0f, 400.0f}, Rgb(15, 25, 51), 6), 0) << "the bar covers the sea";

        Click(hud->controlBar->menuButton.get());
        EXPECT_TRUE(hud->menuConfirmDialog->show()) << "the mouse presses the bar's buttons";
        frame = Picture();
        frame.WritePng(::testing::TempDir() + "world_hud_quit_" + c.name + ".png");
        Click(hud->menuConfirmDialog->cancelButton.get());
        EXPECT_TRUE(hud->show());

        Click(hud->controlBar->worldMapButton.get());
        ASSERT_TRUE(hud->worldMapScreen->show());
        frame = Picture();
        frame.WritePng(::testing::TempDir() + "world_hud_map_" + c.name + ".png");
        const platform::Vector3 caption = hud->worldMapScreen->headerText->node()->position();
        EXPECT_GT(Near(frame, {caption.x, caption.y}, {300.0f, 40.0f}, ink, 40), 20) << "the screen's caption";
        Click(hud->worldMapScreen->closeButton.get());
        EXPECT_TRUE(hud->show());
        platform::Resources::ClearRegistrations();
    }
}

TEST_F(WorldSceneWindowTest, NearestAndFarthestZoomShowTheSameWorld)
{
    content::WorldDemo* demo = LoadWorld();
    ASSERT_TRUE(demo->ready());
    worldmap::DynamicCamera* rig = demo->rig.get();
    rig->SetZoom(0.0f, false);
    for (int i = 0; i < 30; ++i)
        Frame();
    ASSERT_TRUE(NorthShore()) << "the nearest view shows a straight north shore";
    ExpectWaterLandAndCoastWhereTheRecordSays("world_nearest.png");
    rig->SetZoom(1.0f, false);
    for (int i = 0; i < 30; ++i)
        Frame();
    ExpectWaterLandAndCoastWhereTheRecordSays("world_farthest.png");
}

// What the player sees is drawn straight into the window; the pictures the tests read go through the renderer's own.
TEST_F(WorldSceneWindowTest, TheWorldAndItsHudDrawnStraightIntoTheWindowAreTheirPicture)
{
    content::WorldDemo* demo = LoadWorld();
    ASSERT_TRUE(demo->ready());
    for (const float zoom : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(zoom);
        demo->rig->SetZoom(zoom, false);
        for (int i = 0; i < 30; ++i)
            Frame();
        const auto [through, straight] = BothWays();
        EXPECT_TRUE(testing_support::SamePicture(straight, through));
    }
}

// At the nearest zoom: sand on both halves of the edges that meet at a corner of a bay, and a fish's splash in the
// open sea once the fish are started.
TEST_F(WorldSceneWindowTest, BayCornersHaveTheirSandAndFishSplashInTheSea)
{
    content::WorldDemo* demo = LoadWorld();
    ASSERT_TRUE(demo->ready());
    worldmap::WorldMap* map = demo->map.get();
    worldmap::DynamicCamera* rig = demo->rig.get();
    rig->SetZoom(0.0f, false);
    const worldgen::WorldMapData& data = map->data();
    // Water above the cell, ground to its left and above that: the water's corner at the cell's top-left. No tree
    // in the row below, so none stands over the shore.
    std::optional<Vector3> bay;
    for (int32_t y = 2; y + 3 < data.height && !bay; ++y)
        for (int32_t x = 3; x + 2 < data.width && !bay; ++x) {
            auto is = [&](int32_t dx, int32_t dy, uint8_t t) { return data.GetTile(x + dx, y + dy) == t; };
            bool plain = is(0, -1, WorldGenerator::WATER) && is(-1, -1, WorldGenerator::GROUND) &&
                         is(-1, 0, WorldGenerator::GROUND) && is(0, 0, WorldGenerator::GROUND);
            for (int32_t dx = -1; dx <= 0; ++dx)
                plain = plain && data.GetCreep(x + dx, y) == 0 && data.GetCreep(x + dx, y - 1) == 0 &&
                        (is(dx, 1, WorldGenerator::GROUND) || is(dx, 1, WorldGenerator::ROAD));
            if (plain)
                bay = Vector3(static_cast<float>(x), -static_cast<float>(y), 0.0f);
        }
    ASSERT_TRUE(bay) << "the world has a bay corner on plain ground";
    rig->MoveTo(*bay, false);
    for (int i = 0; i < 30; ++i)
        Frame();
    const platform::Image frame = Picture();
    frame.WritePng(::testing::TempDir() + "world_bay.png");
    platform::Camera* camera = platform::Camera::main();
    // The cell's top edge next to the corner, and next to it the right edge of the ground left of the water.
    for (float along : {0.2f, 0.3f, 0.4f}) {
        EXPECT_TRUE(Shore(Seen(frame, *camera, *bay + Vector3(-0.5f + along, 0.47f, 0.0f)))) << "top edge " << along;
        EXPECT_TRUE(Shore(Seen(frame, *camera, *bay + Vector3(-0.53f, 0.5f + along, 0.0f)))) << "side edge " << along;
    }

    // A hero in the open sea near the view; the splashes are light among the blue.
    // The open-sea cell nearest the middle of the view, so that the splash lies well inside the map.
    std::optional<Vector3> sea;
    {
        const worldgen::WorldMapData& world = map->data();
        const Vector3 middle = rig->node()->position();
        float best = 0.0f;
        for (int32_t y = 1; y + 1 < world.height; ++y)
            for (int32_t x = 1; x + 1 < world.width; ++x) {
                bool open = true;
                for (int32_t dy = -1; dy <= 1 && open; ++dy)
                    for (int32_t dx = -1; dx <= 1 && open; ++dx)
                        open = world.GetTile(x + dx, y + dy) == WorldGenerator::WATER;
                const Vector3 c(static_cast<float>(x), -static_cast<float>(y), 0.0f);
                const float d = (c.x - middle.x) * (c.x - middle.x) + (c.y - middle.y) * (c.y - middle.y);
                if (open && (!sea || d < best)) {
                    sea = c;
                    best = d;
                }
            }
    }
    ASSERT_TRUE(sea);
    auto* fish = platform::FindFirst<worldmap::EnvironmentController>();
    ASSERT_TRUE(fish);
    platform::Node* hero = platform::Node::Create("Hero");
    hero->SetPosition(*sea);
    fish->fishRange = 1;
    fish->SetHero(hero);
    fish->Init(map);
    foundation::AutoRemoveEffect* splash = nullptr;
    for (int i = 0; i < 400 && !splash; ++i) {
        window->PumpEvents();
        platform::Engine::Step(0.02f);
        for (foundation::AutoRemoveEffect* e : platform::FindAll<foundation::AutoRemoveEffect>())
            if (e->node()->activeInHierarchy() && e->node()->name().rfind("Fish", 0) == 0) {
                // Only this hero's: the scenario's own hero may have the sea near it too.
                const Vector3 d = e->position() - *sea;
                if (d.x * d.x + d.y * d.y <= 4.0f * 4.0f)
                    splash = e;
            }
    }
    ASSERT_TRUE(splash) << "a splash within eight seconds";
    const Vector3 at = splash->position();
    rig->MoveTo(at, false);
    for (int i = 0; i < 12; ++i) {
        window->PumpEvents();
        platform::Engine::Step(0.02f);
    }
    const platform::Image fishFrame = Picture();
    fishFrame.WritePng(::testing::TempDir() + "world_fish.png");
    int light = 0;
    for (float dx = -0.8f; dx <= 0.8f; dx += 0.05f)
        for (float dy = -0.8f; dy <= 0.8f; dy += 0.05f) {
            const platform::Color32 c = Seen(fishFrame, *camera, at + Vector3(dx, dy, 0.0f));
            if (c.r > 150 && c.g > 170 && c.b > 190)
                ++light;
        }
    // The ripple is a thin ring and open sea has no such light pixel at all: a handful is a splash.
    EXPECT_GT(light, 8) << "the splash shows round its place";
}

} // namespace
