/*
 * Turns the live interface into plain values a scripted player can decide on, and turns its
 * decisions into queued input. A look starts with ShownButtons, whose sorted snapshot feeds
 * FindButton, ScreenUp and MapRight; squads read by SlotsOf or DetailsSquads pass through
 * Creatures into Strength as estimated numbers. Buttons, map limits and gestures share one pixel
 * space with its origin at the bottom-left. The reading functions keep no state of their own,
 * while PlayerHands carries its gesture count and the wait it asks for from call to call.
 * Snapshots hold raw control pointers, so take a new look once the interface has changed.
 */
#include "tests/support/PlayerSenses.h"

#include <algorithm>
#include <cmath>

#include "foundation/Localizator.h"
#include "gamedata/RulesTables.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Renderers.h"
#include "ui/UIButton.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIDetailsDialog.h"
#include "ui/UIDraggablePanel.h"
#include "ui/UIDraggableSlot.h"
#include "ui/UIManager.h"
#include "ui/UIScreen.h"
#include "ui/UITabButton.h"
#include "ui/UIText.h"
#include "ui/UIUnitSlotButtonView.h"
#include "ui/UIUnitSlotView.h"

namespace testing_support {

using platform::Vector2;
using platform::Vector3;

namespace {

// The screen a control belongs to: the nearest node above it that holds one.
std::string OwnerOf(platform::Node* node)
{
    // The walk starts at the node itself, so a control on a screen's own node belongs to that
    // screen. With nested screens the innermost one wins.
    for (platform::Node* n = node; n; n = n->parent())
        if (n->GetComponent<ui::UIScreen>())
            return n->name();
    return {};
}

// Push buttons and tabs alike: what a press can reach is what shows, is enabled and lies on the screen.
template <class Control> void AddShown(platform::Camera* camera, std::vector<ShownButton>& shown)
{
    for (Control* control : platform::FindAll<Control>()) {
        if (!control->node()->activeInHierarchy() || !control->enabled() || !control->show() || control->disable())
            continue;
        // Only the centre is tested: a button partly off the screen still counts while its centre,
        // the point to press, lies on it.
        const Vector2 at = Project(camera, control->position());
        if (!OnScreen(at))
            continue;
        platform::Node* parent = control->node()->parent();
        shown.push_back({control->node()->name(), parent ? parent->name() : std::string(), at, control->size,
                         OwnerOf(control->node()), control});
    }
}

} // namespace

std::vector<ShownButton> ShownButtons()
{
    std::vector<ShownButton> shown;
    ui::UIManager* root = ui::UIManager::current();
    // Without a manager or an interface camera nothing can be projected, so the look comes back
    // empty rather than failing.
    platform::Camera* camera = root ? root->uiCamera.get() : nullptr;
    if (!camera)
        return shown;
    AddShown<ui::UIButton>(camera, shown);
    AddShown<ui::UITabButton>(camera, shown);
    // The search order follows activation; a stable order by name and place keeps a replay independent of it.
    std::stable_sort(shown.begin(), shown.end(), [](const ShownButton& a, const ShownButton& b) {
        if (a.name != b.name)
            return a.name < b.name;
        if (a.parent != b.parent)
            return a.parent < b.parent;
        // Same name and parent: left to right, then top to bottom, since y grows upward. Entries
        // equal in all of these keep the order they were gathered in, push buttons before tabs.
        return a.screen.x != b.screen.x ? a.screen.x < b.screen.x : a.screen.y > b.screen.y;
    });
    return shown;
}

// The result points into the caller's vector, so it lasts only as long as that vector is alive and
// unchanged. An empty owner matches buttons of every screen.
const ShownButton* FindButton(const std::vector<ShownButton>& shown, std::string_view name, std::string_view owner)
{
    for (const ShownButton& b : shown)
        if (b.name == name && (owner.empty() || b.owner == owner))
            return &b;
    return nullptr;
}

// Judged by reachable buttons alone, so a screen whose buttons are all hidden or disabled reads as
// not up. Unlike in FindButton, an empty owner here matches only buttons that no screen holds.
bool ScreenUp(const std::vector<ShownButton>& shown, std::string_view owner)
{
    return std::any_of(shown.begin(), shown.end(), [&](const ShownButton& b) { return b.owner == owner; });
}

bool OnScreen(Vector2 p)
{
    // The right and top edges are exclusive: at a width of 1920, x = 1919.5 is on the screen and x
    // = 1920 is not.
    return p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(platform::Screen::width()) &&
           p.y < static_cast<float>(platform::Screen::height());
}

float MapRight(const std::vector<ShownButton>& shown)
{
    // The bar's frame and border stand this far left of its leftmost button, in pixels.
    constexpr float kBarMargin = 60.0f;
    // Starting from the full width gives the fallback when no bar button shows. A button centred
    // at 1800 and 100 wide yields 1800 - 50 - 60 = 1690, and the smallest such edge is kept.
    float right = static_cast<float>(platform::Screen::width());
    for (const ShownButton& b : shown)
        if (b.owner == "ControlBar")
            right = std::min(right, b.screen.x - b.size.x * 0.5f - kBarMargin);
    return right;
}

bool OnOpenMap(Vector2 p, float mapRight)
{
    // The corner kept free is a square sized by the height alone. On a screen 1000 high its side
    // is 270, so (100, 800) is refused because 800 > 730, while (100, 700) passes if it is left of
    // mapRight.
    const float corner = static_cast<float>(platform::Screen::height()) * 0.27f;
    return OnScreen(p) && p.x < mapRight &&
           !(p.x < corner && p.y > static_cast<float>(platform::Screen::height()) - corner);
}

// Drops the depth and keeps the pixel position. The camera is used unchecked, so callers test it
// first.
Vector2 Project(platform::Camera* camera, Vector3 world)
{
    const Vector3 s = camera->WorldToScreenPoint(world);
    return Vector2(s.x, s.y);
}

std::optional<Vector2> ProjectInterface(Vector3 world)
{
    ui::UIManager* root = ui::UIManager::current();
    platform::Camera* camera = root ? root->uiCamera.get() : nullptr;
    if (!camera)
        return std::nullopt;
    return Project(camera, world);
}

std::string Pixel(Vector2 p)
{
    // Rounds to the nearest pixel, for the log only: (10.6, 3.2) prints as (11, 3). The gestures
    // themselves use the unrounded position.
    return "(" + platform::FormatInt(static_cast<int32_t>(std::lround(p.x))) + ", " +
           platform::FormatInt(static_cast<int32_t>(std::lround(p.y))) + ")";
}

std::string Shown(const ui::UIText* text)
{
    if (!text || !text->node()->activeInHierarchy() || !text->show())
        return {};
    return const_cast<ui::UIText*>(text)->text();
}

std::vector<std::string> ShownTexts(platform::Node* node)
{
    std::vector<std::string> texts;
    if (!node)
        return texts;
    for (ui::UIText* label : node->GetComponentsInChildren<ui::UIText>())
        if (label->show())
            texts.push_back(label->text());
    return texts;
}

// Reads the first run of digits and stops there, so "3 of 12" gives 3 and "12,500" gives 12.
std::optional<int32_t> NumberIn(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            continue;
        // Only a minus directly before the first digit counts: "-40" is negative, "- 40" is not.
        const bool negative = i > 0 && text[i - 1] == '-';
        int64_t n = 0;
        // Capping at every digit keeps a long run from overflowing: n never passes 1000000000, so
        // the next n * 10 fits in 64 bits and the result fits in 32.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            n = std::min<int64_t>(n * 10 + (text[i] - '0'), 1000000000);
        return static_cast<int32_t>(negative ? -n : n);
    }
    return std::nullopt;
}

int32_t Creatures(const std::string& text, bool upperBound)
{
    // Each word's band as the details draw it: Few up to 5, Pack up to 10, and so on.
    static constexpr struct
    {
        const char* tag;
        int32_t middle;
        int32_t top;
    } kWords[] = {{"Few", 3, 5},       {"Pack", 8, 10},     {"Lots", 15, 20},    {"Horde", 35, 50},
                  {"Throng", 75, 100}, {"Swarm", 175, 250}, {"Zounds", 375, 500}};
    // The amount words are compared in the current language and must match whole. "Pack" gives 8,
    // or 10 with upperBound.
    for (const auto& word : kWords)
        if (text == foundation::Localizator::GetTextByTag(word.tag))
            return upperBound ? word.top : word.middle;
    // Anything but pure digits counts as 0, so a sign, a space or an unknown word is not half read
    // by NumberIn.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return NumberIn(text).value_or(0);
}

std::vector<SeenSquad> SlotsOf(const ui::UIDraggablePanel* panel)
{
    std::vector<SeenSquad> squads;
    if (!panel)
        return squads;
    // Each panel slot adds exactly one entry. A missing, disabled or differently built slot adds a
    // blank squad of kind -1, so an index in the result is also the slot's index in the panel.
    for (const auto& ref : panel->slots) {
        ui::UIDraggableSlot* slot = ref.get();
        auto* look = slot && !slot->disable() ? dynamic_cast<ui::UIUnitSlotButtonView*>(slot->view.get()) : nullptr;
        auto* picture = look ? dynamic_cast<ui::UICreaturePreview*>(look->iconView.get()) : nullptr;
        if (picture && look->textView)
            squads.push_back({picture->selectedElement(), look->textView->text()});
        else
            squads.push_back({});
    }
    return squads;
}

std::vector<SeenSquad> DetailsSquads(const ui::UIDetailsDialog* details)
{
    std::vector<SeenSquad> squads;
    const ui::UIIndicator* form = details ? details->content.get() : nullptr;
    // The slots are read only while the dialog shows, is not hidden and its content is in state 0;
    // otherwise they could hold squads the player does not see.
    if (!details || !details->show() || details->hidden || !form || form->state != 0)
        return squads;
    for (const auto& ref : details->unitsSlots) {
        ui::UIUnitSlotView* slot = ref.get();
        // Empty slots are left out here, so unlike in SlotsOf the positions in the result do not
        // match the slots.
        if (!slot || !slot->preview || !slot->textView || slot->preview->selectedElement() < 0)
            continue;
        squads.push_back({slot->preview->selectedElement(), slot->textView->text()});
    }
    return squads;
}

double Strength(const std::vector<SeenSquad>& squads, bool upperBound, double damageFactor, double hitPointsFactor)
{
    const gamedata::RulesTables* tables = gamedata::RulesTables::current();
    double hitPoints = 0.0;
    double damage = 0.0;
    // Squads with a kind outside the creature table, blank ones included, add nothing, and without
    // tables the result is 0.
    for (const SeenSquad& squad : squads) {
        if (!tables || squad.kind < 0 || static_cast<size_t>(squad.kind) >= tables->creatures.size())
            continue;
        const gamedata::Creature* creature = tables->creatures[static_cast<size_t>(squad.kind)].get();
        if (!creature)
            continue;
        const double amount = Creatures(squad.text, upperBound);
        hitPoints += amount * creature->hitpoins;
        // Uses the mean damage. Ten creatures with 5 hit points and damage 1 to 3 give 50 hit
        // points and 10 * 4 * 0.5 = 20 damage, so a strength of 1000. Twenty of them give 100 * 40
        // = 4000: doubling an army quadruples its strength.
        damage += amount * (creature->minDamage + creature->maxDamage) * 0.5;
    }
    return hitPoints * hitPointsFactor * damage * damageFactor;
}

std::string Describe(const std::vector<SeenSquad>& squads)
{
    std::string text;
    for (const SeenSquad& squad : squads)
        if (squad.kind >= 0)
            text += (text.empty() ? "" : ", ") + platform::FormatInt(squad.kind) + " x " + squad.text;
    return text;
}

std::string Figure(double value)
{
    // The cap keeps the conversion within a 32-bit integer, as products from Strength can go far
    // beyond it. The fraction is cut off, not rounded.
    return platform::FormatInt(static_cast<int32_t>(std::min(value, 2.0e9)));
}

void PlayerHands::Tap(Vector2 screen, const std::string& what)
{
    // Both frames are queued at once. A phone (or a touch screen in use) reads fingers, a desktop the mouse.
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
    ++taps;
    // Replaces any wait left from an earlier gesture instead of adding to it.
    wait = kLookFrames;
    platform::Log("Autoplay: tap " + what + " at " + Pixel(screen));
}

// Queues one press frame and then the held frames, with no release, so the pointer stays down
// until Release is called. It counts as a tap but leaves wait as it was.
void PlayerHands::Hold(Vector2 screen, int frames, const std::string& what)
{
    if (platform::Application::isTouchMode()) {
        platform::Touch touch;
        touch.position = screen;
        touch.phase = platform::TouchPhase::Began;
        platform::InputInjection::Touches({touch});
        touch.phase = platform::TouchPhase::Stationary;
        for (int i = 0; i < frames; ++i)
            platform::InputInjection::Touches({touch});
    } else {
        platform::InputInjection::MouseDown(0, screen);
        for (int i = 0; i < frames; ++i)
            platform::InputInjection::MouseHeld(0, screen);
    }
    ++taps;
    platform::Log("Autoplay: long tap " + what + " at " + Pixel(screen));
}

// Ends a Hold or a Drag. It adds nothing to taps, because the gesture was already counted or is
// about to be by its caller.
void PlayerHands::Release(Vector2 screen)
{
    if (platform::Application::isTouchMode()) {
        platform::Touch touch;
        touch.position = screen;
        touch.phase = platform::TouchPhase::Ended;
        platform::InputInjection::Touches({touch});
    } else {
        platform::InputInjection::MouseUp(0, screen);
    }
}

void PlayerHands::Drag(Vector2 from, Vector2 to, int frames, const std::string& what)
{
    // At least two moves, so that the pointer passes a point between press and target instead of
    // jumping there at once.
    frames = std::max(frames, 2);
    const bool touchMode = platform::Application::isTouchMode();
    platform::Touch touch;
    touch.position = from;
    touch.phase = platform::TouchPhase::Began;
    if (touchMode)
        platform::InputInjection::Touches({touch});
    else
        platform::InputInjection::MouseDown(0, from);
    Vector2 last = from;
    for (int i = 1; i <= frames; ++i) {
        // Even steps along a straight line: from x = 0 to x = 100 in 4 frames the pointer is at
        // 25, 50, 75 and 100, each with a delta of 25. The last step reaches the target before the
        // release.
        const Vector2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
        if (touchMode) {
            touch.position = at;
            touch.deltaPosition = at - last;
            touch.phase = platform::TouchPhase::Moved;
            platform::InputInjection::Touches({touch});
        } else {
            platform::InputInjection::MouseHeld(0, at, at - last);
        }
        last = at;
    }
    Release(to);
    ++taps;
    // The queued frames take time to play, so the wait covers the moves plus the press and the
    // release before the usual pause: 4 moves give 20 + 4 + 2 = 26.
    wait = kLookFrames + frames + 2;
    platform::Log("Autoplay: drag " + what + " from " + Pixel(from) + " to " + Pixel(to));
}

} // namespace testing_support
