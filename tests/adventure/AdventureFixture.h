#pragma once

// A small world scene for adventure play: a holder with a world drawn by rows (the tile letters of
// tests/support/WorldFixtures.h, row 0 on top; fog rows mark fogged cells with '~'), the map and its movers, the
// clock, the camera with its border, the scenario, the player controller and the hero controller with one hero
// template. The hero is spawned by SpawnHero at the player record's cell.

#include <memory>
#include <string>
#include <vector>

#include "adventure/Hero.h"
#include "adventure/HeroController.h"
#include "adventure/HeroView.h"
#include "adventure/PlayerController.h"
#include "adventure/Scenario.h"
#include "foundation/Game.h"
#include "gamedata/PlayerDataProvider.h"
#include "gamedata/ScenarioResources.h"
#include "grid/Movement.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Renderers.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TiledWorldMap.h"
#include "tests/support/WorldFixtures.h"
#include "worldmap/CameraBorder.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/PathRenderer.h"
#include "worldmap/Ship.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldTimeEngine.h"

namespace adventure_testing {

using Point = grid::Pathfinder::Point;
using platform::Vector3;

// Every land cell but reefs a tile, a coast tile unless all eight neighbours are land, as the digging rules read them.
using TileRenderer = testing_support::LandTileRenderer;
using testing_support::RecordFromRows;

class AdventureTest : public testing_support::EngineTest
{
protected:
    // The scene around a world; the hero is not spawned yet.
    void MakeWorld(const std::vector<std::string>& rows, const std::vector<std::string>& fogRows = {});
    // The player record's cell, then the controller's Init.
    adventure::Hero* SpawnHero(Point cell);
    // A rented ship on a water cell, bound to the scenario.
    worldmap::Ship* MakeShip(Point cell);
    // Whole frames of dt seconds until the hero stands still (at most frames).
    void WalkToEnd(int frames = 2000, float dt = 0.05f);
    void Frames(int n, float dt = 0.05f);

    Vector3 At(int32_t x, int32_t y) { return map->MapToWorldPoint(x, y, true); }
    Vector3 At(Point cell) { return At(cell.x, cell.y); }
    Point CellOf(Vector3 point) { return map->WorldToMapPoint(point); }
    gamedata::ScenarioData::Player& player() { return resources->scenarioData.player; }
    adventure::Hero* hero() { return heroController->hero(); }
    std::vector<Point> MarkerCells();
    // The kind of the last marker shown; Point when none is.
    worldmap::PathPoint::Type EndMarker();

    gamedata::ScenarioResources* resources = nullptr;
    worldmap::WorldMap* map = nullptr;
    grid::MovementManager* manager = nullptr;
    worldmap::WorldTimeEngine* clock = nullptr;
    worldmap::DynamicCamera* camera = nullptr;
    worldmap::CameraBorder* border = nullptr;
    adventure::Scenario* scenario = nullptr;
    adventure::PlayerController* playerController = nullptr;
    adventure::HeroController* heroController = nullptr;
    worldmap::PathRenderer* markers = nullptr;
    foundation::GameplaySetting* speedSetting = nullptr;
    // The template's parts, as cloned into the spawned hero.
    adventure::HeroView* view = nullptr;
    platform::Animator* animator = nullptr;
    platform::AudioSource* steps = nullptr;
    platform::MeshRenderer* body = nullptr;
};

} // namespace adventure_testing
