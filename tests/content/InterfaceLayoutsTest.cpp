#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/LoadResult.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "screens/LayoutReader.h"
#include "screens/ScreenBindings.h"
#include "screens/ScreensBuilder.h"
#include "tests/content/GameScenesFixture.h"
#include "ui/UIBuilder.h"
#include "ui/UIManager.h"

namespace {

using platform::LoadError;
using platform::LoadResult;
using platform::Node;

// What an interface root must pass before it runs: its layouts read whole, every reference bound to a node of its
// kind, and its states sound.
LoadResult InterfaceProblems(Node* root)
{
    LoadResult found;
    if (const auto* report = root->GetComponent<screens::LayoutReport>())
        found.Add(report->problems);
    found.Add(ui::CheckInterface(root));
    return found;
}

std::vector<Node*> InterfaceRoots()
{
    std::vector<Node*> roots;
    for (ui::UIManager* manager : platform::FindAll<ui::UIManager>())
        roots.push_back(manager->node());
    return roots;
}

using InterfaceLayoutsTest = testing_support::GameScenesTest;

// Each scene is built by its own builder, as the game builds it.
TEST_F(InterfaceLayoutsTest, EveryScreenOfEverySceneIsReadWholeFromItsLayout)
{
    struct Case
    {
        const char* scene;
        std::vector<const char*> screens;
    };
    const Case cases[] = {
        {"World",
         {"HUD", "ControlBar", "MessageDialog", "CapitalScreen", "ConfirmDialog", "MenuConfirmDialog", "TownScreen",
          "CastleScreen", "RecruitScreen", "QuestScreen", "RewardScreen", "TreasureScreen", "PointerScreen",
          "HeroScreen", "CreatureDialog", "PromotionScreen", "SettingsScreen", "WorldMapScreen", "ArtifactMapScreen",
          "LoadingScreen", "LocalLoadingScreen"}},
        {"Battle",
         {"BattleScreen", "MagicScreen", "SurrenderScreen", "TutorialScreen", "PlayerBattleScreen", "StatisticsScreen",
          "LoadingScreen"}},
        {"Final", {"FinalScreen", "LoadingScreen"}},
        {"Menu", {"MainMenuScreen", "StartScreen", "RateDialog", "LoadingScreen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        platform::SceneManager::LoadScene(c.scene);
        platform::Engine::StepFrames(2);
        const std::vector<Node*> roots = InterfaceRoots();
        ASSERT_FALSE(roots.empty());
        for (Node* root : roots) {
            const LoadResult problems = InterfaceProblems(root);
            EXPECT_TRUE(problems.ok()) << problems.ToString();
        }
        for (const char* screen : c.screens) {
            bool found = false;
            for (Node* root : roots)
                found = found || root->FindChild(screen);
            EXPECT_TRUE(found) << screen;
        }
    }
}

// The check above is the one that finds a broken layout: the problem names the screen's node and the field, or the
// layout and the node's path in it.
TEST_F(InterfaceLayoutsTest, ABrokenLayoutFailsTheCheckNamingTheNodeAndTheField)
{
    const std::string whole = R"({
      "values": {"dynamicBackground": true, "backgroundBorder": 120, "backgroundMinWidth": 460,
                 "backgroundMaxWidth": 780},
      "children": [
        {"kind": "picture", "sprite": "panels/dialog", "size": [600, 300]},
        {"kind": "group", "name": "Texts", "children": [
          {"kind": "label", "height": "title"},
          {"kind": "label", "height": "body"}
        ]},
        {"kind": "textButton", "name": "Ok", "at": [0, -100]}
      ],
      "bind": {"backgroundEditor": "'panels/dialog'", "headerText": "Texts/Label", "dialogText": "Texts/Label[1]",
               "doneButton": "Ok"}
    })";
    struct Case
    {
        const char* what;
        std::string from;
        std::string to;
        LoadError expected;
    };
    const Case cases[] = {
        {"a misspelt path", R"("doneButton": "Ok")", R"("doneButton": "Okk")",
         {"Broken", "doneButton", "no node at 'Okk'"}},
        {"a missing control", R"({"kind": "textButton", "name": "Ok", "at": [0, -100]})", R"({"kind": "group"})",
         {"Broken", "doneButton", "no node at 'Ok'"}},
        {"a node of another kind", R"("dialogText": "Texts/Label[1]")", R"("dialogText": "Ok")",
         {"Broken", "dialogText", "'Ok' has no component of the kind this field holds"}},
        {"a path past the last of a name", R"("dialogText": "Texts/Label[1]")", R"("dialogText": "Texts/Label[2]")",
         {"Broken", "dialogText", "no node at 'Texts/Label[2]'"}},
        {"a field left out", R"("dialogText": "Texts/Label[1]",)", "",
         {"Broken", "dialogText", "layouts/Broken gives it no path in its \"bind\""}},
        {"a field the screen does not have", R"("doneButton": "Ok")", R"("doneButton": "Ok", "okButton": "Ok")",
         {"Broken", "okButton", "layouts/Broken: no such field"}},
        {"a kind the reader does not know", R"({"kind": "label", "height": "body"})",
         R"({"kind": "lable", "height": "body"})", {"layouts/Broken", "Texts/lable", "'lable' is no kind of piece"}},
        {"a value of the wrong shape", R"("backgroundBorder": 120)", R"("backgroundBorder": "wide")",
         {"Broken", "backgroundBorder", "layouts/Broken: a value of the wrong shape"}},
    };
    {
        screens::ScreensBuilder b;
        b.MakeInterface();
        b.ReadScreenText(whole, "layouts/Broken", "Broken", screens::MessageDialogFields());
        const LoadResult problems = InterfaceProblems(b.root());
        ASSERT_TRUE(problems.ok()) << problems.ToString();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string broken = whole;
        const size_t at = broken.find(c.from);
        ASSERT_NE(at, std::string::npos);
        broken.replace(at, c.from.size(), c.to);
        screens::ScreensBuilder b;
        b.MakeInterface();
        b.ReadScreenText(broken, "layouts/Broken", "Broken", screens::MessageDialogFields());
        // A piece that is not made leaves the paths to it unbound too; the fault itself is named first.
        const LoadResult problems = InterfaceProblems(b.root());
        ASSERT_FALSE(problems.ok());
        EXPECT_EQ(problems.errors()[0], c.expected) << problems.ToString();
        platform::Destroy(b.root());
    }
}

} // namespace
