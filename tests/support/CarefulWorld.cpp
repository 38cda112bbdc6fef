// The careful policy on the world map: what it looks at, what it remembers and what it walks to.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#include "adventure/Capital.h"
#include "adventure/Castle.h"
#include "adventure/Dungeon.h"
#include "adventure/FallenKnight.h"
#include "adventure/Gang.h"
#include "adventure/Hero.h"
#include "adventure/Tavern.h"
#include "adventure/Town.h"
#include "adventure/Treasure.h"
#include "adventure/Village.h"
#include "foundation/Localizator.h"
#include "gamedata/RulesTables.h"
#include "interfaces/ControlBar.h"
#include "interfaces/HUD.h"
#include "interfaces/HeroScreen.h"
#include "interfaces/PromotionScreen.h"
#include "interfaces/QuestScreen.h"
#include "interfaces/TownScreen.h"
#include "interfaces/WorldMapScreen.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Renderers.h"
#include "tests/support/CarefulPlayer.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIDetailsDialog.h"
#include "ui/UIDraggablePanel.h"
#include "ui/UIDraggableSlot.h"
#include "ui/UIIndicator.h"
#include "ui/UIMessageDialog.h"
#include "ui/UIParamField.h"
#include "ui/UIPurchaseButtonView.h"
#include "ui/UIResourcesBar.h"
#include "ui/UISlider.h"
#include "ui/UITabButton.h"
#include "ui/UITimeBar.h"
#include "worldmap/MiniMap.h"
#include "worldmap/PathRenderer.h"
#include "worldmap/Ship.h"
#include "worldmap/WorldMap.h"

namespace testing_support {

using platform::Vector2;
using platform::Vector3;
using Kind = CarefulPlayer::Kind;

namespace {

// A walk that has not moved the hero for this long is over (arrived, blocked, or a screen took over).
constexpr int kStillFrames = 45;
// A long tap is held past the world's long-tap time and its details read while the finger is still down.
constexpr int kLongTapFrames = 150;
constexpr int kLongTapReadFrames = 142;
// The distance kept from a knight too strong to fight, in cells. It chases a hero from farther, but a wider berth on
// an island of a few cells keeps the hero from every way and every shore.
constexpr float kSafeDistance = 3.5f;
// Where the hero was fallen upon and beaten is given this berth for a while.
constexpr float kBeatenDistance = 4.5f;
// A gang on land steps at most one cell from where it stands guard and falls on a hero beside it: it reaches no
// farther than this, and the hero may pass by beyond.
constexpr float kGangReach = 2.5f;
// A gang looks for the hero closer than three cells (half a cell of slack): one that let the hero stand that near
// does not fancy the fight.
constexpr float kGangSight = 3.5f;
// A foe that may beat the hero by this much less than its own strength is kept away from.
constexpr double kThreatMargin = 1.25;
// A gang falls only on a hero whose army is worth well below its own: the boldest (the barbarians) at a fifth less,
// about two thirds of its strength. One up to that lets the hero pass.
constexpr double kGangBoldness = 2.0;
// Foes and buildings this close are looked at (a long tap) before anything else is decided.
constexpr float kInspectDistance = 9.0f;
// How far round the hero the ground is searched for a cell to tap toward something off the screen.
constexpr int32_t kStepSearch = 14;
// A find or a fight this close, and worth this much, is taken before a voyage.
constexpr int32_t kOnTheWaySteps = 6;
constexpr double kOnTheWayValue = 45.0;
// What the purse buys at a place with no room for its creatures must make the army this much stronger for the
// weakest squad to be dismissed.
constexpr double kMakeRoomGain = 1.25;
// Gold enough to recruit with before setting off.
constexpr int32_t kSpendBeforeVoyage = 200;
constexpr int32_t kSpendStepsBeforeVoyage = 12;
// A week of the HUD's date.
constexpr int32_t kWeek = 7;
// Below this share of its best strength the army is rebuilt first: recruiting counts this many times more.
constexpr double kRebuildShare = 0.5;
constexpr double kRebuildBoost = 3.0;
// Spare gold that makes recruiting worth as much again, and the most it multiplies it by.
constexpr double kPurseGold = 400.0;
constexpr double kPurseBoost = 4.0;
// How far round the treasure map's mark the hero digs when the mark's own cell gives nothing.
constexpr int32_t kDigRound = 2;
// Steps along the way from which the spot to dig is tapped at once rather than walked toward.
constexpr int32_t kDigWalkSteps = 8;
// Where in a cell to dig the taps go, in cells from its middle, one per tap that drew no path.
constexpr std::pair<float, float> kDigNudges[] = {
    {0.0f, 0.0f}, {0.0f, 0.35f}, {0.0f, -0.35f}, {0.35f, 0.0f}, {-0.35f, 0.0f}};
// A drag of the map, in frames, and how far it goes of the way from the place to the middle of the view: the map
// stays under the finger, and a little past the middle leaves room on the far side.
constexpr int kDragFrames = 20;
constexpr float kDragShare = 1.2f;
// Drags of the map toward a knight far off on the hero's island, a part of a screen each.
constexpr int kKnightDrags = 6;
// Walks toward one place within a week before it is given up for the rest of the week.
constexpr int32_t kWalkTries = 4;
// A plan's goal counts this much more while the hero is on its way there, for this many days.
constexpr double kCommitBonus = 2.5;
constexpr int32_t kCommitDays = 3;
// Weeks let pass boxed in before the hero goes on past the foes that box it in: away from home, and at home, where a
// lost battle costs more (the hero is already where a defeat would send it).
constexpr int32_t kIdleWeeksAway = 2;
constexpr int32_t kIdleWeeksHome = 3;

const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::Gang:
        return "gang";
    case Kind::Knight:
        return "knight";
    case Kind::Castle:
        return "castle";
    case Kind::Capital:
        return "capital";
    case Kind::Town:
        return "town";
    case Kind::Village:
        return "village";
    case Kind::Tavern:
        return "tavern";
    case Kind::Dungeon:
        return "dungeon";
    case Kind::Treasure:
        return "treasure";
    case Kind::Ship:
        return "ship";
    }
    return "element";
}

std::string CellText(CarefulPlayer::Cell cell)
{
    return platform::FormatInt(cell.first) + " " + platform::FormatInt(cell.second);
}

float CellDistance(CarefulPlayer::Cell a, CarefulPlayer::Cell b)
{
    return std::hypot(static_cast<float>(a.first - b.first), static_cast<float>(a.second - b.second));
}

interfaces::HUD* Hud()
{
    return platform::FindFirst<interfaces::HUD>();
}

// The texts shown on the screen a button belongs to, for telling one question from another.
std::vector<std::string> ScreenTexts(const std::vector<ShownButton>& shown, const std::string& owner)
{
    for (const ShownButton& b : shown)
        if (b.owner == owner && b.control)
            for (platform::Node* n = b.control->node(); n; n = n->parent())
                if (n->name() == owner)
                    return ShownTexts(n);
    return {};
}

// A text as it reads, whatever line breaks its label put in to fit it.
std::string Plain(std::string text)
{
    std::replace(text.begin(), text.end(), '#', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

bool Says(const std::vector<std::string>& texts, const char* tag)
{
    const std::string wanted = Plain(foundation::Localizator::GetTextByTag(tag));
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return Plain(t) == wanted; });
}

// The skills in the order a person who fights a lot would take them.
constexpr const char* kSkillOrder[] = {"Attack",     "Defense",  "Necromancy", "Morale",     "Speed",
                                       "Initiative", "Commerce", "Power",      "Resistance", "Knowledge"};

int32_t SkillRank(const std::vector<std::string>& texts)
{
    // A skill's tab shows its name as the tables name it, with "Skill" after.
    for (size_t i = 0; i < std::size(kSkillOrder); ++i)
        if (Says(texts, (std::string(kSkillOrder[i]) + "Skill").c_str()))
            return static_cast<int32_t>(i);
    return static_cast<int32_t>(std::size(kSkillOrder));
}

} // namespace

int32_t MapPiecesShown()
{
    const auto* treasure = platform::FindFirst<worldmap::TreasureMap>();
    return treasure ? treasure->mapPieces() : 6;
}

CarefulPlayer::CarefulPlayer(PlayerHands& playerHands, platform::Prng& prng) : hands(playerHands), random(prng) {}

void CarefulPlayer::Note(const std::string& line) const
{
    platform::Log("Autoplay: " + line);
}

void CarefulPlayer::Trace()
{
    static const bool tracing = std::getenv("AUTOPLAY_TRACE") != nullptr;
    const int32_t today = firstDaysLeft - daysLeft;
    if (!tracing || daysLeft < 0 || today == tracedDay)
        return;
    tracedDay = today;
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    auto* hero = platform::FindFirst<adventure::Hero>();
    if (!map || !hero)
        return;
    auto* grid = static_cast<grid::Map*>(map);
    const auto h = grid->WorldToMapPoint(hero->position());
    std::string line = "Trace: day " + platform::FormatInt(today) + ", gold " + platform::FormatInt(gold) +
                       ", pieces " + platform::FormatInt(mapPieces) + ", hero " + CellText(Cell{h.x, h.y}) + " zone " +
                       platform::FormatInt(map->GetZone(hero->position())) +
                       (hero->movementType() == grid::Movement::Type::Water ? " aboard" : "") + ", home " +
                       (homeZone ? platform::FormatInt(*homeZone) : std::string("?")) +
                       (Hunting(today) ? ", hunting" : "") + ", strength " + Figure(OwnStrength()) +
                       ", strongest knight " + Figure(StrongestKnight(today)) + "; knights:";
    for (auto* knight : platform::FindAll<adventure::FallenKnight>()) {
        const auto* record = knight->data();
        if (!record)
            continue;
        const auto k = grid->WorldToMapPoint(knight->position());
        line += " [" + platform::FormatInt(record->id) + " at " + CellText(Cell{k.x, k.y}) + " zone " +
                platform::FormatInt(map->GetZone(knight->position())) + " spot " + platform::FormatInt(record->spot) +
                " res " + platform::FormatInt(record->resources) + "]";
    }
    Note(line);
}

void CarefulPlayer::NewScenario()
{
    tracedDay = -1;
    army = Army();
    gold = 0;
    daysLeft = -1;
    firstDaysLeft = -1;
    mapPieces = 0;
    catapult = false;
    needCatapult = false;
    digSpot.reset();
    digMark.reset();
    digNoPath.clear();
    dug.clear();
    walkTries.clear();
    bestStrength = 0.0;
    homeZone.reset();
    standingZone.reset();
    idleWeeks = 0;
    pressOn = false;
    mapLookDay = -1000;
    memories.clear();
    units.clear();
    dangerSpots.clear();
    sightings.clear();
    islands.clear();
    voyage.reset();
    givenUpVoyages.clear();
    knightsHeardOf = 0;
    newsRead.clear();
    faultCounts = Faults();
    faultsDay = -1;
    wasAboard = false;
    boardedZone = 0;
    zoneVisits.clear();
    heroSeen.reset();
    lastBattle.reset();
}

void CarefulPlayer::EnterWorld()
{
    goal.reset();
    pendingConfirm.reset();
    pendingCell.reset();
    blocked.clear();
    failedTaps.clear();
    dragsToward.clear();
    commitment.reset();
    stillFrames = 0;
    sheetOpened = false;
    mapOpened = false;
    digAsked = false;
    skipAsked = false;
    inspecting.reset();
    inspectNext.reset();
    screenUp.clear();
    screenStep = 0;
    units.clear();
    // A battle may have been fought since the sheet was read.
    army.read = false;
}

std::vector<CarefulPlayer::Element> CarefulPlayer::SeeElements() const
{
    std::vector<Element> seen;
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    if (!map)
        return seen;
    auto* grid = static_cast<grid::Map*>(map);
    const auto add = [&](Kind kind, gamedata::InteractiveElement* element) {
        if (!element || !element->node()->activeInHierarchy())
            return;
        const Vector3 world = element->position();
        const auto cell = grid->WorldToMapPoint(world);
        // What lies under the fog is not seen.
        if (!map->CheckFogVisibility(worldmap::WorldMap::Point{cell.x, cell.y}))
            return;
        seen.push_back({kind, element, world, Cell{cell.x, cell.y}});
    };
    for (auto* e : platform::FindAll<adventure::Gang>())
        add(Kind::Gang, e);
    for (auto* e : platform::FindAll<adventure::FallenKnight>())
        add(Kind::Knight, e);
    for (auto* e : platform::FindAll<adventure::Castle>())
        add(Kind::Castle, e);
    for (auto* e : platform::FindAll<adventure::Capital>())
        add(Kind::Capital, e);
    for (auto* e : platform::FindAll<adventure::Town>())
        add(Kind::Town, e);
    for (auto* e : platform::FindAll<adventure::Village>())
        add(Kind::Village, e);
    for (auto* e : platform::FindAll<adventure::Tavern>())
        add(Kind::Tavern, e);
    for (auto* e : platform::FindAll<adventure::Dungeon>())
        add(Kind::Dungeon, e);
    for (auto* e : platform::FindAll<adventure::Treasure>())
        add(Kind::Treasure, e);
    for (auto* e : platform::FindAll<worldmap::Ship>())
        add(Kind::Ship, e);
    return seen;
}

CarefulPlayer::Memory& CarefulPlayer::Remember(const Element& element)
{
    if (element.kind == Kind::Gang || element.kind == Kind::Knight)
        return units[element.id];
    return memories[{element.kind, element.cell}];
}

const CarefulPlayer::Memory* CarefulPlayer::Recall(const Element& element) const
{
    if (element.kind == Kind::Gang || element.kind == Kind::Knight) {
        const auto at = units.find(element.id);
        return at == units.end() ? nullptr : &at->second;
    }
    const auto at = memories.find({element.kind, element.cell});
    return at == memories.end() ? nullptr : &at->second;
}

void CarefulPlayer::ReadMessage()
{
    // The short messages come and go by themselves: each is read once while it shows.
    interfaces::HUD* hud = Hud();
    ui::UIMessageDialog* view = hud ? hud->messageView.get() : nullptr;
    const std::string text = view && !view->hidden ? Shown(view->textView.get()) : std::string();
    if (text == lastMessage)
        return;
    lastMessage = text;
    if (text.empty())
        return;
    Note("the message says: " + text);
    if (text == foundation::Localizator::GetTextByTag("NobodyIsHere") && goal)
        Remember(goal->element).recruitDay = firstDaysLeft - daysLeft;
}

void CarefulPlayer::ReadBar()
{
    interfaces::HUD* hud = Hud();
    interfaces::ControlBar* bar = hud ? hud->controlBar.get() : nullptr;
    if (!bar)
        return;
    if (ui::UIResourcesBar* resources = bar->resourcesBar.get())
        if (const auto money = NumberIn(Shown(resources->textView.get())))
            gold = *money;
    if (ui::UITimeBar* date = bar->timeBar.get())
        if (const auto left = NumberIn(Shown(date->daysLeftText.get()))) {
            daysLeft = *left;
            if (firstDaysLeft < 0)
                firstDaysLeft = daysLeft;
        }
}

int32_t CarefulPlayer::Reserve(int32_t extraUpkeep) const
{
    // The week's upkeep beyond the income, with a tenth to spare.
    const int32_t shortfall = army.upkeep + extraUpkeep - army.income;
    return shortfall > 0 ? shortfall + shortfall / 10 + 5 : 0;
}

int32_t CarefulPlayer::Spare() const
{
    return std::max(0, gold - Reserve(0));
}

double CarefulPlayer::OwnStrength() const
{
    // Each point of attack adds a tenth to the damage, each point of defence takes a tenth off the damage taken.
    const double damage = 1.0 + 0.1 * army.attack;
    const double absorbed = std::clamp(0.1 * army.defence, 0.0, 0.8);
    return Strength(army.squads, false, damage, 1.0 / (1.0 - absorbed));
}

double CarefulPlayer::Margin(Kind kind) const
{
    // Foes with a leader fight with his attack and defence, which the details do not show; a castle has walls. The
    // amount words are read at the top of their band already, so the margins need not be wide.
    switch (kind) {
    case Kind::Knight:
        return 1.5;
    case Kind::Gang:
        return 1.5;
    case Kind::Castle:
        return 1.7;
    default:
        return 1.4;
    }
}

bool CarefulPlayer::Beatable(const Element& element, const Memory& memory) const
{
    if (memory.strength < 0.0 || !army.read)
        return false;
    return OwnStrength() >= Margin(element.kind) * memory.strength;
}

bool CarefulPlayer::Dangerous(Vector3 world, const void* except, std::string* what, std::optional<Cell>* unseen) const
{
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    if (!map)
        return false;
    auto* grid = static_cast<grid::Map*>(map);
    const auto c = grid->WorldToMapPoint(world);
    const Cell cell{c.x, c.y};
    const int32_t today = firstDaysLeft - daysLeft;
    if (pressOn)
        return false;
    // Where the hero was fallen upon and beaten.
    for (const auto& [spot, until] : dangerSpots)
        if (until > today && CellDistance(cell, spot) < kBeatenDistance) {
            if (what)
                *what = "where it was beaten at " + CellText(spot);
            return true;
        }
    std::optional<Cell> heroCell;
    if (auto* hero = platform::FindFirst<adventure::Hero>()) {
        const auto h = grid->WorldToMapPoint(hero->position());
        heroCell = Cell{h.x, h.y};
    }
    for (const Element& e : SeeElements()) {
        if ((e.kind != Kind::Gang && e.kind != Kind::Knight) || e.id == except)
            continue;
        // A gang that sees the hero standing beside it and lets it be does not fancy the fight: it is passed by.
        if (e.kind == Kind::Gang && heroCell && CellDistance(*heroCell, e.cell) < kGangSight)
            continue;
        // A foe not looked at yet is given a berth, and one that might beat the hero; one too strong to attack
        // with a margin but far weaker than the hero does not attack it either.
        const Memory* memory = Recall(e);
        if (memory && memory->inspected && memory->strength < 0.0)
            continue;
        if (memory && memory->strength >= 0.0 && army.read) {
            const double bound = e.kind == Kind::Gang ? OwnStrength() * kGangBoldness : OwnStrength() / kThreatMargin;
            if (memory->strength < bound)
                continue;
        }
        if (CellDistance(cell, e.cell) < (e.kind == Kind::Gang ? kGangReach : kSafeDistance)) {
            if (what)
                *what = std::string(KindName(e.kind)) + " at " + CellText(e.cell) +
                        (memory && memory->strength >= 0.0 ? " of " + Figure(memory->strength) : ", not looked at");
            if (unseen && !(memory && memory->inspected))
                *unseen = e.cell;
            return true;
        }
    }
    return false;
}

bool CarefulPlayer::Blocked(Cell cell) const
{
    // A way refused today is not tried again before the day passes.
    const auto at = blocked.find(cell);
    return at != blocked.end() && at->second >= firstDaysLeft - daysLeft;
}

bool CarefulPlayer::GivenUp(Cell cell) const
{
    const auto at = walkTries.find(cell);
    return at != walkTries.end() && at->second.count >= kWalkTries &&
           firstDaysLeft - daysLeft - at->second.since < kWeek;
}

void CarefulPlayer::Tried(Cell cell, std::optional<float> along)
{
    auto* hero = platform::FindFirst<adventure::Hero>();
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    if (!hero || !map)
        return;
    const auto at = static_cast<grid::Map*>(map)->WorldToMapPoint(hero->position());
    // Along the way when it is known: going round a cape is getting nearer.
    const float distance = along.value_or(CellDistance(Cell{at.x, at.y}, cell));
    const int32_t today = firstDaysLeft - daysLeft;
    Tries& tries = walkTries[cell];
    if (today - tries.since >= kWeek)
        tries = Tries{today, 0, distance};
    if (distance < tries.nearest - 0.5f) {
        tries.nearest = distance;
        tries.count = 0;
    }
    ++tries.count;
}

int32_t CarefulPlayer::Reach::At(Cell cell) const
{
    if (cell.first < 0 || cell.second < 0 || cell.first >= width || cell.second >= height)
        return -1;
    return steps[static_cast<size_t>(cell.second * width + cell.first)];
}

int32_t CarefulPlayer::Reach::From(Cell cell) const
{
    // The hero's own cell is taken by the hero, so the ground a flood spreads over never holds it: its
    // neighbours tell.
    int32_t best = At(cell);
    if (best >= 0)
        return best;
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
        if (const int32_t steps = At(Cell{cell.first + dx, cell.second + dy});
            steps >= 0 && (best < 0 || steps + 1 < best))
            best = steps + 1;
    return best;
}

void CarefulPlayer::MapReach()
{
    reach = Reach();
    auto* hero = platform::FindFirst<adventure::Hero>();
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    if (!hero || !map)
        return;
    const auto start = static_cast<grid::Map*>(map)->WorldToMapPoint(hero->position());
    reach = Flood(Cell{start.x, start.y}, hero->movementType());
}

CarefulPlayer::Reach CarefulPlayer::Flood(Cell start, grid::Movement::Type movement) const
{
    // The steps from the start over the ground the fog no longer hides that the movement may take.
    Reach flood;
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    if (!map)
        return flood;
    auto* grid = static_cast<grid::Map*>(map);
    const auto& record = map->data();
    flood.width = record.width;
    flood.height = record.height;
    flood.steps.assign(static_cast<size_t>(record.width * record.height), -1);
    if (!map->Contains(start.first, start.second))
        return flood;
    std::vector<Cell> frontier = {start};
    flood.steps[static_cast<size_t>(start.second * record.width + start.first)] = 0;
    for (size_t i = 0; i < frontier.size(); ++i) {
        const Cell at = frontier[i];
        const int32_t next = flood.At(at) + 1;
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const Cell cell{at.first + dx, at.second + dy};
            if (!map->Contains(cell.first, cell.second) || flood.At(cell) >= 0 ||
                !map->CheckFogVisibility(worldmap::WorldMap::Point{cell.first, cell.second}))
                continue;
            const Vector3 world = grid->MapToWorldPoint(worldmap::WorldMap::Point{cell.first, cell.second}, true);
            if (!map->CheckPoint(world, movement))
                continue;
            flood.steps[static_cast<size_t>(cell.second * record.width + cell.first)] = next;
            frontier.push_back(cell);
        }
    }
    return flood;
}

int32_t CarefulPlayer::StepsTo(const Element& element) const
{
    int32_t best = -1;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t steps = reach.At(Cell{element.cell.first + dx, element.cell.second + dy});
            if (steps >= 0 && (best < 0 || steps < best))
                best = steps;
        }
    return best;
}

bool CarefulPlayer::PressOn(const std::vector<ShownButton>& shown, const std::string& name, const std::string& owner)
{
    const ShownButton* b = FindButton(shown, name, owner);
    if (!b)
        return false;
    hands.Tap(b->screen, name);
    return true;
}

bool CarefulPlayer::OnMap(Vector2 p) const
{
    return OnOpenMap(p, mapRight);
}

void CarefulPlayer::PlayWorld(const std::vector<ShownButton>& shown)
{
    mapRight = MapRight(shown);
    if (inspecting) {
        FinishInspect();
        return;
    }
    ReadBar();
    ReadMessage();
    CountFaults();
    Trace();
    if (HandleScreens(shown))
        return;
    screenUp.clear();
    screenStep = 0;

    auto* hero = platform::FindFirst<adventure::Hero>();
    if (!hero)
        return;
    const Vector3 at = hero->position();
    if (worldmap::WorldMap* map = worldmap::WorldMap::Find()) {
        const auto cell = static_cast<grid::Map*>(map)->WorldToMapPoint(at);
        std::optional<std::pair<Kind, Cell>> key;
        if (goal && goal->fight)
            key = std::pair{goal->element.kind, goal->element.cell};
        heroSeen = BattleSite{Cell{cell.x, cell.y}, key};
    }
    if (at != lastHeroPosition) {
        lastHeroPosition = at;
        stillFrames = 0;
        // Standing elsewhere, a tap that drew no path is tried afresh.
        failedTaps.clear();
        dragsToward.clear();
        return;
    }
    if (pendingConfirm) {
        ConfirmWalk();
        return;
    }
    if (++stillFrames < kStillFrames)
        return;
    stillFrames = 0;
    // The final act plays by itself with the command bar locked; only its question waits for an answer.
    if (!FindButton(shown, "Hero", "ControlBar"))
        return;
    if (!army.read || dismissSlot) {
        OpenSheet(shown);
        return;
    }
    // A new piece of the treasure map is looked at; the screen closes again at the next look.
    if (lookAtTreasureMap) {
        lookAtTreasureMap = false;
        if (PressOn(shown, "Map", "ControlBar"))
            return;
    }
    if (Plan(shown))
        return;
    const int32_t patience = standingZone == homeZone ? kIdleWeeksHome : kIdleWeeksAway;
    // Still boxed in away from home a week after going on past the foes: the nearest foe in the way is fought,
    // since even a lost battle brings the hero home to the capital, where waiting brings nothing.
    if (pressOn && idleWeeks > patience && standingZone != homeZone) {
        if (BreakOut())
            return;
        // No foe in reach to break out through either: home by sea, where the purse buys an army.
        if (homeZone && !voyage &&
            Travel(shown, Destination{homeZone, islands.count(*homeZone) ? islands[*homeZone].point : lastLand,
                                      "recruits at home, boxed in here"}))
            return;
    }
    // Nothing worth doing in sight: the week is let pass, and the world grows and pays meanwhile.
    skipAsked = PressOn(shown, "Date", "ControlBar");
    // A new week, a new look round: the map may be dragged again toward what it was dragged to before (the view
    // left off the hero by an earlier look would else stay there while the hero stands still).
    if (skipAsked)
        dragsToward.clear();
    if (skipAsked && standingZone && ++idleWeeks >= patience && !pressOn) {
        pressOn = true;
        blocked.clear();
        walkTries.clear();
        Note("boxed in on this island: going on past the foes");
    }
}

// --- screens ---

bool CarefulPlayer::HandleScreens(const std::vector<ShownButton>& shown)
{
    // The topmost screen first: a promotion over the quest that gave it, a dialog over the sheet.
    static const char* const kOrder[] = {"PromotionScreen",  "ConfirmDialog",  "MessageDialog",     "CapitalScreen",
                                         "RewardScreen",     "TreasureScreen", "QuestScreen",       "RecruitScreen",
                                         "TownScreen",       "CastleScreen",   "PointerScreen",     "CreatureDialog",
                                         "HeroScreen",       "WorldMapScreen", "ArtifactMapScreen", "SettingsScreen",
                                         "MenuConfirmDialog"};
    std::string up;
    for (const char* name : kOrder)
        if (ScreenUp(shown, name)) {
            up = name;
            break;
        }
    if (up.empty())
        return false;
    if (up != screenUp) {
        screenUp = up;
        screenStep = 0;
    }
    // A building's screen is the end of the walk to it: the next plan starts afresh.
    if (up == "RewardScreen" || up == "TreasureScreen" || up == "QuestScreen" || up == "RecruitScreen" ||
        up == "TownScreen" || up == "CastleScreen" || up == "CapitalScreen")
        commitment.reset();
    if (up == "PromotionScreen") {
        AnswerPromotion(shown);
    } else if (up == "ConfirmDialog" || up == "MenuConfirmDialog") {
        AnswerConfirm(shown, up);
    } else if (up == "MessageDialog" || up == "CapitalScreen") {
        AnswerMessage(shown, up);
    } else if (up == "RewardScreen") {
        AnswerReward(shown);
    } else if (up == "TreasureScreen") {
        PressOn(shown, "Ok", up);
    } else if (up == "QuestScreen") {
        AnswerQuest(shown);
    } else if (up == "RecruitScreen") {
        AnswerRecruit(shown);
    } else if (up == "TownScreen") {
        ReadNews(shown);
        AnswerTown(shown);
    } else if (up == "CastleScreen") {
        AnswerCastle(shown);
    } else if (up == "CreatureDialog" && dismissSlot && dismissCardOpened) {
        if (!PressOn(shown, "Dismiss", up))
            PressOn(shown, "Close", up);
    } else if (up == "HeroScreen") {
        if (dismissSlot)
            DismissOnSheet(shown);
        else if (sheetOpened)
            ReadSheet(shown);
        else
            PressOn(shown, "Close", up);
    } else if (up == "WorldMapScreen") {
        if (!mapOpened || !ReadTreasureMark(shown))
            PressOn(shown, "Close", up);
    } else {
        // A signpost, a squad's card, the settings, the treasure map: nothing to decide there.
        PressOn(shown, "Close", up);
    }
    if (hands.wait == 0)
        hands.wait = PlayerHands::kLookFrames;
    return true;
}

void CarefulPlayer::OpenSheet(const std::vector<ShownButton>& shown)
{
    sheetOpened = PressOn(shown, "Hero", "ControlBar");
}

void CarefulPlayer::ReadSheet(const std::vector<ShownButton>& shown)
{
    sheetOpened = false;
    interfaces::HUD* hud = Hud();
    interfaces::HeroScreen* sheet = hud ? hud->heroScreen.get() : nullptr;
    if (!sheet) {
        PressOn(shown, "Close", "HeroScreen");
        return;
    }
    army.squads = SlotsOf(sheet->unitsPanel.get());
    const auto value = [](const platform::Ref<ui::UIParamField>& field) {
        const ui::UIParamField* f = field.get();
        return f ? NumberIn(Shown(f->valueLabel.get())).value_or(0) : 0;
    };
    if (interfaces::HeroStatsBar* stats = sheet->statsBar.get()) {
        army.attack = value(stats->attackParam);
        army.defence = value(stats->defenceParam);
    }
    if (interfaces::HeroInfoBar* info = sheet->infoBar.get()) {
        army.income = value(info->incomeParam);
        // Written as a minus and the upkeep.
        army.upkeep = std::abs(value(info->expensesParam));
    }
    army.read = true;
    bestStrength = std::max(bestStrength, OwnStrength());
    Note("day " + platform::FormatInt(firstDaysLeft - daysLeft) + ", gold " + platform::FormatInt(gold) +
         ": the hero sheet shows " + Describe(army.squads) + ", attack " + platform::FormatInt(army.attack) +
         ", defence " + platform::FormatInt(army.defence) + ", income " + platform::FormatInt(army.income) +
         ", upkeep " + platform::FormatInt(army.upkeep) + ": strength " + Figure(OwnStrength()));
    PressOn(shown, "Close", "HeroScreen");
}

void CarefulPlayer::AnswerPromotion(const std::vector<ShownButton>& shown)
{
    // The offers are the tabs (the one selected takes no touch, so it is read off the screen, not the buttons); the
    // one ranked first in the player's order is taken.
    interfaces::HUD* hud = Hud();
    interfaces::PromotionScreen* promotion = hud ? hud->promotionScreen.get() : nullptr;
    ui::UITabButton* best = nullptr;
    int32_t bestRank = std::numeric_limits<int32_t>::max();
    if (promotion)
        for (const auto& ref : promotion->tabs) {
            ui::UITabButton* tab = ref.get();
            if (!tab || !tab->node()->activeInHierarchy() || !tab->show() || tab->disable())
                continue;
            const int32_t rank = SkillRank(ShownTexts(tab->node()));
            if (rank < bestRank) {
                bestRank = rank;
                best = tab;
            }
        }
    if (best && !best->selected() && screenStep == 0) {
        const auto at = ProjectInterface(best->position());
        if (at && OnScreen(*at)) {
            screenStep = 1;
            Note(std::string("the promotion offers ") +
                 (bestRank < static_cast<int32_t>(std::size(kSkillOrder)) ? kSkillOrder[bestRank] : "a skill") +
                 ": taking it");
            hands.Tap(*at, "skill");
            return;
        }
    }
    if (screenStep == 0 && best)
        Note(std::string("the promotion offers ") +
             (bestRank < static_cast<int32_t>(std::size(kSkillOrder)) ? kSkillOrder[bestRank] : "a skill") +
             ": taking it");
    screenStep = 0;
    army.read = false;
    PressOn(shown, "Done", "PromotionScreen");
}

void CarefulPlayer::AnswerQuest(const std::vector<ShownButton>& shown)
{
    interfaces::HUD* hud = Hud();
    interfaces::QuestScreen* quest = hud ? hud->questScreen.get() : nullptr;
    Memory* memory = goal && goal->element.kind == Kind::Village ? &Remember(goal->element) : nullptr;
    if (!quest || (memory && memory->questDone)) {
        // Handed in already (the screen stayed under a promotion): nothing more to give.
        PressOn(shown, "Close", "QuestScreen");
        return;
    }
    const ui::UIIndicator* content = quest->content.get();
    const int32_t state = content ? content->state : -1;
    const bool canHandIn = FindButton(shown, "Ok", "QuestScreen") != nullptr;
    bool accept = false;
    std::string asked;
    if (state == 2) {
        const int32_t cost = NumberIn(Shown(quest->goldTextView.get())).value_or(1 << 30);
        asked = platform::FormatInt(cost) + " gold";
        accept = canHandIn && gold - cost >= Reserve(0);
        if (memory)
            memory->questGold = cost;
    } else if (state == 0) {
        const ui::UICreaturePreview* preview = quest->creaturePreview.get();
        const int32_t kind = preview ? preview->selectedElement() : -1;
        const int32_t amount = NumberIn(Shown(quest->creatureCountText.get())).value_or(0);
        asked = platform::FormatInt(amount) + " of kind " + platform::FormatInt(kind);
        // The creatures asked may go when the army keeps most of its strength.
        std::vector<SeenSquad> left = army.squads;
        for (SeenSquad& squad : left)
            if (squad.kind == kind) {
                squad.text = platform::FormatInt(std::max(0, Creatures(squad.text) - amount));
                break;
            }
        accept = canHandIn && army.read && Strength(left) >= 0.7 * Strength(army.squads);
    } else if (state == 1) {
        asked = "a scroll";
        accept = canHandIn;
    }
    Note("the quest asks " + asked + (accept ? ": handed in" : canHandIn ? ": kept for now" : ": not yet"));
    if (accept) {
        if (memory)
            memory->questDone = true;
        army.read = false;
        PressOn(shown, "Ok", "QuestScreen");
        return;
    }
    PressOn(shown, "Close", "QuestScreen");
}

void CarefulPlayer::AnswerRecruit(const std::vector<ShownButton>& shown)
{
    interfaces::HUD* hud = Hud();
    interfaces::RecruitScreen* recruit = hud ? hud->recruitScreen.get() : nullptr;
    const ShownButton* button = FindButton(shown, "Recruit", "RecruitScreen");
    if (goal)
        Remember(goal->element).recruitDay = firstDaysLeft - daysLeft;
    if (!recruit || !button || screenStep >= 2) {
        if (recruit && !button && screenStep == 0) {
            const std::string says = Shown(recruit->infoText.get());
            Note("the recruit screen says \"" + Plain(says) + "\" with " +
                 platform::FormatInt(NumberIn(Shown(recruit->countText.get())).value_or(0)) + " for hire");
            if (Says({says}, "NoFreeSlot"))
                MakeRoom(*recruit);
        }
        PressOn(shown, "Close", "RecruitScreen");
        return;
    }
    ui::UISlider* slider = recruit->sliderBar.get();
    if (screenStep == 1) {
        // The slider shows the count asked for: hire them.
        screenStep = 2;
        army.read = false;
        hands.Tap(button->screen, "Recruit " + platform::FormatInt(recruitCount));
        return;
    }
    const int32_t available = NumberIn(Shown(recruit->countText.get())).value_or(0);
    auto* look = button->control ? dynamic_cast<ui::UIButton*>(button->control) : nullptr;
    auto* priceView = look ? dynamic_cast<ui::UIPurchaseButtonView*>(look->view.get()) : nullptr;
    const int32_t price = priceView ? NumberIn(Shown(priceView->textView.get())).value_or(0) : 0;
    const ui::UIParamField* feeField = recruit->feeParam.get();
    const int32_t fee = feeField ? NumberIn(Shown(feeField->valueLabel.get())).value_or(0) : 0;
    int32_t count = 0;
    if (price > 0)
        for (int32_t k = available; k >= 1; --k)
            if (k * price <= gold - Reserve(k * fee)) {
                count = k;
                break;
            }
    Note("the recruit screen offers " + platform::FormatInt(available) + " at " + platform::FormatInt(price) +
         " (fee " + platform::FormatInt(fee) + "): hiring " + platform::FormatInt(count));
    if (count < 1 || !slider) {
        PressOn(shown, "Close", "RecruitScreen");
        return;
    }
    recruitCount = count;
    if (count == 1 || slider->maxValue <= slider->minValue) {
        screenStep = 2;
        army.read = false;
        hands.Tap(button->screen, "Recruit 1");
        return;
    }
    // A touch on the track sets the value nearest to it.
    const float share =
        static_cast<float>(count - slider->minValue) / static_cast<float>(slider->maxValue - slider->minValue);
    const Vector3 local(-slider->length * 0.5f + share * slider->length, 0.0f, 0.0f);
    const auto at = ProjectInterface(slider->node()->TransformPoint(local));
    if (!at || !OnScreen(*at)) {
        PressOn(shown, "Close", "RecruitScreen");
        return;
    }
    screenStep = 1;
    hands.Tap(*at, "slider " + platform::FormatInt(count));
}

void CarefulPlayer::MakeRoom(const interfaces::RecruitScreen& recruit)
{
    // Five squads and none of these creatures: the weakest squad goes when what the purse buys here in its place
    // makes the army stronger by a good margin (a full purse stood for weeks beside such places).
    const gamedata::RulesTables* tables = gamedata::RulesTables::current();
    const ui::UICreaturePreview* preview = recruit.preview.get();
    const int32_t kind = preview ? preview->selectedElement() : -1;
    const int32_t available = NumberIn(Shown(recruit.countText.get())).value_or(0);
    if (!army.read || !tables || kind < 0 || static_cast<size_t>(kind) >= tables->creatures.size() ||
        !tables->creatures[static_cast<size_t>(kind)] || available < 1)
        return;
    const gamedata::Creature& creature = *tables->creatures[static_cast<size_t>(kind)];
    if (creature.price <= 0)
        return;
    std::optional<size_t> weakest;
    int squads = 0;
    for (size_t i = 0; i < army.squads.size(); ++i) {
        if (army.squads[i].kind < 0 || Creatures(army.squads[i].text) < 1)
            continue;
        ++squads;
        if (!weakest || Strength({army.squads[i]}) < Strength({army.squads[*weakest]}))
            weakest = i;
    }
    if (!weakest || squads < 2)
        return;
    const int32_t affordable = std::min(available, Spare() / creature.price);
    std::vector<SeenSquad> with = army.squads;
    with[*weakest] = SeenSquad{kind, platform::FormatInt(affordable)};
    if (affordable < 1 || Strength(with) < kMakeRoomGain * Strength(army.squads))
        return;
    Note("no room for " + platform::FormatInt(affordable) + " of kind " + platform::FormatInt(kind) + ": dismissing " +
         army.squads[*weakest].text + " of kind " + platform::FormatInt(army.squads[*weakest].kind));
    dismissSlot = weakest;
    dismissCardOpened = false;
    // The place is hired at again as soon as the slot is free.
    if (goal) {
        Remember(goal->element).recruitDay = firstDaysLeft - daysLeft - kWeek;
        rehireAt = goal->element.cell;
    }
}

void CarefulPlayer::DismissOnSheet(const std::vector<ShownButton>& shown)
{
    interfaces::HUD* hud = Hud();
    interfaces::HeroScreen* sheet = hud ? hud->heroScreen.get() : nullptr;
    ui::UIDraggablePanel* panel = sheet ? sheet->unitsPanel.get() : nullptr;
    const size_t slot = *dismissSlot;
    if (!panel || slot >= panel->slots.size() || dismissCardOpened) {
        // The card was answered (or cannot be opened): the sheet is read again next.
        dismissSlot.reset();
        army.read = false;
        PressOn(shown, "Close", "HeroScreen");
        return;
    }
    const auto at = ProjectInterface(panel->slots[slot]->position());
    if (!at || !OnScreen(*at)) {
        dismissSlot.reset();
        PressOn(shown, "Close", "HeroScreen");
        return;
    }
    dismissCardOpened = true;
    hands.Tap(*at, "squad to dismiss");
}

void CarefulPlayer::AnswerTown(const std::vector<ShownButton>& shown)
{
    interfaces::HUD* hud = Hud();
    interfaces::TownScreen* town = hud ? hud->townScreen.get() : nullptr;
    const auto price = [&](const char* name) {
        const ShownButton* b = FindButton(shown, name, "TownScreen");
        auto* look = b && b->control ? dynamic_cast<ui::UIButton*>(b->control) : nullptr;
        auto* view = look ? dynamic_cast<ui::UIPurchaseButtonView*>(look->view.get()) : nullptr;
        return view ? NumberIn(Shown(view->textView.get())).value_or(1 << 30) : (1 << 30);
    };
    // Each offer is on its own tab; the steps go through them in turn: catapult, then the ship.
    if (!town) {
        PressOn(shown, "Close", "TownScreen");
        return;
    }
    struct Offer
    {
        const char* tab;
        const char* button;
        bool wanted;
    };
    const bool needShip = wantShip;
    const Offer offers[] = {{"Catapult", "BuyCatapult", !catapult && needCatapult}, {"Shipyard", "RentShip", needShip}};
    while (screenStep < static_cast<int>(std::size(offers)) * 2) {
        const Offer& offer = offers[screenStep / 2];
        if (!offer.wanted) {
            screenStep += 2;
            continue;
        }
        if (screenStep % 2 == 0) {
            ++screenStep;
            if (!FindButton(shown, offer.button, "TownScreen") && PressOn(shown, offer.tab, "TownScreen"))
                return;
            continue;
        }
        ++screenStep;
        const int32_t cost = price(offer.button);
        const bool ship = std::string(offer.button) == "RentShip";
        if (cost <= Spare() && PressOn(shown, offer.button, "TownScreen")) {
            Note(std::string("bought at the town: ") + offer.tab + " for " + platform::FormatInt(cost));
            if (ship) {
                wantShip = false;
                if (goal)
                    shipTown = goal->element;
            } else
                catapult = true;
            return;
        }
        if (ship && goal) {
            // No ship here: its port is taken or has none, or the purse is short.
            Remember(goal->element).noShip = firstDaysLeft - daysLeft + kWeek;
            Note("the shipyard offers no ship");
        }
    }
    PressOn(shown, "Close", "TownScreen");
}

void CarefulPlayer::AnswerCastle(const std::vector<ShownButton>& shown)
{
    interfaces::HUD* hud = Hud();
    interfaces::CastleScreen* castle = hud ? hud->castleScreen.get() : nullptr;
    if (goal)
        Remember(goal->element).own = true;
    ui::UIDraggablePanel* garrison = castle ? castle->castleUnitsPanel.get() : nullptr;
    ui::UIDraggablePanel* own = castle ? castle->playerUnitsPanel.get() : nullptr;
    if (garrison && own && screenStep < 6) {
        // The garrison grown here joins the army: onto a squad of its kind, else onto a free slot.
        const std::vector<SeenSquad> there = SlotsOf(garrison);
        const std::vector<SeenSquad> mine = SlotsOf(own);
        for (size_t i = 0; i < there.size() && i < garrison->slots.size(); ++i) {
            if (there[i].kind < 0 || Creatures(there[i].text) < 1)
                continue;
            size_t target = mine.size();
            for (size_t j = 0; j < mine.size(); ++j)
                if (mine[j].kind == there[i].kind)
                    target = j;
            if (target == mine.size())
                for (size_t j = 0; j < mine.size(); ++j)
                    if (mine[j].kind < 0) {
                        target = j;
                        break;
                    }
            if (target >= own->slots.size())
                continue;
            const auto from = ProjectInterface(garrison->slots[i]->position());
            const auto to = ProjectInterface(own->slots[target]->position());
            if (!from || !to)
                continue;
            ++screenStep;
            army.read = false;
            hands.Drag(*from, *to, 12, "garrison squad");
            return;
        }
    }
    PressOn(shown, "Ok", "CastleScreen");
}

void CarefulPlayer::AnswerConfirm(const std::vector<ShownButton>& shown, const std::string& owner)
{
    const std::vector<std::string> texts = ScreenTexts(shown, owner);
    if (owner == "MenuConfirmDialog") {
        // Only the questions the player asked itself: skipping the week and digging. Never the way out.
        const bool yes = (skipAsked && Says(texts, "SkipDialog")) || (digAsked && Says(texts, "DiggingDialog"));
        skipAsked = false;
        digAsked = false;
        PressOn(shown, yes ? "Yes" : "No", owner);
        return;
    }
    if (Says(texts, "MorthaneDialog")) {
        // The villain offers his army for the capital, or a fight. His army shows nowhere before the choice: the
        // yardstick is the strongest army the details ever showed; an army far stronger than that takes him on.
        double strongest = 0.0;
        for (const auto& [key, memory] : memories)
            strongest = std::max(strongest, memory.strength);
        for (const auto& [key, memory] : units)
            strongest = std::max(strongest, memory.strength);
        const bool fight = army.read && OwnStrength() >= 3.0 * strongest && strongest > 0.0;
        Note(std::string("the villain offers his army: ") + (fight ? "fighting him" : "storming the capital"));
        PressOn(shown, fight ? "No" : "Yes", owner);
        return;
    }
    // A castle, village or dungeon asks whether to attack: only what the player walked to for a fight.
    const bool attack = goal && goal->fight;
    PressOn(shown, attack ? "Yes" : "No", owner);
}

void CarefulPlayer::AnswerMessage(const std::vector<ShownButton>& shown, const std::string& owner)
{
    const std::vector<std::string> texts = ScreenTexts(shown, owner);
    if (Says(texts, "DefeatedDialog") && lastBattle) {
        // Beaten: the place is given a wide berth for two weeks, and the foe chosen for a fight for longer.
        const int32_t today = firstDaysLeft - daysLeft;
        dangerSpots[lastBattle->cell] = today + 2 * kWeek;
        if (lastBattle->goal)
            memories[*lastBattle->goal].avoidUntilDay = today + 3 * kWeek;
        Note("beaten near " + CellText(lastBattle->cell) + ": keeping away from there");
        lastBattle.reset();
        // Home again, without the ship.
        voyage.reset();
    }
    if (Says(texts, "CastleNoCatapult"))
        needCatapult = true;
    if (Says(texts, "DefeatedDialog") || Says(texts, "NoMoneyDialog"))
        army.read = false;
    PressOn(shown, "Ok", owner);
}

void CarefulPlayer::AnswerReward(const std::vector<ShownButton>& shown)
{
    interfaces::HUD* hud = Hud();
    interfaces::RewardScreen* reward = hud ? hud->rewardScreen.get() : nullptr;
    const ui::UIIndicator* content = reward ? reward->content.get() : nullptr;
    if (screenStep == 0 && content) {
        screenStep = 1;
        // The content's third look is the piece of the treasure map.
        if (content->state == 2) {
            ++mapPieces;
            if (lastBattle)
                KnightBeaten(lastBattle->cell);
            lookAtTreasureMap = true;
            Note("a piece of the treasure map: " + platform::FormatInt(mapPieces));
        } else if (content->state == 1) {
            army.read = false;
        }
    }
    PressOn(shown, "Ok", "RewardScreen");
}

bool CarefulPlayer::ReadTreasureMark(const std::vector<ShownButton>& shown)
{
    mapOpened = false;
    interfaces::HUD* hud = Hud();
    interfaces::WorldMapScreen* screen = hud ? hud->worldMapScreen.get() : nullptr;
    ui::UIView* picture = screen ? screen->mapView.get() : nullptr;
    auto* miniMap = platform::FindFirst<worldmap::WorldMiniMap>();
    platform::Camera* lens = miniMap ? miniMap->mapCamera.get() : nullptr;
    auto* frame = picture ? picture->node()->GetComponent<platform::MeshRenderer>() : nullptr;
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    if (!frame || !lens || !map) {
        PressOn(shown, "Close", "WorldMapScreen");
        return true;
    }
    // The picture on the screen, corner to corner.
    const platform::Bounds box = frame->bounds();
    const auto low = ProjectInterface(box.min());
    const auto high = ProjectInterface(box.max());
    // The mark is the red square the whole treasure map puts on the world's picture: where it lies on the picture,
    // and the part of the world the picture shows, give the cell to dig.
    std::optional<Vector2> mark;
    for (platform::MeshRenderer* renderer : platform::FindAll<platform::MeshRenderer>()) {
        if (renderer->node()->name() != "Treasure Marker" || !renderer->enabled() ||
            !renderer->node()->activeInHierarchy() || !lens->Draws(renderer->node()->layer()))
            continue;
        const Vector3 onFilm = lens->WorldToScreenPoint(renderer->node()->position());
        mark = Vector2(onFilm.x / lens->pixelWidth(), onFilm.y / lens->pixelHeight());
    }
    if (!low || !high || !mark || mark->x < 0.0f || mark->x > 1.0f || mark->y < 0.0f || mark->y > 1.0f) {
        Note("the world map shows no mark");
        PressOn(shown, "Close", "WorldMapScreen");
        return true;
    }
    const Vector2 onScreen = *low + (*high - *low) * *mark;
    // Back from the picture to the world it shows.
    const Vector3 world =
        lens->ScreenToWorldPoint(Vector3(mark->x * lens->pixelWidth(), mark->y * lens->pixelHeight(), 0.0f));
    const auto cell = static_cast<grid::Map*>(map)->WorldToMapPoint(world);
    digSpot = Cell{cell.x, cell.y};
    digMark = digSpot;
    Note("the world map's mark at " + Pixel(onScreen) + " stands on " + CellText(*digSpot));
    PressOn(shown, "Close", "WorldMapScreen");
    return true;
}

bool CarefulPlayer::Dig(const std::vector<ShownButton>& shown)
{
    auto* hero = platform::FindFirst<adventure::Hero>();
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    platform::Camera* camera = platform::Camera::main();
    if (!hero || !map || !camera)
        return false;
    if (!digSpot)
        return false;
    if ((dug.count(*digSpot) || digNoPath[*digSpot] >= static_cast<int>(std::size(kDigNudges))) && !NextDigSpot())
        return false;
    auto* grid = static_cast<grid::Map*>(map);
    const auto at = grid->WorldToMapPoint(hero->position());
    if (Cell{at.x, at.y} == *digSpot && !dug.count(*digSpot)) {
        dug.insert(*digSpot);
        digAsked = PressOn(shown, "Dig", "ControlBar");
        return digAsked;
    }
    if (dug.count(*digSpot))
        return false;
    const worldmap::WorldMap::Point cell{digSpot->first, digSpot->second};
    const Vector3 spot = grid->MapToWorldPoint(cell, true);
    if (!map->CheckZone(hero->position(), spot))
        return false;
    // A tree or a house in front of the cell can take a tap on its middle: each tap that drew no path moves the
    // next one to another side of the same cell.
    const auto [nudgeX, nudgeY] = kDigNudges[static_cast<size_t>(digNoPath[*digSpot])];
    const Vector3 across = grid->MapToWorldPoint(worldmap::WorldMap::Point{cell.x + 1, cell.y}, true) - spot;
    const Vector3 along = grid->MapToWorldPoint(worldmap::WorldMap::Point{cell.x, cell.y + 1}, true) - spot;
    const Vector2 screen = Project(camera, spot + across * nudgeX + along * nudgeY);
    goal.reset();
    // A tap plans only a walk of bounded length: the spot is first come near along the way there, which may wind
    // round woods far longer than the crow flies.
    const Reach back = Flood(*digSpot, hero->movementType());
    const int32_t stepsThere = back.From(Cell{at.x, at.y});
    // No way there in sight: a foe it beats may stand in the one way in, or the fog may hide it. The fog's edge
    // nearest the spot is walked to first, however far: walked toward as the crow flies, a way round the fog turned
    // back and forth for months (the mark 26 cells off, behind the fog).
    if (stepsThere < 0 && (ClearTheWay(back, stepsThere) || ExploreToward(*digSpot, "a way to the dig")))
        return true;
    if (!OnMap(screen) || Blocked(*digSpot) || stepsThere > kDigWalkSteps) {
        if (WalkToward(spot, "the dig"))
            return true;
        if (stepsThere >= 0 && ClearTheWay(back, stepsThere))
            return true;
        if (!OnMap(screen) || Blocked(*digSpot))
            return false;
    }
    // The one cell that matters is tapped well inside the map, away from the panels along the screen's edges that
    // would take the touch: the map is dragged to bring it there first.
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    const bool inside =
        screen.x > 0.2f * w && screen.x < mapRight - 0.1f * w && screen.y > 0.2f * h && screen.y < 0.8f * h;
    if (!inside && dragsToward[*digSpot]++ < 2) {
        DragIntoView(screen);
        return true;
    }
    Note("going to dig at " + CellText(*digSpot));
    hands.Tap(screen, "dig spot");
    pendingConfirm = screen;
    pendingCell = digSpot;
    return true;
}

bool CarefulPlayer::ClearTheWay(const Reach& back, int32_t stepsThere)
{
    // No way to the spot, or none that draws a path: a foe stands in it. The one it beats on the shortest way
    // through is fought, rather than the errands taking the days meanwhile.
    const std::optional<Element> foe = NearestFoe([&](const Element& e) {
        const Memory* memory = Recall(e);
        // In the way: the ground on both sides of it is open, to the hero and to the spot, and the way through it
        // is shorter than any other.
        const int32_t beyond = back.From(e.cell);
        const int32_t steps = StepsTo(e);
        if (!memory || !Beatable(e, *memory) || Blocked(e.cell) || beyond < 0 || steps < 0 ||
            (stepsThere >= 0 && beyond >= stepsThere))
            return -1;
        return steps + beyond;
    });
    return foe && WalkTo(*foe, "a foe in the way to the dig", true);
}

bool CarefulPlayer::NextDigSpot()
{
    // The mark is a few pixels on a small picture: the cell read may be a tree or a house beside the spot, or the
    // spot may be a cell off. The cells round the mark that the hero can walk to are dug in turn, nearest first.
    if (!digMark)
        return false;
    MapReach();
    std::optional<Cell> next;
    float nearest = std::numeric_limits<float>::max();
    for (int32_t dy = -kDigRound; dy <= kDigRound; ++dy)
        for (int32_t dx = -kDigRound; dx <= kDigRound; ++dx) {
            const Cell cell{digMark->first + dx, digMark->second + dy};
            if (dug.count(cell) || digNoPath[cell] >= static_cast<int>(std::size(kDigNudges)) || reach.At(cell) < 0)
                continue;
            if (const float d = CellDistance(cell, *digMark); d < nearest) {
                nearest = d;
                next = cell;
            }
        }
    if (!next)
        return false;
    digSpot = next;
    Note("digging round the mark: " + CellText(*next));
    return true;
}

// --- looking and walking ---

void CarefulPlayer::Inspect(const Element& element, Vector2 screen)
{
    hands.Hold(screen, kLongTapFrames, KindName(element.kind));
    inspecting = Inspection{element, screen};
    hands.wait = kLongTapReadFrames;
}

void CarefulPlayer::FinishInspect()
{
    const Inspection seen = *inspecting;
    inspecting.reset();
    interfaces::HUD* hud = Hud();
    const ui::UIDetailsDialog* details = hud ? hud->detailsView.get() : nullptr;
    const std::vector<SeenSquad> squads = DetailsSquads(details);
    const bool described = details && details->show() && !details->hidden && !Shown(details->details.get()).empty();
    hands.Release(seen.screen);
    hands.wait = kLongTapFrames - kLongTapReadFrames + 1 + PlayerHands::kLookFrames;
    Memory& memory = Remember(seen.element);
    memory.inspected = true;
    memory.inspectedDay = firstDaysLeft - daysLeft;
    // The amount words give only a band: the foe is judged at the top of each, the safe side.
    memory.strength = squads.empty() ? -1.0 : Strength(squads, true);
    memory.squads = Describe(squads);
    memory.peaceful = squads.empty() && described;
    std::string verdict = squads.empty() ? (described ? "peaceful" : "nothing shown") : Figure(memory.strength);
    if (!squads.empty())
        verdict += Beatable(seen.element, memory) ? ", beatable" : ", too strong";
    Note(std::string(KindName(seen.element.kind)) + " at " + CellText(seen.element.cell) + " shows " +
         (squads.empty() ? std::string("no squads") : memory.squads) + ": " + verdict + " against " +
         Figure(OwnStrength()));
}

bool CarefulPlayer::ConfirmWalk()
{
    const Vector2 point = *pendingConfirm;
    pendingConfirm.reset();
    const auto* markers = platform::FindFirst<worldmap::PathRenderer>();
    if (landing && markers && markers->activePoints().empty()) {
        // Beside the ship the landing needs no sailing: the confirming tap lands at once.
        landing = false;
        hands.Tap(point, "confirm");
        stillFrames = 0;
        return true;
    }
    landing = false;
    if (!markers || markers->activePoints().empty()) {
        // The tap drew no path. A first one may only have stopped what the hero was doing: it is tried again,
        // and given up from here when it fails twice.
        if (pendingCell && pendingCell == digSpot)
            ++digNoPath[*pendingCell];
        if (pendingCell && ++failedTaps[*pendingCell] >= 2) {
            blocked[*pendingCell] = firstDaysLeft - daysLeft;
            if (goal)
                Remember(goal->element).avoidUntilDay = firstDaysLeft - daysLeft + 2;
        }
        Note("no path to " + (pendingCell ? CellText(*pendingCell) : std::string("there")));
        stillFrames = kStillFrames;
        goal.reset();
        commitment.reset();
        return false;
    }
    // The markers show the way: one that passes by a foe too strong to fight is not taken.
    const void* target = goal ? goal->element.id : nullptr;
    for (const auto& ref : markers->activePoints()) {
        const worldmap::PathPoint* marker = ref.get();
        std::string foe;
        std::optional<Cell> unseen;
        if (marker && Dangerous(const_cast<worldmap::PathPoint*>(marker)->position(), target, &foe, &unseen)) {
            // A foe on the way not looked at yet is looked at next, wherever it stands.
            if (unseen)
                inspectNext = unseen;
            if (pendingCell)
                blocked[*pendingCell] = firstDaysLeft - daysLeft;
            Note("the way to " + (pendingCell ? CellText(*pendingCell) : std::string("there")) + " passes " + foe);
            stillFrames = kStillFrames;
            if (goal)
                Remember(goal->element).avoidUntilDay = firstDaysLeft - daysLeft + 2;
            goal.reset();
            commitment.reset();
            // A tap elsewhere plans anew; the shown path is simply left.
            return false;
        }
    }
    hands.Tap(point, "confirm");
    stillFrames = 0;
    return true;
}

bool CarefulPlayer::WalkTo(const Element& element, const std::string& why, bool fight)
{
    platform::Camera* camera = platform::Camera::main();
    if (!camera)
        return false;
    const Vector2 screen = Project(camera, element.world);
    if (GivenUp(element.cell))
        return false;
    goal = Goal{element, why, fight};
    if (!OnMap(screen)) {
        // In sight under the control bar or the mini map: the map is dragged to show it in the open, as a person
        // would; stepping toward it cannot bring it out when the hero already stands beside it.
        if (OnScreen(screen) && ++dragsToward[element.cell] <= 2) {
            DragIntoView(screen);
            return true;
        }
        return WalkToward(element.world, why);
    }
    Tried(element.cell);
    Note("going to the " + std::string(KindName(element.kind)) + " at " + CellText(element.cell) + ": " + why);
    hands.Tap(screen, KindName(element.kind));
    pendingConfirm = screen;
    pendingCell = element.cell;
    return true;
}

void CarefulPlayer::DragIntoView(Vector2 screen)
{
    const Vector2 middle(static_cast<float>(platform::Screen::width()) * 0.4f,
                         static_cast<float>(platform::Screen::height()) * 0.5f);
    hands.Drag(middle, middle + (middle - screen) * kDragShare, kDragFrames, "the map");
}

bool CarefulPlayer::WalkToward(Vector3 world, const std::string& why)
{
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    platform::Camera* camera = platform::Camera::main();
    auto* hero = platform::FindFirst<adventure::Hero>();
    if (!map || !camera || !hero)
        return false;
    auto* grid = static_cast<grid::Map*>(map);
    const Vector3 from = hero->position();
    const auto heroCell = grid->WorldToMapPoint(from);
    const auto goalCell = grid->WorldToMapPoint(world);
    const Cell target{goalCell.x, goalCell.y};
    if (GivenUp(target))
        return false;
    // Measured along the open way when the place lies on it, as the crow flies otherwise: a way that must first
    // turn away (round a cape, out of a bay) is still followed.
    const Reach back = Flood(target, hero->movementType());
    const Cell hereCell{heroCell.x, heroCell.y};
    const bool alongTheWay = back.From(hereCell) >= 0;
    const auto distance = [&](Cell cell) {
        return alongTheWay ? static_cast<float>(back.From(cell)) : CellDistance(cell, target);
    };
    Tried(target, distance(hereCell));
    // The visible ground on the hero's island that brings it nearest to the place.
    std::optional<Cell> best;
    Vector2 bestScreen(0.0f);
    float bestDistance = distance(hereCell) - 1.0f;
    for (int32_t dy = -kStepSearch; dy <= kStepSearch; ++dy)
        for (int32_t dx = -kStepSearch; dx <= kStepSearch; ++dx) {
            const int32_t x = heroCell.x + dx;
            const int32_t y = heroCell.y + dy;
            const Cell cell{x, y};
            if (reach.At(cell) < 1 || Blocked(cell) || (alongTheWay && back.At(cell) < 0))
                continue;
            const float d = distance(cell);
            if (d >= bestDistance)
                continue;
            const Vector3 point = grid->MapToWorldPoint(worldmap::WorldMap::Point{x, y}, true);
            const Vector2 screen = Project(camera, point);
            if (!OnMap(screen) || Dangerous(point, nullptr))
                continue;
            best = cell;
            bestScreen = screen;
            bestDistance = d;
        }
    if (!best)
        return false;
    Note("walking toward " + CellText(target) + ": " + why);
    hands.Tap(bestScreen, "ground");
    pendingConfirm = bestScreen;
    pendingCell = best;
    return true;
}

bool CarefulPlayer::ExploreToward(Cell target, const std::string& why)
{
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    platform::Camera* camera = platform::Camera::main();
    if (!map || !camera)
        return false;
    auto* grid = static_cast<grid::Map*>(map);
    std::optional<Cell> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (int32_t y = 0; y < reach.height; ++y)
        for (int32_t x = 0; x < reach.width; ++x) {
            const Cell cell{x, y};
            if (reach.At(cell) < 1 || Blocked(cell) || GivenUp(cell))
                continue;
            const float d = CellDistance(cell, target);
            if (d >= bestDistance)
                continue;
            bool fogNear = false;
            for (int32_t dy = -2; dy <= 2 && !fogNear; ++dy)
                for (int32_t dx = -2; dx <= 2 && !fogNear; ++dx)
                    fogNear = map->Contains(x + dx, y + dy) &&
                              !map->CheckFogVisibility(worldmap::WorldMap::Point{x + dx, y + dy});
            if (!fogNear || Dangerous(grid->MapToWorldPoint(worldmap::WorldMap::Point{x, y}, true), nullptr))
                continue;
            best = cell;
            bestDistance = d;
        }
    if (!best)
        return false;
    const Vector3 world = grid->MapToWorldPoint(worldmap::WorldMap::Point{best->first, best->second}, true);
    const Vector2 screen = Project(camera, world);
    goal.reset();
    if (!OnMap(screen))
        return WalkToward(world, why);
    Tried(*best);
    Note("exploring toward " + CellText(target) + ": " + why);
    hands.Tap(screen, "ground");
    pendingConfirm = screen;
    pendingCell = best;
    return true;
}

bool CarefulPlayer::Explore()
{
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    platform::Camera* camera = platform::Camera::main();
    if (!map || !camera)
        return false;
    auto* grid = static_cast<grid::Map*>(map);
    // Open ground at the edge of the fog that a way leads to, nearest first; far edges are walked toward.
    struct Edge
    {
        Cell cell;
        Vector3 world;
        int32_t steps;
    };
    std::vector<Edge> edges;
    for (int32_t y = 0; y < reach.height; ++y)
        for (int32_t x = 0; x < reach.width; ++x) {
            const Cell cell{x, y};
            const int32_t steps = reach.At(cell);
            if (steps < 1 || Blocked(cell) || GivenUp(cell))
                continue;
            bool fogNear = false;
            for (int32_t dy = -2; dy <= 2 && !fogNear; ++dy)
                for (int32_t dx = -2; dx <= 2 && !fogNear; ++dx)
                    fogNear = map->Contains(x + dx, y + dy) &&
                              !map->CheckFogVisibility(worldmap::WorldMap::Point{x + dx, y + dy});
            if (!fogNear)
                continue;
            const Vector3 world = grid->MapToWorldPoint(worldmap::WorldMap::Point{x, y}, true);
            if (Dangerous(world, nullptr))
                continue;
            edges.push_back({cell, world, steps});
        }
    if (edges.empty())
        return false;
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.steps != b.steps ? a.steps < b.steps : a.cell < b.cell; });
    // The seed picks among the few nearest, so a session does not walk the same line back and forth.
    const Edge& edge =
        edges[static_cast<size_t>(random.Next(0, static_cast<int32_t>(std::min<size_t>(edges.size(), 4))))];
    const Vector2 screen = Project(camera, edge.world);
    goal.reset();
    if (!OnMap(screen))
        return WalkToward(edge.world, "exploring");
    Tried(edge.cell);
    hands.Tap(screen, "ground");
    pendingConfirm = screen;
    pendingCell = edge.cell;
    return true;
}

std::optional<Vector3> CarefulPlayer::SeaFrontier() const
{
    auto* hero = platform::FindFirst<adventure::Hero>();
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    if (!hero || !map)
        return std::nullopt;
    auto* grid = static_cast<grid::Map*>(map);
    const auto heroCell = grid->WorldToMapPoint(hero->position());
    // The nearest sea at the edge of the fog, the unexplored that only a ship reaches.
    std::optional<Vector3> best;
    float bestDistance = std::numeric_limits<float>::max();
    const auto& record = map->data();
    for (int32_t y = 0; y < record.height; ++y)
        for (int32_t x = 0; x < record.width; ++x) {
            if (!map->CheckFogVisibility(worldmap::WorldMap::Point{x, y}))
                continue;
            const float d = CellDistance(Cell{x, y}, Cell{heroCell.x, heroCell.y});
            if (d >= bestDistance)
                continue;
            bool fogNear = false;
            for (int32_t dy = -1; dy <= 1 && !fogNear; ++dy)
                for (int32_t dx = -1; dx <= 1 && !fogNear; ++dx)
                    fogNear = map->Contains(x + dx, y + dy) &&
                              !map->CheckFogVisibility(worldmap::WorldMap::Point{x + dx, y + dy});
            const Vector3 point = grid->MapToWorldPoint(worldmap::WorldMap::Point{x, y}, true);
            if (!fogNear || !map->CheckPoint(point, grid::Movement::Type::Water))
                continue;
            best = point;
            bestDistance = d;
        }
    return best;
}

bool CarefulPlayer::Committed(const Element& element, int32_t today) const
{
    if (!commitment || today - commitment->day > kCommitDays || element.kind != commitment->kind)
        return false;
    // Gangs and knights walk: they are told by who they are, buildings by where they stand.
    return element.kind == Kind::Gang || element.kind == Kind::Knight ? element.id == commitment->id
                                                                      : element.cell == commitment->cell;
}

std::optional<CarefulPlayer::Element>
CarefulPlayer::NearestFoe(const std::function<int32_t(const Element&)>& cost) const
{
    std::optional<Element> nearest;
    int32_t nearestCost = -1;
    for (const Element& e : SeeElements()) {
        if (e.kind != Kind::Gang && e.kind != Kind::Knight)
            continue;
        const int32_t c = cost(e);
        if (c >= 0 && (nearestCost < 0 || c < nearestCost)) {
            nearest = e;
            nearestCost = c;
        }
    }
    return nearest;
}

bool CarefulPlayer::BreakOut()
{
    MapReach();
    const std::optional<Element> foe = NearestFoe([&](const Element& e) { return StepsTo(e); });
    if (!foe)
        return false;
    idleWeeks = 0;
    return WalkTo(*foe, "a way out through the foes", true);
}

bool CarefulPlayer::RecruitsHere() const
{
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    if (!map || !standingZone)
        return false;
    for (const auto& [key, memory] : memories) {
        const auto& [kind, cell] = key;
        const bool recruits = (kind == Kind::Village && (memory.questDone || memory.peaceful)) ||
                              kind == Kind::Tavern || (kind == Kind::Dungeon && memory.peaceful) ||
                              (kind == Kind::Castle && memory.own);
        if (recruits && map->GetZone(worldmap::WorldMap::Point{cell.first, cell.second}) == *standingZone)
            return true;
    }
    return false;
}

bool CarefulPlayer::Plan(const std::vector<ShownButton>& shown)
{
    auto* hero = platform::FindFirst<adventure::Hero>();
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    platform::Camera* camera = platform::Camera::main();
    if (!hero || !map || !camera)
        return false;
    auto* grid = static_cast<grid::Map*>(map);
    const Vector3 from = hero->position();
    const auto heroCell = grid->WorldToMapPoint(from);
    const Cell hereCell{heroCell.x, heroCell.y};
    const int32_t today = firstDaysLeft - daysLeft;
    const std::vector<Element> seen = SeeElements();
    const bool aboard = hero->movementType() == grid::Movement::Type::Water;
    MapReach();
    LearnWorld(seen, today);
    if (!aboard) {
        lastLand = from;
        const int32_t zone = map->GetZone(from);
        zoneVisits[zone] = today;
        if (!homeZone)
            homeZone = zone;
        if (standingZone != zone) {
            standingZone = zone;
            idleWeeks = 0;
            pressOn = false;
        }
    }
    // A drag of the map to look at something leaves the view there until the hero moves: it is brought back over
    // the hero, since every walk is tapped near it.
    const Vector2 heroScreen = Project(camera, from);
    const Vector2 middle(mapRight * 0.5f, static_cast<float>(platform::Screen::height()) * 0.5f);
    if ((!OnMap(heroScreen) ||
         glm::length(heroScreen - middle) > 0.35f * static_cast<float>(platform::Screen::height())) &&
        dragsToward[hereCell]++ < 2) {
        DragIntoView(heroScreen);
        return true;
    }

    // Room made in the army for a place's creatures: they are hired there at once.
    if (rehireAt) {
        const Cell cell = *rehireAt;
        rehireAt.reset();
        for (const Element& e : seen)
            if (e.cell == cell && WalkTo(e, "recruits, with room made for them", false))
                return true;
    }

    // First what is near and not yet looked at: foes, and the buildings whose state only their details tell.
    const Element* look = nullptr;
    Vector2 lookScreen(0.0f);
    float lookDistance = kInspectDistance;
    if (inspectNext) {
        for (const Element& e : seen)
            if ((e.kind == Kind::Gang || e.kind == Kind::Knight) && CellDistance(e.cell, *inspectNext) < 2.0f) {
                const Memory* memory = Recall(e);
                const Vector2 screen = Project(camera, e.world);
                if (!(memory && memory->inspected) && OnScreen(screen)) {
                    look = &e;
                    lookScreen = screen;
                } else if (!(memory && memory->inspected) && dragsToward[e.cell]++ < 2) {
                    DragIntoView(screen);
                    return true;
                }
            }
        inspectNext.reset();
    }
    const bool lookingNext = look != nullptr;
    for (const Element& e : seen) {
        if (lookingNext)
            break;
        const bool inspectable = e.kind == Kind::Gang || e.kind == Kind::Knight || e.kind == Kind::Castle ||
                                 e.kind == Kind::Village || e.kind == Kind::Dungeon;
        const Memory* memory = Recall(e);
        // Garrisons grow every week: what the details showed a week ago is looked at again.
        if (!inspectable || (memory && memory->inspected && today - memory->inspectedDay < kWeek))
            continue;
        const Vector2 screen = Project(camera, e.world);
        const float d = CellDistance(hereCell, e.cell);
        if (OnScreen(screen) && d < lookDistance) {
            look = &e;
            lookScreen = screen;
            lookDistance = d;
        }
    }
    if (!look && !aboard && mapPieces < MapPiecesShown()) {
        // A knight on this island not looked at yet, however far: the map is dragged over it, a screen at a time.
        for (const Element& e : seen) {
            const Memory* memory = Recall(e);
            if (e.kind != Kind::Knight || (memory && memory->inspected) || !map->CheckZone(from, e.world) ||
                dragsToward[e.cell] >= kKnightDrags)
                continue;
            const Vector2 screen = Project(camera, e.world);
            if (OnMap(screen)) {
                look = &e;
                lookScreen = screen;
                break;
            }
            ++dragsToward[e.cell];
            const Vector2 toward = middle - screen;
            const float most = 0.35f * static_cast<float>(platform::Screen::height());
            const float length = glm::length(toward);
            hands.Drag(middle, middle + (length > most ? toward * (most / length) : toward), kDragFrames,
                       "the map toward a knight");
            return true;
        }
    }
    if (look && !OnMap(lookScreen)) {
        // Under the control bar or the mini map: the map is dragged until it shows the foe in the open.
        DragIntoView(lookScreen);
        return true;
    }
    if (look) {
        Inspect(*look, lookScreen);
        return true;
    }

    // The whole treasure map puts its mark on the world's picture: looked at once a week, and at once when the
    // last piece came; then to the mark, and dig.
    if (!digSpot && (mapPieces >= MapPiecesShown() || today - mapLookDay >= kWeek)) {
        mapLookDay = today;
        mapOpened = PressOn(shown, "WorldMap", "ControlBar");
        if (mapOpened)
            return true;
    }
    if (digSpot && Dig(shown))
        return true;
    // Then the best thing to do for the way there.
    const bool hunting = Hunting(today);
    const Element* best = nullptr;
    double bestScore = 0.0;
    double bestValue = 0.0;
    std::string bestWhy;
    bool bestFight = false;
    const int32_t spare = Spare();
    // An army beaten down to a fraction of its best is built up again before anything else.
    // Gold in the purse buys nothing: the more of it, the more recruiting outweighs the other errands and a voyage.
    const double recruiting = (army.read && OwnStrength() < kRebuildShare * bestStrength ? kRebuildBoost : 1.0) *
                              std::clamp(static_cast<double>(spare) / kPurseGold, 1.0, kPurseBoost);
    for (const Element& e : seen) {
        if (Blocked(e.cell))
            continue;
        const bool here = map->CheckZone(from, e.world);
        const int32_t steps = StepsTo(e);
        if (here && steps < 0)
            continue;
        const Memory* memory = Recall(e);
        if (memory && memory->avoidUntilDay > today)
            continue;
        // The place the hero is on its way to still counts, though the day of setting off is marked on it.
        const bool committed = Committed(e, today);
        const auto aged = [&](int32_t day, int32_t span) { return committed || today - day >= span; };
        double value = 0.0;
        std::string why;
        bool fight = false;
        switch (e.kind) {
        case Kind::Treasure:
            value = 60.0;
            why = "a treasure";
            break;
        case Kind::Gang:
        case Kind::Knight:
            if (memory && Beatable(e, *memory)) {
                value = e.kind == Kind::Knight ? 90.0 : 45.0;
                why = "a fight it can win";
                fight = true;
            }
            break;
        case Kind::Dungeon:
            if (memory && memory->peaceful) {
                if (spare >= 60 && aged(memory->recruitDay, kWeek)) {
                    value = 25.0 * recruiting;
                    why = "recruits";
                }
            } else if (memory && Beatable(e, *memory) && !(hunting && homeZone && *homeZone != map->GetZone(e.world))) {
                // Away from home the ruins are the gates the knights come out of: a hunter leaves them open.
                value = 65.0;
                why = "a dungeon it can clear";
                fight = true;
            }
            break;
        case Kind::Village:
            if (memory && memory->strength >= 0.0) {
                if (Beatable(e, *memory)) {
                    value = 55.0;
                    why = "a village to free";
                    fight = true;
                }
            } else if (memory && (memory->questDone || memory->peaceful)) {
                if (spare >= 40 && aged(memory->recruitDay, kWeek)) {
                    value = 35.0 * recruiting;
                    why = "recruits";
                }
            } else if (!memory || memory->visitDay < 0 || aged(memory->visitDay, kWeek) ||
                       (memory->questGold >= 0 && memory->questGold <= spare)) {
                // A quest not yet seen, one that may be done now, or one looked at again after a week.
                value = 50.0;
                why = "the village's quest";
            }
            break;
        case Kind::Tavern:
            if (spare >= 60 && (!memory || aged(memory->recruitDay, kWeek))) {
                value = 30.0 * recruiting;
                why = "recruits";
            }
            break;
        case Kind::Castle:
            if (memory && memory->own) {
                if (memory->strength > 0.0 && aged(memory->visitDay, kWeek)) {
                    value = 30.0 * recruiting;
                    why = "its garrison";
                }
            } else if (memory && memory->inspected && memory->strength < 0.0 && aged(memory->visitDay, kWeek)) {
                // No garrison in its details: the hero's own, or an empty one.
                value = 30.0;
                why = "an empty castle";
            } else if (memory && Beatable(e, *memory)) {
                if (catapult) {
                    value = 80.0;
                    why = "a castle to take";
                    fight = true;
                } else {
                    needCatapult = true;
                }
            }
            break;
        case Kind::Town:
            if (!catapult && needCatapult && spare >= 100 && (!memory || aged(memory->visitDay, 1))) {
                value = 70.0;
                why = "a catapult";
            } else if (!memory || aged(memory->visitDay, 2 * kWeek)) {
                value = 20.0;
                why = "the news";
            }
            break;
        default:
            break;
        }
        if (value <= 0.0)
            continue;
        // What lies over the sea is a voyage's business.
        if (!here)
            continue;
        const double score = value / (static_cast<double>(steps) + 4.0) * (committed ? kCommitBonus : 1.0);
        if (score > bestScore) {
            bestScore = score;
            bestValue = value;
            best = &e;
            bestWhy = why;
            bestFight = fight;
        }
    }
    // Where the hunt, or the treasure map's mark, wants the hero: a find or a fight close by is taken on the way.
    const std::optional<Destination> where = WhereToBe(today);
    const bool elsewhere = where && (aboard || !standingZone || !where->zone || *where->zone != *standingZone);
    const bool onTheWay = best && StepsTo(*best) >= 0 && StepsTo(*best) <= kOnTheWaySteps &&
                          bestValue >= kOnTheWayValue && (!aboard || best->kind == Kind::Treasure);
    // The purse is spent on recruits before a voyage, not carried over the sea; only at places close by, or the
    // walks to them outlast the way to the ship.
    const bool spendFirst = best && !aboard && bestWhy == "recruits" && spare >= kSpendBeforeVoyage &&
                            !(voyage && voyage->aboard) && StepsTo(*best) >= 0 &&
                            StepsTo(*best) <= kSpendStepsBeforeVoyage;
    if (!onTheWay && !spendFirst && (voyage || elsewhere)) {
        if (voyage ? ContinueVoyage(shown) : Travel(shown, *where))
            return true;
    }
    // Aboard, only what floats is within reach: the barrels.
    if (best && (!aboard || best->kind == Kind::Treasure)) {
        Memory& memory = Remember(*best);
        memory.visitDay = today;
        if (bestWhy == "recruits")
            memory.recruitDay = today;
        if (WalkTo(*best, bestWhy, bestFight)) {
            if (!Committed(*best, today))
                commitment = Commitment{best->kind, best->id, best->cell, today};
            return true;
        }
    }
    // The errand that came first leads nowhere: the voyage after all, rather than the week let pass.
    if ((onTheWay || spendFirst) && (voyage || elsewhere)) {
        if (voyage ? ContinueVoyage(shown) : Travel(shown, *where))
            return true;
    }
    if (aboard) {
        // At sea with nowhere to go: ashore again, wherever the way leads.
        if (where)
            return Travel(shown, *where);
        return Travel(shown, Destination{homeZone, lastLand, "ashore, with nothing left at sea"});
    }
    if (Explore())
        return true;
    // Hunting on an island of the knights: by the ruins they come out of, letting the weeks pass.
    if (Hunting(today) && WaitAtGate(today))
        return true;
    // Worn down away from home: the army is rebuilt where it stands, at this island's places to recruit as they
    // fill again each week; only an island without any sends it home.
    if (!Hunting(today) && homeZone && standingZone && *standingZone != *homeZone && !RecruitsHere())
        return Travel(shown, Destination{homeZone, islands.count(*homeZone) ? islands[*homeZone].point : lastLand,
                                         "recruits at home"});
    return false;
}

} // namespace testing_support
