#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "adventure/Castle.h"
#include "adventure/Gang.h"
#include "adventure/Tavern.h"
#include "adventure/Town.h"
#include "adventure/Treasure.h"
#include "content/FoundationResources.h"
#include "content/ModelTemplates.h"
#include "content/WorldScene.h"
#include "foundation/Localizator.h"
#include "gamedata/RulesTables.h"
#include "interfaces/HUD.h"
#include "interfaces/InfoIndicator.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/sdl/SdlInput.h"
#include "tests/content/gl/ScreenLookChecks.h"
#include "tests/content/gl/WorldWindowFixture.h"
#include "tests/support/WindowFixture.h"
#include "touch/InteractiveElementController.h"
#include "ui/DynamicCircleBar.h"
#include "ui/UIDetailsDialog.h"
#include "ui/UIManager.h"
#include "worldgen/MapTemplate.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/FogOfWar.h"
#include "worldmap/WorldMap.h"

namespace {

using platform::Vector3;
namespace ev = platform::SdlEvents;

class WorldDetailsWindowTest : public world_window::WorldWindowTest
{
protected:
    void TearDown() override
    {
        platform::Resources::ClearRegistrations();
        WindowTest::TearDown();
    }

    // With the game's texts and models, as the game starts it.
    void LoadWorld(int language = 0)
    {
        ASSERT_TRUE(gamedata::RulesTables::Load());
        // With the records of a scenario: the castles' garrisons and the taverns' hirelings are drawn from them.
        gamedata::RulesTables::RegisterScenarioResourcesTemplate();
        platform::Settings().SetInt(foundation::Localizator::LANGUAGE_KEY, language);
        content::RegisterFoundationResources();
        ASSERT_TRUE(content::LoadModelTemplates(*gamedata::RulesTables::current()));
        ASSERT_TRUE(StartSmallWorld(5)->ready());
        map = worldmap::WorldMap::Find();
        LiftFog(*map);
        // With all of it uncovered, the camera may go anywhere over it.
        worldmap::DynamicCamera::Find()->SetBorderRect(
            platform::Rect{-0.5f, 0.5f, static_cast<float>(map->width()), static_cast<float>(map->height())});
        hud = platform::FindFirst<interfaces::HUD>();
        ASSERT_TRUE(hud);
        if (hud->capitalScreen->show()) {
            hud->capitalScreen->Close();
            Frame();
        }
    }

    // The window pixel (from the top-left) the mouse goes down on over a world point.
    struct Press
    {
        int x = 0;
        int y = 0;
    };
    static Press PressMouse(Vector3 world)
    {
        platform::Camera* camera = platform::Camera::main();
        const Vector3 at = camera->WorldToScreenPoint(world);
        const Press press{static_cast<int>(at.x), static_cast<int>(camera->pixelHeight()) - static_cast<int>(at.y)};
        ev::Mouse(ev::MouseButton::Left, true, press.x, press.y);
        return press;
    }
    // Frames of a tenth of a second for the seconds given.
    void Wait(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.1f) {
            window->PumpEvents();
            platform::Engine::Step(0.1f);
        }
    }
    void ReleaseMouse(Press press)
    {
        ev::Mouse(ev::MouseButton::Left, false, press.x, press.y);
        Frame();
        Frame();
    }

    // The mouse held on a world point for the seconds given, then let go.
    void HoldMouse(Vector3 world, float seconds)
    {
        const Press press = PressMouse(world);
        Wait(seconds);
        ReleaseMouse(press);
    }

    void Save(const platform::Image& frame, const std::string& name)
    {
        frame.WritePng(::testing::TempDir() + name + ".png");
        if (const char* dir = std::getenv("GAME_SCREENSHOTS"))
            frame.WritePng(std::string(dir) + "/" + name + ".png");
    }

    // Where the element's centre is drawn in the window.
    static Vector3 OnScreen(gamedata::InteractiveElement* element)
    {
        return platform::Camera::main()->WorldToScreenPoint(element->center());
    }

    // The camera moved so that the element stands that many pixels right of the map view's middle (as far as the
    // camera's border lets it), the element held down till its bubble shows; false when the element could not be
    // brought there.
    bool Inspect(gamedata::InteractiveElement* element, float right)
    {
        worldmap::DynamicCamera* rig = worldmap::DynamicCamera::Find();
        platform::Camera* camera = platform::Camera::main();
        rig->MoveTo(element->position(), false);
        Frame();
        const float perUnit =
            camera->WorldToScreenPoint(element->center() + Vector3(1.0f, 0.0f, 0.0f)).x - OnScreen(element).x;
        const float middle = camera->pixelRect().x + camera->pixelRect().width * 0.5f;
        rig->MoveTo(element->position() - Vector3((middle + right - OnScreen(element).x) / perUnit, 0.0f, 0.0f), false);
        for (int i = 0; i < 3; ++i)
            Frame();
        if (std::abs(OnScreen(element).x - middle - right) > 8.0f)
            return false;
        const float hold = platform::FindFirst<touch::InteractiveElementController>()->longTapTime;
        HoldMouse(element->center(), hold + 0.5f);
        return !hud->detailsView->hidden;
    }

    // A gang, a castle, a tavern and a chest, each inspected in the middle of the map's view and the gang and the
    // tavern once more beside the bar, in a window of that size: every bubble holds its pieces clear of one another
    // inside its frame, inside the view. The pictures are kept for a look.
    void BubblesOfEveryForm(int language, const std::string& code, int width, int height)
    {
        window.reset();
        platform::WindowSettings settings;
        settings.hidden = true;
        settings.width = width;
        settings.height = height;
        window = platform::GameWindow::Open(settings);
        ASSERT_TRUE(window) << "no window of " << width << "x" << height;
        window->KeepFramesAsPictures(true);
        LoadWorld(language);
        ui::UIDetailsDialog* details = hud->detailsView.get();
        adventure::Gang* gang = platform::FindFirst<adventure::Gang>();
        // A castle with a garrison and a tavern with creatures for hire.
        adventure::Castle* castle = nullptr;
        for (adventure::Castle* c : platform::FindAll<adventure::Castle>()) {
            const std::vector<gamedata::Squad> garrison = c->GetSquads();
            if (!castle && std::any_of(garrison.begin(), garrison.end(),
                                       [](const gamedata::Squad& squad) { return squad.amount > 0; }))
                castle = c;
        }
        adventure::Tavern* tavern = nullptr;
        for (adventure::Tavern* t : platform::FindAll<adventure::Tavern>())
            if (!tavern && t->GetCreatureAmount() > 0)
                tavern = t;
        adventure::Chest* chest = platform::FindFirst<adventure::Chest>();
        ASSERT_TRUE(gang && castle && tavern && chest) << "the generated world has each kind of element";
        // Five squads, their amounts read as words from the shortest to the longest in each language.
        std::vector<gamedata::Squad>* squads = gang->GetSquads();
        ASSERT_NE(squads, nullptr);
        const std::pair<gamedata::Creature::Kind, int32_t> army[] = {{gamedata::Creature::Kind::Skeleton, 3},
                                                                     {gamedata::Creature::Kind::Goblin, 7},
                                                                     {gamedata::Creature::Kind::Minotaur, 15},
                                                                     {gamedata::Creature::Kind::Cyclops, 40},
                                                                     {gamedata::Creature::Kind::Vampire, 300}};
        squads->resize(5);
        for (size_t i = 0; i < 5; ++i) {
            (*squads)[i].kind = army[i].first;
            (*squads)[i].amount = army[i].second;
        }
        platform::Camera* ui = ui::UIManager::current()->uiCamera.get();
        struct Case
        {
            const char* name;
            gamedata::InteractiveElement* element;
            // Pixels right of the view's middle: 0 in the middle, more beside the bar.
            float right;
            // The content form shown: units, text, the title alone.
            int form;
        };
        const float edge = platform::Camera::main()->pixelRect().width * 0.5f - 40.0f;
        const Case cases[] = {
            {"gang", gang, 0.0f, 0},   {"castle", castle, 0.0f, 0},        {"tavern", tavern, 0.0f, 1},
            {"chest", chest, 0.0f, 2}, {"gang-by-the-bar", gang, edge, 0}, {"tavern-by-the-bar", tavern, edge, 1}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(Inspect(c.element, c.right)) << "the bubble did not show";
            Save(Picture(), "world-details-" + code + "-" + c.name);
            EXPECT_FALSE(details->header->text().empty());
            EXPECT_EQ(details->content->state, c.form);
            if (c.element == gang) {
                for (const auto& slot : details->unitsSlots)
                    EXPECT_FALSE(slot->textView->text().empty()) << "each of the gang's five squads has its slot";
            }
            const std::vector<std::string> problems =
                tour_checks::DetailsBubbleLayout(*hud, *ui, *platform::Camera::main());
            EXPECT_TRUE(problems.empty()) << tour_checks::Lines(problems);
            HoldMouse(c.element->center(), 0.1f);
            EXPECT_TRUE(details->hidden);
        }
    }

    worldmap::WorldMap* map = nullptr;
    interfaces::HUD* hud = nullptr;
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

    const float hold = platform::FindFirst<touch::InteractiveElementController>()->longTapTime;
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

// Half-way through a held press the ring is up and drawn over the gang, whatever the zoom: its middle through the
// one camera that draws it to the window lies inside the gang's box as the world camera shows it, within that
// camera's depth range, and the picture there changes.
TEST_F(WorldDetailsWindowTest, AHeldPressFillsTheRingOverTheElementAtEveryZoom)
{
    LoadWorld();
    adventure::Gang* gang = platform::FindFirst<adventure::Gang>();
    ASSERT_TRUE(gang) << "the generated world has a gang";
    auto* indicator = platform::FindFirst<interfaces::InfoIndicator>();
    ASSERT_TRUE(indicator && indicator->progressBar);
    auto* ring = indicator->progressBar->node()->GetComponent<platform::Renderer>();
    ASSERT_TRUE(ring);
    worldmap::DynamicCamera* rig = worldmap::DynamicCamera::Find();
    platform::Camera* world = platform::Camera::main();
    const float hold = platform::FindFirst<touch::InteractiveElementController>()->longTapTime;
    for (const float zoom : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        rig->SetZoom(zoom, false);
        rig->MoveTo(gang->position(), false);
        for (int i = 0; i < 3; ++i)
            Frame();
        const platform::Image before = Picture();
        const Press press = PressMouse(gang->center());
        Wait(hold * 0.5f);
        ASSERT_TRUE(indicator->progressBar->isVisible()) << "the ring shows while the press is held";
        const platform::Image frame = Picture();
        Save(frame, "world-ring-zoom-" + std::to_string(static_cast<int>(zoom * 100.0f)));

        const int layer = ring->node()->layer();
        std::vector<platform::Camera*> drawing;
        for (platform::Camera* camera : platform::Camera::RenderOrder())
            if (!camera->targetTexture && camera->Draws(layer))
                drawing.push_back(camera);
        ASSERT_EQ(drawing.size(), 1u) << "one camera draws the ring to the window";
        platform::Camera* camera = drawing.front();
        const Vector3 drawn = camera->WorldToScreenPoint(ring->bounds().center);
        EXPECT_GT(drawn.z, camera->nearClipPlane);
        EXPECT_LT(drawn.z, camera->farClipPlane);
        const platform::Bounds box = gang->GetBounds();
        const Vector3 low = world->WorldToScreenPoint(box.min());
        const Vector3 high = world->WorldToScreenPoint(box.max());
        EXPECT_TRUE(drawn.x >= low.x && drawn.x <= high.x && drawn.y >= low.y && drawn.y <= high.y)
            << "the ring's middle at " << drawn.x << ", " << drawn.y << "; the gang from " << low.x << ", " << low.y
            << " to " << high.x << ", " << high.y;
        // The ring's top, where it starts to fill, is drawn.
        const Vector3 top = camera->WorldToScreenPoint(ring->node()->TransformPoint(
            Vector3(0.0f, ring->GetComponent<ui::DynamicCircleBar>()->radius - 0.05f, 0.0f)));
        const int px = static_cast<int>(top.x);
        const int py = static_cast<int>(top.y);
        ASSERT_TRUE(px >= 0 && py >= 0 && px < frame.width && py < frame.height);
        EXPECT_FALSE(testing_support::Near(frame.At(px, py), before.At(px, py), 12)) << "the ring's top is seen";

        // Held to its end, the bubble shows and the ring goes; a tap hides the bubble again.
        Wait(hold * 0.5f + 0.5f);
        ReleaseMouse(press);
        EXPECT_FALSE(hud->detailsView->hidden);
        EXPECT_FALSE(indicator->progressBar->isVisible());
        HoldMouse(gang->center(), 0.1f);
        EXPECT_TRUE(hud->detailsView->hidden);
    }
}

TEST_F(WorldDetailsWindowTest, BubblesOfEveryFormReadCleanlyInsideTheMapsViewInEnglishAt16By9)
{
    BubblesOfEveryForm(0, "en", 1136, 640);
}

// The narrowest display, with the longer words.
TEST_F(WorldDetailsWindowTest, BubblesOfEveryFormReadCleanlyInsideTheMapsViewInRussianAt4By3)
{
    BubblesOfEveryForm(1, "ru", 1024, 768);
}

} // namespace
