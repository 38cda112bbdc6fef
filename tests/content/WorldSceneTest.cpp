#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "adventure/Hero.h"
#include "adventure/Scenario.h"
#include "adventure/Tutorial.h"
#include "content/WorldFog.h"
#include "content/WorldScene.h"
#include "foundation/Effect.h"
#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "interfaces/HUD.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "tests/content/GameScenesFixture.h"
#include "tests/content/Process.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/WorldFixtures.h"
#include "touch/InteractiveElementController.h"
#include "ui/UIManager.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/CameraBorder.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/ElementsSpawner.h"
#include "worldmap/Environment.h"
#include "worldmap/EnvironmentController.h"
#include "worldmap/FogOfWar.h"
#include "worldmap/MapRenderer.h"
#include "worldmap/MiniMap.h"
#include "worldmap/PathRenderer.h"
#include "worldmap/Ship.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldView.h"

namespace {

using testing_support::ClickAt;

using platform::Vector2;
using platform::Vector3;

class WorldSceneTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The game's rules, the days limits among them, as the game loads them at start.
        ASSERT_TRUE(gamedata::RulesTables::Load());
        platform::SceneManager::Register("World", content::BuildWorldScene);
    }

    // Loads the scene with only the named map template and a fixed layout seed; the scene starts at the next frame.
    content::WorldDemo* LoadWorld(const std::string& templateName = "small")
    {
        platform::SceneManager::LoadScene("World");
        // The scene switches in at the end of a frame and starts at the next.
        platform::Engine::Step(0.0f);
        worldmap::WorldMap* map = worldmap::WorldMap::Find();
        std::erase_if(map->mapTemplates, [&](const platform::Ref<worldgen::MapTemplate>& t) {
            return t->node()->name() != "Map Template " + templateName;
        });
        map->generator->seed = 5;
        return platform::FindFirst<content::WorldDemo>();
    }
    // Saves a scenario of a 12-cell world: an island of ground and a road, and sea; `saved` is its map as saved.
    static void SaveTheRoadIsland(worldgen::WorldMapData& saved)
    {
        auto* held = platform::Node::Create("Saved")->AddComponent<gamedata::ScenarioResources>();
        held->worldMapData = worldgen::WorldMapData(12,
                                                    testing_support::TilesFromRows({
                                                        "............",
                                                        "..gggggg....",
                                                        "..g====g....",
                                                        "..gggggg....",
                                                        "............",
                                                    }),
                                                    {});
        held->CreateScenarioData(nullptr);
        ASSERT_TRUE(held->SaveAll());
        saved = held->worldMapData;
    }
    bool Ready(content::WorldDemo* demo)
    {
        return testing_support::PumpUntil(
            [demo] {
                const adventure::Scenario* scenario = adventure::Scenario::Find();
                return demo->ready() && scenario && !scenario->screensPending();
            },
            100000);
    }
    static interfaces::HUD* Hud() { return platform::FindFirst<interfaces::HUD>(); }
    // The first start's message, answered with its Ok.
    static void CloseTheCapitalsMessage()
    {
        interfaces::HUD* hud = Hud();
        ASSERT_TRUE(hud);
        if (hud->capitalScreen->show())
            ClickAt(hud->capitalScreen->doneButton.get());
        ASSERT_TRUE(hud->show());
    }
    // Every land cell but reefs has its tile, and no other cell has one.
    static void ExpectTilesOf(const worldmap::WorldMap& map, const worldgen::WorldMapData& data)
    {
        const worldmap::MapRenderer* renderer = map.mapRenderer.get();
        ASSERT_TRUE(renderer);
        int wrong = 0;
        for (int32_t y = 0; y < data.height; ++y)
            for (int32_t x = 0; x < data.width; ++x) {
                const uint8_t tile = data.GetTile(x, y);
                const bool land = tile != worldgen::WorldGenerator::WATER && tile != worldgen::WorldGenerator::REEF;
                if ((renderer->GetTile(x, y) != nullptr) != land)
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
};

TEST_F(WorldSceneTest, GeneratesAWorldShowsItAndFramesTheCameraOnIt)
{
    platform::LogCapture log;
    content::WorldDemo* demo = LoadWorld();
    ASSERT_TRUE(Ready(demo));
    EXPECT_TRUE(log.Contains("World: generating a new world"));

    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    const worldgen::WorldMapData& data = map->data();
    EXPECT_EQ(data.width, 100);
    ASSERT_NE(map->pathfinder(), nullptr);
    ExpectTilesOf(*map, data);
    EXPECT_FALSE(demo->view->planeView->activeSelf()) << "the renderer draws the world, not the picture";

    worldmap::DynamicCamera* rig = worldmap::DynamicCamera::Find();
    ASSERT_EQ(rig, demo->rig.get());
    const adventure::Hero* hero = platform::FindFirst<adventure::Hero>();
    ASSERT_NE(hero, nullptr);
    const Vector3 onHero = const_cast<adventure::Hero*>(hero)->position();
    EXPECT_EQ(rig->position(), Vector3(onHero.x, onHero.y, 0.0f)) << "on the hero";
    // The map's cells bound the border itself; the explored ones inside them bound the camera (below).
    const platform::Rect world = rig->border()->worldRect;
    EXPECT_EQ(Vector2(world.x, world.yMax()), Vector2(-0.5f, 0.5f)) << "the map's top-left corner";
    EXPECT_EQ(Vector2(world.width, world.height), Vector2(100.0f, 100.0f));
    const platform::Vector2 reach = demo->ground->size * 0.5f;
    EXPECT_GT(reach.x, 50.0f + rig->zoomRange.max * 19.5f / 9.0f) << "the ground lies under the widest view";
    EXPECT_GT(reach.y, 50.0f + rig->zoomRange.max);
}

// From the first frame of play the camera reaches no further than the explored cells: a view of a dozen cells must
// not be dragged off over the fog before the hero's first step.
TEST_F(WorldSceneTest, TheOpeningViewIsHeldToTheExploredCells)
{
    content::WorldDemo* demo = LoadWorld();
    ASSERT_TRUE(Ready(demo));
    platform::Engine::Step();
    const worldgen::WorldMapData& data = demo->map->data();
    int32_t left = data.width;
    int32_t right = -1;
    int32_t top = data.height;
    int32_t bottom = -1;
    for (int32_t y = 0; y < data.height; ++y)
        for (int32_t x = 0; x < data.width; ++x)
            if (data.GetFog(x, y) == worldmap::FogOfWar::INVISIBLE) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "the hero has uncovered its surroundings";
    worldmap::DynamicCamera* rig = demo->rig.get();
    struct Case
    {
        Vector3 toward;
        Vector2 expected;
    };
    const float far = 1000.0f;
    for (const Case& c : {Case{{-far, 0.0f, 0.0f}, {static_cast<float>(left), 0.0f}},
                          Case{{far, 0.0f, 0.0f}, {static_cast<float>(right), 0.0f}},
                          Case{{0.0f, far, 0.0f}, {0.0f, -static_cast<float>(top)}},
                          Case{{0.0f, -far, 0.0f}, {0.0f, -static_cast<float>(bottom)}}}) {
        rig->MoveTo(rig->position() + c.toward, false);
        const Vector3 at = rig->position();
        if (c.toward.x != 0.0f) {
            EXPECT_FLOAT_EQ(at.x, c.expected.x) << "toward x " << c.toward.x;
        } else {
            EXPECT_FLOAT_EQ(at.y, c.expected.y) << "toward y " << c.toward.y;
        }
    }
}

// A new world's start runs over several frames; the player sees the loading screen until the last of them and then
// the whole world at once: the mini map with its marks under the first start's message.
TEST_F(WorldSceneTest, ANewWorldIsShownOnlyOnceItsStartIsWhole)
{
    LoadWorld();
    ASSERT_TRUE(testing_support::PumpUntil([] { return platform::FindFirst<adventure::Hero>() != nullptr; }, 100000));
    adventure::Scenario* scenario = adventure::Scenario::Find();
    interfaces::HUD* hud = Hud();
    ASSERT_TRUE(scenario && hud && scenario->loadingScreen);
    auto* marks = platform::FindFirst<content::WorldFogStarter>()->marksPlane->GetComponent<platform::MeshRenderer>();
    int frames = 0;
    for (; !hud->capitalScreen->show() && frames < 10; ++frames) {
        EXPECT_TRUE(scenario->loadingScreen->show()) << "frame " << frames << " of the start";
        EXPECT_FALSE(hud->show()) << "frame " << frames << " of the start";
        platform::Engine::Step(0.02f);
    }
    ASSERT_TRUE(hud->capitalScreen->show()) << "the screens never opened";
    EXPECT_GT(frames, 1) << "the film and the mini maps come in frames of their own";
    EXPECT_FALSE(scenario->loadingScreen->show());
    EXPECT_FALSE(scenario->miniMapsPending());
    EXPECT_TRUE(marks->enabled() && marks->sharedMaterial()->mainTexture()) << "the mini map's marks are painted";
}

TEST_F(WorldSceneTest, LoadsTheSavedWorldInsteadOfGeneratingOne)
{
    worldgen::WorldMapData saved;
    ASSERT_NO_FATAL_FAILURE(SaveTheRoadIsland(saved));

    platform::LogCapture log;
    content::WorldDemo* demo = LoadWorld();
    platform::Engine::Step();
    EXPECT_FALSE(demo->ready()) << "the map in the first frame, the hero and the camera on him in the next";
    platform::Engine::Step();
    ASSERT_TRUE(demo->ready()) << "ready at its second frame";
    platform::Engine::Step();
    EXPECT_TRUE(adventure::Scenario::Find()->loadingScreen->show()) << "the treasure map is filmed behind it";
    platform::Engine::Step();
    EXPECT_FALSE(adventure::Scenario::Find()->loadingScreen->show()) << "the screens open at its fourth frame";
    EXPECT_TRUE(log.Contains("World: the saved world"));
    EXPECT_EQ(worldmap::WorldMap::Find()->generator->worldSize(), 0) << "nothing generated";
    ExpectTilesOf(*worldmap::WorldMap::Find(), saved);
    // The camera starts on the hero, at the saved player's cell (0, 0).
    EXPECT_EQ(demo->rig->position(), Vector3(0.0f, 0.0f, 0.0f));
}

// The end of a battle loads the scene a step a frame behind the battle's loading screen, the menu at once: the scene
// that comes in must be the one built in one go, the switch must wait for the last step, and a second load must start
// afresh.
TEST_F(WorldSceneTest, TheSceneBuiltAStepAFrameIsTheOneBuiltAtOnce)
{
    worldgen::WorldMapData saved;
    ASSERT_NO_FATAL_FAILURE(SaveTheRoadIsland(saved));
    // Every node of the loaded scene in pre-order, with its components' kinds.
    auto nodes = [] {
        std::vector<std::string> out;
        const platform::Scene* scene = platform::SceneManager::activeScene();
        for (int i = 0; i < scene->rootCount(); ++i)
            scene->root(i)->Visit([&](platform::Node& n) {
                std::string line = n.name();
                for (int c = 0; c < n.componentCount(); ++c)
                    line += " " + std::string(n.component(c)->TypeName());
                out.push_back(line);
                return true;
            });
        return out;
    };
    platform::SceneManager::LoadScene("World");
    platform::Engine::Step(0.0f);
    const std::vector<std::string> atOnce = nodes();
    ASSERT_GT(atOnce.size(), 100u);

    const std::vector<platform::SceneManager::BuildStep> steps = content::WorldSceneSteps();
    ASSERT_GT(steps.size(), 1u);
    platform::SceneManager::Register("World in steps", steps);
    platform::SceneManager::Register("Battle", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Battle");
    platform::Engine::Step(0.0f);
    // From the battle a step a frame; then from the world itself, all at once, as from the menu.
    for (const char* from : {"Battle", "World in steps"}) {
        SCOPED_TRACE(from);
        ASSERT_EQ(platform::SceneManager::activeSceneName(), from);
        platform::SceneManager::LoadSceneAsync("World in steps");
        const size_t frames = std::string(from) == "Battle" ? steps.size() : 1;
        for (size_t frame = 1; frame < frames; ++frame) {
            platform::Engine::Step(0.0f);
            EXPECT_EQ(platform::SceneManager::activeSceneName(), from) << "the scene left stays until the last step";
        }
        platform::Engine::Step(0.0f);
        ASSERT_EQ(platform::SceneManager::activeSceneName(), "World in steps");
        EXPECT_EQ(nodes(), atOnce);
        platform::Engine::Step();
        platform::Engine::Step();
        const content::WorldDemo* demo = platform::FindFirst<content::WorldDemo>();
        ASSERT_TRUE(demo && demo->ready()) << "ready at its second frame";
        ExpectTilesOf(*worldmap::WorldMap::Find(), saved);
        const adventure::Hero* hero = platform::FindFirst<adventure::Hero>();
        ASSERT_NE(hero, nullptr);
        const Vector3 onHero = const_cast<adventure::Hero*>(hero)->position();
        EXPECT_EQ(demo->rig->position(), Vector3(onHero.x, onHero.y, 0.0f)) << "on the hero";
    }
}

// The mini maps mark the record's roads and buildings over their background, map row 0 at the top as there: a road
// a line through its cell to the roads and buildings beside it, a building a rimmed square, nothing elsewhere.
TEST_F(WorldSceneTest, TheMiniMapsMarkTheRoadsAndBuildingsOfTheRecord)
{
    auto* held = platform::Node::Create("Saved")->AddComponent<gamedata::ScenarioResources>();
    held->worldMapData = worldgen::WorldMapData(8,
                                                testing_support::TilesFromRows({
                                                    "........",
                                                    ".g==TT..",
                                                    ".gg=gg..",
                                                    ".CggCC..",
                                                    "........",
                                                }),
                                                {});
    worldgen::WorldMapData::MapElement capital;
    capital.x = 5;
    capital.y = 3;
    capital.type = worldgen::WorldGenerator::CASTLE;
    held->worldMapData.capital = capital;
    held->CreateScenarioData(nullptr);
    ASSERT_TRUE(held->SaveAll());
    content::WorldDemo* demo = LoadWorld();
    platform::Engine::Step();
    platform::Engine::Step();
    ASSERT_TRUE(demo->ready());
    auto* mini = platform::FindFirst<worldmap::MiniMap>();
    ASSERT_TRUE(mini);
    const platform::Texture2D* marks = nullptr;
    for (platform::MeshRenderer* r : platform::FindAll<platform::MeshRenderer>())
        if (r->node()->name() == "Mini Map Marks")
            marks = dynamic_cast<const platform::Texture2D*>(r->sharedMaterial()->mainTexture().get());
    ASSERT_TRUE(marks);
    const int32_t n = mini->pixelsPerTile;
    ASSERT_EQ(marks->width(), 8 * n);
    ASSERT_EQ(marks->height(), 8 * n) << "the world is square";
    // Pixel (px, py) of map cell (x, y), py up from the cell's bottom row.
    const auto at = [&](int32_t x, int32_t y, int32_t px, int32_t py) {
        return marks->GetPixel(x * n + px, (8 - 1 - y) * n + py);
    };
    const platform::Color road = at(2, 1, n / 2, n / 2);
    const platform::Color town = at(4, 1, n / 2, n / 2);
    EXPECT_EQ(road.a, 1.0f) << "a road's middle";
    EXPECT_EQ(town.a, 1.0f) << "a building's middle";
    EXPECT_NE(town, road);
    struct Case
    {
        int32_t x, y, px, py;
        bool road;
        const char* what;
    };
    for (const Case& c : {
             Case{2, 1, 0, n / 2, false, "no arm towards the ground on the left"},
             Case{2, 1, n - 1, n / 2, true, "the arm towards the road on the right"},
             Case{3, 1, n / 2, 0, true, "the arm down to the road below"},
             Case{3, 2, n / 2, n - 1, true, "and up from it"},
             Case{3, 2, 0, n / 2, false, "none across to the ground beside"},
             Case{3, 1, n / 2, n - 1, false, "none up into the sea"},
             Case{1, 2, n / 2, n / 2, false, "ground is the background's"},
             Case{6, 3, n / 2, n / 2, false, "so is the sea"},
         }) {
        const platform::Color none{0.0f, 0.0f, 0.0f, 0.0f};
        EXPECT_EQ(at(c.x, c.y, c.px, c.py), c.road ? road : none) << c.what;
    }
    // The building's square is a cell and a half across, rimmed in a dark colour that lies over its neighbours.
    const platform::Color rim = at(4, 1, -1, n / 2);
    EXPECT_EQ(rim.a, 1.0f);
    EXPECT_LT(rim.r + rim.g + rim.b, town.r + town.g + town.b);
    EXPECT_EQ(at(4, 1, 0, n / 2), town) << "the building's own cell in its colour";
    EXPECT_EQ(at(4, 1, n, n / 2), town) << "a building of two cells is one block, no rim between them";
    EXPECT_EQ(at(5, 1, n, n / 2), rim) << "and rimmed past its last cell";
    // The capital's block in a colour of its own, every cell of it; a castle elsewhere in the castles'.
    const platform::Color castle = at(1, 3, n / 2, n / 2);
    EXPECT_EQ(castle.a, 1.0f);
    EXPECT_NE(at(4, 3, n / 2, n / 2), castle);
    EXPECT_EQ(at(4, 3, n / 2, n / 2), at(5, 3, n / 2, n / 2));
    EXPECT_NE(at(4, 3, n / 2, n / 2), town);
}

// Back from a battle the world's first frame has the whole world to start, so the mini map's marks wait for the
// next one: they must come then, and be the marks a world loaded without a battle paints at once.
TEST_F(WorldSceneTest, BackFromABattleTheMiniMapsMarksComeAFrameLaterAndTheSame)
{
    using Result = gamedata::BattleData::Result;
    auto marksOf = [] {
        for (platform::MeshRenderer* r : platform::FindAll<platform::MeshRenderer>())
            if (r->node()->name() == "Mini Map Marks")
                return r;
        return static_cast<platform::MeshRenderer*>(nullptr);
    };
    std::vector<platform::Color> painted;
    for (const Result result : {Result::None, Result::Victory, Result::Defeat}) {
        SCOPED_TRACE(static_cast<int>(result));
        SetUp();
        auto* held = platform::Node::Create("Saved")->AddComponent<gamedata::ScenarioResources>();
        held->worldMapData = worldgen::WorldMapData(8,
                                                    testing_support::TilesFromRows({
                                                        "........",
                                                        ".g==TT..",
                                                        ".gg=gg..",
                                                        ".CggCC..",
                                                        "........",
                                                    }),
                                                    {});
        held->CreateScenarioData(nullptr);
        held->battleData.result = result;
        ASSERT_TRUE(held->SaveAll());
        content::WorldDemo* demo = LoadWorld();
        platform::Engine::Step();
        platform::Engine::Step();
        ASSERT_TRUE(demo->ready());
        platform::MeshRenderer* marks = marksOf();
        ASSERT_TRUE(marks);
        if (result != Result::None) {
            EXPECT_FALSE(marks->enabled()) << "no marks yet, nor a blank plane in their place";
            platform::Engine::Step();
        }
        EXPECT_TRUE(marks->enabled());
        const auto* picture = dynamic_cast<const platform::Texture2D*>(marks->sharedMaterial()->mainTexture().get());
        ASSERT_TRUE(picture);
        std::vector<platform::Color> pixels;
        for (int32_t y = 0; y < picture->height(); ++y)
            for (int32_t x = 0; x < picture->width(); ++x)
                pixels.push_back(picture->GetPixel(x, y));
        if (painted.empty())
            painted = pixels;
        else
            EXPECT_EQ(pixels, painted);
    }
}

TEST_F(WorldSceneTest, MouseDragsTheMapAndTheRightButtonZooms)
{
    content::WorldDemo* demo = LoadWorld();
    ASSERT_TRUE(Ready(demo));
    CloseTheCapitalsMessage();
    worldmap::DynamicCamera* rig = demo->rig.get();
    const Vector3 start = rig->position();
    const float zoom = rig->zoom();
    const float size = rig->gameCamera->orthographicSize;

    // Left button: 64 pixels to the right drags the map along, so the view moves left.
    Vector2 at(568.0f, 320.0f);
    platform::InputInjection::MouseDown(0, at);
    platform::Engine::Step();
    for (int i = 0; i < 4; ++i) {
        at.x += 16.0f;
        platform::InputInjection::MouseHeld(0, at, Vector2(16.0f, 0.0f));
        platform::Engine::Step();
    }
    EXPECT_NEAR(rig->position().x, start.x - 64.0f * rig->scaleRatio, 1e-3f) << "the map stays under the pointer";
    EXPECT_FLOAT_EQ(rig->position().y, start.y);
    platform::InputInjection::MouseUp(0, at);
    platform::Engine::Step();
    EXPECT_LT(rig->position().x, start.x - 64.0f * rig->scaleRatio) << "released at speed, it glides on";
    EXPECT_FLOAT_EQ(rig->zoom(), zoom) << "one button does not zoom";

    // Right button dragged up: fingers spreading, zooming in; the view stays put.
    platform::Engine::StepFrames(600);
    const Vector3 before = rig->position();
    at = Vector2(568.0f, 320.0f);
    platform::InputInjection::MouseDown(1, at);
    platform::Engine::Step();
    for (int i = 0; i < 4; ++i) {
        at.y += 8.0f;
        platform::InputInjection::MouseHeld(1, at, Vector2(0.0f, 8.0f));
        platform::Engine::Step();
    }
    platform::InputInjection::MouseUp(1, at);
    platform::Engine::Step();
    EXPECT_LT(rig->zoom(), zoom);
    EXPECT_LT(rig->gameCamera->orthographicSize, size * 0.8f) << "a short drag shows a good deal less of the map";
    EXPECT_FLOAT_EQ(platform::Settings().GetFloat(worldmap::DynamicCamera::ZOOM, -1.0f), rig->zoom());
    EXPECT_EQ(rig->position(), before);
}

// A notch of the wheel over the map zooms by a step that shows: away from the player in, towards the player out,
// kept for the next game. Over the interface in front of the map, or while a modal screen is up, it does nothing.
TEST_F(WorldSceneTest, TheMouseWheelOverTheMapZoomsAsAPinchDoes)
{
    content::WorldDemo* demo = LoadWorld();
    ASSERT_TRUE(Ready(demo));
    worldmap::DynamicCamera* rig = demo->rig.get();
    interfaces::HUD* hud = Hud();
    ASSERT_TRUE(hud && hud->capitalScreen->show());
    const platform::Camera* world = rig->gameCamera.get();
    const Vector2 onTheMap = world->pixelRect().center();
    const auto turn = [](float notches, Vector2 at) {
        platform::InputInjection::MouseWheel(notches, at);
        platform::Engine::Step();
    };
    const float opening = rig->zoom();
    turn(1.0f, onTheMap);
    EXPECT_EQ(rig->zoom(), opening) << "the capital's message is up";
    CloseTheCapitalsMessage();

    struct Case
    {
        float notches;
        const char* what;
    };
    for (const Case& c : {Case{1.0f, "in"}, Case{1.0f, "in again"}, Case{-1.0f, "out"}, Case{-2.0f, "out by two"}}) {
        SCOPED_TRACE(c.what);
        const float size = world->orthographicSize;
        turn(c.notches, onTheMap);
        const float ratio = world->orthographicSize / size;
        if (c.notches > 0.0f) {
            EXPECT_LT(ratio, 0.95f);
            EXPECT_GT(ratio, 0.6f);
        } else {
            EXPECT_GT(ratio, 1.0f + 0.05f * -c.notches);
            EXPECT_LT(ratio, 1.0f + 0.6f * -c.notches);
        }
        EXPECT_FLOAT_EQ(platform::Settings().GetFloat(worldmap::DynamicCamera::ZOOM, -1.0f), rig->zoom());
    }

    const float zoom = rig->zoom();
    const ui::UIButton* button = hud->controlBar->findButton.get();
    ASSERT_TRUE(button);
    const Vector3 onTheBar =
        ui::UIManager::current()->uiCamera->WorldToScreenPoint(const_cast<ui::UIButton*>(button)->node()->position());
    turn(1.0f, Vector2(onTheBar.x, onTheBar.y));
    EXPECT_EQ(rig->zoom(), zoom) << "over the control bar";
    ClickAt(hud->controlBar->heroButton.get());
    ASSERT_TRUE(hud->heroScreen->show());
    turn(1.0f, onTheMap);
    EXPECT_EQ(rig->zoom(), zoom) << "under the hero's sheet";
}

TEST_F(WorldSceneTest, TheHudsButtonsAnswerTheMouse)
{
    content::WorldDemo* demo = LoadWorld();
    ASSERT_TRUE(Ready(demo));
    interfaces::HUD* hud = Hud();
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->capitalScreen->show()) << "a new game opens on the capital's message";
    EXPECT_TRUE(hud->controlBar->show()) << "beside the bar";
    EXPECT_FALSE(hud->show());
    CloseTheCapitalsMessage();
    const platform::Camera* main = platform::Camera::main();
    ASSERT_TRUE(main);
    EXPECT_LT(main->rect.width, 1.0f) << "the bar takes its width off the map's view";

    // Quit asked and declined.
    ClickAt(hud->controlBar->menuButton.get());
    ASSERT_TRUE(hud->menuConfirmDialog->show());
    EXPECT_EQ(hud->menuConfirmDialog->textView->text(), "QuitDialog");
    ClickAt(hud->menuConfirmDialog->cancelButton.get());
    EXPECT_FALSE(hud->menuConfirmDialog->show());
    EXPECT_TRUE(hud->show());

    // The week skipped: the clock jumps to the next week's first turn and the report comes up.
    gamedata::ScenarioResources* held = gamedata::ScenarioResources::Find();
    ASSERT_TRUE(held);
    const int32_t turn = held->scenarioData.turn;
    ClickAt(hud->controlBar->dateButton.get());
    ASSERT_TRUE(hud->menuConfirmDialog->show());
    EXPECT_EQ(hud->menuConfirmDialog->textView->text(), "SkipDialog");
    ClickAt(hud->menuConfirmDialog->confirmButton.get());
    EXPECT_EQ(held->scenarioData.turn, (turn / 70 + 1) * 70);
    EXPECT_FALSE(hud->reportView->hidden);

    // The hero's sheet opens beside the bar and closes again.
    ClickAt(hud->controlBar->heroButton.get());
    EXPECT_TRUE(hud->heroScreen->show());
    EXPECT_FALSE(hud->show());
    ClickAt(hud->heroScreen->closeButton.get());
    EXPECT_TRUE(hud->show());
}

// As a player starts it. The scenario then plays on, so the game is ended from outside once the world is shown.
TEST(WorldSceneProcessTest, HeadlessGameGeneratesAWorldAndShowsIt)
{
    testing_support::ScratchFolder data("world-scene");
    testing_support::GameProcess game(GAME_BINARY, {"--headless", "--scene", "World", "--frames", "100000000", "--seed",
                                                    "3", "--data-dir", data.path().string()});
    ASSERT_TRUE(game.started());
    EXPECT_TRUE(game.WaitFor("World: generating a new world")) << game.output;
    EXPECT_TRUE(game.WaitFor(" cells shown", std::chrono::seconds(240))) << game.output;
    game.Signal(SIGTERM);
    const int status = game.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << game.output;
}

} // namespace

namespace {

// The scene's fish, once the scenario has started them and the hero is known: a splash now and then in open water
// near the hero.
TEST_F(WorldSceneTest, FishLeapInOpenWaterNearTheHero)
{
    content::WorldDemo* demo = LoadWorld();
    ASSERT_TRUE(Ready(demo));
    worldmap::WorldMap* map = demo->map.get();
    auto* fish = platform::FindFirst<worldmap::EnvironmentController>();
    ASSERT_TRUE(fish);
    ASSERT_FALSE(fish->fishEffects.empty());
    // A water cell whose neighbours within two cells are all open water.
    const worldgen::WorldMapData& data = map->resources->worldMapData;
    std::optional<Vector3> sea;
    for (int32_t y = 3; y < data.height - 3 && !sea; ++y)
        for (int32_t x = 3; x < data.width - 3 && !sea; ++x) {
            bool open = true;
            for (int32_t dy = -2; dy <= 2; ++dy)
                for (int32_t dx = -2; dx <= 2; ++dx)
                    open = open && data.GetTile(x + dx, y + dy) == worldgen::WorldGenerator::WATER;
            if (open)
                sea = map->MapToWorldPoint(x, y, true);
        }
    ASSERT_TRUE(sea);
    platform::Node* hero = platform::Node::Create("Hero");
    hero->SetPosition(*sea);

    fish->fishRange = 2;
    fish->SetHero(hero);
    fish->Init(map);
    bool seen = false;
    for (int i = 0; i < 300 && !seen; ++i) {
        platform::Engine::Step(0.02f);
        for (foundation::AutoRemoveEffect* splash : platform::FindAll<foundation::AutoRemoveEffect>()) {
            if (!splash->node()->activeInHierarchy() || splash->node()->name().rfind("Fish", 0) != 0)
                continue;
            seen = true;
            const worldmap::WorldMap::Point cell = map->WorldToMapPoint(splash->position());
            EXPECT_LE(std::abs(splash->position().x - sea->x), 2.01f);
            EXPECT_LE(std::abs(splash->position().y - sea->y), 2.01f);
            EXPECT_EQ(data.GetTile(cell.x, cell.y), worldgen::WorldGenerator::WATER);
        }
    }
    EXPECT_TRUE(seen) << "a splash within six seconds";
}

// Trees sway only where they are seen, and the water and the fish keep their own time: were their draws the rules',
// a run would change with the camera and with the frame the world's generation happened to finish in.
TEST_F(WorldSceneTest, AnIdleWorldTakesNoGameplayDrawsWhateverMovesOnScreen)
{
    content::WorldDemo* demo = LoadWorld();
    ASSERT_TRUE(Ready(demo));
    CloseTheCapitalsMessage();
    // No picture is drawn here: every tree counts as on screen.
    const worldmap::AnimatedTree* seen = nullptr;
    for (worldmap::AnimatedTree* tree : platform::FindAll<worldmap::AnimatedTree>())
        if (tree->mainRenderer) {
            tree->mainRenderer->SetVisibleOverride(true);
            seen = tree;
        }
    ASSERT_TRUE(seen) << "a tree";
    const float swayed = seen->timer();
    platform::Random::ResetDrawCount();
    for (int i = 0; i < 600; ++i)
        platform::Engine::Step(0.02f);
    EXPECT_NE(seen->timer(), swayed) << "the tree swayed";
    EXPECT_EQ(platform::Random::DrawCount(), 0u);
}

// Fog, mini map and fish sit below adventure play: the scene must tell them of the scenario's hero.
TEST_F(WorldSceneTest, TheSpawnedHeroLiftsTheFogCentresTheMiniMapAndBringsTheFish)
{
    content::WorldDemo* demo = LoadWorld();
    ASSERT_TRUE(Ready(demo));
    worldmap::WorldMap* map = demo->map.get();
    adventure::Hero* hero = platform::FindFirst<adventure::Hero>();
    ASSERT_NE(hero, nullptr);
    const worldmap::WorldMap::Point cell = map->WorldToMapPoint(hero->position());
    EXPECT_EQ(map->GetFog(cell.x, cell.y), worldmap::FogOfWar::INVISIBLE) << "the hero's own cell";
    EXPECT_EQ(map->GetFog(cell.x + 2, cell.y), worldmap::FogOfWar::INVISIBLE) << "within sight";
    auto* fog = platform::FindFirst<worldmap::FogOfWar>();
    ASSERT_NE(fog, nullptr);
    EXPECT_FALSE(fog->IsFogShown(fog->width, fog->height)) << "the window's middle is clear";

    auto* miniMap = platform::FindFirst<worldmap::MiniMap>();
    ASSERT_NE(miniMap, nullptr);
    EXPECT_NEAR(miniMap->node()->position().x, hero->position().x, 0.01f);
    EXPECT_NEAR(miniMap->node()->position().y, hero->position().y, 0.01f);

    // The scenario starts the fish of the fog's builder, the one with the splash effects, round its hero.
    auto* scenario = platform::FindFirst<adventure::Scenario>();
    ASSERT_NE(scenario, nullptr);
    worldmap::EnvironmentController* fish = scenario->environmentController.get();
    ASSERT_NE(fish, nullptr);
    EXPECT_FALSE(fish->fishEffects.empty());
    EXPECT_EQ(platform::FindAll<worldmap::EnvironmentController>().size(), 1u);
}

// A new world is started over the frames after the one that found it generated, behind the loading screen. Until it
// is the scene is not playable: a tap, a drag or the wheel reaches nothing, the clock running on changes nothing, and
// the world that starts is the one a start with nothing in between makes, its record, its hero and its draws alike.
TEST_F(WorldSceneTest, ANewWorldStartedAFrameLaterIsTheSameWhateverCameInBetween)
{
    struct Outcome
    {
        std::string record;
        Vector3 hero{0.0f};
        Vector3 camera{0.0f};
        uint64_t draws = 0;
    };
    const struct
    {
        const char* what;
        std::function<void()> between;
    } cases[] = {
        {"nothing", [] {}},
        {"a tap in the middle",
         [] {
             const Vector2 middle(640.0f, 360.0f);
             platform::InputInjection::MouseDown(0, middle);
             platform::Engine::Step(0.0f);
             platform::InputInjection::MouseUp(0, middle);
         }},
        {"a drag and the wheel",
         [] {
             platform::InputInjection::MouseDown(0, Vector2(500.0f, 300.0f));
             platform::Engine::Step(0.0f);
             platform::InputInjection::MouseHeld(0, Vector2(580.0f, 300.0f), Vector2(80.0f, 0.0f));
             platform::InputInjection::MouseWheel(2.0f, Vector2(640.0f, 360.0f));
         }},
        {"a second passing", [] { platform::Engine::Step(1.0f); }},
    };
    std::optional<Outcome> first;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        content::WorldDemo* demo = LoadWorld();
        platform::Random::Seed(7);
        platform::Random::ResetDrawCount();
        adventure::Scenario* scenario = platform::FindFirst<adventure::Scenario>();
        ASSERT_NE(scenario, nullptr);
        ASSERT_TRUE(testing_support::PumpUntil([scenario] { return scenario->startPending(); }, 100000));
        EXPECT_TRUE(scenario->recordsReady());
        EXPECT_EQ(platform::FindFirst<adventure::Hero>(), nullptr);
        EXPECT_FALSE(demo->ready()) << "the camera waits for the hero";
        ASSERT_TRUE(scenario->loadingScreen);
        EXPECT_TRUE(scenario->loadingScreen->node()->activeInHierarchy());
        ASSERT_TRUE(Hud());
        EXPECT_FALSE(Hud()->show());
        const gamedata::ScenarioResources* generated = gamedata::ScenarioResources::Find();
        ASSERT_NE(generated, nullptr);
        EXPECT_FALSE(generated->miniMapTexture) << "the mini maps wait for the hero";
        c.between();
        ASSERT_TRUE(Ready(demo));
        EXPECT_FALSE(scenario->startPending());
        adventure::Hero* hero = platform::FindFirst<adventure::Hero>();
        ASSERT_NE(hero, nullptr);
        const gamedata::ScenarioResources* held = gamedata::ScenarioResources::Find();
        ASSERT_NE(held, nullptr);
        const Outcome now{held->scenarioData.Save(), hero->position(), demo->rig->position(),
                          platform::Random::DrawCount()};
        EXPECT_EQ(Vector2(now.camera), Vector2(now.hero)) << "the camera found the hero";
        if (!first) {
            first = now;
            continue;
        }
        EXPECT_EQ(now.record, first->record);
        EXPECT_EQ(now.hero, first->hero);
        EXPECT_EQ(now.camera, first->camera);
        EXPECT_EQ(now.draws, first->draws);
    }
}

// A new world's mini maps are painted a frame after the world started, once the hero has lifted the fog round it:
// their fog picture must show what the hero lifted all the same, and nothing more.
TEST_F(WorldSceneTest, ANewWorldsMiniMapShowsTheFogTheHeroLiftedBeforeItWasPainted)
{
    content::WorldDemo* demo = LoadWorld();
    ASSERT_TRUE(Ready(demo));
    auto* scenario = platform::FindFirst<adventure::Scenario>();
    ASSERT_NE(scenario, nullptr);
    ASSERT_TRUE(testing_support::PumpUntil([scenario] { return !scenario->miniMapsPending(); }, 10));
    const gamedata::ScenarioResources* held = gamedata::ScenarioResources::Find();
    ASSERT_TRUE(held && held->miniMapTexture && held->fogMapTexture);
    auto* miniMap = platform::FindFirst<worldmap::MiniMap>();
    ASSERT_NE(miniMap, nullptr);
    const worldmap::WorldMap* map = demo->map.get();
    const platform::Texture2D& fog = *held->fogMapTexture;
    const int32_t m = miniMap->pixelsPerFog;
    ASSERT_EQ(fog.width(), map->width() * m);
    int32_t lifted = 0;
    for (int32_t y = 0; y < map->height(); ++y)
        for (int32_t x = 0; x < map->width(); ++x) {
            const bool clear = map->GetFog(x, y) == worldmap::FogOfWar::INVISIBLE;
            lifted += clear ? 1 : 0;
            const platform::Color32 expected =
                platform::ToColor32(clear ? miniMap->clearFogColor : miniMap->defaultFogColor);
            for (int32_t py = 0; py < m; ++py)
                for (int32_t px = 0; px < m; ++px)
                    ASSERT_EQ(platform::ToColor32(fog.GetPixel(x * m + px, y * m + py)), expected)
                        << "cell " << x << " " << y;
        }
    EXPECT_GT(lifted, 0) << "the hero lifted the fog round it";
}

TEST_F(WorldSceneTest, FogLiftsRoundTheHeroWhileAShipCarriesIt)
{
    content::WorldDemo* demo = LoadWorld();
    ASSERT_TRUE(Ready(demo));
    worldmap::WorldMap* map = demo->map.get();
    adventure::Hero* hero = platform::FindFirst<adventure::Hero>();
    auto* scenario = platform::FindFirst<adventure::Scenario>();
    ASSERT_TRUE(hero && scenario && scenario->elementsSpawner);
    // Open water still under fog, well out of the hero's sight.
    const worldmap::WorldMap::Point start = map->WorldToMapPoint(hero->position());
    std::optional<worldmap::WorldMap::Point> sea;
    const worldgen::WorldMapData& data = map->data();
    for (int32_t y = 0; y < data.height && !sea; ++y)
        for (int32_t x = 0; x < data.width && !sea; ++x)
            if (data.GetTile(x, y) == worldgen::WorldGenerator::WATER &&
                map->GetFog(x, y) != worldmap::FogOfWar::INVISIBLE &&
                std::abs(x - start.x) + std::abs(y - start.y) > 12)
                sea = worldmap::WorldMap::Point{x, y};
    ASSERT_TRUE(sea);
    worldmap::Ship* ship = scenario->elementsSpawner->SpawnElement<worldmap::Ship>(map->MapToWorldPoint(*sea, true));
    ASSERT_NE(ship, nullptr);
    ship->Init(scenario);
    hero->Shipping(ship);
    // A step of the ship's own mover starts.
    ship->movement->onTurnStart.Raise(ship->movement.get());
    EXPECT_EQ(map->GetFog(sea->x, sea->y), worldmap::FogOfWar::INVISIBLE) << "the ship's cell";
    EXPECT_EQ(map->GetFog(sea->x + 2, sea->y), worldmap::FogOfWar::INVISIBLE) << "within the sailing hero's sight";
}

// The map's view as the player moves it with the mouse, on a new game's world: the first steps' guide has been seen.
class WorldCameraTest : public WorldSceneTest
{
protected:
    void SetUp() override
    {
        WorldSceneTest::SetUp();
        adventure::Tutorial::SetCompleted(1);
        demo = LoadWorld();
        ASSERT_TRUE(Ready(demo));
        CloseTheCapitalsMessage();
        platform::Engine::StepFrames(30);
        rig = demo->rig.get();
        map = worldmap::WorldMap::Find();
        hero = platform::FindFirst<adventure::Hero>();
        markers = platform::FindFirst<worldmap::PathRenderer>();
        ASSERT_TRUE(rig && map && hero && markers);
    }

    Vector2 ScreenOf(Vector3 world) const
    {
        const Vector3 s = rig->gameCamera->WorldToScreenPoint(world);
        return Vector2(s.x, s.y);
    }
    // The map's cell under the screen point, as the view stands now.
    grid::Pathfinder::Point CellUnder(Vector2 screen) const
    {
        platform::RaycastHit hit;
        EXPECT_TRUE(platform::Physics::Raycast(rig->gameCamera->ScreenPointToRay(Vector3(screen, 0.0f)), hit, 1000.0f));
        return map->WorldToMapPoint(hit.point);
    }
    // The last cell of the hero's planned path, while its markers show it.
    std::optional<grid::Pathfinder::Point> PlanEnd() const
    {
        const auto path = hero->path();
        if (!path || path->empty() || markers->activePoints().empty())
            return std::nullopt;
        return map->WorldToMapPoint(path->back());
    }
    // A screen point near the middle of the view over no map element.
    Vector2 OpenGround() const
    {
        const Vector2 middle = rig->gameCamera->pixelRect().center();
        for (float r = 0.0f; r < 300.0f; r += 20.0f)
            for (const Vector2 at : {middle + Vector2(r, 0.0f), middle - Vector2(r, 0.0f), middle + Vector2(0.0f, r),
                                     middle - Vector2(0.0f, r)}) {
                platform::RaycastHit hit;
                if (platform::Physics::Raycast(rig->gameCamera->ScreenPointToRay(Vector3(at, 0.0f)), hit, 1000.0f) &&
                    !demo->touchLayer->GetElementAtPoint(hit.point))
                    return at;
            }
        ADD_FAILURE() << "no open ground in view";
        return middle;
    }
    // A drag with the left button, in even steps a frame each, released where it ends.
    static void Drag(Vector2 from, Vector2 by, int steps)
    {
        platform::InputInjection::MouseDown(0, from);
        platform::Engine::Step();
        for (int i = 1; i <= steps; ++i) {
            platform::InputInjection::MouseHeld(0, from + by * (static_cast<float>(i) / static_cast<float>(steps)),
                                                by / static_cast<float>(steps));
            platform::Engine::Step();
        }
        platform::InputInjection::MouseUp(0, from + by);
        platform::Engine::Step();
    }

    content::WorldDemo* demo = nullptr;
    worldmap::DynamicCamera* rig = nullptr;
    worldmap::WorldMap* map = nullptr;
    adventure::Hero* hero = nullptr;
    worldmap::PathRenderer* markers = nullptr;
};

TEST_F(WorldCameraTest, ADragMovesTheMapAsFarAsThePointerAtEveryZoom)
{
    // As once the whole map is explored: the border holds the view nowhere near the hero.
    const worldgen::WorldMapData& record = map->data();
    rig->SetBorderRect(platform::Rect{0.0f, 0.0f, static_cast<float>(record.width), static_cast<float>(record.height)});
    for (const float zoom : {0.5f, 0.0f, 1.0f}) {
        SCOPED_TRACE(zoom);
        rig->SetZoom(zoom, false);
        rig->MoveTo(hero->position(), false);
        platform::Engine::StepFrames(60);
        const Vector2 before = ScreenOf(hero->position());
        // Slowly, so that the release does not glide, from open ground, where no element's long tap waits.
        Drag(OpenGround(), Vector2(-40.0f, 30.0f), 20);
        const Vector2 moved = ScreenOf(hero->position()) - before;
        EXPECT_NEAR(moved.x, -40.0f, 1.0f);
        EXPECT_NEAR(moved.y, 30.0f, 1.0f);
    }
}

// A person's tap wanders a few pixels between press and release. Made while a fling still glides, it lands on the
// cell it went down on, the view stays still after it, and the same tap again confirms the route it planned.
TEST_F(WorldCameraTest, ATapDuringAGlideLandsWhereItWentDownAndTheSameTapConfirms)
{
    const grid::Pathfinder::Point home = map->WorldToMapPoint(hero->position());
    std::optional<grid::Pathfinder::Point> goal;
    for (const auto& [dx, dy] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}, {2, 1}, {-2, 1}})
        if (const grid::Pathfinder::Point c{home.x + dx, home.y + dy};
            map->CheckFogVisibility(c) && map->CheckPoint(map->MapToWorldPoint(c, true), hero->movementType())) {
            goal = c;
            break;
        }
    ASSERT_TRUE(goal) << "open ground two cells from the hero";
    // A fling: fast steps, released at speed.
    Drag(Vector2(520.0f, 300.0f), Vector2(-90.0f, 0.0f), 3);
    ASSERT_TRUE(rig->kineticMotion) << "the fling glides";
    platform::Engine::StepFrames(2);

    // Pressed nearer the cell's left edge than its middle, released 12 pixels to the right over four frames.
    const float cellPixels = ScreenOf(Vector3(1.0f, 0.0f, 0.0f)).x - ScreenOf(Vector3(0.0f)).x;
    Vector2 down = ScreenOf(map->MapToWorldPoint(*goal, true)) - Vector2(cellPixels * 0.36f, 0.0f);
    ASSERT_EQ(CellUnder(down), *goal);
    const auto tap = [&] {
        platform::InputInjection::MouseDown(0, down);
        platform::Engine::Step();
        for (int i = 1; i <= 4; ++i) {
            platform::InputInjection::MouseHeld(0, down + Vector2(3.0f * static_cast<float>(i), 0.0f),
                                                Vector2(3.0f, 0.0f));
            platform::Engine::Step();
        }
        platform::InputInjection::MouseUp(0, down + Vector2(12.0f, 0.0f));
        platform::Engine::Step();
    };
    tap();
    const std::optional<grid::Pathfinder::Point> planned = PlanEnd();
    ASSERT_TRUE(planned) << "the tap planned a route";
    EXPECT_EQ(*planned, *goal) << "the route ends on the cell the tap went down on";
    const Vector3 still = rig->position();
    platform::Engine::StepFrames(10);
    EXPECT_EQ(rig->position(), still) << "the tap's wandering does not fling the map";

    // The map went along with the wandering pointer: the same tap again, on the cell where it now shows.
    down = ScreenOf(map->MapToWorldPoint(*goal, true)) - Vector2(cellPixels * 0.36f, 0.0f);
    tap();
    EXPECT_TRUE(hero->isMoving()) << "the same tap confirms the route instead of planning another";
}

// A notch of the wheel zooms about the pointer: what lies under it stays under it. While the view follows the walking
// hero, which the player cannot drag it away from, the wheel zooms about the view's middle.
TEST_F(WorldCameraTest, TheWheelZoomsAboutThePointerUnlessTheViewFollowsTheHero)
{
    const Vector3 aside = hero->position() + Vector3(3.0f, -1.0f, 0.0f);
    const Vector2 pointer = ScreenOf(aside);
    const Vector3 under = rig->gameCamera->ScreenToWorldPoint(Vector3(pointer, 0.0f));
    const float size = rig->gameCamera->orthographicSize;
    platform::InputInjection::MouseWheel(1.0f, pointer);
    platform::Engine::Step();
    ASSERT_LT(rig->gameCamera->orthographicSize, size) << "zoomed in";
    const Vector3 after = rig->gameCamera->ScreenToWorldPoint(Vector3(pointer, 0.0f));
    EXPECT_NEAR(after.x, under.x, 0.01f);
    EXPECT_NEAR(after.y, under.y, 0.01f);

    rig->Follow(hero);
    platform::Engine::StepFrames(60);
    const Vector3 followed = rig->position();
    platform::InputInjection::MouseWheel(-1.0f, pointer);
    platform::Engine::Step();
    EXPECT_GT(rig->gameCamera->orthographicSize, size * 0.9f) << "zoomed out";
    EXPECT_NEAR(glm::length(rig->position() - followed), 0.0f, 1e-3f) << "the view stays on the hero";
}

} // namespace
