#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "adventure/Town.h"
#include "content/FoundationResources.h"
#include "content/ModelTemplates.h"
#include "content/WorldScene.h"
#include "foundation/Localizator.h"
#include "gamedata/RulesTables.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/sdl/SdlInput.h"
#include "screens/interfaces/HUD.h"
#include "tests/support/WindowFixture.h"
#include "ui/UIDetailsDialog.h"
#include "ui/UIManager.h"
#include "worldgen/MapTemplate.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/FogOfWar.h"
#include "worldmap/InteractiveElementController.h"
#include "worldmap/WorldMap.h"

namespace {

using platform::Vector3;
namespace ev = platform::SdlEvents;

class WorldDetailsWindowTest : public testing_support::WindowTest
{
protected:
    void TearDown() override
    {
        platform::Resources::ClearRegistrations();
        WindowTest::TearDown();
    }

    // With the game's texts and models, as the game starts it.
    void LoadWorld()
    {
        ASSERT_TRUE(gamedata::RulesTables::Load());
        platform::Settings().SetInt(foundation::Localizator::LANGUAGE_KEY, 0);
        content::RegisterFoundationResources();
        ASSERT_TRUE(content::LoadModelTemplates(*gamedata::RulesTables::current()));
        platform::SceneManager::Register("World", content::BuildWorldScene);
        platform::SceneManager::LoadScene("World");
        Frame();
        map = worldmap::WorldMap::Find();
        std::erase_if(map->mapTemplates, [](const platform::Ref<worldgen::MapTemplate>& t) {
            return t->node()->name() != "Map Template small";
        });
        map->generator->seed = 5;
        auto* demo = platform::FindFirst<content::WorldDemo>();
        for (int i = 0; i < 100000 && !demo->ready(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        ASSERT_TRUE(demo->ready());
        std::fill(map->data().fogsMap.begin(), map->data().fogsMap.end(), uint8_t{0});
        platform::FindFirst<worldmap::FogOfWar>()->UpdateFog();
        // With all of it uncovered, the camera may go anywhere over it.
        worldmap::DynamicCamera::Find()->SetBorderRect(
            platform::Rect{-0.5f, 0.5f, static_cast<float>(map->width()), static_cast<float>(map->height())});
        hud = platform::FindFirst<screens::HUD>();
        ASSERT_TRUE(hud);
        if (hud->capitalScreen->show()) {
            hud->capitalScreen->Close();
            Frame();
        }
    }

    // The mouse held on a world point for the seconds given, in frames of a tenth of a second, then let go.
    void HoldMouse(Vector3 world, float seconds)
    {
        platform::Camera* camera = platform::Camera::main();
        const Vector3 at = camera->WorldToScreenPoint(world);
        const int x = static_cast<int>(at.x);
        const int y = static_cast<int>(camera->pixelHeight()) - static_cast<int>(at.y);
        ev::Mouse(ev::MouseButton::Left, true, x, y);
        for (float t = 0.0f; t < seconds; t += 0.1f) {
            window->PumpEvents();
            platform::Engine::Step(0.1f);
        }
        ev::Mouse(ev::MouseButton::Left, false, x, y);
        Frame();
        Frame();
    }

    void Save(const platform::Image& frame, const std::string& name)
    {
        frame.WritePng(::testing::TempDir() + name + ".png");
        if (const char* dir = std::getenv("GAME_SCREENSHOTS"))
            frame.WritePng(std::string(dir) + "/" + name + ".png");
    }

    worldmap::WorldMap* map = nullptr;
    screens::HUD* hud = nullptr;
};

TEST_F(WorldDetailsWindowTest, AHeldPressOnATownShowsItsBubbleAboveItAndALaterTapHidesIt)
{
    LoadWorld();
    adventure::Town* town = platform::FindFirst<adventure::Town>();
    ASSERT_TRUE(town) << "the generated world has a town";
    worldmap::DynamicCamera* rig = worldmap::DynamicCamera::Find();
    rig->ZoomIn();
    rig->MoveTo(town->position(), false);
    for (int i = 0; i < 3; ++i)
        Frame();
    const platform::Image before = Picture();
    ui::UIDetailsDialog* details = hud->detailsView.get();
    ASSERT_TRUE(details && details->hidden);

    const float hold = platform::FindFirst<worldmap::InteractiveElementController>()->longTapTime;
    HoldMouse(town->center(), hold + 0.5f);
    EXPECT_FALSE(details->hidden) << "the held press shows the details";
    const std::string title = details->header->text();
    EXPECT_NE(title.find(town->node()->name()), std::string::npos) << title << ": the town's name in its title";
    const platform::Image frame = Picture();
    Save(frame, "world-details-town");

    // The bubble stands over the town, on the map's side of the bar: its panel changes the picture there.
    platform::Camera* camera = platform::Camera::main();
    const Vector3 town_at = camera->WorldToScreenPoint(town->center());
    const Vector3 bubble = ui::UIManager::current()->uiCamera->WorldToScreenPoint(details->view->node()->position());
    EXPECT_GT(bubble.y, town_at.y) << "above the town";
    EXPECT_LT(std::abs(bubble.x - town_at.x), 200.0f) << "beside it";
    int changed = 0;
    for (int dy = -20; dy <= 20; dy += 4)
        for (int dx = -40; dx <= 40; dx += 4) {
            const int px = static_cast<int>(bubble.x) + dx;
            const int py = static_cast<int>(bubble.y) + dy;
            if (px >= 0 && py >= 0 && px < frame.width && py < frame.height &&
                !testing_support::Near(frame.At(px, py), before.At(px, py), 12))
                ++changed;
        }
    EXPECT_GT(changed, 100) << "the bubble's panel is drawn";

    // Any touch hides it again, and does not walk the hero into the town.
    HoldMouse(town->center(), 0.1f);
    EXPECT_TRUE(details->hidden);
    EXPECT_FALSE(hud->townScreen->show()) << "the hiding tap opens nothing";
}

} // namespace
