/*
 * Keeps a scenario's fallen knights and creep going on top of the saved villains record. A new
 * world gets spots, persons and a first knight from Init, a saved one gets its knights and creep
 * cells back; then the weekly event brings further knights. CaptureElement and ReleaseElement
 * start and end a tumour, while turn events only add to a backlog that FixedUpdate works off in
 * small steps. The record keeps each tumour's place and stage, the world map the owner of each
 * cell, and tumorsData the lists of cells, so the three must change together.
 */
#include "adventure/VillainsController.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "adventure/NameGenerator.h"
#include "adventure/Scenario.h"
#include "foundation/Saturating.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "worldmap/ElementsSpawner.h"
#include "worldmap/MapRenderer.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldTimeEngine.h"

namespace adventure {

using gamedata::ScenarioData;

namespace {

// The creep redraw of renderers that have one; the bare base renderer draws no creep.
template <class R> void UpdateCreepOn(R* renderer, int32_t left, int32_t top, int32_t width, int32_t height)
{
    if constexpr (requires { renderer->UpdateCreep(left, top, width, height); })
        renderer->UpdateCreep(left, top, width, height);
}

// Knights that can be sent to another island take the spot and the gate point.
template <class K>
void RelocateKnight(K* knight, const ScenarioData::VillainsSpot& spot, platform::Vector3 point,
                    ScenarioData::FallenKnight* record, grid::Pathfinder::Point cell)
{
    if constexpr (requires { knight->Relocate(spot, point); }) {
        knight->Relocate(spot, point);
    } else {
        // Without Relocate the record is updated here, so that a saved game puts the knight back
        // on the new cell; with no record only the live knight moves.
        if (record) {
            record->spot = spot.id;
            record->SetMapLocation({cell.x, cell.y});
        }
        knight->SetPosition(point);
    }
}

// Knights that bind to the scenario and their record alone.
template <class K> void BindKnight(K* knight, Scenario* scenario, ScenarioData::FallenKnight& record)
{
    if constexpr (requires { knight->Init(scenario, record); })
        knight->Init(scenario, record);
}

int32_t CastlesAndVillages(const worldgen::WorldMapData::Island& island)
{
    return static_cast<int32_t>(island.castles.size() + island.villages.size());
}

} // namespace

ScenarioData::Villains* VillainsController::data() const
{
    gamedata::ScenarioResources* records = scenario ? scenario->holder() : nullptr;
    return records ? &records->scenarioData.villains : nullptr;
}

worldmap::WorldMap* VillainsController::world() const
{
    return scenario ? scenario->worldMap() : nullptr;
}

void VillainsController::Init(Scenario* owner)
{
    scenario = owner;
    if (!active || !data() || !world())
        return;
    if (!data()->initiated()) {
        // The order matters: SpawnKnight takes its place from the spots and its person from the
        // persons made here.
        InitSpots();
        // Only while no persons were drawn: a world without spots starts here again every time.
        if (data()->persons.empty())
            InitPersons();
        SpawnKnight();
    } else {
        SpawnSavedKnights();
        RebuildTumors();
    }
    Unsubscribe();
    if (worldmap::WorldTimeEngine* clock = owner->clock()) {
        clock->onNextWeek.Add(this, &VillainsController::OnNextWeek);
        clock->onNextTurn.Add(this, &VillainsController::OnNextTurn);
        subscribedClock = clock;
    }
}

void VillainsController::Unsubscribe()
{
    if (worldmap::WorldTimeEngine* clock = subscribedClock.get()) {
        clock->onNextWeek.Remove(this, &VillainsController::OnNextWeek);
        clock->onNextTurn.Remove(this, &VillainsController::OnNextTurn);
    }
    subscribedClock = nullptr;
}

void VillainsController::OnDestroy()
{
    Unsubscribe();
}

gamedata::Structure* VillainsController::FindDungeon(int32_t id) const
{
    worldmap::WorldMap* map = world();
    if (!map || !map->dungeons)
        return nullptr;
    auto found = map->dungeons->find(id);
    return found == map->dungeons->end() ? nullptr : found->second.get();
}

void VillainsController::InitSpots()
{
    worldmap::WorldMap* map = world();
    std::vector<worldgen::WorldMapData::Island>& islands = map->data().islands;
    std::vector<size_t> order(islands.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // The start island sorts last and the others by castles and villages, most first, with ties in
    // map order. Counts of 3, 7 (start), 5 and 5 give the order 2, 3, 0, 1.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (islands[a].startLocation != islands[b].startLocation)
            return islands[b].startLocation;
        return CastlesAndVillages(islands[a]) > CastlesAndVillages(islands[b]);
    });
    for (size_t index : order) {
        const worldgen::WorldMapData::Island& island = islands[index];
        if (island.startLocation)
            continue;
        std::vector<int32_t> dungeons;
        for (const worldgen::WorldMapData::MapElement& dungeon : island.dungeons) {
            if (FindDungeon(dungeon.id))
                dungeons.push_back(dungeon.id);
            else
                platform::Log("Dungeon[" + platform::FormatInt(dungeon.id) + "] not found.");
        }
        // The spot keeps the island's index in the map data, not its sorted rank, because
        // GetOptimalSpot looks the island up by it. An island whose dungeons were all skipped gets
        // no spot.
        if (!dungeons.empty())
            data()->AddSpot(static_cast<int32_t>(index), std::move(dungeons));
    }
}

void VillainsController::InitPersons()
{
    NameGenerator names;
    for (int32_t i = 0; i < totalVillainsCount; ++i) {
        const int32_t id = generateKnight ? generateKnight() : 0;
        data()->AddPerson(id, names.GetNameTag());
    }
}

FallenKnight* VillainsController::PlaceKnight(ScenarioData::FallenKnight& record, platform::Vector3 point)
{
    worldmap::ElementsSpawner* spawner = scenario ? scenario->elementsSpawner.get() : nullptr;
    FallenKnight* knight = spawner ? spawner->SpawnElement<FallenKnight>(point) : nullptr;
    if (!knight)
        return nullptr;
    if (initKnight)
        initKnight(knight, record);
    else
        BindKnight(knight, scenario.get(), record);
    // Listed before the event is raised, so the knight is already among the spawned ones when a
    // listener runs.
    spawnedKnights.emplace_back(knight);
    onKnightSpawned.Raise(this, knight);
    return knight;
}

void VillainsController::SpawnSavedKnights()
{
    worldmap::WorldMap* map = world();
    for (ScenarioData::FallenKnight& record : data()->knights)
        PlaceKnight(record, map->MapToWorldPoint(record.x, record.y, true));
}

void VillainsController::RebuildTumors()
{
    worldmap::WorldMap* map = world();
    const worldgen::WorldMapData& record = map->data();
    tumorsData.clear();
    for (int32_t x = 0; x < record.width; ++x)
        for (int32_t y = 0; y < record.height; ++y) {
            // A creep value is the id of the tumour that owns the cell, apart from the two
            // reserved values, so the map alone is enough to regroup the cells.
            const int32_t value = map->GetCreep(x, y);
            if (value != NONE_CREEP && value != DUNGEON_CREEP)
                tumorsData[value].AddPoint({x, y});
        }
    // The scan found the cells column by column, which says nothing about the growth, so each list
    // is sorted again with the tumour's own cell as reference.
    for (const ScenarioData::CreepTumor& tumor : data()->tumors)
        if (auto found = tumorsData.find(tumor.id); found != tumorsData.end())
            found->second.SortPoints({tumor.x, tumor.y});
}

void VillainsController::DrawCooldown(gamedata::Structure* dungeon)
{
    if (ScenarioData::Dungeon* record = scenario->holder()->scenarioData.GetDungeon(dungeon->id()))
        record->cooldown = platform::Random::Range(MIN_PORTAL_COOLDOWN, MAX_PORTAL_COOLDOWN);
}

// Picks among the spot's open dungeons, or among all its existing ones when none is open. With
// dungeons 4 (captured), 7 (cooldown 3) and 9 (ready) the answer is 9; once 9 cools down too, any
// of the three may come up. The chosen dungeon gets a new cooldown, so a call is never a mere
// query when it returns a point.
std::optional<platform::Vector3> VillainsController::GetSpotRandomPoint(const ScenarioData::VillainsSpot& spot)
{
    ScenarioData& records = scenario->holder()->scenarioData;
    std::vector<gamedata::Structure*> open;
    std::vector<gamedata::Structure*> all;
    for (int32_t id : spot.dungeons) {
        gamedata::Structure* dungeon = FindDungeon(id);
        if (!dungeon)
            continue;
        all.push_back(dungeon);
        const ScenarioData::Dungeon* record = records.GetDungeon(id);
        if (record && !record->captured && record->cooldown == 0)
            open.push_back(dungeon);
    }
    std::vector<gamedata::Structure*>& pool = open.empty() ? all : open;
    if (pool.empty())
        return std::nullopt;
    // Range must leave out its upper bound here, as the size itself would lie past the end.
    gamedata::Structure* dungeon = pool[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(pool.size())))];
    DrawCooldown(dungeon);
    return dungeon->interactPoint();
}

void VillainsController::SpawnKnight()
{
    if (!data() || !scenario)
        return;
    ScenarioData::VillainsSpot* spot = data()->GetFreeSpot();
    if (!spot)
        return;
    const std::optional<platform::Vector3> point = GetSpotRandomPoint(*spot);
    if (!point)
        return;
    worldmap::WorldMap* map = world();
    const Point cell = map->WorldToMapPoint(*point);
    ScenarioData::FallenKnight& record = data()->AddKnight(cell.x, cell.y, spot->id);
    // The knight's record id finds the person, and the person's own id then asks the hook for
    // resources. Without a person or a hook the base stays 0.
    const std::optional<int32_t> person = GetPersonId(record.id);
    const float base =
        knightResources && person ? static_cast<float>(knightResources(*person, scenario->progress())) : 0.0f;
    const float multiplier =
        scenario->configuration ? scenario->configuration->GetMultiplier(Scenario::difficulty()) : 1.0f;
    // Set before PlaceKnight, which hands the record to the knight and then tells the listeners. A
    // base of 100 with a multiplier of 1.5 gives 150.
    record.resources = platform::RoundToEvenInt(base * multiplier);
    PlaceKnight(record, *point);
}

void VillainsController::OnNextWeek(gamedata::WorldClock*)
{
    if (!data() || data()->availableKnighs() <= 0)
        return;
    // Knights that are gone are dropped first, so that the limits and the wait below count only
    // those still in the world.
    std::erase_if(spawnedKnights, [](const platform::Ref<FallenKnight>& knight) { return !knight.get(); });
    const int32_t count = static_cast<int32_t>(spawnedKnights.size());
    if (count >= maxVillainsCount || data()->persons.empty())
        return;
    if (count >= static_cast<int32_t>(data()->spots.size()))
        return;
    // The more knights there are, the longer the wait: with two, the index climbs from 0 to 2 over
    // two weeks and the third week spawns; with none, a knight comes at once. The index returns to
    // 0 even if SpawnKnight finds no place.
    if (data()->weekIndex >= count) {
        data()->weekIndex = 0;
        SpawnKnight();
    } else {
        data()->weekIndex = foundation::SaturatingIncrement(data()->weekIndex);
    }
}

void VillainsController::OnNextTurn(worldmap::WorldTimeEngine*, int32_t)
{
    // Only counts the turn; CreepStep spends it over the following fixed updates, so quick turns
    // queue up rather than get lost.
    turns = foundation::SaturatingIncrement(turns);
}

void VillainsController::FixedUpdate()
{
    CreepStep();
}

void VillainsController::CreepStep()
{
    if (!active || !data() || turns < 1)
        return;
    tick = (tick + 1) % TICK_PER_TURN;
    const size_t count = data()->tumors.size();
    for (size_t i = 0; i <= count / TICK_PER_TURN; ++i) {
        // Tumours are dealt out over the ticks, so that while the list keeps its length each has
        // one visit per turn. If a turn had 10 ticks, tick 3 would take tumours 3, 13 and 23 of
        // 25.
        const size_t index = static_cast<size_t>(tick) + static_cast<size_t>(TICK_PER_TURN) * i;
        // The size is read again because RemoveTumor may have shortened the list earlier in this
        // loop.
        if (index >= data()->tumors.size())
            continue;
        ScenarioData::CreepTumor& tumor = data()->tumors[index];
        switch (tumor.stage) {
        case ScenarioData::CreepTumor::Stage::Remove:
            tumor.turn = foundation::SaturatingIncrement(tumor.turn);
            // One cell goes per turn, and the call that finds none left drops the record, so three
            // cells take four turns. The reference to the tumour must not be used after that.
            if (!RemoveCreepTumor(tumor))
                data()->RemoveTumor(tumor);
            break;
        case ScenarioData::CreepTumor::Stage::Expand: {
            tumor.turn = foundation::SaturatingIncrement(tumor.turn);
            auto found = tumorsData.find(tumor.id);
            // A growing tumour without cells (none carried its id at the load) cannot grow.
            if (found == tumorsData.end()) {
                tumor.stage = ScenarioData::CreepTumor::Stage::None;
                break;
            }
            // With a delay of 3 the tumour grows on turns 3, 6 and 9; the delay must not be zero,
            // as it is a divisor. When no cell can be taken, growth stops and the creep stays
            // until ReleaseElement.
            if (tumor.turn % found->second.delay == 0 && !ExpandCreepTumor(tumor))
                tumor.stage = ScenarioData::CreepTumor::Stage::None;
            break;
        }
        case ScenarioData::CreepTumor::Stage::None:
            break;
        }
    }
    if (tick == 0)
        --turns;
}

bool VillainsController::IsCreepable(Point cell) const
{
    worldmap::WorldMap* map = world();
    worldmap::MapRenderer* renderer = map ? map->mapRenderer.get() : nullptr;
    // Contains comes first so that the renderer is not asked about a cell off the map. Without a
    // renderer no cell is creepable, which also stops growth.
    return renderer && map->Contains(cell.x, cell.y) && renderer->IsMapTileCreepable(cell.x, cell.y);
}

// Takes at most one free neighbour per call, starting from the front active cell. That cell keeps
// its place after a success and is tried again next time; once it has no free neighbour it is
// dropped and the search moves on. False means no active cell is left.
bool VillainsController::ExpandCreepTumor(ScenarioData::CreepTumor& tumor)
{
    worldmap::WorldMap* map = world();
    TumorData& tumorData = tumorsData[tumor.id];
    while (!tumorData.activePoints.empty()) {
        const Point p = tumorData.activePoints.front();
        for (const Point& offset : tumorPointsOffset) {
            const Point next{p.x + offset.x, p.y + offset.y};
            if (map->Contains(next.x, next.y) && map->GetCreep(next.x, next.y) == NONE_CREEP && IsCreepable(next)) {
                map->SetCreep(next.x, next.y, tumor.id);
                tumorData.AddPoint(next);
                RedrawAround(next);
                return true;
            }
        }
        tumorData.activePoints.erase(tumorData.activePoints.begin());
    }
    return false;
}

bool VillainsController::RemoveCreepTumor(ScenarioData::CreepTumor& tumor)
{
    auto found = tumorsData.find(tumor.id);
    if (found == tumorsData.end()) {
        platform::Log("No data for tumor : " + platform::FormatInt(tumor.id));
        return false;
    }
    TumorData& tumorData = found->second;
    if (tumorData.points.empty()) {
        tumorsData.erase(found);
        return false;
    }
    worldmap::WorldMap* map = world();
    // A copy, since RemovePoint takes the cell out of the list it came from and RedrawAround still
    // needs it.
    const Point p = tumorData.points.front();
    // A cell a newer tumour took over stays with it.
    if (map->GetCreep(p.x, p.y) == tumor.id)
        map->SetCreep(p.x, p.y, NONE_CREEP);
    // Done even when another tumour owns the cell; otherwise it would stay in front and the
    // removal would never end.
    tumorData.RemovePoint(p);
    RedrawAround(p);
    return true;
}

VillainsController::Point VillainsController::CellOf(gamedata::InteractiveElement* element)
{
    return world()->WorldToMapPoint(element->position());
}

VillainsController::Area VillainsController::GetArea(gamedata::Structure* element)
{
    const Point cell = CellOf(element);
    const int32_t c = cell.x + static_cast<int32_t>(element->mapSize.x);
    const int32_t d = cell.y + static_cast<int32_t>(element->mapSize.y);
    const int32_t w = static_cast<int32_t>(element->mapSize.width);
    const int32_t h = static_cast<int32_t>(element->mapSize.height);
    Area area;
    // For a 2 by 2 element with c = 10 and d = 20 this tries columns 9 to 12 and rows 21 down to
    // 19, twelve cells in all.
    for (int32_t x = c - 1; x <= c + w; ++x)
        for (int32_t y = d + 1; y >= d - h + 1; --y)
            if (IsCreepable({x, y}))
                area.cells.push_back({x, y});
    // The same element gives left 8, top 22, width 6 and height 5, one cell more on every side
    // than the cells tried.
    area.left = c - 2;
    area.top = d + 2;
    area.width = w + 4;
    area.height = h + 3;
    return area;
}

void VillainsController::CaptureElement(gamedata::Structure* element)
{
    if (!element || !data() || !world())
        return;
    worldmap::WorldMap* map = world();
    const Point cell = CellOf(element);
    // The element's cell is the tumour's key: ReleaseElement and CheckCreepTumor compare these
    // coordinates, so a captured element must stay on its cell.
    ScenarioData::CreepTumor& tumor = data()->AddTumor(cell.x, cell.y);
    Area area = GetArea(element);
    // The dungeon creep is permanent: it never joins a tumour.
    std::erase_if(area.cells, [map](const Point& p) { return map->GetCreep(p.x, p.y) == DUNGEON_CREEP; });
    TumorData tumorData;
    tumorData.points = area.cells;
    tumorData.activePoints = area.cells;
    tumorData.delay = TumorData::GetDelay(area.cells.size());
    tumorsData[tumor.id] = std::move(tumorData);
    // Cells of an older tumour change owner here but stay in its list, which is why
    // RemoveCreepTumor checks the owner.
    for (const Point& p : area.cells)
        map->SetCreep(p.x, p.y, tumor.id);
    Redraw(area.left, area.top, area.width, area.height);
    element->SetCaptured(true);
}

void VillainsController::ReleaseElement(gamedata::Structure* element)
{
    if (!element || !data() || !world())
        return;
    worldmap::WorldMap* map = world();
    const Point cell = CellOf(element);
    // Without a tumour on this cell nothing happens, and the captured flag is left alone too.
    auto tumor = std::find_if(data()->tumors.begin(), data()->tumors.end(),
                              [cell](const ScenarioData::CreepTumor& t) { return t.x == cell.x && t.y == cell.y; });
    if (tumor == data()->tumors.end())
        return;
    const Area area = GetArea(element);
    // The cells around the element are cleared at once and leave the tumour's list, so that
    // CreepStep spends its turns on the ones further out, one cell per turn.
    if (auto found = tumorsData.find(tumor->id); found != tumorsData.end())
        found->second.RemovePoints(area.cells);
    for (const Point& p : area.cells)
        if (map->GetCreep(p.x, p.y) == tumor->id)
            map->SetCreep(p.x, p.y, NONE_CREEP);
    Redraw(area.left, area.top, area.width, area.height);
    tumor->stage = ScenarioData::CreepTumor::Stage::Remove;
    element->SetCaptured(false);
}

// A released element still matches until CreepStep has removed the last cell and dropped the
// tumour's record.
bool VillainsController::CheckCreepTumor(Point cell) const
{
    return data() && std::any_of(data()->tumors.begin(), data()->tumors.end(),
                                 [cell](const ScenarioData::CreepTumor& t) { return t.x == cell.x && t.y == cell.y; });
}

bool VillainsController::CheckElementForCreep(gamedata::InteractiveElement* element)
{
    return element && world() && CheckCreepTumor(CellOf(element));
}

// Unlike GetSpotRandomPoint this has no fallback: the spot must be free and hold an uncaptured
// dungeon with no cooldown left.
gamedata::Structure* VillainsController::GetAvailableDungeon(const ScenarioData::VillainsSpot& spot)
{
    if (!data()->IsSpotFree(spot))
        return nullptr;
    ScenarioData& records = scenario->holder()->scenarioData;
    for (int32_t id : spot.dungeons) {
        const ScenarioData::Dungeon* record = records.GetDungeon(id);
        if (record && !record->captured && record->cooldown == 0)
            if (gamedata::Structure* dungeon = FindDungeon(id))
                return dungeon;
    }
    return nullptr;
}

ScenarioData::VillainsSpot* VillainsController::GetOptimalSpot()
{
    worldmap::WorldMap* map = world();
    const ScenarioData::Player& player = scenario->holder()->scenarioData.player;
    const platform::Vector3 hero = map->MapToWorldPoint(player.x, player.y, true);
    std::vector<worldgen::WorldMapData::Island>& islands = map->data().islands;
    ScenarioData::VillainsSpot* best = nullptr;
    int32_t bestScore = 0;
    for (ScenarioData::VillainsSpot& spot : data()->spots) {
        gamedata::Structure* dungeon = GetAvailableDungeon(spot);
        if (!dungeon || spot.island < 0 || spot.island >= static_cast<int32_t>(islands.size()))
            continue;
        // One point if CheckZone accepts the hero's place and the dungeon, and one for each castle
        // or village without a tumour. Two castles and three villages, one of them taken, score up
        // to 1 + 4 = 5.
        int32_t score = map->CheckZone(hero, dungeon->interactPoint()) ? 1 : 0;
        const worldgen::WorldMapData::Island& island = islands[static_cast<size_t>(spot.island)];
        for (const auto* list : {&island.castles, &island.villages})
            for (const worldgen::WorldMapData::MapElement& building : *list)
                if (!CheckCreepTumor({building.x, building.y}))
                    ++score;
        // A tie keeps the earlier spot, and a score of 0 never wins, so the result can be null
        // even with free spots.
        if (score > bestScore) {
            bestScore = score;
            best = &spot;
        }
    }
    return best;
}

bool VillainsController::RequestRelocation(FallenKnight* knight)
{
    if (!knight || !data() || !world())
        return false;
    ScenarioData::VillainsSpot* spot = GetOptimalSpot();
    if (!spot)
        return false;
    const std::optional<platform::Vector3> point = GetSpotRandomPoint(*spot);
    if (!point)
        return false;
    RelocateKnight(knight, *spot, *point, data()->GetKnight(knight->id()), world()->WorldToMapPoint(*point));
    return true;
}

// Takes the id of a knight's record and returns the person's own id. Zero is a possible person id,
// as InitPersons uses it without a hook, so absence is told by the empty optional.
std::optional<int32_t> VillainsController::GetPersonId(int32_t id) const
{
    const ScenarioData::Villains::Person* person = data() ? data()->GetPerson(id) : nullptr;
    if (!person)
        return std::nullopt;
    return person->id;
}

std::string VillainsController::GetPersonName(int32_t id)
{
    const ScenarioData::Villains::Person* person = data() ? data()->GetPerson(id) : nullptr;
    return person ? person->name : std::string();
}

std::string VillainsController::GetPersonTag(int32_t id) const
{
    const std::optional<int32_t> person = GetPersonId(id);
    return person && personTag ? personTag(*person) : std::string();
}

// The pointer leads into tumorsData, so it must not be kept past the tumour's end, when
// RemoveCreepTumor erases the entry.
const TumorData* VillainsController::GetTumorData(int32_t id) const
{
    auto found = tumorsData.find(id);
    return found == tumorsData.end() ? nullptr : &found->second;
}

void VillainsController::Redraw(int32_t left, int32_t top, int32_t width, int32_t height)
{
    worldmap::WorldMap* map = world();
    if (worldmap::MapRenderer* renderer = map ? map->mapRenderer.get() : nullptr)
        UpdateCreepOn(renderer, left, top, width, height);
}

} // namespace adventure
