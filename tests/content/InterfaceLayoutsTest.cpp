#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/LoadResult.h"
#include "platform/Node.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "screens/LayoutReader.h"
#include "screens/ScreenRegistry.h"
#include "screens/ScreensBuilder.h"
#include "tests/content/GameScenesFixture.h"
#include "ui/DynamicMenu.h"
#include "ui/RelativeLayout.h"
#include "ui/UIBuilder.h"
#include "ui/UIController.h"
#include "ui/UILayer.h"
#include "ui/UIManager.h"
#include "ui/UIStatesController.h"
#include "ui/UITabButton.h"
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

// The scenes that build screens, the development ones too, as the declarations name them.
std::vector<std::string> DeclaredScenes()
{
    std::vector<std::string> scenes;
    screens::ForEachScreen([&](const screens::ScreenInfo& screen) {
        std::string_view rest = screen.scenes;
        while (!rest.empty()) {
            const size_t cut = std::min(rest.find(' '), rest.size());
            if (std::find(scenes.begin(), scenes.end(), rest.substr(0, cut)) == scenes.end())
                scenes.emplace_back(rest.substr(0, cut));
            rest = cut < rest.size() ? rest.substr(cut + 1) : std::string_view();
        }
    });
    return scenes;
}

bool BuiltBy(const screens::ScreenInfo& screen, const std::string& scene)
{
    return (" " + std::string(screen.scenes) + " ").find(" " + scene + " ") != std::string::npos;
}

// Each scene is built by its own builder, as the game builds it: every screen declared for it is there, read whole,
// and every screen its interface holds is declared.
TEST_F(InterfaceLayoutsTest, EveryDeclaredScreenIsBuiltWholeByItsScenes)
{
    std::vector<std::string> scenes = DeclaredScenes();
    scenes.emplace_back("UiGallery");
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        platform::SceneManager::LoadScene(scene);
        platform::Engine::StepFrames(2);
        const std::vector<Node*> roots = InterfaceRoots();
        ASSERT_FALSE(roots.empty());
        for (Node* root : roots) {
            const LoadResult problems = InterfaceProblems(root);
            EXPECT_TRUE(problems.ok()) << problems.ToString();
        }
        std::vector<std::string> declared;
        screens::ForEachScreen([&](const screens::ScreenInfo& screen) {
            if (!BuiltBy(screen, scene))
                return;
            declared.emplace_back(screen.name);
            bool found = false;
            for (Node* root : roots)
                found = found || root->FindChild(screen.name);
            EXPECT_TRUE(found) << screen.name;
        });
        // The screens read from a layout carry its report's problems on their root; every one of them is declared.
        if (scene == "UiGallery")
            continue;
        for (Node* root : roots)
            for (int i = 0; i < root->childCount(); ++i) {
                Node* screen = root->child(i);
                if (!screen->GetComponent<ui::UIController>() || !screen->GetComponent<ui::UILayer>())
                    continue;
                EXPECT_NE(std::find(declared.begin(), declared.end(), screen->name()), declared.end())
                    << screen->name() << " is built but not declared";
            }
    }
}

struct Box
{
    float left, bottom, right, top;
    bool Holds(const Box& inner) const
    {
        constexpr float kSlack = 1.0f;
        return inner.left >= left - kSlack && inner.right <= right + kSlack && inner.bottom >= bottom - kSlack &&
               inner.top <= top + kSlack;
    }
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
    bool Contains(platform::Vector2 p) const { return p.x > left && p.x < right && p.y > bottom && p.y < top; }
};

bool Shown(Node* n)
{
    return n->activeInHierarchy() && n->layer() == ui::UIElement::UI_LAYER;
}

std::string PathOf(Node* n)
{
    std::string path = n->name();
    for (Node* p = n->parent(); p && p->parent(); p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

// The screen a node belongs to: its nearest controller.
Node* ScreenOf(Node* n)
{
    for (Node* p = n; p; p = p->parent())
        if (p->GetComponent<ui::UIController>())
            return p;
    return nullptr;
}

bool Inside(Node* n, Node* ancestor)
{
    for (Node* p = n; p; p = p->parent())
        if (p == ancestor)
            return true;
    return false;
}

// A layer within a screen (a fold-out menu's, a scrolled strip's) shows only what lies in its rectangle: false for a
// box it clips away whole.
bool Unclipped(Node* n, const Box& box)
{
    Node* screen = ScreenOf(n);
    for (Node* p = n; p && p != screen; p = p->parent()) {
        // A folded menu keeps its entries out of sight until it unfolds.
        if (const auto* menu = p->GetComponent<ui::DynamicMenu>();
            menu && menu->state() == ui::DynamicMenu::State::Fold)
            return false;
        if (const auto* layer = p->GetComponent<ui::UILayer>()) {
            const platform::Vector3 at = p->position();
            const Box window{at.x - layer->size.x * 0.5f, at.y - layer->size.y * 0.5f, at.x + layer->size.x * 0.5f,
                             at.y + layer->size.y * 0.5f};
            if (!window.Overlaps(box))
                return false;
        }
    }
    return true;
}

// Known and told: the start screen's difficulty tabs stand on the top edge of its backdrop, which covers the display
// keeping its proportions, so that a display wider than the backdrop crops the tabs away above it.
bool Known(Node* n)
{
    for (Node* p = n; p; p = p->parent())
        if (const auto* start = p->GetComponent<screens::StartScreen>())
            return start->difficultyLayer && Inside(n, start->difficultyLayer->node());
    return false;
}

// What the interface under root shows that leaves the display, or a text that lies over a control of its own screen
// that it does not caption.
std::vector<std::string> Misplaced(Node* root, const Box& display)
{
    struct Control
    {
        Node* node;
        Box box;
    };
    std::vector<Control> controls;
    const auto add = [&](auto* control, platform::Vector2 size) {
        Node* n = control->node();
        // A disabled control of a look with no disabled picture is not drawn.
        if (!Shown(n) || !control->show() || !control->enabled() || control->disable())
            return;
        const platform::Vector3 at = n->position();
        const platform::Vector2 half = size * n->lossyScale().x * 0.5f;
        const Box box{at.x - half.x, at.y - half.y, at.x + half.x, at.y + half.y};
        if (Unclipped(n, box))
            controls.push_back({n, box});
    };
    for (ui::UIButton* button : root->GetComponentsInChildren<ui::UIButton>())
        add(button, button->size);
    for (ui::UITabButton* tab : root->GetComponentsInChildren<ui::UITabButton>())
        add(tab, tab->size);
    std::vector<std::string> problems;
    for (const Control& c : controls)
        if (!display.Holds(c.box) && !Known(c.node))
            problems.push_back(PathOf(c.node) + " leaves the display");
    for (platform::TextMesh* text : root->GetComponentsInChildren<platform::TextMesh>()) {
        Node* n = text->node();
        if (!Shown(n) || text->text().empty() || !text->enabled())
            continue;
        const platform::Bounds b = text->bounds();
        const Box drawn{b.min().x, b.min().y, b.max().x, b.max().y};
        if (!Unclipped(n, drawn))
            continue;
        if (!display.Holds(drawn))
            problems.push_back(PathOf(n) + " \"" + text->text() + "\" leaves the display");
        for (const Control& c : controls)
            if (!Inside(n, c.node) && ScreenOf(c.node) == ScreenOf(n) &&
                c.box.Contains({(drawn.left + drawn.right) * 0.5f, (drawn.bottom + drawn.top) * 0.5f}))
                problems.push_back(PathOf(n) + " \"" + text->text() + "\" lies over " + PathOf(c.node));
    }
    return problems;
}

// The display as the interface camera sees it at the window's shape: always 640 units high.
Box Display(int width, int height)
{
    const float halfHeight = ui::UIManager::SIZE;
    const float halfWidth = halfHeight * static_cast<float>(width) / static_cast<float>(height);
    platform::Vector3 at(0.0f);
    if (ui::UIManager* manager = ui::UIManager::current())
        if (platform::Camera* camera = manager->uiCamera.get())
            at = camera->node()->position();
    return {at.x - halfWidth, at.y - halfHeight, at.x + halfWidth, at.y + halfHeight};
}

struct Shape
{
    const char* name;
    int width, height;
};
// The smallest window the game supports is 4:3 at 1024 by 768; the largest a 21:9 desktop.
constexpr Shape kShapes[] = {
    {"smallest", 1024, 768}, {"4:3", 1600, 1200}, {"16:9", 1920, 1080}, {"21:9", 2560, 1080}, {"largest", 3440, 1440}};

// Every state of every scene's interface, shown in turn at every window shape: what shows stays on the display and
// no text lies over a control of its screen.
TEST_F(InterfaceLayoutsTest, EveryStateHoldsItsControlsAndTextsAtEveryWindowShape)
{
    for (const std::string& scene : DeclaredScenes())
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(scene + " at " + shape.name);
            platform::InputInjection::ScreenSize(shape.width, shape.height);
            platform::SceneManager::LoadScene(scene);
            platform::Engine::StepFrames(3);
            ui::UIManager* manager = ui::UIManager::current();
            ASSERT_NE(manager, nullptr);
            auto* states = manager->node()->GetComponent<ui::UIStatesController>();
            ASSERT_NE(states, nullptr);
            std::vector<std::string> names;
            for (const auto& state : states->states)
                names.push_back(state.name);
            for (const std::string& name : names) {
                states->Show(name);
                platform::Engine::StepFrames(40);
                const std::vector<std::string> problems =
                    Misplaced(manager->node(), Display(shape.width, shape.height));
                std::string all;
                for (const std::string& p : problems)
                    all += p + "\n";
                EXPECT_TRUE(problems.empty()) << name << ":\n" << all;
            }
        }
}

// The shape check finds what a broken layout puts wrong, at the shapes where it shows: two texts' bindings swapped
// (the long message lands in the one-line header), a button moved under the message, and a button past the edge of
// the narrowest display only.
TEST_F(InterfaceLayoutsTest, TheShapeCheckFindsWhatABrokenLayoutPutsWrong)
{
    std::shared_ptr<const platform::json::Document> document;
    ASSERT_TRUE(platform::Resources::LoadJson("layouts/MessageDialog", document));
    std::string whole;
    {
        std::ifstream in(platform::Resources::assetRoot() + "/layouts/MessageDialog.json");
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    struct Case
    {
        const char* what;
        std::string from;
        std::string to;
        std::vector<const char*> failingShapes;
    };
    const Case cases[] = {
        {"the layout as it is", "", "", {}},
        {"two texts' bindings swapped",
         R"("headerText": "Header", "dialogText": "Dialog")",
         R"("headerText": "Dialog", "dialogText": "Header")",
         {"smallest", "4:3", "16:9", "21:9", "largest"}},
        {"the button under the message",
         R"("name": "Ok", "at": [0, -100])",
         R"("name": "Ok", "at": [0, 10])",
         {"smallest", "4:3", "16:9", "21:9", "largest"}},
        {"a button past the narrowest display's edge",
         R"("name": "Ok", "at": [0, -100])",
         R"("name": "Ok", "at": [400, -100])",
         {"smallest", "4:3"}},
    };
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "A long message that wraps over several lines. ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string layout = whole;
        if (!c.from.empty()) {
            const size_t at = layout.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.from;
            layout.replace(at, c.from.size(), c.to);
        }
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(shape.name);
            platform::InputInjection::ScreenSize(shape.width, shape.height);
            platform::Engine::Step();
            screens::ScreensBuilder b;
            ui::UIManager* manager = b.MakeInterface();
            auto* dialog = b.ReadScreenText<interfaces::MessageDialog>(layout, "layouts/MessageDialog", "Dialog");
            b.AddState("Dialog", {dialog});
            dialog->node()->SetActive(true);
            platform::Engine::StepFrames(2);
            dialog->Show("Quest", text, nullptr);
            platform::Engine::StepFrames(40);
            const bool fails = std::find_if(c.failingShapes.begin(), c.failingShapes.end(), [&](const char* name) {
                                   return std::string(name) == shape.name;
                               }) != c.failingShapes.end();
            const std::vector<std::string> problems = Misplaced(manager->node(), Display(shape.width, shape.height));
            std::string all;
            for (const std::string& p : problems)
                all += p + "\n";
            EXPECT_EQ(!problems.empty(), fails) << all;
            platform::Destroy(b.root());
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
        b.ReadScreenText<interfaces::MessageDialog>(whole, "layouts/Broken", "Broken");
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
        b.ReadScreenText<interfaces::MessageDialog>(broken, "layouts/Broken", "Broken");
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
    auto* dialog = b.ReadScreenText<interfaces::MessageDialog>(layout, "layouts/Own", "Own");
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
