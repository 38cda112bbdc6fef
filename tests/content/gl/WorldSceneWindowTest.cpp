#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "content/WorldScene.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlInput.h"
#include "tests/support/WindowFixture.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/FogOfWar.h"
#include "worldmap/WorldMap.h"

namespace {

using platform::Vector3;
using testing_support::Near;
using testing_support::Rgb;
using testing_support::Seen;
using worldgen::WorldGenerator;
namespace ev = platform::SdlEvents;

class WorldSceneWindowTest : public testing_support::WindowTest
{
protected:
    content::WorldDemo* LoadWorld()
    {
        platform::SceneManager::Register("World", content::BuildWorldScene);
        platform::SceneManager::LoadScene("World");
        // The scene switches in at the end of a frame and starts at the next.
        Frame();
        worldmap::WorldMap* map = worldmap::WorldMap::Find();
        std::erase_if(map->mapTemplates, [](const platform::Ref<worldgen::MapTemplate>& t) {
            return t->node()->name() != "Map Template small";
        });
        map->generator->seed = 5;
        auto* demo = platform::FindFirst<content::WorldDemo>();
        for (int i = 0; i < 100000 && !demo->ready(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        // The picture under the fog: the fog's own test is WorldFogWindowTest.
        std::fill(map->data().fogsMap.begin(), map->data().fogsMap.end(), uint8_t{0});
        platform::FindFirst<worldmap::FogOfWar>()->UpdateFog();
        return demo;
    }

    // The centre of a cell of that tile whose eight neighbours share it, within the camera's view.
    std::optional<Vector3> InteriorCell(uint8_t tile)
    {
        const worldgen::WorldMapData& data = worldmap::WorldMap::Find()->data();
        platform::Camera* camera = platform::Camera::main();
        for (int32_t y = 1; y + 1 < data.height; ++y)
            for (int32_t x = 1; x + 1 < data.width; ++x) {
                bool same = true;
                for (int32_t dy = -1; dy <= 1 && same; ++dy)
                    for (int32_t dx = -1; dx <= 1 && same; ++dx)
                        same = data.GetTile(x + dx, y + dy) == tile;
                const Vector3 centre(static_cast<float>(x), -static_cast<float>(y), 0.0f);
                const Vector3 screen = camera->WorldToScreenPoint(centre);
                const bool underMiniMap = screen.x < 200.0f && screen.y > camera->pixelHeight() - 200.0f;
                if (same && !underMiniMap && screen.x > 8.0f && screen.y > 8.0f &&
                    screen.x < camera->pixelWidth() - 8.0f && screen.y < camera->pixelHeight() - 8.0f)
                    return centre;
            }
        return std::nullopt;
    }

    void ExpectWaterAndLandInTheirColours()
    {
        const platform::Image frame = Picture();
        platform::Camera* camera = platform::Camera::main();
        const std::optional<Vector3> water = InteriorCell(WorldGenerator::WATER);
        const std::optional<Vector3> land = InteriorCell(WorldGenerator::GROUND);
        ASSERT_TRUE(water && land) << "the view shows open sea and inland ground";
        EXPECT_TRUE(Near(Seen(frame, *camera, *water), Rgb(0, 0, 255))) << "water";
        EXPECT_TRUE(Near(Seen(frame, *camera, *land), Rgb(255, 255, 0))) << "ground";
    }
};

TEST_F(WorldSceneWindowTest, DemoViewDrawsWaterAndLandAndFollowsTheMouse)
{
    content::WorldDemo* demo = LoadWorld();
    ASSERT_TRUE(demo->ready());
    worldmap::DynamicCamera* rig = demo->rig.get();
    ExpectWaterAndLandInTheirColours();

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
    EXPECT_LT(rig->position().x, start.x - 5.0f);
    ExpectWaterAndLandInTheirColours();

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
    ExpectWaterAndLandInTheirColours();
}

} // namespace
