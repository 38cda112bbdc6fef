#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/LoadResult.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "screens/LayoutReader.h"
#include "screens/ScreenBindings.h"
#include "screens/ScreensBuilder.h"
#include "tests/content/GameScenesFixture.h"
#include "ui/RelativeLayout.h"
#include "ui/UIBuilder.h"
#include "ui/UIManager.h"
#include "ui/UIText.h"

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

// A scene drawn in a style of its own gives its pieces under the reader's names: its piece is made where the layout
// names the kind, anchored as the layout says, and bound like any other; a kind it does not give is still the
// reader's.
TEST_F(InterfaceLayoutsTest, AScenesOwnPieceStandsInForTheReadersOfThatName)
{
    const std::string layout = R"({
      "values": {"dynamicBackground": false, "backgroundBorder": 0, "backgroundMinWidth": 0, "backgroundMaxWidth": 0},
      "children": [
        {"kind": "picture", "sprite": "panels/dialog", "size": [600, 300]},
        {"kind": "label", "at": [0, 40], "anchors": [{"edge": "top", "offset": 30}]},
        {"kind": "label", "at": [0, -40]},
        {"kind": "textButton", "name": "Ok"}
      ],
      "bind": {"backgroundEditor": "'panels/dialog'", "headerText": "Own", "dialogText": "Own[1]", "doneButton": "Ok"}
    })";
    screens::ScreensBuilder b;
    b.MakeInterface();
    b.AddKind("label", [](screens::LayoutReader& r, const platform::json::Value& j, Node* parent) {
        Node* n = Node::Create("Own", parent);
        n->SetLocalPosition(r.At(j));
        n->AddComponent<ui::UIText>();
        return n;
    });
    auto* dialog = b.ReadScreenText(layout, "layouts/Own", "Own", screens::MessageDialogFields());
    const LoadResult problems = InterfaceProblems(b.root());
    ASSERT_TRUE(problems.ok()) << problems.ToString();
    ASSERT_TRUE(dialog->headerText && dialog->dialogText);
    EXPECT_EQ(dialog->headerText->node()->name(), "Own");
    EXPECT_EQ(dialog->dialogText->node()->localPosition().y, -40.0f);
    // The anchor is the layout's, read for the scene's piece as for the reader's own.
    const auto* pinned = dialog->headerText->node()->GetComponent<ui::RelativeLayout>();
    ASSERT_NE(pinned, nullptr);
    ASSERT_EQ(pinned->rules.size(), 1u);
    EXPECT_EQ(pinned->rules[0].alignment, ui::RelativeLayout::Rule::Alignment::Top);
    EXPECT_EQ(pinned->rules[0].offset, 30.0f);
    EXPECT_EQ(dialog->dialogText->node()->GetComponent<ui::RelativeLayout>(), nullptr);
    EXPECT_NE(dialog->node()->FindChild("Ok"), nullptr) << "the reader's own button";
}

} // namespace
