#pragma once

// The villains' side of the world: the islands they work from, the fallen knights they send out week by week, and
// the creep tumours seeded on every building a knight captures. A tumour spreads one cell at a time, more slowly as
// it grows, and shrinks cell by cell once the hero wins its building back.
//
// A cell's creep value is 0 (clean), DUNGEON_CREEP (laid around dungeons by the generator, never touched here) or
// the id of the tumour that owns it. A tumour clears only the cells that still carry its own id, so overlapping
// tumours never take cells from each other and the dungeon creep stays.
//
// Creep work runs on the engine's fixed step: every world turn is worked off in TICK_PER_TURN steps, each touching
// about a tenth of the tumours. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "adventure/CreepTumor.h"
#include "adventure/FallenKnight.h"
#include "foundation/AObject.h"
#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioData.h"
#include "gamedata/ScenarioHost.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"

namespace worldmap {
class WorldMap;
class WorldTimeEngine;
} // namespace worldmap

namespace adventure {

class Scenario;

class VillainsController : public foundation::AObject, public KnightMasters
{
    PLATFORM_COMPONENT(VillainsController)
public:
    using Point = TumorData::Point;

    static constexpr int32_t NONE_CREEP = 0;
    static constexpr int32_t DUNGEON_CREEP = 2147483647;
    static constexpr int32_t TICK_PER_TURN = 10;
    static constexpr int32_t MIN_PORTAL_COOLDOWN = 1;
    static constexpr int32_t MAX_PORTAL_COOLDOWN = 3;
    // The neighbours a tumour tries, in this order.
    static constexpr Point tumorPointsOffset[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};

    // When false the controller does nothing at all.
    bool active = true;
    int32_t totalVillainsCount = 16;
    int32_t maxVillainsCount = 8;

    // Where the knights' persons come from (the persons manager): a template id drawn without repeats, and a
    // person's resources at a scenario progress before the difficulty multiplier. Without them ids and resources
    // are 0.
    std::function<int32_t()> generateKnight;
    std::function<int32_t(int32_t personId, float progress)> knightResources;
    // A template's asset name, which its news tag starts with.
    std::function<std::string(int32_t personId)> personTag;
    // Binds a freshly spawned knight to this controller, its record and its person; without it the knight gets only
    // its record.
    std::function<void(FallenKnight*, gamedata::ScenarioData::FallenKnight&)> initKnight;

    // Raised after every knight is created, also when the knights of a saved game are re-created.
    platform::Event<VillainsController*, FallenKnight*> onKnightSpawned;

    // Once per start of the world scene, after the news service.
    void Init(Scenario* scenario);
    bool initiated() const
    {
        const gamedata::ScenarioData::Villains* villains = data();
        return villains && villains->initiated();
    }

    // The next knight goes out through a gate dungeon of the first free spot; nothing when no spot is free.
    void SpawnKnight();
    // A knight took the building: a tumour is seeded on it.
    void CaptureElement(gamedata::Structure* element) override;
    // The hero won the building back: its own area is cleaned at once and the rest of its tumour shrinks.
    void ReleaseElement(gamedata::Structure* element);
    // Sends the knight through a dungeon to the best other island; false when there is none.
    bool RequestRelocation(FallenKnight* knight) override;
    // A tumour still has its origin on the element's cell, also while it shrinks.
    bool CheckElementForCreep(gamedata::InteractiveElement* element) override;
    bool CheckCreepTumor(Point cell) const;
    // The template id and the name tag of the knight with that id; none outside the drawn persons.
    std::optional<int32_t> GetPersonId(int32_t id) const;
    std::string GetPersonName(int32_t id) override;
    // The asset name of the knight's template; empty when unknown.
    std::string GetPersonTag(int32_t id) const;

    // One fixed step of creep work; the engine's fixed update calls it.
    void CreepStep();

    const std::vector<platform::Ref<FallenKnight>>& knights() const { return spawnedKnights; }
    // Run-time data of a tumour; none when it has no cells.
    const TumorData* GetTumorData(int32_t id) const;
    int32_t pendingTurns() const { return turns; }

protected:
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    struct Area
    {
        std::vector<Point> cells;
        // The redrawn rectangle, as UpdateCreep takes it: y runs from top - height + 1 to top.
        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 0;
        int32_t height = 0;
    };

    void OnNextWeek(gamedata::WorldClock* clock);
    void OnNextTurn(worldmap::WorldTimeEngine* clock, int32_t turn);
    void InitSpots();
    void InitPersons();
    void SpawnSavedKnights();
    void RebuildTumors();
    FallenKnight* PlaceKnight(gamedata::ScenarioData::FallenKnight& record, platform::Vector3 point);
    std::optional<platform::Vector3> GetSpotRandomPoint(const gamedata::ScenarioData::VillainsSpot& spot);
    gamedata::ScenarioData::VillainsSpot* GetOptimalSpot();
    gamedata::Structure* GetAvailableDungeon(const gamedata::ScenarioData::VillainsSpot& spot);
    void DrawCooldown(gamedata::Structure* dungeon);
    bool ExpandCreepTumor(gamedata::ScenarioData::CreepTumor& tumor);
    bool RemoveCreepTumor(gamedata::ScenarioData::CreepTumor& tumor);
    Area GetArea(gamedata::Structure* element);
    void Redraw(int32_t left, int32_t top, int32_t width, int32_t height);
    void RedrawAround(Point cell) { Redraw(cell.x - 1, cell.y + 1, 3, 3); }
    Point CellOf(gamedata::InteractiveElement* element);
    bool IsCreepable(Point cell) const;
    worldmap::WorldMap* world() const;
    // The villains' part of the scenario record, looked up through the scenario each time so that nothing reads it
    // past its holder; none before Init.
    gamedata::ScenarioData::Villains* data() const;
    gamedata::Structure* FindDungeon(int32_t id) const;
    void Unsubscribe();

    platform::Ref<Scenario> scenario;
    std::vector<platform::Ref<FallenKnight>> spawnedKnights;
    std::map<int32_t, TumorData> tumorsData;
    int32_t tick = 0;
    int32_t turns = 0;
    platform::Ref<worldmap::WorldTimeEngine> subscribedClock;
};

} // namespace adventure
