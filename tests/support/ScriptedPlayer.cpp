/*
 * Plays the game through its screen: at each look it takes the buttons shown and the active scene,
 * presses, holds or zooms as a person would, and logs what it saw. Tick picks the handler by the
 * scene's name, and EnterPhase clears what belonged to the phase just left. Actions that span
 * several frames keep their state in members and set hands.wait, and no handler runs until that
 * count is down to zero. Under the careful policy CarefulPlayer makes the moves in the world and
 * in battle, while the reports and the scenario's tally stay here.
 */
#include "tests/support/ScriptedPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "adventure/Castle.h"
#include "adventure/FallenKnight.h"
#include "adventure/Gang.h"
#include "adventure/Hero.h"
#include "battle/BattleMap.h"
#include "battle/BattleScenario.h"
#include "battle/EnemyBattleController.h"
#include "battle/PlayerBattleController.h"
#include "battle/SquadController.h"
#include "content/WorldScene.h"
#include "foundation/Localizator.h"
#include "gamedata/RulesTables.h"
#include "interfaces/ControlBar.h"
#include "interfaces/FinalScreen.h"
#include "interfaces/HUD.h"
#include "interfaces/HeroScreen.h"
#include "interfaces/StatisticsScreen.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"
#include "tests/support/CarefulPlayer.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIDetailsDialog.h"
#include "ui/UIDraggablePanel.h"
#include "ui/UIIndicator.h"
#include "ui/UIParamField.h"
#include "ui/UITimeBar.h"
#include "ui/UIUnitSlotView.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/PathRenderer.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldTimeEngine.h"

namespace testing_support {

using platform::Vector2;
using platform::Vector3;

namespace {

// Both name lookups below search this table, so a new policy needs a row here: without one its
// name does not parse and it is reported as "explore".
constexpr struct
{
    AutoplayPolicy policy;
    const char* name;
} kPolicies[] = {
    {AutoplayPolicy::Cautious, "cautious"}, {AutoplayPolicy::Explore, "explore"}, {AutoplayPolicy::Rush, "rush"},
    {AutoplayPolicy::Idle, "idle"},         {AutoplayPolicy::Careful, "careful"},
};

constexpr int kLookFrames = PlayerHands::kLookFrames;
// A walk that has not moved the hero for this long is over (arrived, blocked, or a screen took over).
constexpr int kStillFrames = 45;
// A turn of the wheel, or the frames of a pinch, to widen the view.
constexpr float kWheelNotches = 3.0f;
constexpr int kPinchSteps = 8;
// A battle turn that the player's press did not carry on within this long is given up with a defence.
constexpr int kTurnFrames = 90;

// A long tap is held past the world's long-tap time (a quarter second of slack, then two seconds) and its details
// are read while the finger is still down, a few frames before the release.
constexpr int kLongTapFrames = 150;
constexpr int kLongTapReadFrames = 142;

} // namespace

// Names match exactly, case included. An unknown one gives no policy and leaves the choice of a
// fallback to the caller.
std::optional<AutoplayPolicy> ParseAutoplayPolicy(std::string_view name)
{
    for (const auto& p : kPolicies)
        if (name == p.name)
            return p.policy;
    return std::nullopt;
}

std::string_view AutoplayPolicyName(AutoplayPolicy policy)
{
    for (const auto& p : kPolicies)
        if (p.policy == policy)
            return p.name;
    return "explore";
}

// CarefulPlayer is built from hands and random, so both have to be initialised before careful. For
// the other policies careful stays null, and that null is what the later code tests to tell the
// two kinds of run apart.
ScriptedPlayer::ScriptedPlayer(Options chosen)
    : options(chosen), random(chosen.seed),
      careful(chosen.policy == AutoplayPolicy::Careful ? std::make_unique<CarefulPlayer>(hands, random) : nullptr)
{}

// Defined here, where CarefulPlayer is a complete type, as destroying an object held by a
// unique_ptr needs.
ScriptedPlayer::~ScriptedPlayer() = default;

void ScriptedPlayer::Press(Vector2 screen, const std::string& what)
{
    hands.Tap(screen, what);
}

// The answer tells whether the button was shown, not whether the press had an effect. Callers rely
// on this to chain names and to fall through when a button is missing.
bool ScriptedPlayer::PressButton(const std::vector<ShownButton>& shown, std::string_view name)
{
    const ShownButton* b = FindButton(shown, name);
    if (!b)
        return false;
    Press(b->screen, std::string(name));
    return true;
}

// Called at each look with the phase it finds; nothing happens until the phase differs from the
// last one. The clearing then drops half-finished actions, such as a path waiting for its second
// press, that would otherwise be carried into another scene.
void ScriptedPlayer::EnterPhase(const std::string& phase)
{
    if (phase == currentPhase)
        return;
    currentPhase = phase;
    pendingConfirm.reset();
    unreachable.clear();
    stillFrames = 0;
    battleTurnFrames = 0;
    // tooStrong holds the addresses of foes in the scene, which mean nothing once the world is
    // left. The strengths in remembered are kept by cell instead, so they outlast a battle and are
    // cleared at the menu. An armyStrength of -1 stands for not read yet.
    if (phase != "world") {
        worldReported = false;
        viewWidened = false;
        widestView = 0.0f;
        armyStrength = -1.0;
        heroSheetTries = 0;
        heroSheetOpened = false;
        inspecting.reset();
        tooStrong.clear();
    }
    if (phase != "battle") {
        battleReported = false;
        battleShown = false;
    }
    platform::Log("Autoplay: " + phase);
}

void ScriptedPlayer::Tick()
{
    // A frame held for a save's landing shows nothing new and takes no taps; the player waits with it.
    if (platform::Engine::savesAwaited())
        return;
    // Counted after the test above, so frames held for a save are not part of the total logged
    // when a scenario ends.
    ++tickCount;
    // A run replays from its seed only if every frame sees the same world: the world's blocks are laid out on a
    // worker, in however many frames the machine needs, while the frames go on drawing from the game's random
    // source. The player waits for each block, so it always lands in the same frame.
    for (worldgen::WorldGenerator* generator : platform::FindAll<worldgen::WorldGenerator>())
        while (generator->blockInWork())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // This comes after the wait for the world's blocks, so that the blocks land in the same frame
    // even while the player sits out its own pause.
    if (hands.wait > 0) {
        --hands.wait;
        return;
    }
    const std::vector<ShownButton> shown = ShownButtons();
    const std::string scene = platform::SceneManager::activeSceneName();
    if (scene == "Menu") {
        PlayMenu(shown);
    } else if (scene == "World") {
        PlayWorld(shown);
    } else if (scene == "Battle") {
        PlayBattle(shown);
    } else {
        // Stays set after the scene has gone, until PlayMenu sees the menu's buttons and takes it
        // as the end of the scenario.
        finalSeen = finalSeen || scene == "Final";
        EnterPhase(scene == "Final" ? "final" : "other");
        // The final screen is read before a button is pressed, since the press may close it.
        if (scene == "Final")
            CountFinal(shown);
        AnswerDialogs(shown);
    }
}

// Dialogs that only need an answer: the rate prompt is declined, every other question accepted, and a report read.
bool ScriptedPlayer::AnswerDialogs(const std::vector<ShownButton>& shown)
{
    for (const ShownButton& b : shown)
        if (b.parent == "RateDialog" && b.name == "No") {
            Press(b.screen, "No");
            return true;
        }
    // The chain stops at the first name that is shown, so one call presses at most one button, in
    // this order of preference.
    return PressButton(shown, "Yes") || PressButton(shown, "Ok") || PressButton(shown, "Done") ||
           PressButton(shown, "Close");
}

// Tells the screens apart by their buttons: Start means the start screen, NewGame or ResumeGame
// the menu itself, and with none of them a dialog is answered or the game counts as loading.
void ScriptedPlayer::PlayMenu(const std::vector<ShownButton>& shown)
{
    // A dialog over the menu takes the taps: the menu's buttons under it do nothing.
    for (const ShownButton& b : shown)
        if (b.owner == "RateDialog" || b.owner == "MessageDialog") {
            AnswerDialogs(shown);
            return;
        }
    if (FindButton(shown, "Start")) {
        // startScreenStep spreads the choices over several looks. Step 0 picks the tab, step 1
        // draws the turns of the carousel, steps above 2 press Right, and step 2 goes on to Start.
        // A draw of 3 sets the step to 5, so Right is pressed at 5, 4 and 3 and Start follows at
        // 2.
        EnterPhase("start");
        // The difficulty tab, a few turns of the hero carousel, then Start: the seed chooses both.
        if (startScreenStep == 0) {
            startScreenStep = 1;
            // A negative option leaves the difficulty to the seed. A given one skips the draw, so
            // the same seed then yields other values for the choices that follow.
            const int32_t difficulty = options.difficulty >= 0 ? options.difficulty : random.Next(0, 3);
            const std::string tab = "Tab" + platform::FormatInt(difficulty);
            playing = ScenarioOutcome();
            playing.difficulty = difficulty;
            firstDaysLeft = -1;
            if (PressButton(shown, tab))
                return;
        }
        if (startScreenStep == 1) {
            startScreenStep = 2 + random.Next(0, 4);
        }
        if (startScreenStep > 2) {
            --startScreenStep;
            if (PressButton(shown, "Right"))
                return;
        }
        // Set back before the press, so the next start screen begins with the tab again, and so
        // does this one if it is still shown at the next look.
        startScreenStep = 0;
        PressButton(shown, "Start");
        return;
    }
    if (FindButton(shown, "NewGame") || FindButton(shown, "ResumeGame")) {
        EnterPhase("menu");
        // The strengths are kept by cell, and in the next world the same cell may hold another
        // foe.
        remembered.clear();
        if (finalSeen) {
            // Back from the final screen: that scenario is over.
            finalSeen = false;
            finalCounted = false;
            ++scenariosOver;
            // The finished tally moves to outcome and a fresh one begins. The difficulty is
            // carried over because it is otherwise set on the start screen alone, and the next
            // scenario may begin without passing through it.
            outcome = playing;
            playing = ScenarioOutcome();
            playing.difficulty = outcome.difficulty;
            firstDaysLeft = -1;
            if (careful)
                careful->NewScenario();
            platform::Log("Autoplay: scenario over, back at the menu after " + platform::FormatInt(tickCount) +
                          " frames (" + platform::FormatInt(scenariosOver) + ")");
            hands.wait = kLookFrames;
            return;
        }
        // Without the option, or with no ResumeGame button shown, the run goes on to a new game.
        if (options.resume && PressButton(shown, "ResumeGame"))
            return;
        PressButton(shown, "NewGame");
        return;
    }
    if (!AnswerDialogs(shown))
        EnterPhase("loading");
}

// Logs the world's state once per visit. Without a hero or a map it returns with worldReported
// still false, so PlayWorld asks again at a later look.
void ScriptedPlayer::ReportWorld()
{
    auto* hero = platform::FindFirst<adventure::Hero>();
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    if (!hero || !map)
        return;
    const auto cell = static_cast<grid::Map*>(map)->WorldToMapPoint(hero->position());
    const auto* clock = platform::FindFirst<worldmap::WorldTimeEngine>();
    const int32_t gangs = static_cast<int32_t>(platform::FindAll<adventure::Gang>().size());
    const int32_t castles = static_cast<int32_t>(platform::FindAll<adventure::Castle>().size());
    // ParseShownWorld reads this line back with a fixed format, so words, order and separators
    // here have to change together with it. With no clock in the scene the turn is printed as -1.
    platform::Log("Autoplay: world ready: turn " + platform::FormatInt(clock ? clock->turn() : -1) + ", hero at " +
                  platform::FormatInt(cell.x) + " " + platform::FormatInt(cell.y) + ", gangs " +
                  platform::FormatInt(gangs) + ", castles " + platform::FormatInt(castles) + ", size " +
                  platform::FormatInt(map->data().width));
    worldReported = true;
    playing.worldSize = map->data().width;
}

// Works down a fixed order and returns once something has been done: an inspection under way, the
// open hero sheet, dialogs, a walk, the second press on a path, and then a new choice by policy.
// The unfinished actions come first because a new target chosen in their midst would overwrite
// their state.
void ScriptedPlayer::PlayWorld(const std::vector<ShownButton>& shown)
{
    mapRight = MapRight(shown);
    const auto* demo = platform::FindFirst<content::WorldDemo>();
    auto* hero = platform::FindFirst<adventure::Hero>();
    platform::Camera* camera = platform::Camera::main();
    // If one of these is missing the phase falls back to "loading", which clears worldReported, so
    // a world that comes back is reported and looked at afresh.
    if (!demo || !demo->ready() || !hero || !camera || !worldmap::WorldMap::Find()) {
        EnterPhase("loading");
        return;
    }
    EnterPhase("world");
    if (!worldReported) {
        ReportWorld();
        if (careful)
            careful->EnterWorld();
        hands.wait = kLookFrames;
        return;
    }
    ReadDate();
    if (careful) {
        careful->PlayWorld(shown);
        return;
    }
    // Comes before the dialogs because the finger is still down here: the details have to be read
    // before another press is made.
    if (inspecting) {
        FinishInspect();
        return;
    }
    if (heroSheetOpened) {
        ReadHeroSheet(shown);
        return;
    }
    if (AnswerDialogs(shown)) {
        // An answer may have hired or lost creatures: the army is looked at again before the next fight.
        armyStrength = -1.0;
        return;
    }

    // The walk under way: wait until the hero stands still.
    const Vector3 at = hero->position();
    // The comparison is exact, so the slightest movement counts as walking and starts the count of
    // still looks again.
    if (at != lastHeroPosition) {
        lastHeroPosition = at;
        stillFrames = 0;
        // Standing elsewhere, with the fog lifted round the new place, what failed before may answer now.
        unreachable.clear();
        return;
    }
    if (pendingConfirm) {
        const Vector2 point = *pendingConfirm;
        pendingConfirm.reset();
        // The path markers on the map are the sign that the first press was understood. Without
        // them a second press would confirm nothing, so the cell is struck off until the hero has
        // moved.
        const auto* markers = platform::FindFirst<worldmap::PathRenderer>();
        if (!markers || markers->activePoints().empty()) {
            // The first tap drew no path: no way there that the player may take. Something else, at once.
            unreachable.insert(pendingCell);
            platform::Log("Autoplay: no path to " + platform::FormatInt(pendingCell.first) + " " +
                          platform::FormatInt(pendingCell.second));
            // Already at the limit, so the next look passes the stillness test below instead of
            // counting up from zero again.
            stillFrames = kStillFrames;
            return;
        }
        // The second press on the same point confirms the path the first one previewed.
        Press(point, "confirm");
        stillFrames = 0;
        return;
    }
    // Counts looks at a hero standing still. The first 44 return here and the 45th goes on. Frames
    // spent in hands.wait do not reach this line and so do not count.
    if (++stillFrames < kStillFrames)
        return;
    stillFrames = 0;

    if (options.policy == AutoplayPolicy::Idle) {
        // Ends the day through the HUD once it is there; until then the clock runs on by itself.
        PressButton(shown, "Date");
        hands.wait = kLookFrames * 6;
        return;
    }
    // Without the army's strength no foe can be judged, so the hero sheet comes first. After three
    // tries that read nothing the player goes on without it, and ChooseWorldTarget then leaves
    // foes alone and picks ground.
    if (options.policy == AutoplayPolicy::Explore && armyStrength < 0.0 && heroSheetTries < 3) {
        OpenHeroSheet(shown);
        return;
    }
    if (WidenTheView(*camera))
        return;
    if (ChooseWorldTarget(Project(camera, at)))
        return;
    // Nothing on the screen answers: let a day pass, as a stuck person would.
    PressButton(shown, "Date");
}

// Rush looks for castles and then for foes, Explore for foes it expects to beat, and both fall
// back on ground at the edge of the fog. True means this look has been used, which includes
// starting an inspection or ruling a foe out; false means there was nothing to press and the
// caller lets a day pass.
bool ScriptedPlayer::ChooseWorldTarget(Vector2 heroOnScreen)
{
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    platform::Camera* camera = platform::Camera::main();
    auto* hero = platform::FindFirst<adventure::Hero>();
    auto* grid = static_cast<grid::Map*>(map);
    using Cell = std::pair<int32_t, int32_t>;
    const auto cellOf = [&](Vector3 world) {
        const auto c = grid->WorldToMapPoint(world);
        return Cell{c.x, c.y};
    };
    // What a person may pick: on the screen, out of the fog, not tried in vain from here.
    const auto pickable = [&](Vector3 world, Vector2& screen) {
        screen = Project(camera, world);
        const Cell cell = cellOf(world);
        return OnOpenMap(screen, mapRight) &&
               map->CheckFogVisibility(worldmap::WorldMap::Point{cell.first, cell.second}) && !unreachable.count(cell);
    };
    struct Target
    {
        Vector2 screen;
        Cell cell;
        const char* what;
    };
    // Distance is measured on the screen and not in cells, so what looks nearest wins. On a tie
    // the earlier candidate stays.
    const auto nearest = [&](const std::vector<std::pair<Vector3, const char*>>& candidates) -> std::optional<Target> {
        std::optional<Target> best;
        float bestDistance = std::numeric_limits<float>::max();
        for (const auto& [world, what] : candidates) {
            Vector2 screen;
            if (!pickable(world, screen))
                continue;
            const float d = glm::length(screen - heroOnScreen);
            if (d < bestDistance) {
                bestDistance = d;
                best = Target{screen, cellOf(world), what};
            }
        }
        return best;
    };

    std::optional<Target> target;
    if (options.policy == AutoplayPolicy::Rush) {
        std::vector<std::pair<Vector3, const char*>> castles;
        for (adventure::Castle* castle : platform::FindAll<adventure::Castle>())
            castles.emplace_back(castle->position(), "castle");
        target = nearest(castles);
    }
    if (!target && options.policy == AutoplayPolicy::Rush) {
        std::vector<std::pair<Vector3, const char*>> foes;
        for (adventure::Gang* gang : platform::FindAll<adventure::Gang>())
            foes.emplace_back(gang->position(), "gang");
        for (adventure::FallenKnight* knight : platform::FindAll<adventure::FallenKnight>())
            foes.emplace_back(knight->position(), "knight");
        target = nearest(foes);
    }
    if (!target && options.policy == AutoplayPolicy::Explore && armyStrength > 0.0) {
        // The nearest foe not yet found too strong is looked at closer before it is fought.
        struct Foe
        {
            const void* id;
            Vector3 world;
            const char* what;
        };
        std::vector<Foe> foes;
        for (adventure::Gang* gang : platform::FindAll<adventure::Gang>())
            foes.push_back({gang, gang->position(), "gang"});
        for (adventure::FallenKnight* knight : platform::FindAll<adventure::FallenKnight>())
            foes.push_back({knight, knight->position(), "knight"});
        const Foe* best = nullptr;
        Vector2 bestScreen(0.0f);
        float bestDistance = std::numeric_limits<float>::max();
        for (const Foe& foe : foes) {
            Vector2 screen;
            if (tooStrong.count(foe.id) || !pickable(foe.world, screen))
                continue;
            const float d = glm::length(screen - heroOnScreen);
            if (d < bestDistance) {
                bestDistance = d;
                best = &foe;
                bestScreen = screen;
            }
        }
        if (best) {
            const Cell cell = cellOf(best->world);
            // There are three ways on from here. A foe in a cell not seen before is inspected, one
            // remembered as at least as strong as the army is ruled out, and a weaker one is
            // attacked from memory. Against an army of 100, a remembered 100 or 120 is left alone
            // and 80 is fought.
            const auto seen = remembered.find(cell);
            if (seen == remembered.end()) {
                BeginInspect(best->id, bestScreen, cell, best->what);
                return true;
            }
            if (seen->second >= armyStrength) {
                tooStrong.insert(best->id);
                // With the count at its limit the next look chooses again straight away. Foes are
                // so ruled out one per look until one is worth a fight or the choice falls to
                // plain ground.
                stillFrames = kStillFrames;
                hands.wait = 1;
                return true;
            }
            platform::Log("Autoplay: " + std::string(best->what) + " at " + platform::FormatInt(cell.first) + " " +
                          platform::FormatInt(cell.second) + " was seen beatable: " + Figure(seen->second) +
                          " against " + Figure(armyStrength));
            target = Target{bestScreen, cell, best->what};
        }
    }
    if (!target) {
        // Plain ground the hero may stand on at the edge of the fog, toward the unexplored; the seed picks among
        // the few nearest, so a session does not walk the same line back and forth.
        std::vector<Target> edge;
        const auto movement = hero->movementType();
        const auto& record = map->data();
        for (int32_t y = 0; y < record.height; ++y)
            for (int32_t x = 0; x < record.width; ++x) {
                const worldmap::WorldMap::Point cell{x, y};
                if (!map->CheckFogVisibility(cell) || unreachable.count(Cell{x, y}))
                    continue;
                // Looks for a fogged cell in the square of five by five cells around this one.
                // Contains is asked first, so neighbours beyond the map's border do not pass for
                // fog and the border does not draw the hero.
                bool fogNear = false;
                for (int32_t dy = -2; dy <= 2 && !fogNear; ++dy)
                    for (int32_t dx = -2; dx <= 2 && !fogNear; ++dx)
                        fogNear = map->Contains(x + dx, y + dy) &&
                                  !map->CheckFogVisibility(worldmap::WorldMap::Point{x + dx, y + dy});
                if (!fogNear)
                    continue;
                const Vector3 world = grid->MapToWorldPoint(cell, true);
                const Vector2 screen = Project(camera, world);
                if (OnOpenMap(screen, mapRight) && map->CheckPoint(world, movement))
                    edge.push_back(Target{screen, Cell{x, y}, "ground"});
            }
        // Cells at the same distance are ordered by their coordinates. std::sort does not keep
        // equal elements in place, so without this the same seed could pick another cell.
        std::sort(edge.begin(), edge.end(), [&](const Target& a, const Target& b) {
            const float da = glm::length(a.screen - heroOnScreen);
            const float db = glm::length(b.screen - heroOnScreen);
            return da != db ? da < db : a.cell < b.cell;
        });
        if (!edge.empty())
            target = edge[static_cast<size_t>(random.Next(0, static_cast<int32_t>(std::min<size_t>(edge.size(), 6))))];
    }
    if (!target)
        return false;
    // The first of two presses, which asks the game for a path. PlayWorld makes the second at the
    // stored point if a path was drawn, and otherwise puts the stored cell on the unreachable
    // list.
    Press(target->screen, target->what);
    pendingConfirm = target->screen;
    pendingCell = target->cell;
    return true;
}

// Zooms out one turn per call and compares the view with the one before that turn. True means a
// turn was made and the look is used. With sizes of 5, 7 and 7 the first two calls zoom, and the
// third finds no growth, sets viewWidened and lets the player go on.
bool ScriptedPlayer::WidenTheView(const platform::Camera& camera)
{
    if (viewWidened)
        return false;
    // The view grew since the last turn: once more, until it grows no further.
    if (camera.orthographicSize <= widestView) {
        viewWidened = true;
        return false;
    }
    widestView = camera.orthographicSize;
    const platform::Rect view = camera.pixelRect();
    const Vector2 middle = view.center();
    if (platform::Application::isTouchMode()) {
        // Two fingers closing on the middle of the map.
        const float reach = view.height * 0.3f;
        platform::Touch left;
        platform::Touch right;
        right.fingerId = 1;
        // The fingers close from the full reach to a quarter of it. In a view 1000 high each
        // starts 300 from the middle and ends 75 from it, over nine reports, the first of which
        // puts the fingers down. They are all injected in this one call.
        for (int step = 0; step <= kPinchSteps; ++step) {
            const float spread = reach * (1.0f - static_cast<float>(step) / kPinchSteps * 0.75f);
            left.position = middle - Vector2(spread, 0.0f);
            right.position = middle + Vector2(spread, 0.0f);
            left.phase = right.phase = step == 0 ? platform::TouchPhase::Began : platform::TouchPhase::Moved;
            platform::InputInjection::Touches({left, right});
        }
        // Both fingers are lifted where they stopped; without this the pinch would have no end and
        // the touches would stay down.
        left.phase = right.phase = platform::TouchPhase::Ended;
        platform::InputInjection::Touches({left, right});
    } else {
        platform::InputInjection::MouseWheel(-kWheelNotches, middle);
    }
    hands.wait = kLookFrames;
    platform::Log("Autoplay: zoom out at " + Pixel(middle));
    return true;
}

// A try counts even when the Hero button is not shown, so the limit in PlayWorld also ends the
// attempts when the button does not appear. The sheet itself is read at a later look, once it has
// had time to open.
void ScriptedPlayer::OpenHeroSheet(const std::vector<ShownButton>& shown)
{
    ++heroSheetTries;
    if (PressButton(shown, "Hero"))
        heroSheetOpened = true;
}

void ScriptedPlayer::ReadHeroSheet(const std::vector<ShownButton>& shown)
{
    // Cleared before the sheet is looked for, so a sheet that did not open leads to another try
    // instead of holding PlayWorld in this branch.
    heroSheetOpened = false;
    auto* sheet = platform::FindFirst<interfaces::HeroScreen>();
    ui::UIDraggablePanel* panel = sheet && sheet->show() ? sheet->unitsPanel.get() : nullptr;
    if (!panel)
        return;
    std::vector<SeenSquad> army = SlotsOf(panel);
    const double strength = Strength(army);
    // What was too strong was judged against the old army, so a changed strength voids those
    // verdicts. The foes' own strengths stay in remembered and can be judged again without another
    // long tap.
    if (strength != armyStrength)
        tooStrong.clear();
    armyStrength = strength;
    heroSheetTries = 0;
    platform::Log("Autoplay: the hero sheet shows " + Describe(army) + ": strength " + Figure(strength));
    PressButton(shown, "Close");
}

// Starts the hold and stores what FinishInspect needs. The wait ends before the hold does, so the
// next look falls while the finger is still down.
void ScriptedPlayer::BeginInspect(const void* foe, Vector2 screen, std::pair<int32_t, int32_t> cell, const char* what)
{
    // Pressed and held still, as a finger kept on the element; released once the details were read.
    hands.Hold(screen, kLongTapFrames, what);
    inspecting = Inspection{foe, screen, cell, what};
    hands.wait = kLongTapReadFrames;
}

void ScriptedPlayer::FinishInspect()
{
    // Copied before the reset, which destroys the stored value that the rest of the method still
    // uses.
    const Inspection seen = *inspecting;
    inspecting.reset();
    const auto* hud = platform::FindFirst<interfaces::HUD>();
    const std::vector<SeenSquad> foe = DetailsSquads(hud ? hud->detailsView.get() : nullptr);
    hands.Release(seen.screen);
    // The finger is still down for the frames left of the hold.
    const int held = kLongTapFrames - kLongTapReadFrames + 1;
    const std::string where =
        seen.what + " at " + platform::FormatInt(seen.cell.first) + " " + platform::FormatInt(seen.cell.second);
    // Details that show no squads give -1. That is not remembered for the cell, but the foe still
    // joins tooStrong below, so it is left alone instead of being inspected again at once.
    const double strength = foe.empty() ? -1.0 : Strength(foe);
    if (!foe.empty()) {
        platform::Log("Autoplay: the details show " + Describe(foe));
        remembered[seen.cell] = strength;
    }
    if (strength < 0.0 || strength >= armyStrength) {
        tooStrong.insert(seen.foe);
        platform::Log("Autoplay: " + where + (strength < 0.0 ? " showed no squads" : " looks too strong: ") +
                      (strength < 0.0 ? std::string() : Figure(strength) + " against " + Figure(armyStrength)));
        stillFrames = kStillFrames;
        hands.wait = held + kLookFrames;
        return;
    }
    platform::Log("Autoplay: " + where + " looks beatable: " + Figure(strength) + " against " + Figure(armyStrength));
    // The same first press as in ChooseWorldTarget. PlayWorld finds the pending point later and
    // confirms the path or gives the cell up.
    Press(seen.screen, seen.what);
    pendingConfirm = seen.screen;
    pendingCell = seen.cell;
    hands.wait = held + kLookFrames;
}

// Reports the battle, counts its result and then plays our turn, or leaves that to CarefulPlayer.
// Reporting and counting come first so that they happen under either kind of play.
void ScriptedPlayer::PlayBattle(const std::vector<ShownButton>& shown)
{
    EnterPhase("battle");
    if (!battleReported) {
        platform::Log("Autoplay: battle begins");
        battleReported = true;
        // Set back here and not in EnterPhase, so a battle's statistics are counted once however
        // many looks see that screen.
        battleCounted = false;
        if (careful)
            careful->EnterBattle();
    }
    // The squads may not be in place at the first look, so the report is tried again until it
    // succeeds.
    if (!battleShown)
        battleShown = ReportBattle();
    // Has to run before dialogs are answered: the answer may close the statistics screen, and the
    // result would be lost.
    CountBattle(shown);
    if (careful) {
        careful->PlayBattle(shown);
        return;
    }
    auto* commander = platform::FindFirst<battle::PlayerBattleController>();
    battle::SquadController* own = commander ? commander->activeSquad() : nullptr;
    // A squad of ours may be active while the buttons are not up yet, so both signs are needed.
    // Outside our turn there may still be a dialog or the statistics to answer.
    const bool ourTurn = own && FindButton(shown, "Defence");
    if (!ourTurn) {
        battleTurnFrames = 0;
        AnswerDialogs(shown);
        return;
    }
    platform::Camera* camera = platform::Camera::main();
    if (!camera)
        return;
    // Another squad is active than the one that was last given an order, so that order has been
    // carried out and the new squad starts its own count.
    if (own != turnSquad)
        battleTurnFrames = 0;
    // Zero means no order was given yet; above zero it is the time since the press. A look's worth
    // of frames is added because the player sleeps that long between looks. At the limit the squad
    // defends, and the count returns to zero so that it can attack again if its turn goes on.
    if (battleTurnFrames > 0) {
        battleTurnFrames += kLookFrames;
        if (battleTurnFrames >= kTurnFrames) {
            battleTurnFrames = 0;
            PressButton(shown, "Defence");
        } else {
            hands.wait = kLookFrames;
        }
        return;
    }
    // The nearest enemy squad: a press on it attacks, from the best cell next to it or from afar.
    const Vector2 from = Project(camera, own->position());
    std::optional<Vector2> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (battle::SquadController* squad : platform::FindAll<battle::SquadController>()) {
        if (squad->destroyed() || squad->commander() == static_cast<battle::SquadOwner*>(commander))
            continue;
        const Vector2 p = Project(camera, squad->position());
        const float d = glm::length(p - from);
        if (OnScreen(p) && d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    // With no enemy on the screen there is nothing to press, and without the defence the turn
    // would not pass.
    if (!best) {
        PressButton(shown, "Defence");
        return;
    }
    Press(*best, "enemy");
    // Starts at one and not at zero, so the next look knows that this squad already has its order.
    battleTurnFrames = 1;
    turnSquad = own;
}

// Logs both sides' values in one line. False means that the scenario, one of the commanders or a
// squad with a commander is not there yet, and PlayBattle then calls again at its next look.
bool ScriptedPlayer::ReportBattle()
{
    const auto* scenario = platform::FindFirst<battle::BattleScenario>();
    const auto* player = platform::FindFirst<battle::PlayerBattleController>();
    const auto* enemy = platform::FindFirst<battle::EnemyBattleController>();
    const std::vector<battle::SquadController*> squads = platform::FindAll<battle::SquadController>();
    const bool spawned = std::any_of(squads.begin(), squads.end(), [](const battle::SquadController* squad) {
        return squad->commander() != nullptr;
    });
    if (!scenario || !player || !enemy || !spawned)
        return false;
    using platform::FormatFloat;
    using platform::FormatInt;
    const battle::BattleMap* field = scenario->map.get();
    const auto side = [](const battle::BattleCommander& commander) {
        return "attack " + FormatFloat(commander.attack) + ", defence " + FormatFloat(commander.defense) + ", power " +
               FormatFloat(commander.power) + ", resistance " + FormatFloat(commander.resistance) + ", initiative " +
               FormatFloat(commander.initiative) + ", speed " + FormatInt(commander.speed) + ", morale " +
               FormatInt(commander.morale);
    };
    std::string text = "Autoplay: battle shows: setting " + FormatInt(static_cast<int32_t>(scenario->setting())) +
                       ", phase " + FormatInt(static_cast<int32_t>(scenario->phase())) + ", castle " +
                       FormatInt(field && field->castle() ? 1 : 0) + ", catapult " +
                       FormatInt(scenario->catapult() ? 1 : 0) + "; the player: " + side(*player) + ", scrolls";
    for (int32_t scroll : player->scrolls())
        text += " " + FormatInt(scroll);
    text += "; the enemy: " + side(*enemy) + ", spells";
    const battle::MagicController* magic = enemy->magicController.get();
    // A spell is printed by its type's number, found by comparing its address with the spell the
    // magic controller holds for each type. With no controller the list stays empty.
    for (const auto& spell : enemy->availableSpells())
        for (int32_t type = 0; magic && type < battle::MagicSpell::TYPES_COUNT; ++type)
            if (magic->GetSpellByType(static_cast<battle::MagicSpell::Type>(type)) == spell.get())
                text += " " + FormatInt(type);
    // Slot by slot, each side's squads as they stand: creature, size and the values the side gave them.
    for (const auto* commander :
         {static_cast<const battle::BattleCommander*>(player), static_cast<const battle::BattleCommander*>(enemy)})
        for (const battle::SquadController* squad : commander->squadsControllers()) {
            const gamedata::Creature* creature = squad->creature.get();
            text += "; " + std::string(commander == player ? "player" : "enemy") + " slot " + FormatInt(squad->slot) +
                    ": kind " + FormatInt(creature ? static_cast<int32_t>(creature->kind) : -1) + " x " +
                    FormatInt(squad->amount()) + ", hit points " + FormatFloat(squad->hitpoints) + ", attack " +
                    FormatFloat(squad->attack) + ", defence " + FormatFloat(squad->defense) + ", resistance " +
                    FormatFloat(squad->resistance) + ", speed " + FormatInt(squad->speed()) + ", morale " +
                    FormatInt(static_cast<int32_t>(squad->morale)) + ", initiative " +
                    FormatFloat(squad->initiativeRating());
        }
    platform::Log(text);
    return true;
}

void ScriptedPlayer::CountBattle(const std::vector<ShownButton>& shown)
{
    if (battleCounted || !ScreenUp(shown, "StatisticsScreen"))
        return;
    const auto* statistics = platform::FindFirst<interfaces::StatisticsScreen>();
    const std::string header = statistics ? Shown(statistics->headerLabel.get()) : std::string();
    // The result is read from the header as the player sees it, so it is compared with the texts
    // of the current language. A header that is neither of the two is not counted and is looked at
    // again later.
    const bool won = header == foundation::Localizator::GetTextByTag("Victory");
    if (!won && header != foundation::Localizator::GetTextByTag("Defeat"))
        return;
    battleCounted = true;
    (won ? playing.battlesWon : playing.battlesLost) += 1;
    const auto losses = [](const std::vector<platform::Ref<ui::UIUnitSlotView>>& slots) {
        std::vector<SeenSquad> squads;
        // Slots that are hidden, or whose preview has no element selected, are left out, so the
        // losses list only the squads the screen shows.
        for (const auto& ref : slots)
            if (const ui::UIUnitSlotView* slot = ref.get(); slot && slot->preview && slot->textView &&
                                                            slot->node()->activeInHierarchy() &&
                                                            slot->preview->selectedElement() >= 0)
                squads.push_back({slot->preview->selectedElement(), Shown(slot->textView.get())});
        return Describe(squads);
    };
    platform::Log(std::string("Autoplay: the statistics show ") + (won ? "a victory" : "a defeat") + ", losses " +
                  losses(statistics->playerUnitsSlots) + " against " + losses(statistics->enemyUnitsSlots));
}

// Reads the final screen once per scenario; PlayMenu clears finalCounted when the scenario is
// closed. While the screen or its content is not there the method returns without marking it, so a
// later look can still read it.
void ScriptedPlayer::CountFinal(const std::vector<ShownButton>& shown)
{
    if (finalCounted || !ScreenUp(shown, "FinalScreen"))
        return;
    const auto* screen = platform::FindFirst<interfaces::FinalScreen>();
    const ui::UIIndicator* content = screen ? screen->contentType.get() : nullptr;
    if (!content)
        return;
    finalCounted = true;
    // Copied now, before PlayMenu hands the tally to outcome and tells CarefulPlayer that a new
    // scenario begins.
    if (careful) {
        playing.sameShore = careful->faults().sameShore;
        playing.richDays = careful->faults().richDays;
        playing.homeDays = careful->faults().homeDays;
    }
    // The first look is the victory's, the second the defeat's; a victory's picture tells its kind.
    playing.victory = content->state == 0;
    const ui::UIIndicator* kind = screen->victoryType.get();
    playing.kind = playing.victory && kind ? kind->state : -1;
    const ui::UIParamField* score = screen->scoreField.get();
    // A defeat has no score to read, so it gets -1, as does a victory whose score is missing or is
    // not a number.
    playing.score = playing.victory && score ? NumberIn(Shown(score->valueLabel.get())).value_or(-1) : -1;
    platform::Log(std::string("Autoplay: the final screen shows ") +
                  (playing.victory ? "a victory of kind " + platform::FormatInt(playing.kind) : "a defeat"));
}

// The day is counted from the days left on the HUD: if the first reading was 30 and now 27 are
// left, day is 3. In a resumed scenario the count therefore starts at the first date seen and not
// at the scenario's beginning. When the date cannot be read, the last known day stays.
void ScriptedPlayer::ReadDate()
{
    const auto* hud = platform::FindFirst<interfaces::HUD>();
    const interfaces::ControlBar* bar = hud ? hud->controlBar.get() : nullptr;
    const ui::UITimeBar* date = bar ? bar->timeBar.get() : nullptr;
    const std::optional<int32_t> left = date ? NumberIn(Shown(date->daysLeftText.get())) : std::nullopt;
    if (!left)
        return;
    if (firstDaysLeft < 0)
        firstDaysLeft = *left;
    playing.day = firstDaysLeft - *left;
}

} // namespace testing_support
