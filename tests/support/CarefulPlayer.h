#pragma once

// The careful policy of the scripted player: it plays as a sensible person would, through what the screens show and
// injected presses only. On the world map it reads its army, stats, gold and upkeep off the hero sheet and the
// command bar, recruits where it can pay (keeping the week's upkeep), takes chests and barrels, does the village
// quests it can do, picks skills at each promotion, fights only what the long-tap details show it can beat and keeps
// its distance from what it cannot, buys a catapult before a siege and a ship when its goals lie over the sea, digs
// where the treasure map's mark lies once the map is whole, and chooses how the final act ends. In battle it strikes
// the most dangerous enemy it can reach, keeps its shooters shooting, casts its damaging scrolls and surrenders only
// a battle that is clearly lost and whose ransom it can pay.
//
// The world logic is in CarefulWorld.cpp, the battle's in CarefulBattle.cpp; both share the scripted player's eyes
// and hands (PlayerSenses.h).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "grid/Movement.h"
#include "platform/Maths.h"
#include "platform/Random.h"
#include "tests/support/PlayerSenses.h"

namespace interfaces {
class RecruitScreen;
}

namespace testing_support {

// The pieces the treasure map is cut into, as its picture shows them.
int32_t MapPiecesShown();

class CarefulPlayer
{
public:
    CarefulPlayer(PlayerHands& hands, platform::Prng& random);

    // A new scenario: what was learnt of the last world is forgotten.
    void NewScenario();
    // The world scene came in (a new world, a resumed one, or back from a battle).
    void EnterWorld();
    void PlayWorld(const std::vector<ShownButton>& shown);
    void EnterBattle();
    void PlayBattle(const std::vector<ShownButton>& shown);

    using Cell = std::pair<int32_t, int32_t>;

    // What a map element is, as its look tells a person.
    enum class Kind
    {
        Gang,
        Knight,
        Castle,
        Capital,
        Town,
        Village,
        Tavern,
        Dungeon,
        Treasure,
        Ship,
    };

    // What the player's own faults cost a scenario, counted for the balance run.
    struct Faults
    {
        // Landings after a voyage, and those of them on the island the ship left from.
        int32_t voyages = 0;
        int32_t sameShore = 0;
        // Days with 9,999 gold or more unspent, the most the command bar shows.
        int32_t richDays = 0;
        // Days on the home island while pieces of the treasure map are missing.
        int32_t homeDays = 0;
    };
    const Faults& faults() const { return faultCounts; }

private:
    // The army and the accounts as the hero sheet and the command bar last showed them.
    struct Army
    {
        std::vector<SeenSquad> squads;
        int32_t attack = 0;
        int32_t defence = 0;
        int32_t income = 0;
        int32_t upkeep = 0;
        bool read = false;
    };

    // What the player learnt of a building or a foe: from its long-tap details and from visiting it.
    struct Memory
    {
        // The foe's strength as its details last showed it; below 0 when never seen.
        double strength = -1.0;
        std::string squads;
        // The details showed a description and no squads (a cleared dungeon, a village whose quest is done).
        bool peaceful = false;
        bool inspected = false;
        int32_t inspectedDay = -1000;
        // Learnt on a visit.
        bool own = false;       // a castle of the hero's
        bool questDone = false; // a village whose quest was handed in
        // The gold a village's quest asked when the player could not pay it; below 0 when it asked none.
        int32_t questGold = -1;
        // The day of the last visit for recruits; below 0 never.
        int32_t recruitDay = -1000;
        // The day of the last visit of any kind.
        int32_t visitDay = -1000;
        // A fight lost, or one the player's path always ran into danger toward.
        int32_t avoidUntilDay = -1;
        // A town whose shipyard offered no ship (no free port, or too dear), until that day.
        int32_t noShip = -1;
    };

    struct Element
    {
        Kind kind;
        const void* id; // compared, never followed
        platform::Vector3 world{0.0f};
        Cell cell{0, 0};
    };

    // The walk the player set off on, and why.
    struct Goal
    {
        Element element;
        std::string why;
        bool fight = false;
    };

    // The ground (or, aboard, the sea) the hero can reach from where it stands, as the map shows it: out of the fog,
    // not blocked by trees, rocks, buildings or anyone standing there. Steps by cell, -1 where no way is open.
    struct Reach
    {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<int32_t> steps;
        int32_t At(Cell cell) const;
        // The steps to the cell, or through a neighbour when something stands on it.
        int32_t From(Cell cell) const;
    };

    // --- the world (CarefulWorld.cpp) ---
    void MapReach();
    Reach Flood(Cell start, grid::Movement::Type movement) const;
    // The steps to stand next to the element (or at its door), -1 when no way is open.
    int32_t StepsTo(const Element& element) const;
    std::vector<Element> SeeElements() const;
    Memory& Remember(const Element& element);
    const Memory* Recall(const Element& element) const;
    bool HandleScreens(const std::vector<ShownButton>& shown);
    void ReadBar();
    void ReadMessage();
    void OpenSheet(const std::vector<ShownButton>& shown);
    void ReadSheet(const std::vector<ShownButton>& shown);
    void Inspect(const Element& element, platform::Vector2 screen);
    void FinishInspect();
    bool Plan(const std::vector<ShownButton>& shown);
    // Whether the island stood on has a place to recruit that the player knows of.
    bool RecruitsHere() const;
    // Boxed in for good: at the nearest foe the hero can walk to.
    bool BreakOut();
    // The gang or knight in sight that costs least; a cost below 0 leaves one out.
    std::optional<Element> NearestFoe(const std::function<int32_t(const Element&)>& cost) const;
    bool WalkTo(const Element& element, const std::string& why, bool fight);
    void DragIntoView(platform::Vector2 screen);
    bool WalkToward(platform::Vector3 world, const std::string& why);
    bool Explore();
    // Toward the open ground at the fog's edge nearest the cell.
    bool ExploreToward(Cell target, const std::string& why);
    std::optional<platform::Vector3> SeaFrontier() const;
    bool ConfirmWalk();
    // What makes it dangerous goes to what, when given.
    bool Dangerous(platform::Vector3 world, const void* except, std::string* what = nullptr,
                   std::optional<Cell>* unseen = nullptr) const;
    double OwnStrength() const;
    double Margin(Kind kind) const;
    bool Beatable(const Element& element, const Memory& memory) const;
    int32_t Reserve(int32_t extraUpkeep) const;
    int32_t Spare() const;
    void AnswerPromotion(const std::vector<ShownButton>& shown);
    void AnswerQuest(const std::vector<ShownButton>& shown);
    void AnswerRecruit(const std::vector<ShownButton>& shown);
    void MakeRoom(const interfaces::RecruitScreen& recruit);
    void DismissOnSheet(const std::vector<ShownButton>& shown);
    void AnswerTown(const std::vector<ShownButton>& shown);
    void AnswerCastle(const std::vector<ShownButton>& shown);
    void AnswerConfirm(const std::vector<ShownButton>& shown, const std::string& owner);
    void AnswerMessage(const std::vector<ShownButton>& shown, const std::string& owner);
    void AnswerReward(const std::vector<ShownButton>& shown);
    bool ReadTreasureMark(const std::vector<ShownButton>& shown);
    bool Dig(const std::vector<ShownButton>& shown);
    bool PressOn(const std::vector<ShownButton>& shown, const std::string& name, const std::string& owner);
    void Note(const std::string& line) const;
    // With AUTOPLAY_TRACE set, once a day: what the world holds, knights and all, for studying a run; it reads and
    // never decides.
    void Trace();
    int32_t tracedDay = -1;

    // --- the knight hunt and the voyages (CarefulHunt.cpp) ---
    // A knight as last seen: knights walk, and their objects are made anew with every visit of the world scene.
    struct Sighting
    {
        Cell cell{0, 0};
        int32_t zone = 0;
        // From its long-tap details; below 0 when never looked at.
        double strength = -1.0;
        int32_t day = 0;
    };
    // What the player knows of an island, by the map's zone.
    struct Island
    {
        platform::Vector3 point{0.0f};
        // The ruins on it, where the knights come out: a point beside one.
        std::optional<platform::Vector3> gate;
        int32_t knightDay = -1000;
        int32_t knightsBeaten = 0;
        bool building = false;
    };
    // Where the player wants the hero to be, and why.
    struct Destination
    {
        // The island; none for the unexplored sea, where any island not yet set foot on will do.
        std::optional<int32_t> zone;
        platform::Vector3 toward{0.0f};
        std::string why;
    };
    // A voyage keeps its destination until it lands there or is given up, with its reason.
    struct Voyage
    {
        Destination to;
        int32_t fromZone = 0;
        int32_t since = 0;
        float nearest = 1e9f;
        int32_t nearestDay = 0;
        bool aboard = false;
    };
    void LearnWorld(const std::vector<Element>& seen, int32_t today);
    void CountFaults();
    void ReadNews(const std::vector<ShownButton>& shown);
    void KnightBeaten(Cell near);
    double StrongestKnight(int32_t today) const;
    bool Hunting(int32_t today) const;
    std::optional<Destination> WhereToBe(int32_t today) const;
    bool Travel(const std::vector<ShownButton>& shown, const Destination& where);
    bool ContinueVoyage(const std::vector<ShownButton>& shown);
    bool ToTheShip(const std::vector<ShownButton>& shown);
    bool Land(Cell cell, platform::Vector2 screen);
    // Aboard, a step along the way by sea to the cell, the fog taken for sea.
    bool SailToward(Cell target, const std::string& why);
    void GiveUpVoyage(const std::string& reason);
    bool WaitAtGate(int32_t today);
    std::string IslandText(std::optional<int32_t> zone) const;

    std::vector<Sighting> sightings;
    std::map<int32_t, Island> islands;
    std::optional<Voyage> voyage;
    // Destinations given up, by zone (-1 the unexplored sea), until that day.
    std::map<int32_t, int32_t> givenUpVoyages;
    // Knights the towns' news told of.
    int32_t knightsHeardOf = 0;
    std::set<std::string> newsRead;
    Faults faultCounts;
    int32_t faultsDay = -1;
    bool wasAboard = false;
    int32_t boardedZone = 0;

    // --- the battle (CarefulBattle.cpp) ---
    void PlayTurn(const std::vector<ShownButton>& shown);
    bool CastScroll(const std::vector<ShownButton>& shown);
    bool ConsiderSurrender(const std::vector<ShownButton>& shown);

    PlayerHands& hands;
    platform::Prng& random;

    // Learnt for the whole scenario.
    Army army;
    int32_t gold = 0;
    int32_t daysLeft = -1;
    int32_t firstDaysLeft = -1;
    int32_t mapPieces = 0;
    bool catapult = false;
    bool needCatapult = false;
    bool wantShip = false;
    // The town the ship was last rented at, and the water cells of lakes the ship was found on.
    std::optional<Element> shipTown;
    std::set<Cell> lakes;
    void RememberLake(int32_t today);
    bool landing = false;
    // Where the hero last stood on land: the island a voyage leaves.
    platform::Vector3 lastLand{0.0f};
    std::optional<Cell> digSpot;
    // The cell the treasure map's mark was read on; the spot to dig moves round it when that cell cannot be dug.
    std::optional<Cell> digMark;
    // Taps on a spot to dig that drew no path, kept across days.
    std::map<Cell, int> digNoPath;
    bool NextDigSpot();
    bool ClearTheWay(const Reach& back, int32_t stepsThere);
    int32_t mapLookDay = -1000;
    bool lookAtTreasureMap = false;
    std::set<Cell> dug;
    // Places walked toward, by the day of the first try and the number of tries since: one that the walks bring no
    // nearer is given up for a week.
    struct Tries
    {
        int32_t since = 0;
        int32_t count = 0;
        float nearest = 1e9f;
    };
    std::map<Cell, Tries> walkTries;
    // The strongest the army has been this scenario, by the hero sheet.
    double bestStrength = 0.0;
    // Where the map ends and the control bar begins on the screen, read at each look.
    float mapRight = 0.0f;
    bool OnMap(platform::Vector2 p) const;
    bool GivenUp(Cell cell) const;
    // Counts a walk toward the place that starts no nearer to it than the walks before.
    void Tried(Cell cell, std::optional<float> along = std::nullopt);
    std::map<std::pair<Kind, Cell>, Memory> memories;
    // Places where the hero was beaten, with the day until which it keeps away.
    std::map<Cell, int32_t> dangerSpots;
    // Where the hero stood at the last look, and the foe it walked to fight, if any; kept for the battle that may
    // follow.
    struct BattleSite
    {
        Cell cell{0, 0};
        std::optional<std::pair<Kind, Cell>> goal;
    };
    std::optional<BattleSite> heroSeen;
    std::optional<BattleSite> lastBattle;
    // Foes on the move are known for one visit of the world scene, by the object the player saw.
    std::map<const void*, Memory> units;

    // Learnt for one visit of the world scene.
    std::optional<Goal> goal;
    std::optional<platform::Vector2> pendingConfirm;
    std::optional<Cell> pendingCell;
    // Cells whose tap drew no path, or a path past danger, with the day it happened.
    std::map<Cell, int32_t> blocked;
    bool Blocked(Cell cell) const;
    Reach reach;
    std::map<Cell, int> failedTaps;
    // What the last plan set off for, and the day: kept to until it is reached or fails, so that the hero does not
    // turn back and forth between errands of like worth.
    struct Commitment
    {
        Kind kind;
        const void* id; // compared, never followed
        Cell cell{0, 0};
        int32_t day = 0;
    };
    std::optional<Commitment> commitment;
    bool Committed(const Element& element, int32_t today) const;
    // The last day the hero stood on each island, by the map's zone.
    std::map<int32_t, int32_t> zoneVisits;
    // The capital's island, and the island the hero stood on at the last look.
    std::optional<int32_t> homeZone;
    std::optional<int32_t> standingZone;
    // Weeks let pass on one island with nothing in reach: after a few the hero goes on past the foes that box it in,
    // since a lost battle sends it home while waiting only lets the scenario run out.
    int32_t idleWeeks = 0;
    bool pressOn = false;
    // Drags of the map toward a place under the bar, since the hero last moved.
    std::map<Cell, int> dragsToward;
    platform::Vector3 lastHeroPosition{0.0f};
    int stillFrames = 0;
    bool sheetOpened = false;
    // The sheet's slot to dismiss to make room for creatures a place offers, and whether its card was opened.
    std::optional<size_t> dismissSlot;
    bool dismissCardOpened = false;
    std::optional<Cell> rehireAt;
    bool mapOpened = false;
    bool digAsked = false;
    bool skipAsked = false;
    std::string lastMessage;
    struct Inspection
    {
        Element element;
        platform::Vector2 screen{0.0f};
    };
    std::optional<Inspection> inspecting;
    // A foe a way passed by that was never looked at: looked at next, far or near.
    std::optional<Cell> inspectNext;
    // The step reached on the screen up now; reset when it goes.
    std::string screenUp;
    int screenStep = 0;
    int recruitCount = 0;

    // The battle.
    const void* turnSquad = nullptr;
    int turnFrames = 0;
    bool noScrollToCast = false;
    bool castTried = false;
    bool surrenderTried = false;
    bool otherTurnSeen = false;
    bool surrenderAsked = false;
};

} // namespace testing_support
