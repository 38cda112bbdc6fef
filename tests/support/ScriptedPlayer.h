#pragma once

// A player made of code that plays the game as a person does: it looks at what the screens show (the shown and
// enabled buttons by node name with their screen rectangles, the hero and the map elements projected to the screen,
// the squads on the battlefield) and answers with mouse presses and releases queued on the engine's input device.
// It never calls into the game's logic, so whatever it reaches, a person can reach the same way.
//
// Call Tick() once before every engine step. The same seed and policy on the same game replay the same session.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Maths.h"
#include "platform/Random.h"
#include "tests/support/PlayerSenses.h"

namespace platform {
class Camera;
}

namespace testing_support {

enum class AutoplayPolicy
{
    Cautious, // walks about and never starts a fight
    Explore,  // fights the nearest gang or knight its long-tap details show it can beat, else explores
    Rush,     // heads for castles first, then whatever it can attack
    Idle,     // stands still and lets the days run out (through the date button once the HUD offers it)
    Careful,  // plays as a sensible person would: builds its army, takes what it can beat, digs and ends the act
};

std::optional<AutoplayPolicy> ParseAutoplayPolicy(std::string_view name);
std::string_view AutoplayPolicyName(AutoplayPolicy policy);

// What the screens told of one scenario played to its end: each battle's statistics, the final screen's title and
// picture, and the HUD's date.
struct ScenarioOutcome
{
    bool victory = false;
    // The victory's kind as the final screen pictures it (0 the villain beaten, 1 the capital taken); -1 after a
    // defeat.
    int32_t kind = -1;
    // The day the scenario ended: the days the HUD's date counted down since the world was first seen.
    int32_t day = -1;
    int32_t score = -1;
    int32_t battlesWon = 0;
    int32_t battlesLost = 0;
    // The difficulty tab pressed on the start screen, -1 when none was; the world's side in cells.
    int32_t difficulty = -1;
    int32_t worldSize = 0;
    // The careful player's own faults (its CarefulPlayer::Faults); zero for the other policies.
    int32_t sameShore = 0;
    int32_t richDays = 0;
    int32_t homeDays = 0;
};

class CarefulPlayer;

// The world HUD's command bar buttons by the names the player looks them up by.
inline constexpr const char* kHudButtonNames[] = {"Hero", "Find", "Map", "Dig", "Settings", "Menu", "WorldMap", "Date"};

class ScriptedPlayer
{
public:
    struct Options
    {
        uint64_t seed = 1;
        AutoplayPolicy policy = AutoplayPolicy::Explore;
        // Take "ResumeGame" when the menu offers it; otherwise always start a new game.
        bool resume = true;
        // The difficulty tab pressed on the start screen (0 easy to 2 hard); below 0 the seed picks one.
        int32_t difficulty = -1;
    };

    explicit ScriptedPlayer(Options options);
    ~ScriptedPlayer();

    void Tick();

    // Where the session is, as the log reports it: "menu", "start", "loading", "world", "battle" or "other".
    const std::string& phase() const { return currentPhase; }
    int taps() const { return hands.taps; }
    // Scenarios played through to the final scene and back to the menu.
    int scenariosPlayed() const { return scenariosOver; }
    // The last of them, as its screens showed it.
    const ScenarioOutcome& lastOutcome() const { return outcome; }

private:
    void Press(platform::Vector2 screen, const std::string& what);
    bool PressButton(const std::vector<ShownButton>& shown, std::string_view name);
    void PlayMenu(const std::vector<ShownButton>& shown);
    void PlayWorld(const std::vector<ShownButton>& shown);
    void PlayBattle(const std::vector<ShownButton>& shown);
    bool AnswerDialogs(const std::vector<ShownButton>& shown);
    void EnterPhase(const std::string& phase);
    void ReportWorld();
    // What the battle set up from the records, once its squads stand: a resumed battle must read the same.
    bool ReportBattle();
    // A person on a small view wants it wide: the wheel turned towards them (a pinch closed on a touch screen) over
    // the map, a turn at each look until the view grows no further. False once it is as wide as it goes.
    bool WidenTheView(const platform::Camera& camera);
    // Taps the next thing worth walking to; false when nothing on the screen is.
    bool ChooseWorldTarget(platform::Vector2 heroOnScreen);
    // The explorer's eyes: the hero sheet's squads for its own army, a long tap's details for a foe's.
    void OpenHeroSheet(const std::vector<ShownButton>& shown);
    void ReadHeroSheet(const std::vector<ShownButton>& shown);
    void BeginInspect(const void* foe, platform::Vector2 screen, std::pair<int32_t, int32_t> cell, const char* what);
    void FinishInspect();
    // The counts of a scenario, read off the statistics, final and HUD screens whatever the policy.
    void CountBattle(const std::vector<ShownButton>& shown);
    void CountFinal(const std::vector<ShownButton>& shown);
    void ReadDate();

    Options options;
    platform::Prng random;
    PlayerHands hands;
    std::unique_ptr<CarefulPlayer> careful;
    std::string currentPhase;
    int startScreenStep = 0;
    // The walk: the screen point tapped once (the path preview) and waiting for its confirming tap, with the cell
    // it was for, which is given up when the tap drew no path.
    std::optional<platform::Vector2> pendingConfirm;
    std::pair<int32_t, int32_t> pendingCell{0, 0};
    // Cells whose tap drew no path since the hero last walked: tried again only once the hero stands elsewhere.
    std::set<std::pair<int32_t, int32_t>> unreachable;
    platform::Vector3 lastHeroPosition{0.0f};
    int stillFrames = 0;
    int battleTurnFrames = 0;
    // The squad whose turn the last press in battle was for; compared, never followed.
    const void* turnSquad = nullptr;
    bool worldReported = false;
    bool viewWidened = false;
    float widestView = 0.0f;
    // The left edge of the control bar on the world map, read at each look.
    float mapRight = 0.0f;
    bool battleReported = false;
    bool battleShown = false;
    // The explorer's judgement. Its own army's strength as the hero sheet last showed it (below 0: not read since
    // the army may have changed), and the foes whose details showed them too strong for that army; compared,
    // never followed.
    double armyStrength = -1.0;
    bool heroSheetOpened = false;
    int heroSheetTries = 0;
    std::set<const void*> tooStrong;
    // What the details showed of the foe on each cell, kept for the scenario: a person remembers a gang seen
    // before rather than holding a finger on it again.
    std::map<std::pair<int32_t, int32_t>, double> remembered;
    struct Inspection
    {
        const void* foe = nullptr;
        platform::Vector2 screen{0.0f};
        std::pair<int32_t, int32_t> cell{0, 0};
        std::string what;
    };
    std::optional<Inspection> inspecting;
    bool finalSeen = false;
    int scenariosOver = 0;
    int tickCount = 0;
    // The scenario under way and the last one over.
    ScenarioOutcome playing;
    ScenarioOutcome outcome;
    int32_t firstDaysLeft = -1;
    bool battleCounted = false;
    bool finalCounted = false;
};

} // namespace testing_support
