// The careful policy's knight hunt: what it knows of the islands and the knights seen on them, where it wants the
// hero to be, and the voyages that take it there, each kept to one destination until it lands there or is given up.

#include <algorithm>
#include <cmath>
#include <limits>

#include "adventure/Hero.h"
#include "adventure/PersonsManager.h"
#include "foundation/Localizator.h"
#include "interfaces/HUD.h"
#include "interfaces/TownScreen.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "tests/support/CarefulPlayer.h"
#include "worldmap/WorldMap.h"

namespace testing_support {

using platform::Vector2;
using platform::Vector3;
using Kind = CarefulPlayer::Kind;

namespace {

constexpr int32_t kWeek = 7;
// A knight seen this long ago may have walked anywhere on its island, or through the ruins to another.
constexpr int32_t kSightingDays = 3 * kWeek;
// A knight seen this close to where one was seen before is taken for the same one.
constexpr float kSameKnight = 8.0f;
// The most command bar's gold shows.
constexpr int32_t kPurseTop = 9999;
// A voyage whose ship comes no nearer for this many days is given up, and a given-up destination is not set again
// for this long.
constexpr int32_t kVoyageStall = 5;
constexpr int32_t kGiveUpDays = 2 * kWeek;
// A voyage that has not got the hero aboard in this many days is given up.
constexpr int32_t kBoardingDays = 10;
// How far round the hero the shores are searched, in cells.
constexpr int32_t kShoreSearch = 14;
// Open water the ship reaches that is no bigger than this is a lake, whatever the fog hides.
constexpr int32_t kLakeCells = 200;
// A town whose port lies on a lake is not asked for a ship again for this long.
constexpr int32_t kLakeShunDays = 10 * kWeek;
// Below this share of its best strength an army is worn down: built up again before it sets off to hunt.
constexpr double kWornDown = 0.5;
// Standing this close to the ruins is waiting at them.
constexpr float kGateDistance = 2.5f;

float CellDistance(CarefulPlayer::Cell a, CarefulPlayer::Cell b)
{
    return std::hypot(static_cast<float>(a.first - b.first), static_cast<float>(a.second - b.second));
}

std::string CellText(CarefulPlayer::Cell cell)
{
    return platform::FormatInt(cell.first) + " " + platform::FormatInt(cell.second);
}

CarefulPlayer::Cell CellOf(Vector3 world)
{
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    if (!map)
        return {0, 0};
    const auto c = static_cast<grid::Map*>(map)->WorldToMapPoint(world);
    return {c.x, c.y};
}

// Whether a news text is one of the knights' news: the words round the knight's name in one of their texts.
bool TellsOfAKnight(const std::string& text)
{
    const auto* persons = platform::FindFirst<adventure::PersonsManager>();
    if (!persons || text.empty())
        return false;
    for (const auto& knight : persons->knights) {
        const std::string format = foundation::Localizator::GetTextByTag(knight.tag() + "Info");
        const size_t hole = format.find("{0}");
        if (hole == std::string::npos)
            continue;
        const std::string before = format.substr(0, hole);
        const std::string after = format.substr(hole + 3);
        if (text.size() >= before.size() + after.size() && text.compare(0, before.size(), before) == 0 &&
            text.compare(text.size() - after.size(), after.size(), after) == 0)
            return true;
    }
    return false;
}

} // namespace

std::string CarefulPlayer::IslandText(std::optional<int32_t> zone) const
{
    if (!zone)
        return "the unexplored sea";
    return "island " + platform::FormatInt(*zone) + (homeZone && *zone == *homeZone ? " (home)" : "");
}

void CarefulPlayer::LearnWorld(const std::vector<Element>& seen, int32_t today)
{
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    platform::Camera* camera = platform::Camera::main();
    if (!map || !camera)
        return;
    for (const Element& e : seen) {
        const int32_t zone = map->GetZone(e.world);
        if (zone == worldmap::WorldMap::WATER_ZONE || zone == worldmap::WorldMap::EMPTY_ZONE)
            continue;
        Island& island = islands[zone];
        const bool building =
            e.kind != Kind::Gang && e.kind != Kind::Knight && e.kind != Kind::Treasure && e.kind != Kind::Ship;
        if (building || !island.building)
            island.point = e.world;
        island.building = island.building || building;
        if (e.kind == Kind::Dungeon)
            island.gate = e.world;
        if (e.kind != Kind::Knight)
            continue;
        island.knightDay = today;
        const Memory* memory = Recall(e);
        const double strength = memory && memory->inspected ? memory->strength : -1.0;
        Sighting* same = nullptr;
        for (Sighting& s : sightings)
            if (s.zone == zone && CellDistance(s.cell, e.cell) < kSameKnight &&
                (!same || CellDistance(s.cell, e.cell) < CellDistance(same->cell, e.cell)))
                same = &s;
        if (!same) {
            sightings.push_back(Sighting{e.cell, zone, strength, today});
            Note("a knight seen at " + CellText(e.cell) + " on " + IslandText(zone));
            continue;
        }
        same->cell = e.cell;
        same->day = today;
        if (strength >= 0.0)
            same->strength = strength;
    }
    // A knight's last place in plain view with no knight near it: that one has walked on.
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    std::erase_if(sightings, [&](const Sighting& s) {
        if (today - s.day > kSightingDays)
            return true;
        const Vector3 world =
            static_cast<grid::Map*>(map)->MapToWorldPoint(worldmap::WorldMap::Point{s.cell.first, s.cell.second}, true);
        const Vector2 screen = Project(camera, world);
        if (screen.x < 0.1f * w || screen.x > mapRight - 0.05f * w || screen.y < 0.1f * h || screen.y > 0.9f * h)
            return false;
        if (!map->CheckFogVisibility(worldmap::WorldMap::Point{s.cell.first, s.cell.second}))
            return false;
        return std::none_of(seen.begin(), seen.end(), [&](const Element& e) {
            return e.kind == Kind::Knight && CellDistance(e.cell, s.cell) < kSameKnight;
        });
    });
}

void CarefulPlayer::KnightBeaten(Cell near)
{
    auto closest = sightings.end();
    for (auto it = sightings.begin(); it != sightings.end(); ++it)
        if (CellDistance(it->cell, near) < kSameKnight &&
            (closest == sightings.end() || CellDistance(it->cell, near) < CellDistance(closest->cell, near)))
            closest = it;
    if (closest != sightings.end())
        sightings.erase(closest);
    if (worldmap::WorldMap* map = worldmap::WorldMap::Find()) {
        const int32_t zone = map->GetZone(worldmap::WorldMap::Point{near.first, near.second});
        if (zone != worldmap::WorldMap::WATER_ZONE && zone != worldmap::WorldMap::EMPTY_ZONE)
            ++islands[zone].knightsBeaten;
    }
}

void CarefulPlayer::CountFaults()
{
    auto* hero = platform::FindFirst<adventure::Hero>();
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    if (!hero || !map || daysLeft < 0)
        return;
    const int32_t today = firstDaysLeft - daysLeft;
    const bool aboard = hero->movementType() == grid::Movement::Type::Water;
    if (faultsDay >= 0 && today > faultsDay) {
        // A week let pass counts its seven days as the purse and the island stood on at its end.
        const int32_t span = today - faultsDay;
        if (gold >= kPurseTop)
            faultCounts.richDays += span;
        if (!aboard && homeZone && map->GetZone(hero->position()) == *homeZone && mapPieces < MapPiecesShown())
            faultCounts.homeDays += span;
    }
    if (faultsDay < 0 || today > faultsDay)
        faultsDay = today;
    if (aboard && !wasAboard) {
        boardedZone = map->GetZone(lastLand);
    } else if (!aboard && wasAboard) {
        ++faultCounts.voyages;
        const int32_t zone = map->GetZone(hero->position());
        if (zone == boardedZone) {
            ++faultCounts.sameShore;
            Note("landed on " + IslandText(zone) + ", where the ship left from");
        }
    }
    wasAboard = aboard;
}

void CarefulPlayer::ReadNews(const std::vector<ShownButton>& shown)
{
    (void)shown;
    interfaces::HUD* hud = platform::FindFirst<interfaces::HUD>();
    interfaces::TownScreen* town = hud ? hud->townScreen.get() : nullptr;
    const std::string text = town ? Shown(town->newsText.get()) : std::string();
    if (text.empty() || !newsRead.insert(text).second)
        return;
    if (TellsOfAKnight(text)) {
        ++knightsHeardOf;
        Note("the news tells of a knight sent out (" + platform::FormatInt(knightsHeardOf) + "): " + text);
    }
}

double CarefulPlayer::StrongestKnight(int32_t today) const
{
    double strongest = -1.0;
    for (const Sighting& s : sightings)
        if (today - s.day <= kSightingDays)
            strongest = std::max(strongest, s.strength);
    return strongest;
}

bool CarefulPlayer::Hunting(int32_t today) const
{
    if (mapPieces >= MapPiecesShown() || !army.read)
        return false;
    // Once the army beats the strongest knight seen, or after two weeks with none in sight, whatever the purse holds.
    const double strongest = StrongestKnight(today);
    if (strongest > 0.0)
        return OwnStrength() >= Margin(Kind::Knight) * strongest;
    // An army worn down in its last fights is built up again first.
    return today >= 2 * kWeek && OwnStrength() >= kWornDown * bestStrength;
}

std::optional<CarefulPlayer::Destination> CarefulPlayer::WhereToBe(int32_t today) const
{
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    auto* hero = platform::FindFirst<adventure::Hero>();
    if (!map || !hero)
        return std::nullopt;
    auto* grid = static_cast<grid::Map*>(map);
    const Vector3 from = hero->position();
    const Cell here = CellOf(from);
    const auto givenUp = [&](std::optional<int32_t> zone) {
        const auto at = givenUpVoyages.find(zone.value_or(-1));
        return at != givenUpVoyages.end() && at->second > today;
    };
    const auto on = [&](int32_t zone) { return standingZone && *standingZone == zone; };
    // The whole map's mark: straight there.
    if (digSpot && !dug.count(*digSpot)) {
        const Vector3 spot = grid->MapToWorldPoint(worldmap::WorldMap::Point{digSpot->first, digSpot->second}, true);
        const int32_t zone = map->GetZone(spot);
        if (on(zone) || givenUp(zone))
            return std::nullopt;
        return Destination{zone, spot, "the treasure map's mark"};
    }
    const bool hunting = Hunting(today);
    const bool away = standingZone && homeZone && *standingZone != *homeZone;
    // A knight it can beat, or one not looked at yet, the nearest first.
    const Sighting* knight = nullptr;
    for (const Sighting& s : sightings) {
        if (!hunting)
            break;
        if (today - s.day > kSightingDays || givenUp(s.zone))
            continue;
        const bool beatable = s.strength >= 0.0 && OwnStrength() >= Margin(Kind::Knight) * s.strength;
        if (!beatable && s.strength >= 0.0)
            continue;
        if (!knight || CellDistance(s.cell, here) < CellDistance(knight->cell, here))
            knight = &s;
    }
    if (knight && on(knight->zone))
        return std::nullopt;
    if (!hunting)
        return std::nullopt;
    if (knight) {
        return Destination{
            knight->zone,
            grid->MapToWorldPoint(worldmap::WorldMap::Point{knight->cell.first, knight->cell.second}, true),
            knight->strength >= 0.0 ? "a knight it can beat" : "a knight not looked at yet"};
    }
    // On an outer island whose inland the fog still hides: first all of it.
    if (away) {
        for (int32_t y = 0; y < reach.height; ++y)
            for (int32_t x = 0; x < reach.width; ++x) {
                if (reach.At(Cell{x, y}) < 1)
                    continue;
                for (int32_t dy = -2; dy <= 2; ++dy)
                    for (int32_t dx = -2; dx <= 2; ++dx)
                        if (map->Contains(x + dx, y + dy) &&
                            !map->CheckFogVisibility(worldmap::WorldMap::Point{x + dx, y + dy}))
                            return std::nullopt;
            }
    }
    // An island never set foot on, the nearest first; else the sea not yet explored, where other islands lie.
    const std::pair<const int32_t, Island>* unvisited = nullptr;
    for (const auto& entry : islands) {
        const auto& [zone, island] = entry;
        if (!island.building || zoneVisits.count(zone) || (homeZone && zone == *homeZone) || givenUp(zone))
            continue;
        if (!unvisited || glm::length(island.point - from) < glm::length(unvisited->second.point - from))
            unvisited = &entry;
    }
    if (unvisited)
        return Destination{unvisited->first, unvisited->second.point, "an island never set foot on"};
    if (!givenUp(std::nullopt))
        if (const std::optional<Vector3> sea = SeaFrontier())
            return Destination{std::nullopt, *sea, "the unexplored sea"};
    // Every island known: the ruins where the knights come out and were beaten, to wait for the next one.
    const std::pair<const int32_t, Island>* gate = nullptr;
    const auto rank = [](const Island& island) { return std::pair{island.knightsBeaten, island.knightDay}; };
    for (const auto& entry : islands) {
        const auto& [zone, island] = entry;
        if (!island.gate || (homeZone && zone == *homeZone) || givenUp(zone))
            continue;
        if (!gate || rank(island) > rank(gate->second))
            gate = &entry;
    }
    if (!gate || on(gate->first))
        return std::nullopt;
    return Destination{gate->first, *gate->second.gate, "the ruins where the knights come out"};
}

bool CarefulPlayer::Travel(const std::vector<ShownButton>& shown, const Destination& where)
{
    const int32_t today = firstDaysLeft - daysLeft;
    // A voyage keeps its destination; only the treasure map's mark, once read, takes over.
    if (voyage && voyage->to.zone != where.zone && where.why == "the treasure map's mark") {
        Note("the voyage for " + IslandText(voyage->to.zone) + " turns for the treasure map's mark");
        voyage.reset();
    }
    if (!voyage) {
        voyage = Voyage{where, standingZone.value_or(0), today, 1e9f, today, false};
        Note("setting off for " + IslandText(where.zone) + ": " + where.why);
    }
    return ContinueVoyage(shown);
}

void CarefulPlayer::GiveUpVoyage(const std::string& reason)
{
    if (!voyage)
        return;
    Note("giving up the voyage for " + IslandText(voyage->to.zone) + ": " + reason);
    // The mark is what the whole scenario comes to: tried again the next day.
    const bool mark = voyage->to.why == "the treasure map's mark";
    givenUpVoyages[voyage->to.zone.value_or(-1)] = firstDaysLeft - daysLeft + (mark ? 1 : kGiveUpDays);
    voyage.reset();
}

bool CarefulPlayer::Land(Cell cell, Vector2 screen)
{
    Note("landing at " + CellText(cell));
    goal.reset();
    landing = true;
    hands.Tap(screen, "shore");
    pendingConfirm = screen;
    pendingCell = cell;
    return true;
}

void CarefulPlayer::RememberLake(int32_t today)
{
    std::set<Cell> water;
    for (int32_t y = 0; y < reach.height; ++y)
        for (int32_t x = 0; x < reach.width; ++x)
            if (reach.At(Cell{x, y}) >= 0)
                water.insert(Cell{x, y});
    if (water.size() > static_cast<size_t>(kLakeCells))
        return;
    // The port the ship was rented at leads nowhere: the ship is fetched to another town's port instead.
    Note("the ship is on a lake of " + platform::FormatInt(static_cast<int32_t>(water.size())) + " cells");
    lakes.insert(water.begin(), water.end());
    if (shipTown)
        Remember(*shipTown).noShip = today + kLakeShunDays;
}

bool CarefulPlayer::ToTheShip(const std::vector<ShownButton>& shown)
{
    (void)shown;
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    auto* hero = platform::FindFirst<adventure::Hero>();
    if (!map || !hero)
        return false;
    const int32_t today = firstDaysLeft - daysLeft;
    const Vector3 from = hero->position();
    const std::vector<Element> seen = SeeElements();
    for (const Element& e : seen) {
        if (e.kind != Kind::Ship)
            continue;
        // A ship left at another island's shore (the hero came home beaten) is out of reach, and one that the
        // hero's walks do not reach either: a town brings the hero's ship to its own port for the rent.
        const Memory* memory = Recall(e);
        if (StepsTo(e) >= 0 && !Blocked(e.cell) && !lakes.count(e.cell) && (!memory || memory->avoidUntilDay <= today))
            return WalkTo(e, "the ship", false);
    }
    const Element* town = nullptr;
    float nearest = std::numeric_limits<float>::max();
    const Cell here = CellOf(from);
    for (const Element& e : seen) {
        const Memory* memory = Recall(e);
        if (e.kind != Kind::Town || Blocked(e.cell) || !map->CheckZone(from, e.world) ||
            (memory && memory->noShip > today) || StepsTo(e) < 0)
            continue;
        if (const float d = CellDistance(here, e.cell); d < nearest) {
            nearest = d;
            town = &e;
        }
    }
    if (!town)
        return false;
    wantShip = true;
    return WalkTo(*town, "a ship", false);
}

bool CarefulPlayer::ContinueVoyage(const std::vector<ShownButton>& shown)
{
    auto* hero = platform::FindFirst<adventure::Hero>();
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    platform::Camera* camera = platform::Camera::main();
    if (!voyage || !hero || !map || !camera)
        return false;
    auto* grid = static_cast<grid::Map*>(map);
    const int32_t today = firstDaysLeft - daysLeft;
    const Vector3 from = hero->position();
    const Cell here = CellOf(from);
    const bool aboard = hero->movementType() == grid::Movement::Type::Water;
    if (!aboard) {
        const int32_t zone = map->GetZone(from);
        const bool arrived = voyage->to.zone ? zone == *voyage->to.zone
                                             : voyage->aboard && zone != voyage->fromZone && !islands[zone].building;
        if (arrived || (!voyage->to.zone && voyage->aboard && zone != voyage->fromZone)) {
            Note("the voyage for " + IslandText(voyage->to.zone) + " ends on " + IslandText(zone));
            voyage.reset();
            return false;
        }
        if (voyage->aboard) {
            // Ashore short of the destination (a storm of foes on the way, a shore in reach): aboard again.
            voyage->aboard = false;
            voyage->since = today;
            voyage->fromZone = zone;
        }
        if (today - voyage->since > kBoardingDays) {
            GiveUpVoyage("the ship was not reached in " + platform::FormatInt(kBoardingDays) + " days");
            return false;
        }
        if (ToTheShip(shown))
            return true;
        GiveUpVoyage("no ship in reach and no town on this island to rent one");
        return false;
    }
    if (!voyage->aboard) {
        voyage->aboard = true;
        voyage->nearestDay = today;
        voyage->nearest = 1e9f;
    }
    MapReach();
    const auto fogWithin = [&](Cell cell, int32_t range) {
        for (int32_t dy = -range; dy <= range; ++dy)
            for (int32_t dx = -range; dx <= range; ++dx)
                if (map->Contains(cell.first + dx, cell.second + dy) &&
                    !map->CheckFogVisibility(worldmap::WorldMap::Point{cell.first + dx, cell.second + dy}))
                    return true;
        return false;
    };
    // Into the unexplored: the open sea at the edge of the fog farthest out from the island left behind, chosen
    // afresh as the fog lifts; the voyage gets on as long as the ship gets farther out.
    const Cell left = CellOf(lastLand);
    if (!voyage->to.zone) {
        std::optional<Cell> sea;
        float seaDistance = -1.0f;
        for (int32_t y = 0; y < reach.height; ++y)
            for (int32_t x = 0; x < reach.width; ++x) {
                const Cell cell{x, y};
                // A cell the ship has tried for and not come nearer to is no way out: another is chosen.
                if (reach.At(cell) < 2 || Blocked(cell) || GivenUp(cell))
                    continue;
                const float out = CellDistance(cell, left);
                if (out <= seaDistance || !fogWithin(cell, 2))
                    continue;
                const Vector3 point = grid->MapToWorldPoint(worldmap::WorldMap::Point{x, y}, true);
                if (Dangerous(point, nullptr))
                    continue;
                sea = cell;
                seaDistance = out;
            }
        if (sea)
            voyage->to.toward = grid->MapToWorldPoint(worldmap::WorldMap::Point{sea->first, sea->second}, true);
    }
    const Cell target = CellOf(voyage->to.toward);
    const float distance = voyage->to.zone ? CellDistance(here, target) : -CellDistance(here, left);
    if (distance < voyage->nearest - 1.0f) {
        voyage->nearest = distance;
        voyage->nearestDay = today;
    }
    const bool stalled = today - voyage->nearestDay > kVoyageStall;
    // The shores in sight the ship can come to: for the destination, and the nearest of any other island.
    std::optional<Cell> shore;
    Vector2 shoreScreen(0.0f);
    float shoreScore = std::numeric_limits<float>::max();
    std::optional<Cell> other;
    Vector2 otherScreen(0.0f);
    float otherDistance = std::numeric_limits<float>::max();
    for (int32_t dy = -kShoreSearch; dy <= kShoreSearch; ++dy)
        for (int32_t dx = -kShoreSearch; dx <= kShoreSearch; ++dx) {
            const Cell cell{here.first + dx, here.second + dy};
            if (!map->Contains(cell.first, cell.second) || Blocked(cell) ||
                !map->CheckFogVisibility(worldmap::WorldMap::Point{cell.first, cell.second}))
                continue;
            const Vector3 point = grid->MapToWorldPoint(worldmap::WorldMap::Point{cell.first, cell.second}, true);
            if (!map->CheckPoint(point, grid::Movement::Type::Land) || Dangerous(point, nullptr))
                continue;
            bool landable = false;
            for (const auto& [sx, sy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                landable = landable || reach.At(Cell{cell.first + sx, cell.second + sy}) >= 0;
            const Vector2 screen = Project(camera, point);
            if (!landable || !OnMap(screen))
                continue;
            const int32_t zone = map->GetZone(point);
            if (zone != voyage->fromZone) {
                if (const float d = CellDistance(cell, here); d < otherDistance) {
                    otherDistance = d;
                    other = cell;
                    otherScreen = screen;
                }
            }
            float score = 0.0f;
            if (voyage->to.zone) {
                if (zone != *voyage->to.zone)
                    continue;
                score = CellDistance(cell, target);
            } else {
                // An island never set foot on: the ones known already are no discovery.
                if (zone == voyage->fromZone || zoneVisits.count(zone))
                    continue;
                score = CellDistance(cell, here);
            }
            if (score < shoreScore) {
                shoreScore = score;
                shore = cell;
                shoreScreen = screen;
            }
        }
    if (shore)
        return Land(*shore, shoreScreen);
    if (!stalled) {
        // Toward the open water nearest to the destination, along the way there: round an island or out of a bay
        // first, when that is where the way goes.
        std::optional<Cell> nearest;
        float nearestDistance = CellDistance(here, target) - 1.0f;
        for (int32_t y = 0; y < reach.height; ++y)
            for (int32_t x = 0; x < reach.width; ++x) {
                const Cell cell{x, y};
                if (reach.At(cell) < 1 || Blocked(cell) || GivenUp(cell))
                    continue;
                if (const float d = CellDistance(cell, target); d < nearestDistance) {
                    nearestDistance = d;
                    nearest = cell;
                }
            }
        const Vector3 toward =
            nearest ? grid->MapToWorldPoint(worldmap::WorldMap::Point{nearest->first, nearest->second}, true)
                    : voyage->to.toward;
        if (voyage->to.zone ? SailToward(target, "sailing for " + IslandText(voyage->to.zone))
                            : WalkToward(toward, "sailing for " + IslandText(voyage->to.zone)))
            return true;
    }
    GiveUpVoyage(stalled ? "the ship has come no nearer in " + platform::FormatInt(kVoyageStall) + " days"
                         : "no open water leads nearer");
    if (!stalled)
        RememberLake(today);
    // Ashore at the nearest other island in sight, else where the ship left from.
    if (other)
        return Land(*other, otherScreen);
    std::optional<Cell> any;
    Vector2 anyScreen(0.0f);
    float anyDistance = std::numeric_limits<float>::max();
    for (int32_t dy = -kShoreSearch; dy <= kShoreSearch; ++dy)
        for (int32_t dx = -kShoreSearch; dx <= kShoreSearch; ++dx) {
            const Cell cell{here.first + dx, here.second + dy};
            if (!map->Contains(cell.first, cell.second) ||
                !map->CheckFogVisibility(worldmap::WorldMap::Point{cell.first, cell.second}))
                continue;
            const Vector3 point = grid->MapToWorldPoint(worldmap::WorldMap::Point{cell.first, cell.second}, true);
            if (!map->CheckPoint(point, grid::Movement::Type::Land))
                continue;
            bool landable = false;
            for (const auto& [sx, sy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                landable = landable || reach.At(Cell{cell.first + sx, cell.second + sy}) >= 0;
            const Vector2 screen = Project(camera, point);
            if (!landable || !OnMap(screen))
                continue;
            if (const float d = CellDistance(cell, here); d < anyDistance) {
                anyDistance = d;
                any = cell;
                anyScreen = screen;
            }
        }
    return any ? Land(*any, anyScreen) : false;
}

bool CarefulPlayer::SailToward(Cell target, const std::string& why)
{
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    platform::Camera* camera = platform::Camera::main();
    auto* hero = platform::FindFirst<adventure::Hero>();
    if (!map || !camera || !hero)
        return false;
    auto* grid = static_cast<grid::Map*>(map);
    const auto& record = map->data();
    // The way by sea as a person reckons it: over the water in sight and whatever the fog hides, which is mostly
    // sea; round an island rather than into it.
    std::vector<int32_t> route(static_cast<size_t>(record.width * record.height), -1);
    const auto index = [&](Cell c) { return static_cast<size_t>(c.second * record.width + c.first); };
    const int32_t targetZone = map->GetZone(worldmap::WorldMap::Point{target.first, target.second});
    const auto open = [&](Cell c) {
        const worldmap::WorldMap::Point p{c.first, c.second};
        // The destination's own land counts, so that a way leads to its shores from a place inland.
        return reach.At(c) >= 0 || !map->CheckFogVisibility(p) ||
               (targetZone != worldmap::WorldMap::WATER_ZONE && map->GetZone(p) == targetZone) ||
               map->CheckPoint(grid->MapToWorldPoint(p, true), grid::Movement::Type::Water);
    };
    std::vector<Cell> frontier;
    for (int32_t dy = -2; dy <= 2; ++dy)
        for (int32_t dx = -2; dx <= 2; ++dx) {
            const Cell c{target.first + dx, target.second + dy};
            if (map->Contains(c.first, c.second) && open(c)) {
                route[index(c)] = 0;
                frontier.push_back(c);
            }
        }
    for (size_t i = 0; i < frontier.size(); ++i) {
        const Cell at = frontier[i];
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const Cell c{at.first + dx, at.second + dy};
            if (!map->Contains(c.first, c.second) || route[index(c)] >= 0 || !open(c))
                continue;
            route[index(c)] = route[index(at)] + 1;
            frontier.push_back(c);
        }
    }
    const Cell here = CellOf(hero->position());
    if (route[index(here)] < 0)
        return WalkToward(grid->MapToWorldPoint(worldmap::WorldMap::Point{target.first, target.second}, true), why);
    std::optional<Cell> best;
    Vector2 bestScreen(0.0f);
    int32_t bestSteps = route[index(here)] - 1;
    for (int32_t dy = -kShoreSearch; dy <= kShoreSearch; ++dy)
        for (int32_t dx = -kShoreSearch; dx <= kShoreSearch; ++dx) {
            const Cell c{here.first + dx, here.second + dy};
            if (reach.At(c) < 1 || Blocked(c) || route[index(c)] < 0 || route[index(c)] >= bestSteps)
                continue;
            const Vector3 point = grid->MapToWorldPoint(worldmap::WorldMap::Point{c.first, c.second}, true);
            const Vector2 screen = Project(camera, point);
            if (!OnMap(screen) || Dangerous(point, nullptr))
                continue;
            best = c;
            bestScreen = screen;
            bestSteps = route[index(c)];
        }
    if (!best)
        return false;
    Tried(target, static_cast<float>(route[index(here)]));
    Note("sailing toward " + CellText(target) + ": " + why);
    hands.Tap(bestScreen, "sea");
    pendingConfirm = bestScreen;
    pendingCell = best;
    return true;
}

bool CarefulPlayer::WaitAtGate(int32_t today)
{
    (void)today;
    auto* hero = platform::FindFirst<adventure::Hero>();
    if (!hero || !standingZone)
        return false;
    const auto at = islands.find(*standingZone);
    if (at == islands.end() || !at->second.gate)
        return false;
    const Vector3 gate = *at->second.gate;
    const Cell here = CellOf(hero->position());
    const Cell door = CellOf(gate);
    if (CellDistance(here, door) > kGateDistance + 1.0f)
        return WalkToward(gate, "waiting at the ruins where the knights come out");
    // By the ruins, a few steps this way and that: the knights come and go only while the hero's steps count the
    // turns, where a week let pass would bring only the week's new knight.
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    platform::Camera* camera = platform::Camera::main();
    if (!map || !camera)
        return false;
    auto* grid = static_cast<grid::Map*>(map);
    std::vector<std::pair<Cell, Vector2>> steps;
    for (int32_t dy = -4; dy <= 4; ++dy)
        for (int32_t dx = -4; dx <= 4; ++dx) {
            const Cell cell{here.first + dx, here.second + dy};
            const int32_t walk = reach.At(cell);
            if (walk < 3 || walk > 6 || Blocked(cell) || CellDistance(cell, door) > kGateDistance + 1.0f ||
                CellDistance(cell, door) < 1.5f)
                continue;
            const Vector3 point = grid->MapToWorldPoint(worldmap::WorldMap::Point{cell.first, cell.second}, true);
            const Vector2 screen = Project(camera, point);
            if (!OnMap(screen) || Dangerous(point, nullptr))
                continue;
            steps.emplace_back(cell, screen);
        }
    if (steps.empty())
        return false;
    const auto& [cell, screen] = steps[static_cast<size_t>(random.Next(0, static_cast<int32_t>(steps.size())))];
    Note("pacing by the ruins at " + CellText(door));
    goal.reset();
    hands.Tap(screen, "ground");
    pendingConfirm = screen;
    pendingCell = cell;
    return true;
}

} // namespace testing_support
