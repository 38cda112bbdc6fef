#include "tests/support/ScriptedPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "adventure/Castle.h"
#include "adventure/FallenKnight.h"
#include "adventure/Gang.h"
#include "adventure/Hero.h"
#include "battle/PlayerBattleController.h"
#include "battle/SquadController.h"
#include "content/WorldScene.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "ui/UITabButton.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldTimeEngine.h"

namespace testing_support {

using platform::Vector2;
using platform::Vector3;

namespace {

constexpr struct
{
    AutoplayPolicy policy;
    const char* name;
} kPolicies[] = {
    {AutoplayPolicy::Cautious, "cautious"},
    {AutoplayPolicy::Explore, "explore"},
    {AutoplayPolicy::Rush, "rush"},
    {AutoplayPolicy::Idle, "idle"},
};

// Frames a person would leave between two presses: screens finish their appear animations in that time.
constexpr int kLookFrames = 20;
// A walk that has not moved the hero for this long is over (arrived, blocked, or a screen took over).
constexpr int kStillFrames = 45;
// A battle turn that the player's press did not carry on within this long is given up with a defence.
constexpr int kTurnFrames = 90;

bool OnScreen(Vector2 p)
{
    return p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(platform::Screen::width()) &&
           p.y < static_cast<float>(platform::Screen::height());
}

Vector2 Project(platform::Camera* camera, Vector3 world)
{
    const Vector3 s = camera->WorldToScreenPoint(world);
    return Vector2(s.x, s.y);
}

const ShownButton* FindButton(const std::vector<ShownButton>& shown, std::string_view name)
{
    for (const ShownButton& b : shown)
        if (b.name == name)
            return &b;
    return nullptr;
}

std::string Pixel(Vector2 p)
{
    return "(" + platform::FormatInt(static_cast<int32_t>(std::lround(p.x))) + ", " +
           platform::FormatInt(static_cast<int32_t>(std::lround(p.y))) + ")";
}

} // namespace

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

namespace {

// Push buttons and tabs alike: what a press can reach is what shows, is enabled and lies on the screen.
template <class Control> void AddShown(platform::Camera* camera, std::vector<ShownButton>& shown)
{
    for (Control* control : platform::FindAll<Control>()) {
        if (!control->node()->activeInHierarchy() || !control->enabled() || !control->show() || control->disable())
            continue;
        const Vector2 at = Project(camera, control->position());
        if (!OnScreen(at))
            continue;
        platform::Node* parent = control->node()->parent();
        shown.push_back({control->node()->name(), parent ? parent->name() : std::string(), at, control->size});
    }
}

} // namespace

std::vector<ShownButton> ShownButtons()
{
    std::vector<ShownButton> shown;
    ui::UIManager* root = ui::UIManager::current();
    platform::Camera* camera = root ? root->uiCamera.get() : nullptr;
    if (!camera)
        return shown;
    AddShown<ui::UIButton>(camera, shown);
    AddShown<ui::UITabButton>(camera, shown);
    // The search order follows activation; a stable order by name keeps a replay independent of it.
    std::stable_sort(shown.begin(), shown.end(), [](const ShownButton& a, const ShownButton& b) {
        return a.name != b.name ? a.name < b.name : a.parent < b.parent;
    });
    return shown;
}

ScriptedPlayer::ScriptedPlayer(Options chosen) : options(chosen), random(chosen.seed) {}

void ScriptedPlayer::Press(Vector2 screen, const std::string& what)
{
    // A press on one frame and its release on the next, as a quick click or tap; both frames are queued at once.
    // A phone (or a touch screen in use) reads fingers, a desktop the mouse.
    if (platform::Application::isTouchMode()) {
        platform::Touch touch;
        touch.position = screen;
        touch.phase = platform::TouchPhase::Began;
        platform::InputInjection::Touches({touch});
        touch.phase = platform::TouchPhase::Ended;
        platform::InputInjection::Touches({touch});
    } else {
        platform::InputInjection::MouseDown(0, screen);
        platform::InputInjection::MouseUp(0, screen);
    }
    ++tapCount;
    wait = kLookFrames;
    platform::Log("Autoplay: tap " + what + " at " + Pixel(screen));
}

bool ScriptedPlayer::PressButton(const std::vector<ShownButton>& shown, std::string_view name)
{
    const ShownButton* b = FindButton(shown, name);
    if (!b)
        return false;
    Press(b->screen, std::string(name));
    return true;
}

void ScriptedPlayer::EnterPhase(const std::string& phase)
{
    if (phase == currentPhase)
        return;
    currentPhase = phase;
    pendingConfirm.reset();
    stillFrames = 0;
    battleTurnFrames = 0;
    if (phase != "world")
        worldReported = false;
    if (phase != "battle")
        battleReported = false;
    platform::Log("Autoplay: " + phase);
}

void ScriptedPlayer::Tick()
{
    if (wait > 0) {
        --wait;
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
        EnterPhase("other");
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
    return PressButton(shown, "Yes") || PressButton(shown, "Ok") || PressButton(shown, "Close");
}

void ScriptedPlayer::PlayMenu(const std::vector<ShownButton>& shown)
{
    if (FindButton(shown, "Start")) {
        EnterPhase("start");
        // The difficulty tab, a few turns of the hero carousel, then Start: the seed chooses both.
        if (startScreenStep == 0) {
            startScreenStep = 1;
            const std::string tab = "Tab" + platform::FormatInt(random.Next(0, 3));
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
        startScreenStep = 0;
        PressButton(shown, "Start");
        return;
    }
    if (FindButton(shown, "NewGame") || FindButton(shown, "ResumeGame")) {
        EnterPhase("menu");
        if (options.resume && PressButton(shown, "ResumeGame"))
            return;
        PressButton(shown, "NewGame");
        return;
    }
    if (!AnswerDialogs(shown))
        EnterPhase("loading");
}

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
    platform::Log("Autoplay: world ready: turn " + platform::FormatInt(clock ? clock->turn() : -1) + ", hero at " +
                  platform::FormatInt(cell.x) + " " + platform::FormatInt(cell.y) + ", gangs " +
                  platform::FormatInt(gangs) + ", castles " + platform::FormatInt(castles));
    worldReported = true;
}

void ScriptedPlayer::PlayWorld(const std::vector<ShownButton>& shown)
{
    const auto* demo = platform::FindFirst<content::WorldDemo>();
    auto* hero = platform::FindFirst<adventure::Hero>();
    platform::Camera* camera = platform::Camera::main();
    if (!demo || !demo->ready() || !hero || !camera || !worldmap::WorldMap::Find()) {
        EnterPhase("loading");
        return;
    }
    EnterPhase("world");
    if (!worldReported) {
        ReportWorld();
        wait = kLookFrames;
        return;
    }
    if (AnswerDialogs(shown))
        return;

    // The walk under way: wait until the hero stands still.
    const Vector3 at = hero->position();
    if (at != lastHeroPosition) {
        lastHeroPosition = at;
        stillFrames = 0;
        return;
    }
    if (pendingConfirm) {
        // The second press on the same point confirms the path the first one previewed.
        const Vector2 point = *pendingConfirm;
        pendingConfirm.reset();
        Press(point, "confirm");
        stillFrames = 0;
        return;
    }
    if (++stillFrames < kStillFrames)
        return;
    stillFrames = 0;

    if (options.policy == AutoplayPolicy::Idle) {
        // Ends the day through the HUD once it is there; until then the clock runs on by itself.
        PressButton(shown, "Date");
        wait = kLookFrames * 6;
        return;
    }

    const Vector2 heroOnScreen = Project(camera, at);
    std::vector<Vector3> targets;
    if (options.policy == AutoplayPolicy::Rush)
        for (adventure::Castle* castle : platform::FindAll<adventure::Castle>())
            targets.push_back(castle->interactPoint());
    if (options.policy != AutoplayPolicy::Cautious) {
        for (adventure::Gang* gang : platform::FindAll<adventure::Gang>())
            targets.push_back(gang->interactPoint());
        for (adventure::FallenKnight* knight : platform::FindAll<adventure::FallenKnight>())
            targets.push_back(knight->interactPoint());
    }
    // The nearest target on the screen; a person does not attack what it cannot see.
    std::optional<Vector2> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Vector3& t : targets) {
        const Vector2 p = Project(camera, t);
        const float d = glm::length(p - heroOnScreen);
        if (OnScreen(p) && d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    if (!best) {
        // Explore: a point a short walk away in a direction the seed picks, inside the screen.
        const float angle = static_cast<float>(random.NextDouble() * 6.283185307179586);
        const float reach = 14.0f + static_cast<float>(random.NextDouble()) * 50.0f;
        Vector2 p = heroOnScreen + Vector2(std::cos(angle), std::sin(angle)) * reach;
        p.x = std::clamp(p.x, 20.0f, static_cast<float>(platform::Screen::width()) - 120.0f);
        p.y = std::clamp(p.y, 20.0f, static_cast<float>(platform::Screen::height()) - 20.0f);
        best = p;
    }
    Press(*best, "map");
    pendingConfirm = *best;
}

void ScriptedPlayer::PlayBattle(const std::vector<ShownButton>& shown)
{
    EnterPhase("battle");
    if (!battleReported) {
        platform::Log("Autoplay: battle begins");
        battleReported = true;
    }
    auto* commander = platform::FindFirst<battle::PlayerBattleController>();
    battle::SquadController* own = commander ? commander->activeSquad() : nullptr;
    const bool ourTurn = own && FindButton(shown, "Defence");
    if (!ourTurn) {
        battleTurnFrames = 0;
        AnswerDialogs(shown);
        return;
    }
    platform::Camera* camera = platform::Camera::main();
    if (!camera)
        return;
    if (own != turnSquad)
        battleTurnFrames = 0;
    if (battleTurnFrames > 0) {
        battleTurnFrames += kLookFrames;
        if (battleTurnFrames >= kTurnFrames) {
            battleTurnFrames = 0;
            PressButton(shown, "Defence");
        } else {
            wait = kLookFrames;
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
    if (!best) {
        PressButton(shown, "Defence");
        return;
    }
    Press(*best, "enemy");
    battleTurnFrames = 1;
    turnSquad = own;
}

} // namespace testing_support
