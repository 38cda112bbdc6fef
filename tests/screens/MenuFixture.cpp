/*
 * Builds the menu's screens from bare nodes and wires them together by pointer, so that tests can
 * run them without scene data. SetUp prepares the heroes and flags, the Register functions supply
 * what the screens look up by name, and BuildMenu turns it all into four screens, each in its own
 * state. A test that changes heroes or flags has to do so before BuildMenu, which hands them to
 * the screens. Afterwards the fixture's raw pointers lead to components that belong to nodes, so
 * they are good only until the scene goes away.
 */
#include "tests/screens/MenuFixture.h"

#include <algorithm>

#include "foundation/Achievement.h"
#include "foundation/AppStoreController.h"
#include "foundation/Localizator.h"
#include "foundation/MeshEditor.h"
#include "platform/Engine.h"
#include "platform/Font.h"
#include "platform/Input.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "ui/UIDefaultButtonView.h"
#include "ui/UIDynamicButtonView.h"
#include "ui/UIIndicator.h"
#include "ui/UILayer.h"
#include "ui/UIProgressBar.h"
#include "ui/UIView.h"

namespace menu_test {

void MenuTest::SetUp()
{
    InterfaceTest::SetUp();
    heroes = std::make_shared<gamedata::PlayerHeroesSystem>();
    heroes->characters = {{"Knight", 0, {0, 1}}, {"Wizard", 1, {2}}, {"Ranger", 2, {3, 4}}};
    // The counter and the flags are reset and not just filled, because a table test runs SetUp
    // repeatedly on the same fixture object. Without the clear, a second run would end with four
    // flags.
    worldBuilds = 0;
    flags.clear();
    for (int i = 0; i < 2; ++i)
        flags.push_back(std::make_shared<platform::Texture2D>(2, 2));
}

void MenuTest::TearDown()
{
    // Templates are registered statically and would outlive the test. A leftover achievements list
    // would then be found by a case that expects none.
    platform::Resources::ClearRegistrations();
    InterfaceTest::TearDown();
}

void MenuTest::RegisterLocalizator()
{
    platform::Resources::RegisterTemplate("Localizator", [] {
        Node* n = Node::Create("LocalizatorResource");
        auto* l = n->AddComponent<foundation::Localizator>();
        auto data = std::make_shared<foundation::LocalizatorData>();
        data->categories = {{"MainMenu",
                             false,
                             {{"NewGame", false, {"New game", "Новая игра"}},
                              {"ResumeGame", false, {"Resume", "Продолжить"}},
                              {"Start", false, {"Start", "Начать"}},
                              {"Easy", false, {"Easy", "Легко"}},
                              {"Knight", false, {"Knight", "Рыцарь"}}}}};
        l->data = data;
        // The number beside a language is its place in the text lists above: for NewGame, 0 gives
        // "New game" and 1 gives the Russian text.
        l->languages = {{"English", 0}, {"Russian", 1}};
        return n;
    });
}

void MenuTest::RegisterRateResources(bool withNovice)
{
    // withNovice is captured by value because the lambda is kept and runs after this function has
    // returned.
    platform::Resources::RegisterTemplate("AchievementsController", [withNovice] {
        Node* n = Node::Create("AchievementsController");
        auto* controller = n->AddComponent<foundation::AchievementsController>();
        // This achievement is there in both variants and comes first. The list is therefore never
        // empty, and the novice has to be found by looking through it and not by taking the first
        // entry.
        auto* other = n->AddComponent<foundation::Achievement>();
        other->id = "achievement.other";
        controller->achievements.emplace_back(other);
        if (withNovice) {
            auto* novice = n->AddComponent<foundation::NoviceAchievement>();
            novice->id = "achievement.novice";
            controller->achievements.emplace_back(novice);
        }
        return n;
    });
    platform::Resources::RegisterTemplate("AppStoreController", [] {
        Node* n = Node::Create("AppStoreController");
        auto* links = n->AddComponent<foundation::AppStoreController>();
        // The two links differ, so a test can tell which one was opened.
        links->androidAppUrl = "store://game";
        links->androidMoreGamesUrl = "store://maker";
        return n;
    });
}

void MenuTest::RegisterWorld()
{
    // Four steps, so that the load's progress is seen on its way.
    std::vector<platform::SceneManager::BuildStep> steps(4, [](platform::Scene&) {});
    // The count goes up in the last step, so worldBuilds tells how many loads ran to the end, not
    // how many began. The lambda holds this, so the fixture has to outlive a running load.
    steps.back() = [this](platform::Scene&) { ++worldBuilds; };
    platform::SceneManager::Register("World", steps);
}

void MenuTest::BuildMenu(float loadingAppear, int previews)
{
    // Children before their screen, so that every screen's first frame sees its widgets.
    Node* startNode = ScreenNode("StartScreen");
    // The start screen is built before the menu because the menu is given a pointer to it further
    // down; the same goes for the loading screen and the rate dialog.
    start = startNode->AddComponent<screens::StartScreen>();
    start->view = startNode->GetComponent<ui::UILayer>();
    start->rootControler = states;
    start->titleLabel = Label(startNode, "Title", Vector3(0.0f, 200.0f, -1.0f));
    start->backButton = Button(startNode, "Back", Vector2(-450.0f, 250.0f));
    start->startButton = Button(startNode, "Start", Vector2(0.0f, -250.0f));
    start->leftButton = Button(startNode, "Left", Vector2(-300.0f, 0.0f));
    start->rightButton = Button(startNode, "Right", Vector2(300.0f, 0.0f));
    for (int i = 0; i < 3; ++i) {
        Node* t = Node::Create("Tab" + std::to_string(i), startNode);
        // Puts the tabs at x -150, 0 and 150. At 120 wide they leave gaps of 30, so a click on one
        // tab cannot land on its neighbour.
        t->SetLocalPosition(Vector3(-150.0f + 150.0f * static_cast<float>(i), 150.0f, -1.0f));
        auto* look = t->AddComponent<ui::UITextButtonView>();
        look->label = Label(t, "Caption");
        auto* tab = t->AddComponent<ui::UITabButton>();
        tab->size = Vector2(120.0f, 40.0f);
        tab->view = look;
        start->difficultyTabs.emplace_back(tab);
    }
    Node* previewNode = Node::Create("Preview", startNode);
    auto* preview = previewNode->AddComponent<ui::UICreaturePreview>();
    // A negative count means one picture for each hero, three with the heroes from SetUp. A count
    // of zero or more is used as it is, which lets a test have more or fewer pictures than heroes.
    const size_t pictures = previews < 0 ? heroes->characters.size() : static_cast<size_t>(previews);
    for (size_t i = 0; i < pictures; ++i) {
        Node* picture = Node::Create("Hero" + std::to_string(i), previewNode);
        // One node fills the three node fields of an element.
        preview->elements.push_back({picture->name(), picture, picture, picture, {}});
    }
    start->previewView = preview;
    for (int i = 0; i < 2; ++i) {
        Node* icon = Node::Create("Slot" + std::to_string(i), startNode);
        start->slotIcons.emplace_back(icon->AddComponent<ui::UIView>());
    }
    start->heroesSystem = heroes;
    auto progress = std::make_shared<gamedata::PlayerProgressSystem>();
    // Ids 0 to 4 cover the numbers in the heroes' lists from SetUp.
    for (int i = 0; i < 5; ++i) {
        gamedata::PlayerProgressSystem::Skill skill;
        skill.id = i;
        skill.name = "Skill" + std::to_string(i);
        // Built from the name, so skill 3 is "Skill3" with the icon "icons/Skill3".
        skill.icon = "icons/" + skill.name;
        progress->skills.push_back(skill);
    }
    start->progressSystem = progress;

    Node* loadingNode = ScreenNode("LoadingScreen");
    loading = loadingNode->AddComponent<interfaces::LoadingScreen>();
    loading->view = loadingNode->GetComponent<ui::UILayer>();
    loading->rootControler = states;
    loading->textLabel = Label(loadingNode);
    loading->progressBar = loadingNode->AddComponent<ui::UIProgressBar>();
    // With 0 no animation is attached at all, rather than one of zero length. Tests of double
    // presses pass 0.5 to get a time span in which the screen is still coming in.
    if (loadingAppear > 0.0f) {
        auto* appear = loadingNode->AddComponent<TimedAnimation>();
        appear->duration = loadingAppear;
        loading->appearAnimation = appear;
    }

    Node* rateNode = ScreenNode("RateDialog");
    rate = rateNode->AddComponent<interfaces::ConfirmDialog>();
    rate->view = rateNode->GetComponent<ui::UILayer>();
    rate->rootControler = states;
    rate->headerText = Label(rateNode, "Header", Vector3(0.0f, 100.0f, -1.0f));
    rate->textView = Label(rateNode, "Question", Vector3(0.0f, 40.0f, -1.0f));
    rate->confirmButton = Button(rateNode, "Yes", Vector2(-100.0f, -100.0f));
    rate->cancelButton = Button(rateNode, "No", Vector2(100.0f, -100.0f));

    Node* menuNode = ScreenNode("MainMenuScreen");
    menu = menuNode->AddComponent<screens::MainMenuScreen>();
    menu->view = menuNode->GetComponent<ui::UILayer>();
    menu->rootControler = states;
    menu->resumeGameButton = Button(menuNode, "Resume", Vector2(0.0f, 200.0f));
    menu->newGameButton = Button(menuNode, "NewGame", Vector2(0.0f, -200.0f));
    Node* soundNode = Node::Create("Sound", menuNode);
    soundNode->SetLocalPosition(Vector3(450.0f, -250.0f, -1.0f));
    auto* soundLook = soundNode->AddComponent<ui::UIDynamicIndicatorButton>();
    Node* indicatorNode = Node::Create("States", soundNode);
    auto* indicator = indicatorNode->AddComponent<ui::UIIndicator>();
    for (const char* s : {"On", "Off"})
        indicator->states.emplace_back(Node::Create(s, indicatorNode)->AddComponent<ui::UIView>());
    soundLook->content = indicator;
    auto* sound = soundNode->AddComponent<ui::UIButton>();
    sound->size = Vector2(60.0f, 60.0f);
    sound->view = soundLook;
    menu->soundButton = sound;
    menu->moreGamesButton = Button(menuNode, "MoreGames", Vector2(-450.0f, -250.0f));

    // The language menu folds its two flags under its main button and slides them left.
    Node* languageNode = Node::Create("LanguageMenu", menuNode);
    languageNode->SetLocalPosition(Vector3(450.0f, 250.0f, -1.0f));
    auto* languageMenu = languageNode->AddComponent<ui::DynamicMenu>();
    languageMenu->size = Vector2(1000.0f, 100.0f);
    languageMenu->clear = true;
    languageMenu->mainButton = Button(languageNode, "Main", Vector2(0.0f), Vector2(60.0f, 60.0f));
    Node* viewNode = Node::Create("View", languageNode);
    viewNode->SetLocalPosition(Vector3(0.0f, 0.0f, 0.5f));
    auto* viewLayer = viewNode->AddComponent<ui::UILayer>();
    viewLayer->size = Vector2(1000.0f, 100.0f);
    viewLayer->clear = true;
    languageMenu->view = viewLayer;
    // Unfolding changes x alone, from 0 to -150; y and z equal the view's folded position set
    // above.
    languageMenu->viewUnfoldPosition = Vector3(-150.0f, 0.0f, 0.5f);
    for (int i = 0; i < 2; ++i) {
        Node* sub = Node::Create("Language" + std::to_string(i), viewNode);
        // The sub buttons sit at x 0 and -70 in the view, 10 apart at a width of 60. Unfolded,
        // they are centred 150 and 220 to the left of the main button, whose own edge is at -30,
        // so the three do not overlap. Folded, the first one lies right at the main button's
        // place.
        sub->SetLocalPosition(Vector3(-70.0f * static_cast<float>(i), 0.0f, -0.1f));
        auto* look = sub->AddComponent<ui::UIDynamicMenuButtonView>();
        look->view = sub->AddComponent<ui::UIView>();
        auto* button = sub->AddComponent<ui::UIButton>();
        button->size = Vector2(60.0f, 60.0f);
        button->view = look;
        languageMenu->subButtons.emplace_back(button);
    }
    // Tests step ten frames and then expect the menu to be unfolded, so a longer time here needs
    // more steps there.
    languageMenu->animationTime = 0.1f;
    menu->languageMenu = languageMenu;
    // The icons are handed over at this point; changing the fixture's flags afterwards does not
    // replace what the menu was given.
    menu->languageIcons = flags;
    menu->startScreen = start;
    menu->loadingScreen = loading;
    menu->rateDialog = rate;

    // Screens that fade out stay up, and take touches, while the loading screen comes in.
    for (ui::UIController* screen : std::initializer_list<ui::UIController*>{start, menu}) {
        // The list above spells out its element type because start and menu are pointers to
        // different classes, from which the compiler could not deduce a common one.
        auto* fade = screen->node()->AddComponent<TimedAnimation>();
        fade->duration = 0.3f;
        screen->disappearAnimation = fade;
    }
    // The state names repeat the node names, and tests compare ShownState with these strings, so a
    // renamed state has to be renamed there as well.
    AddState("MainMenuScreen", {menu});
    AddState("StartScreen", {start});
    AddState("LoadingScreen", {loading});
    AddState("RateDialog", {rate});
    for (Node* n : {startNode, loadingNode, rateNode, menuNode}) {
        // Activation waits until the pointers between the screens and the states are set, so that
        // no screen starts half wired.
        n->SetActive(true);
        // The layers begin hidden, so a screen that is visible later was brought up by its state
        // and not left over from building.
        n->GetComponent<ui::UILayer>()->SetShow(false);
    }
    // Lets the screens start and the menu make its first choice, such as giving way to the rate
    // dialog. Tests read the shown state straight after BuildMenu and rely on these frames.
    Step(2);
}

} // namespace menu_test
