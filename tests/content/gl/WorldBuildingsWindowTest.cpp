#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "adventure/Dungeon.h"
#include "adventure/Gang.h"
#include "adventure/Tavern.h"
#include "content/ModelTemplates.h"
#include "gamedata/RulesTables.h"
#include "interfaces/HUD.h"
#include "tests/support/LivingWorldRun.h"
#include "tests/support/WindowFixture.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/FogOfWar.h"
#include "worldmap/MapRenderer.h"
#include "worldmap/Sheep.h"
#include "worldmap/ShipView.h"
#include "worldmap/WorldMap.h"

namespace {

using platform::Vector3;

// The buildings of a generated world as the game draws them: the models come from the game's own templates.
class WorldBuildingsWindowTest : public testing_support::WindowTest
{
protected:
    bool StartWorld()
    {
        if (!gamedata::RulesTables::Load() || !content::LoadModelTemplates(*gamedata::RulesTables::current()))
            return false;
        if (!run.Start("small", 5))
            return false;
        // The picture under the fog.
        worldmap::WorldMap* map = worldmap::WorldMap::Find();
        std::fill(map->data().fogsMap.begin(), map->data().fogsMap.end(), uint8_t{0});
        platform::FindFirst<worldmap::FogOfWar>()->UpdateFog();
        // With all of it uncovered, the camera may go anywhere over it.
        worldmap::DynamicCamera::Find()->SetBorderRect(
            platform::Rect{-0.5f, 0.5f, static_cast<float>(map->width()), static_cast<float>(map->height())});
        // A new game opens on the capital's message, whose shade covers the map until it is closed.
        if (interfaces::HUD* hud = platform::FindFirst<interfaces::HUD>(); hud && hud->capitalScreen->show()) {
            hud->capitalScreen->Close();
            Frame();
        }
        return true;
    }
    platform::Image Look(Vector3 at, const std::string& picture)
    {
        worldmap::DynamicCamera* camera = worldmap::DynamicCamera::Find();
        // The nearest zoom, where a building spans many pixels.
        camera->SetZoom(0.0f, false);
        camera->MoveTo(at, false);
        Frame();
        platform::Image frame = Picture();
        frame.WritePng(::testing::TempDir() + picture + ".png");
        // And the building itself, four times as large, to look at.
        const Vector3 p = platform::Camera::main()->WorldToScreenPoint(at);
        constexpr int kHalf = 40;
        constexpr int kScale = 4;
        platform::Image close;
        close.width = close.height = 2 * kHalf * kScale;
        close.pixels.resize(static_cast<size_t>(close.width * close.height));
        for (int y = 0; y < close.height; ++y)
            for (int x = 0; x < close.width; ++x)
                close.pixels[static_cast<size_t>(y * close.width + x)] =
                    frame.At(static_cast<int>(p.x) - kHalf + x / kScale, static_cast<int>(p.y) - kHalf + y / kScale);
        close.WritePng(::testing::TempDir() + picture + "_close.png");
        return frame;
    }
    // Pixels that differ between two frames within a box round a world point.
    static int Changed(const platform::Image& a, const platform::Image& b, Vector3 at, int half)
    {
        const Vector3 p = platform::Camera::main()->WorldToScreenPoint(at);
        int changed = 0;
        for (int y = static_cast<int>(p.y) - half; y <= static_cast<int>(p.y) + half; ++y)
            for (int x = static_cast<int>(p.x) - half; x <= static_cast<int>(p.x) + half; ++x) {
                if (x < 0 || y < 0 || x >= a.width || y >= a.height)
                    continue;
                const platform::Color32 u = a.At(x, y);
                const platform::Color32 v = b.At(x, y);
                changed += (std::abs(u.r - v.r) + std::abs(u.g - v.g) + std::abs(u.b - v.b)) > 30 ? 1 : 0;
            }
        return changed;
    }

    living_world::Run run;
};

TEST_F(WorldBuildingsWindowTest, ADungeonTurnsToRuinsAndATavernShowsOnlyItsFactionsLook)
{
    ASSERT_TRUE(StartWorld()) << ::testing::PrintToString(run.problems);
    adventure::Dungeon* dungeon = platform::FindFirst<adventure::Dungeon>();
    ASSERT_NE(dungeon, nullptr);
    ASSERT_EQ(dungeon->views.size(), 2u);
    EXPECT_TRUE(dungeon->views[adventure::Dungeon::DEFAULT_VIEW]->activeSelf());
    EXPECT_FALSE(dungeon->views[adventure::Dungeon::RUINED_VIEW]->activeSelf()) << "the ruins wait for the hero";
    const platform::Image intact = Look(dungeon->position(), "world_dungeon");
    dungeon->SetView(adventure::Dungeon::RUINED_VIEW);
    const platform::Image ruins = Look(dungeon->position(), "world_dungeon_ruins");
    // The ruins keep the mound's shape; what changes is small at this zoom, but it is drawn.
    EXPECT_GT(Changed(intact, ruins, dungeon->position(), 30), 0) << "the ruins' model is drawn instead";

    adventure::Tavern* tavern = platform::FindFirst<adventure::Tavern>();
    ASSERT_NE(tavern, nullptr);
    ASSERT_EQ(tavern->views.size(), 4u);
    const size_t shown = static_cast<size_t>(tavern->faction());
    for (size_t i = 0; i < tavern->views.size(); ++i)
        EXPECT_EQ(tavern->views[i].object->activeSelf(), i == shown) << i;
    const platform::Image own = Look(tavern->position(), "world_tavern");
    tavern->SetView((shown + 1) % tavern->views.size());
    const platform::Image other = Look(tavern->position(), "world_tavern_other");
    EXPECT_GT(Changed(own, other, tavern->position(), 30), 50) << "each faction's tavern has its own look";
}

TEST_F(WorldBuildingsWindowTest, AVillagesSheepGrazesBesideItAndTheCreepHidesAllOfIt)
{
    ASSERT_TRUE(StartWorld()) << ::testing::PrintToString(run.problems);
    worldmap::Sheep* sheep = platform::FindFirst<worldmap::Sheep>();
    ASSERT_NE(sheep, nullptr) << "the world has a village with a sheep";
    const platform::Image grazing = Look(sheep->model->position(), "world_sheep");
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    const worldmap::WorldMap::Point cell = map->WorldToMapPoint(sheep->position());
    // A patch of creep round it, as a tumour lays it; the redraw's rectangle runs up from its bottom row.
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            map->SetCreep(cell.x + dx, cell.y + dy, 1);
    map->mapRenderer->UpdateCreep(cell.x - 2, cell.y + 2, 5, 5);
    const platform::Image creeped = Look(sheep->model->position(), "world_sheep_creep");
    EXPECT_FALSE(sheep->sheepRenderer->enabled());
    for (const platform::Ref<platform::Renderer>& part : sheep->renderers)
        EXPECT_FALSE(part->enabled()) << part->node()->name() << " shows on the creep";
    // The sheep and the ground under it change: no leg or head is left standing on the creep.
    EXPECT_GT(Changed(grazing, creeped, sheep->model->position(), 12), 50);
}

// A pirate gang is its ship on the water, under black sails, rocking and turning as it sails.
TEST_F(WorldBuildingsWindowTest, APirateGangIsDrawnAsItsShipUnderBlackSails)
{
    ASSERT_TRUE(StartWorld()) << ::testing::PrintToString(run.problems);
    adventure::Pirate* pirate = platform::FindFirst<adventure::Pirate>();
    ASSERT_NE(pirate, nullptr) << "the world has pirates";
    worldmap::ShipView* view = pirate->view.get();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->movement.get(), pirate->movement.get()) << "the ship turns with the gang's own mover";
    EXPECT_TRUE(view->boardAnimation.sailsTransform && view->boardAnimation.boardTransform &&
                !view->flagAnimation.points.empty())
        << "its hull rocks, its sails swell and its flag waves";
    const platform::Image frame = Look(pirate->position(), "world_pirate");
    // The black sails stand above the water: dark pixels, neither the sea's blue nor the fog's.
    platform::Camera* camera = platform::Camera::main();
    const Vector3 p = camera->WorldToScreenPoint(pirate->position());
    const float cell = static_cast<float>(frame.height) / (2.0f * camera->orthographicSize);
    // Half a cell to a cell above the hull, half a cell either side.
    int sail = 0;
    int all = 0;
    for (int y = static_cast<int>(p.y + 0.5f * cell); y <= static_cast<int>(p.y + cell); ++y)
        for (int x = static_cast<int>(p.x - 0.5f * cell); x <= static_cast<int>(p.x + 0.5f * cell); ++x, ++all) {
            const platform::Color32 c = frame.At(x, y);
            sail += c.r < 70 && c.g < 70 && c.b < 80 && std::abs(c.b - c.r) < 20 ? 1 : 0;
        }
    EXPECT_GT(sail * 4, all) << "no black sail over the pirates' cell";
}

} // namespace
