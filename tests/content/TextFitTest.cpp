/*
 * Measures the texts on the game's screens against the frames they are drawn in, on a 4:3 display
 * and in languages 0 and 1. A test loads a scene, fills one screen after another with long texts
 * or large numbers and calls Check, which lets frames pass and hands the interface's root node to
 * Overflows. That function compares world-space rectangles and returns one line per problem, so an
 * empty list means a pass. The language has to be set before a text is looked up, and pointers to
 * screens are fetched again after each scene load. The first test runs Overflows on small
 * hand-made interfaces, to show that it reports what it should.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adventure/Castle.h"
#include "adventure/PlayerController.h"
#include "adventure/Town.h"
#include "adventure/Village.h"
#include "battle/BattleScenario.h"
#include "battle/PlayerBattleController.h"
#include "battle/SquadController.h"
#include "content/BattleScene.h"
#include "content/FinalScene.h"
#include "content/ModelTemplates.h"
#include "content/Scenes.h"
#include "content/WorldScene.h"
#include "foundation/Localizator.h"
#include "foundation/MeshEditor.h"
#include "gamedata/Creature.h"
#include "gamedata/MagicScroll.h"
#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "gamedata/SquadInfo.h"
#include "interfaces/ConfirmDialog.h"
#include "interfaces/FinalScreen.h"
#include "interfaces/HUD.h"
#include "interfaces/HeroScreen.h"
#include "interfaces/LoadingScreen.h"
#include "interfaces/MagicScreen.h"
#include "interfaces/MessageDialog.h"
#include "interfaces/PlayerBattleScreen.h"
#include "interfaces/PromotionScreen.h"
#include "interfaces/QuestScreen.h"
#include "interfaces/ScreenConventions.h"
#include "interfaces/SettingsScreen.h"
#include "interfaces/SquadInfoView.h"
#include "interfaces/StatisticsScreen.h"
#include "interfaces/SurrenderScreen.h"
#include "interfaces/TownScreen.h"
#include "platform/Engine.h"
#include "platform/Font.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/TextMesh.h"
#include "screens/MainMenuScreen.h"
#include "screens/StartScreen.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/WorldFixtures.h"
#include "ui/UIButton.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIElement.h"
#include "ui/UIManager.h"
#include "ui/UIMessageDialog.h"
#include "ui/UIResourcesBar.h"
#include "ui/UIStatesController.h"
#include "ui/UITimeBar.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/WorldMap.h"

namespace {

using platform::Node;
using platform::Vector2;
using platform::Vector3;

// The narrowest display the game supports is 4:3; the interface is always 640 units high.
constexpr int kSmallestWidth = 1024;
// Only the ratio of the two sizes enters the checks: Display multiplies its half height by 1024 /
// 768, about 1.333.
constexpr int kSmallestHeight = 768;
// Tolerance in interface units, granted on each side of a frame and once on a wrap width. With a
// wrap width of 20 a text 20.9 wide passes and one 21.1 wide is reported.
constexpr float kSlack = 1.0f;

// An upright rectangle in world coordinates. Texts, buttons, pictures and the display are all
// turned into this form, so they can be compared without regard to where their nodes hang in the
// tree.
struct Box
{
    float left, bottom, right, top;
    // The slack applies to each edge separately: a frame from 0 to 100 still holds a text from -1
    // to 101.
    bool Holds(const Box& inner) const
    {
        return inner.left >= left - kSlack && inner.right <= right + kSlack && inner.bottom >= bottom - kSlack &&
               inner.top <= top + kSlack;
    }
    // Takes no slack, unlike Holds, and counts the edges as inside. It serves to choose the
    // picture behind a text, not to judge the fit.
    bool Contains(Vector2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
    float area() const { return (right - left) * (top - bottom); }
};

// Drops the depth of the centre; Overflows compares z itself where it matters. The size must
// already be scaled to world units.
Box Around(Vector3 centre, Vector2 size)
{
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, centre.x + size.x * 0.5f, centre.y + size.y * 0.5f};
}

// Both conditions are needed: a node can be active and still lie on a layer other than the
// interface's. Texts, buttons and pictures all go through this test.
bool Shown(Node* n)
{
    return n->activeInHierarchy() && n->layer() == ui::UIElement::UI_LAYER;
}

// Climbs to the topmost node, past the root given to Overflows, so a reported path can begin above
// the interface root.
std::string PathOf(Node* n)
{
    std::string path = n->name();
    for (Node* p = n->parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

// Visits a node before its children and appends to out without clearing it. Inactive nodes are
// gathered too, so callers filter with Shown. The dynamic_cast also accepts derived components,
// which is how a PlaneEditor is found as a MeshEditor.
template <class T> void Collect(Node* n, std::vector<T*>& out)
{
    for (int i = 0; i < n->componentCount(); ++i)
        if (auto* c = dynamic_cast<T*>(n->component(i)))
            out.push_back(c);
    for (int i = 0; i < n->childCount(); ++i)
        Collect(n->child(i), out);
}

// The screen a node belongs to: its nearest controller (screen, dialog or bar), else the interface root.
Node* ScreenOf(Node* n, Node* root)
{
    // The walk starts at the node itself, so a node carrying a controller belongs to its own
    // screen. It stops before root, and root is the answer when no controller lies below it.
    for (Node* p = n; p && p != root; p = p->parent())
        for (int i = 0; i < p->componentCount(); ++i)
            if (dynamic_cast<ui::UIController*>(p->component(i)))
                return p;
    return root;
}

// A creature's picture is art drawn over a frame, never a frame itself.
bool InCreaturePicture(Node* n, Node* root)
{
    // Starts at the node itself as well, so the node that carries the preview counts as part of
    // the picture.
    for (Node* p = n; p && p != root; p = p->parent())
        if (p->GetComponent<ui::UICreaturePreview>())
            return true;
    return false;
}

// Every shown text under root that leaves its frame, as "path \"text\": what it leaves". A text's frames: the box
// it wraps to; the button it captions, or else the smallest shown picture of its own screen behind its centre; and
// always the display.
std::vector<std::string> Overflows(Node* root, const Box& display, int* checked = nullptr)
{
    // Both lists are gathered once for the whole tree, because each text without a button is
    // compared with the full list of pictures.
    std::vector<platform::TextMesh*> texts;
    std::vector<foundation::MeshEditor*> pictures;
    Collect(root, texts);
    Collect(root, pictures);
    std::vector<std::string> problems;
    for (platform::TextMesh* text : texts) {
        Node* n = text->node();
        if (!Shown(n) || text->text().empty() || !text->enabled())
            continue;
        // Counts only texts that are shown, enabled and not empty. The counter is added to, never
        // reset, so the caller starts it at zero.
        if (checked)
            ++*checked;
        const platform::Bounds b = text->bounds();
        const Box drawn{b.min().x, b.min().y, b.max().x, b.max().y};
        const std::string where = PathOf(n) + " \"" + text->text() + "\": ";
        // The wrap width is in the text's own units while the drawn box is in world units. A width
        // of 200 at scale 0.5 therefore allows 100 units, plus the slack.
        const float scale = n->lossyScale().x;
        // A width of zero means no wrapping and skips this check. Wrapping alone does not
        // guarantee the fit: a single word longer than the line, as in the "Unbreakable" case,
        // still sticks out.
        if (const auto* box = n->GetComponent<interfaces::TextBox>();
            box && box->width > 0.0f && drawn.right - drawn.left > box->width * scale + kSlack)
            problems.push_back(where + "wider than its wrap width " + std::to_string(box->width));
        // Takes the nearest button at or above the text, below root. The loop ends as soon as one
        // is found, so an outer button never replaces an inner one.
        ui::UIButton* button = nullptr;
        for (Node* p = n; p && p != root && !button; p = p->parent())
            button = p->GetComponent<ui::UIButton>();
        // A text under a button is never matched with a picture, even when the button's own node
        // is not shown; then only the wrap width and the display limit it.
        if (button && Shown(button->node())) {
            // A button's size is unscaled, so it is multiplied by the world scale. The x scale
            // serves both directions, which relies on interface nodes being scaled evenly.
            const Box frame = Around(button->node()->position(), button->size * button->node()->lossyScale().x);
            if (!frame.Holds(drawn))
                problems.push_back(where + "leaves its button " + PathOf(button->node()));
        } else if (!button) {
            Node* screen = ScreenOf(n, root);
            // The picture is looked for behind the middle of the drawn text, not behind the node's
            // position, since the two differ when a text is not anchored at its centre.
            const Vector2 centre((drawn.left + drawn.right) * 0.5f, (drawn.top + drawn.bottom) * 0.5f);
            // best is either null or points at candidate, which lives outside the loop because
            // frame ends with each pass. Null means that no picture has qualified yet.
            const Box* best = nullptr;
            Box candidate{};
            std::string bestPath;
            for (foundation::MeshEditor* picture : pictures) {
                Node* p = picture->node();
                // A picture qualifies only if it is shown, is another node, belongs to the same
                // screen and has a larger z, which means farther from the viewer. Without the
                // screen test a text could be measured against the panel of a different dialog
                // that happens to lie behind it.
                if (!Shown(p) || p == n || ScreenOf(p, root) != screen || p->position().z <= n->position().z ||
                    InCreaturePicture(p, root))
                    continue;
                const Box frame = Around(p->position(), picture->size() * p->lossyScale().x);
                // The smallest frame wins whatever the order of the list. With a panel of 600 by
                // 400 (240000) and a plate of 200 by 40 (8000) both behind the centre, the plate
                // is kept; of two equal areas the first one stays.
                if (!frame.Contains(centre) || (best && frame.area() >= best->area()))
                    continue;
                candidate = frame;
                best = &candidate;
                bestPath = PathOf(p);
            }
            // Without a qualifying picture there is no frame to leave, and the text is held only
            // to its wrap width and the display.
            if (best && !best->Holds(drawn))
                problems.push_back(where + "leaves the picture behind it " + bestPath);
        }
        // Runs for buttons and plain texts alike, and apart from the checks above, so one text can
        // add up to three lines.
        if (!display.Holds(drawn))
            problems.push_back(where + "leaves the 4:3 display");
    }
    return problems;
}

// An empty list gives an empty string, which the checker's own test relies on when it expects a
// case to fit.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

// Fixture that fixes the display at 4:3 and offers the helpers the tests share. The helpers reach
// the running interface through UIManager::current and Localizator::Find, so a scene with both has
// to be loaded before Check is called.
class TextFitTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        // The engine comes first, then the screen size, then one frame, so that the size is in
        // place before a test loads its scene.
        EngineTest::SetUp();
        platform::InputInjection::ScreenSize(kSmallestWidth, kSmallestHeight);
        platform::Engine::Step();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the registered resources go before the base class
        // tears down.
        platform::Resources::ClearRegistrations();
        EngineTest::TearDown();
    }

    // The display as the interface camera sees it.
    static Box Display()
    {
        // SIZE is half the height of the interface. With 320 the half width is 320 * 1024 / 768,
        // about 426.67; the checker's own test uses this box rounded to 426.
        const float halfHeight = ui::UIManager::SIZE;
        const float halfWidth = halfHeight * static_cast<float>(kSmallestWidth) / static_cast<float>(kSmallestHeight);
        // Without a manager or a camera the box stays centred on the origin.
        Vector3 at(0.0f);
        if (ui::UIManager* manager = ui::UIManager::current())
            if (platform::Camera* camera = manager->uiCamera.get())
                at = camera->node()->position();
        return {at.x - halfWidth, at.y - halfHeight, at.x + halfWidth, at.y + halfHeight};
    }

    // Lets the screens' animations settle, then reports what overflows; a screen that was filled must show text.
    void Check(const std::string& what, bool filled = true)
    {
        platform::Engine::StepFrames(40);
        ui::UIManager* manager = ui::UIManager::current();
        // A fatal assertion leaves only this helper, not the test that called it, so the caller
        // goes on to its next screen.
        ASSERT_NE(manager, nullptr);
        int checked = 0;
        // The search starts at the manager's node, so whatever else is still shown at that moment
        // is measured along with the screen just filled.
        const std::vector<std::string> problems = Overflows(manager->node(), Display(), &checked);
        // A filled screen that shows no text at all proves nothing.
        if (filled) {
            EXPECT_GT(checked, 0) << what;
        }
        EXPECT_TRUE(problems.empty()) << "language " << foundation::Localizator::Find()->language() << ", " << what
                                      << ":\n"
                                      << Joined(problems);
    }

    // Every state the interface root lists, shown in turn with what its screens wrote at their first frame.
    void CheckEveryState(const std::string& scene)
    {
        ui::UIStatesController* states = ui::UIManager::current()->node()->GetComponent<ui::UIStatesController>();
        ASSERT_NE(states, nullptr);
        // The names are copied before the first Show, so the loop does not depend on the
        // controller's list while screens switch and frames run.
        std::vector<std::string> names;
        for (const auto& state : states->states)
            names.push_back(state.name);
        for (const std::string& name : names) {
            states->Show(name);
            // Passes false for filled because a state may consist of pictures alone; its texts are
            // still measured if it has some.
            Check(scene + " state " + name, false);
        }
    }

    // Returns the text in the language set at the time of the call. The tests therefore look texts
    // up inside their language loops, after the switch.
    static std::string Text(const char* tag) { return foundation::Localizator::GetTextByTag(tag); }

    // Reading the language back proves that the switch took effect; otherwise the second pass
    // could measure the first language again unnoticed.
    static void UseLanguage(int language)
    {
        ASSERT_NE(foundation::Localizator::Find(), nullptr);
        foundation::Localizator::Find()->SetLanguage(language);
        ASSERT_EQ(foundation::Localizator::Find()->language(), language);
    }
};

// The checker itself, on a small interface: a caption wider than its button, a text past the panel behind it, a
// text wider than its wrap width and a text beyond the edge of a 4:3 display are each reported; texts that fit are
// not.
TEST_F(TextFitTest, OverflowsAreFoundInButtonsPanelsWrapBoxesAndAtTheDisplayEdge)
{
    // One hand-made interface and the problem it should produce. found is matched as a part of the
    // report, while nullptr demands a report that is entirely empty.
    struct Case
    {
        const char* name;
        std::string text;
        bool inButton;
        Vector2 frame;     // the button's or the panel's size
        Vector3 at;        // the label's position
        float wrapWidth;   // 0: none
        const char* found; // nullptr: fits
    };
    // The frames are chosen to single out one rule each. The last panel is 1600 wide and reaches
    // from -800 to 800, so it holds the label at x = 500, and only the display edge at 426 is
    // crossed. The wrap case has a panel of 600 by 200 around it, so only its width of 20 is
    // exceeded.
    const Case cases[] = {
        {"short caption", "Ok", true, {200.0f, 64.0f}, {0.0f, 0.0f, -1.0f}, 0.0f, nullptr},
        {"long caption",
         "A caption far too long for it",
         true,
         {100.0f, 64.0f},
         {0.0f, 0.0f, -1.0f},
         0.0f,
         "leaves its button"},
        {"text on a panel", "Fits", false, {300.0f, 80.0f}, {0.0f, 0.0f, -1.0f}, 0.0f, nullptr},
        {"text past its panel",
         "This line runs past the panel",
         false,
         {120.0f, 80.0f},
         {0.0f, 0.0f, -1.0f},
         0.0f,
         "leaves the picture behind it"},
        {"wrap box too narrow",
         "Unbreakable",
         false,
         {600.0f, 200.0f},
         {0.0f, 0.0f, -1.0f},
         20.0f,
         "wider than its wrap width"},
        {"beyond the 4:3 edge",
         "Edge",
         false,
         {1600.0f, 640.0f},
         {500.0f, 0.0f, -1.0f},
         0.0f,
         "leaves the 4:3 display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* screen = Node::Create("Screen");
        screen->SetLayer(ui::UIElement::UI_LAYER);
        Node* holder = screen;
        // A caption is a child of its button and is found by walking up the tree. A panel is a
        // sibling of its label and can only be found by position, with the label at z = -1 in
        // front of the panel at 0.
        if (c.inButton) {
            holder = Node::Create("Button", screen);
            holder->SetLayer(ui::UIElement::UI_LAYER);
            holder->AddComponent<ui::UIButton>()->size = c.frame;
        } else {
            Node* panel = Node::Create("Panel", screen);
            panel->SetLayer(ui::UIElement::UI_LAYER);
            panel->AddComponent<platform::MeshFilter>();
            panel->AddComponent<platform::MeshRenderer>();
            panel->AddComponent<foundation::PlaneEditor>()->sizeSource = c.frame;
        }
        Node* label = Node::Create("Label", holder);
        label->SetLayer(ui::UIElement::UI_LAYER);
        label->SetLocalPosition(c.at);
        auto* mesh = label->AddComponent<platform::TextMesh>();
        mesh->SetFont(platform::Font::Fallback());
        mesh->characterSize = 10.0f;
        if (c.wrapWidth > 0.0f)
            label->AddComponent<interfaces::TextBox>()->width = c.wrapWidth;
        mesh->SetText(c.text);
        // No frame is stepped between SetText and this call, so the bounds have to be current as
        // soon as the text is set. The display is given as numbers because this test loads no
        // scene with a camera.
        const std::string found = Joined(Overflows(screen, Box{-426.0f, -320.0f, 426.0f, 320.0f}));
        if (c.found)
            EXPECT_NE(found.find(c.found), std::string::npos) << found;
        else
            EXPECT_TRUE(found.empty()) << found;
        // Removes the whole small interface, since the next case builds its own.
        platform::Destroy(screen);
    }
}

// Builds a creature with wide numbers and the name its kind has in the rules. "Peasant" stands in
// when no rules are loaded, the kind lies beyond the table or its entry is empty, so the rules
// must be loaded first for the real names to be measured.
std::shared_ptr<gamedata::Creature> Creature(gamedata::Creature::Kind kind, gamedata::Creature::Ability ability)
{
    auto c = std::make_shared<gamedata::Creature>();
    const gamedata::RulesTables* rules = gamedata::RulesTables::current();
    c->kind = kind;
    c->name = "Peasant";
    if (rules && static_cast<size_t>(kind) < rules->creatures.size() && rules->creatures[static_cast<size_t>(kind)])
        c->name = rules->creatures[static_cast<size_t>(kind)]->name;
    c->hitpoins = 9999.0f;
    c->minDamage = 999.0f;
    c->maxDamage = 9999.0f;
    c->speed = 99;
    c->ability = ability;
    return c;
}

// Each screen built so far, in each language, filled with the longest texts it is given in play: every dialog text
// of the table, the largest numbers the counters show, every creature and ability in the squad bubble.
TEST_F(TextFitTest, EveryScreenHoldsItsLongestTextsInBothLanguagesOnA43Display)
{
    ASSERT_TRUE(gamedata::RulesTables::Load());
    content::RegisterScenes();
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        // Set before the scenes load, so that texts the screens write in their first frames are in
        // this language too. Both scenes are loaded anew for each language.
        UseLanguage(language);

        platform::SceneManager::LoadScene("Menu");
        platform::Engine::StepFrames(3);
        CheckEveryState("Menu");
        // The menu, its dialog and the start screen are checked only if they are found, whereas
        // the HUD and the screens after it are required.
        if (auto* menu = platform::FindFirst<screens::MainMenuScreen>())
            if (interfaces::ConfirmDialog* rate = menu->rateDialog.get()) {
                rate->Show(Text("RateMe"), Text("RateMeDialog"), nullptr);
                Check("RateDialog");
            }
        if (auto* start = platform::FindFirst<screens::StartScreen>()) {
            for (int32_t character = 0; character < start->charactersCount(); ++character)
                for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
                    start->Show({});
                    start->SelectCharacter(character);
                    start->SelectDifficulty(difficulty);
                    Check("StartScreen hero " + std::to_string(character) + " difficulty " +
                          std::to_string(difficulty));
                }
        }

        platform::SceneManager::LoadScene("Screens");
        platform::Engine::StepFrames(3);
        CheckEveryState("Screens");
        auto* hud = platform::FindFirst<interfaces::HUD>();
        ASSERT_NE(hud, nullptr);
        hud->controlBar->resourcesBar->SetValue(ui::UIResourcesBar::MAX_VALUE);
        hud->controlBar->timeBar->SetValues(999, 999);
        hud->Show();
        Check("HUD with the largest numbers");

        const char* messages[] = {"CapitalDialog",    "DefeatedDialog",      "NoMoneyDialog",  "KingDialog",
                                  "CastleNoCatapult", "CannotDiggingDialog", "AlreadyDugHere", "FoundNothingHere",
                                  "NobodyIsHere",     "QuestCompleted",      "TimeIsOver",     "RateMeDialog"};
        for (const char* tag : messages) {
            hud->messageDialog->Show(Text("Quest"), Text(tag), nullptr);
            Check(std::string("MessageDialog ") + tag);
        }
        const std::pair<const char*, const char*> questions[] = {
            {"Skip", "SkipDialog"},       {"Quit", "QuitDialog"},       {"Digging", "DiggingDialog"},
            {"Castle", "CastleDialog"},   {"Village", "VillageDialog"}, {"Dungeon", "DungeonDialog"},
            {"Dialog", "MorthaneDialog"}, {"RateMe", "RateMeDialog"},   {"Surrender", "NoMoneySurrenderDialog"}};
        for (const auto& [title, text] : questions) {
            hud->confirmDialog->Show(Text(title), Text(text), nullptr);
            Check(std::string("ConfirmDialog ") + text);
        }

        auto* loading = platform::FindFirst<interfaces::LoadingScreen>();
        ASSERT_NE(loading, nullptr);
        loading->ShowLoadingScreen(0.5f);
        Check("LoadingScreen loading");
        loading->ShowGeneratingScreen(0.5f);
        Check("LoadingScreen generating");

        auto* final = platform::FindFirst<interfaces::FinalScreen>();
        ASSERT_NE(final, nullptr);
        // Each title goes through both forms of Show: the one with a score and a ladder, and the
        // one without. That makes four layouts per language.
        for (const char* title : {"Victory", "GameOver"}) {
            final->Show(Text(title), 0, interfaces::FinalScreen::MAX_SCORE,
                        {interfaces::FinalScreen::MAX_SCORE, interfaces::FinalScreen::MAX_SCORE - 1, 88888888, 77777777,
                         66666666},
                        0, {});
            Check(std::string("FinalScreen victory, title ") + title);
            final->Show(Text(title), {});
            Check(std::string("FinalScreen defeat, title ") + title);
        }

        auto* command = platform::FindFirst<interfaces::PlayerBattleScreen>();
        ASSERT_NE(command, nullptr);
        command->ShowCommandMode(true);
        Check("PlayerBattleScreen");
        using Ability = gamedata::Creature::Ability;
        // Pairs each kind with each of the ten abilities, since the name and the ability share one
        // bubble. Overflows is called directly after two frames, where Check would let 40 pass for
        // each pair.
        for (int kind = 0; kind < gamedata::Creature::KINDS_COUNT; ++kind)
            for (Ability ability :
                 {Ability::NoAbility, Ability::RangedAttack, Ability::HiddenAttack, Ability::LifeDrain,
                  Ability::MagicResistance, Ability::SeaWolf, Ability::Retaliation, Ability::Regeneration,
                  Ability::HolyAttack, Ability::NoMeleePenalty}) {
                const auto creature = Creature(static_cast<gamedata::Creature::Kind>(kind), ability);
                interfaces::SquadInfoView::Squad squad;
                // The squad holds a plain pointer, so the shared pointer above must outlive the
                // frames and the measuring that follow.
                squad.creature = creature.get();
                squad.health = 9999.0f;
                squad.morale = gamedata::Creature::Morale::High;
                squad.attack = 0.9f;
                squad.speed = 99;
                command->squadInfoView->Show(squad);
                platform::Engine::StepFrames(2);
                const std::vector<std::string> problems = Overflows(ui::UIManager::current()->node(), Display());
                EXPECT_TRUE(problems.empty()) << "squad bubble, kind " << kind << ":\n" << Joined(problems);
            }
        // Screens the builder does not make yet are checked once it does.
        if (ui::UIMessageDialog* message = command->messageDialog.get()) {
            message->Show(Text("NoTargetsForSpell"), true);
            Check("battle message");
        }
        if (interfaces::MessageDialog* tutorial = command->tutorialScreen.get()) {
            tutorial->Show(Text("Battle"), Text("TutorialBattle"), nullptr);
            Check("battle tutorial");
        }

        std::vector<gamedata::MagicScroll::Pack> packs;
        for (const char* name : {"Armor", "Dispel", "Fireball", "Haste", "Heal", "Poison", "Sleep", "Slow"}) {
            auto scroll = std::make_shared<gamedata::MagicScroll>();
            scroll->name = name;
            // Taken before the push, so the ids run from 0 to 7 in the order of the names.
            scroll->id = static_cast<int32_t>(packs.size());
            scroll->icon = "ui/icons";
            packs.push_back({scroll, 99});
        }
        command->magicScreen->Show(packs, nullptr, nullptr);
        Check("MagicScreen");
        command->surrenderScreen->Show(99999, Text("SurrenderDialog"), nullptr);
        Check("SurrenderScreen with a ransom");
        command->surrenderScreen->Show(Text("NoMoneySurrenderDialog"), nullptr);
        Check("SurrenderScreen without money");

        auto* statistics = platform::FindFirst<interfaces::StatisticsScreen>();
        ASSERT_NE(statistics, nullptr);
        std::vector<gamedata::SquadInfo> losses;
        for (int kind = 0; kind < 5; ++kind) {
            gamedata::SquadInfo info;
            // Picks kinds 3, 7, 11, 15 and 19, a spread over the enumeration, which therefore has
            // to reach at least 19.
            info.kind = static_cast<gamedata::Creature::Kind>(kind * 4 + 3);
            info.amount = 99999;
            losses.push_back(info);
        }
        for (bool victory : {true, false}) {
            statistics->SetStatistics(victory, interfaces::StatisticsScreen::MAX_VALUE,
                                      interfaces::StatisticsScreen::MAX_VALUE, losses, losses);
            statistics->Show();
            Check(victory ? "StatisticsScreen victory" : "StatisticsScreen defeat");
        }
    }
}

// The World scene as a new game opens it: every state of its interface, the capital's message it starts on, and the
// HUD with the largest numbers its bar shows.
TEST_F(TextFitTest, TheWorldSceneHoldsItsTextsInBothLanguages)
{
    ASSERT_TRUE(gamedata::RulesTables::Load());
    content::RegisterScenes();
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        // The language goes into the settings before the scene loads, because the world is opened
        // and generated before UseLanguage is called below.
        platform::Settings().SetInt(foundation::Localizator::LANGUAGE_KEY, language);
        platform::SceneManager::LoadScene("World");
        // A frame of zero length makes the scene's objects available without advancing time. The
        // template list and the seed are then changed before PumpUntil runs the frames in which
        // the world is made.
        platform::Engine::Step(0.0f);
        worldmap::WorldMap* map = worldmap::WorldMap::Find();
        ASSERT_NE(map, nullptr);
        // Leaves only the small template. The name has to match exactly, or the generator is left
        // with no template at all.
        std::erase_if(map->mapTemplates, [](const platform::Ref<worldgen::MapTemplate>& t) {
            return t->node()->name() != "Map Template small";
        });
        // A fixed seed gives both languages the same world to measure.
        map->generator->seed = 5;
        auto* demo = platform::FindFirst<content::WorldDemo>();
        ASSERT_NE(demo, nullptr);
        ASSERT_TRUE(testing_support::PumpUntil([demo] { return demo->ready(); }, 100000));
        UseLanguage(language);
        auto* hud = platform::FindFirst<interfaces::HUD>();
        ASSERT_NE(hud, nullptr);
        // Looked at before CheckEveryState, which switches the interface through its states and
        // would lose the message the world opens with.
        if (hud->capitalScreen->show())
            Check("World capital message");
        CheckEveryState("World");
        hud->controlBar->resourcesBar->SetValue(ui::UIResourcesBar::MAX_VALUE);
        hud->controlBar->timeBar->SetValues(999, 999);
        hud->Show();
        Check("World HUD with the largest numbers");
        const std::pair<const char*, const char*> questions[] = {
            {"Skip", "SkipDialog"}, {"Quit", "QuitDialog"}, {"Digging", "DiggingDialog"}};
        for (const auto& [title, text] : questions) {
            hud->confirmDialog->Show(Text(title), Text(text), nullptr);
            Check(std::string("World ConfirmDialog ") + text);
        }
        hud->messageDialog->Show(Text("Quest"), Text("CannotDiggingDialog"), nullptr);
        Check("World MessageDialog");

        // The world's own screens as its buildings and hero fill them: every town's name and news, every castle's
        // garrison, every village's quest and recruits, the hero sheet and each pair of skills on the promotion.
        auto* player = platform::FindFirst<adventure::PlayerController>();
        ASSERT_NE(player, nullptr);
        gamedata::PlayerDataProvider* provider = player->dataProvider.get();
        ASSERT_NE(provider, nullptr);
        // Accepts whatever arguments it is given and does nothing, so one object can stand for
        // callbacks of different signatures.
        const auto none = [](auto&&...) {};
        hud->heroScreen->Show(provider, none, none, none, none);
        Check("World HeroScreen");
        // Read from the hero sheet just shown, so the sheet has to be filled before the promotion
        // screen can carry the hero's real title.
        const std::string rank = hud->heroScreen->heroTitleText->text();
        const auto skills = provider->GetPlayerSkillsInfo();
        // Goes through the skills two at a time: 0 with 1, then 2 with 3. Testing i + 1 keeps the
        // second index in range and makes an empty list skip the loop.
        for (size_t i = 0; i + 1 < skills.size(); i += 2) {
            hud->promotionScreen->Show(rank, {skills[i], skills[i + 1]}, none);
            Check("World PromotionScreen skills " + std::to_string(i));
        }
        hud->settingsScreen->Show(2, 2, none, none);
        Check("World SettingsScreen");
        const auto towns = platform::FindAll<adventure::Town>();
        const auto castles = platform::FindAll<adventure::Castle>();
        const auto villages = platform::FindAll<adventure::Village>();
        // Without at least one of each kind of building the loops below would pass having measured
        // nothing.
        EXPECT_FALSE(towns.empty() || castles.empty() || villages.empty());
        for (adventure::Town* town : towns) {
            hud->townScreen->Show(town->screenModel(), provider, none, none, none);
            Check("World TownScreen " + hud->townScreen->headerText->text());
        }
        for (adventure::Castle* castle : castles) {
            hud->castleScreen->Show(castle->screenModel(), provider, none, none);
            Check("World CastleScreen " + hud->castleScreen->headerText->text());
        }
        for (adventure::Village* village : villages) {
            hud->questScreen->Show(village, provider, none);
            Check("World QuestScreen " + village->GetQuestTag());
            // The recruit screen reports whether it opened; a village for which it does not is
            // checked on its quest alone.
            if (hud->recruitScreen->Show(village, provider, none))
                Check("World RecruitScreen " + village->GetQuestTag());
        }
    }
}

// The debug battle until the player's first turn: every state of its interface, the command bar, the spell picker
// and the surrender question as the battle fills them.
TEST_F(TextFitTest, TheBattleSceneHoldsItsTextsInBothLanguages)
{
    // The rules come first because the two calls after them work from the loaded tables.
    ASSERT_TRUE(gamedata::RulesTables::Load());
    gamedata::RulesTables::RegisterScenarioResourcesTemplate();
    ASSERT_TRUE(content::LoadModelTemplates(*gamedata::RulesTables::current()));
    platform::Settings().SetInt(battle::BattleScenario::TUTORIAL_KEY, 1);
    content::RegisterScenes();
    // Registered once, but the builder runs at each load, so each language gets a fresh battle.
    // The squads are set inside it, before the scenario sees its first frame, and their 9999
    // creatures give four-digit counts.
    platform::SceneManager::Register("TextFit.Battle", [](platform::Scene& scene) {
        content::BuildDebugBattleScene(scene, gamedata::BattleData::Setting::Forest);
        auto* scenario = scene.FindNode("BattleScenario")->GetComponent<battle::BattleScenario>();
        scenario->debugSquads = true;
        scenario->debugPlayerSquads = {gamedata::Squad(gamedata::Creature::Kind::Pikeman, 9999),
                                       gamedata::Squad(gamedata::Creature::Kind::Archer, 9999)};
        scenario->debugEnemySquads = {gamedata::Squad(gamedata::Creature::Kind::Peasant, 9999),
                                      gamedata::Squad(gamedata::Creature::Kind::Goblin, 9999)};
    });
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        platform::SceneManager::LoadScene("TextFit.Battle");
        platform::Engine::StepFrames(3);
        auto* command = platform::FindFirst<interfaces::PlayerBattleScreen>();
        ASSERT_NE(command, nullptr);
        // The battle has to run until the command bar appears, which marks the player's turn; the
        // screens below are filled from that running battle.
        ASSERT_TRUE(testing_support::PumpUntil([command] { return command->show(); }, 5000))
            << "the player's side never had a turn";
        // The bar's buttons are icons; what it shows in text is the squads' bubble, checked on the gallery.
        Check("Battle command bar", false);
        CheckEveryState("Battle");
        auto* player = platform::FindFirst<battle::PlayerBattleController>();
        ASSERT_NE(player, nullptr);
        // Unlike the made-up packs of the gallery, these scrolls and the ransom below come from
        // the battle's own player.
        command->magicScreen->Show(player->dataProvider->GetScrollsPacks(player->scrolls()), nullptr, nullptr);
        Check("Battle MagicScreen");
        command->surrenderScreen->Show(player->CalculateRansom(), Text("SurrenderDialog"), nullptr);
        Check("Battle SurrenderScreen");
    }
}

// The Final scene started alone shows its made-up victory; then every state, and both outcomes at the score cap.
TEST_F(TextFitTest, TheFinalSceneHoldsItsTextsInBothLanguages)
{
    ASSERT_TRUE(gamedata::RulesTables::Load());
    content::RegisterScenes();
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        platform::SceneManager::LoadScene("Final");
        platform::Engine::StepFrames(3);
        // Comes before the states are switched, since this is the only moment the scene still
        // shows what it set up by itself.
        Check("Final as it opens");
        CheckEveryState("Final");
        auto* final = platform::FindFirst<interfaces::FinalScreen>();
        ASSERT_NE(final, nullptr);
        // Sized from the screen's own rows, so each row of the ladder gets the widest score
        // however many there are.
        std::vector<int32_t> ladder(final->laderFields.size(), interfaces::FinalScreen::MAX_SCORE);
        for (const char* title : {"Victory", "GameOver"}) {
            final->Show(Text(title), 1, interfaces::FinalScreen::MAX_SCORE, ladder, 0, {});
            Check(std::string("Final victory, title ") + title);
            final->Show(Text(title), {});
            Check(std::string("Final defeat, title ") + title);
        }
    }
}

} // namespace
