#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/LoadResult.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "screens/LayoutReader.h"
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
         {"HUD",
          "ControlBar",
          "MessageDialog",
          "CapitalScreen",
          "ConfirmDialog",
          "MenuConfirmDialog",
          "TownScreen",
          "CastleScreen",
          "RecruitScreen",
          "QuestScreen",
          "RewardScreen",
          "TreasureScreen",
          "PointerScreen",
          "HeroScreen",
          "CreatureDialog",
          "PromotionScreen",
          "SettingsScreen",
          "WorldMapScreen",
          "ArtifactMapScreen",
          "LoadingScreen",
          "LocalLoadingScreen"}},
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
// layout, the node's path in it and the key.
TEST_F(InterfaceLayoutsTest, ABrokenLayoutFailsTheCheckNamingTheNodeAndTheField)
{
    const std::string whole = R"({
      "values": {"dynamicBackground": true, "backgroundBorder": 120, "backgroundMinWidth": 460,
                 "backgroundMaxWidth": 780},
      "children": [
        {"kind": "picture", "name": "Panel", "sprite": "panels/dialog", "size": [600, 300]},
        {"kind": "group", "name": "Texts", "children": [
          {"kind": "label", "name": "Header", "height": "title"},
          {"kind": "label", "name": "Body", "height": "body"}
        ]},
        {"kind": "textButton", "name": "Ok", "at": [0, -100]}
      ],
      "bind": {"backgroundEditor": "Panel", "headerText": "Header", "dialogText": "Body", "doneButton": "Ok"}
    })";
    struct Case
    {
        const char* what;
        std::string from;
        std::string to;
        LoadError expected;
    };
    const Case cases[] = {
        {"a misspelt name",
         R"("doneButton": "Ok")",
         R"("doneButton": "Okk")",
         {"Broken", "doneButton", "layouts/Broken: no node named 'Okk'"}},
        {"a missing control",
         R"({"kind": "textButton", "name": "Ok", "at": [0, -100]})",
         R"({"kind": "group"})",
         {"Broken", "doneButton", "layouts/Broken: no node named 'Ok'"}},
        {"a node of another kind",
         R"("dialogText": "Body")",
         R"("dialogText": "Ok")",
         {"Broken", "dialogText", "layouts/Broken: 'Ok' has no component of the kind this field holds"}},
        {"a node bound twice",
         R"("dialogText": "Body")",
         R"("dialogText": "Header")",
         {"Broken", "dialogText", "layouts/Broken: 'Header' is bound to headerText already"}},
        {"a name two nodes have",
         R"("name": "Body")",
         R"("name": "Header")",
         {"Broken", "headerText", "layouts/Broken: 2 nodes are named 'Header'"}},
        {"a field left out",
         R"("dialogText": "Body",)",
         "",
         {"Broken", "dialogText", "layouts/Broken: gives it nothing in its \"bind\""}},
        {"a field the screen does not have",
         R"("doneButton": "Ok")",
         R"("doneButton": "Ok", "okButton": "Ok")",
         {"Broken", "okButton", "layouts/Broken: no such field"}},
        {"a kind the reader does not know",
         R"({"kind": "label", "name": "Body", "height": "body"})",
         R"({"kind": "lable", "name": "Body", "height": "body"})",
         {"layouts/Broken", "Texts/Body", "'lable' is no kind of piece"}},
        {"a misspelt key",
         R"("size": [600, 300])",
         R"("szie": [600, 300])",
         {"layouts/Broken", "Panel", "no such key 'szie' for a picture"}},
        {"a misspelt key of the screen",
         R"("values")",
         R"("valeus")",
         {"layouts/Broken", "", "no such key 'valeus' for a screen"}},
        {"a value of the wrong shape",
         R"("backgroundBorder": 120)",
         R"("backgroundBorder": "wide")",
         {"Broken", "backgroundBorder", "layouts/Broken: a value of the wrong shape"}},
    };
    {
        screens::ScreensBuilder b;
        b.MakeInterface();
        b.ReadScreenText<screens::MessageDialog>(whole, "layouts/Broken", "Broken");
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
        b.ReadScreenText<screens::MessageDialog>(broken, "layouts/Broken", "Broken");
        // A piece that is not made leaves the names of it unbound too; the fault itself is named first.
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
        {"kind": "picture", "name": "Panel", "sprite": "panels/dialog", "size": [600, 300]},
        {"kind": "label", "name": "Header", "at": [0, 40], "anchors": [{"edge": "top", "offset": 30}]},
        {"kind": "label", "name": "Body", "at": [0, -40]},
        {"kind": "textButton", "name": "Ok"}
      ],
      "bind": {"backgroundEditor": "Panel", "headerText": "Header", "dialogText": "Body", "doneButton": "Ok"}
    })";
    screens::ScreensBuilder b;
    b.MakeInterface();
    b.AddKind("label", [](screens::LayoutReader& r, const platform::json::Value& j, Node* parent) {
        Node* n = Node::Create("Own", parent);
        n->SetLocalPosition(r.At(j));
        n->AddComponent<ui::UIText>();
        return n;
    });
    auto* dialog = b.ReadScreenText<screens::MessageDialog>(layout, "layouts/Own", "Own");
    const LoadResult problems = InterfaceProblems(b.root());
    ASSERT_TRUE(problems.ok()) << problems.ToString();
    ASSERT_TRUE(dialog->headerText && dialog->dialogText);
    // The scene's piece, named as the layout names it: the reader's own label would carry a text mesh.
    EXPECT_EQ(dialog->headerText->node()->name(), "Header");
    EXPECT_EQ(dialog->headerText->node()->GetComponent<platform::TextMesh>(), nullptr);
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
