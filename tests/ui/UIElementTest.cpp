/*
 * Exercises UI elements as parts of a node tree: showing and hiding through node layers, depth
 * through local z, the listener lists of layers, cloning, and the size, colour and meshes of views
 * and text. A test builds a small hierarchy with Make, changes it through public calls and reads
 * the outcome back from the nodes and components. Where touches matter, Click drives the input and
 * the fixture's journal tells who received which phase, in order.
 */
#include <gtest/gtest.h>

#include "foundation/MeshEditor.h"
#include "platform/Engine.h"
#include "platform/Font.h"
#include "platform/Log.h"
#include "platform/Renderers.h"
#include "platform/TextMesh.h"
#include "tests/ui/UiFixture.h"
#include "ui/UIContainer.h"
#include "ui/UIIndicator.h"
#include "ui/UILayer.h"
#include "ui/UIStretchBackground.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

using namespace ui;
using namespace ui_test;
using platform::Color;

namespace {

using ElementTest = UiTest;

TEST_F(ElementTest, ShowSetsTheNodesOwnLayerOnlyAndLayerZeroReadsShown)
{
    auto* e = Make<UIElement>("e");
    auto* child = Make<UIElement>("child", e->node());
    // An element that was never shown or hidden reads as shown. After a hide and a show it sits on
    // UI_LAYER and not on layer 0, so visibility has to be asked of show(), not of one layer
    // number.
    EXPECT_TRUE(e->show());
    e->SetShow(false);
    EXPECT_EQ(e->node()->layer(), UIElement::INVISIBLE_LAYER);
    EXPECT_EQ(child->node()->layer(), 0);
    e->SetShow(true);
    EXPECT_EQ(e->node()->layer(), UIElement::UI_LAYER);
}

TEST_F(ElementTest, HidingAContainerReachesNestedContainersButStopsAtANodeWithoutAnElement)
{
    auto* top = Make<UIContainer>("top");
    auto* leaf = Make<UIElement>("leaf", top->node());
    auto* inner = Make<UIContainer>("inner", top->node());
    auto* deep = Make<UIElement>("deep", inner->node());
    // A bare node has no element to pass the call on, so the walk down from top ends here and
    // beyond stays shown under a hidden ancestor.
    Node* plain = Node::Create("plain", top->node());
    auto* beyond = Make<UIElement>("beyond", plain);
    top->SetShow(false);
    EXPECT_FALSE(leaf->show());
    EXPECT_FALSE(inner->show());
    EXPECT_FALSE(deep->show());
    EXPECT_TRUE(beyond->show());
    EXPECT_EQ(beyond->node()->layer(), 0);
}

TEST_F(ElementTest, DepthIsLocalZInHundredthsRoundedToTheNearest)
{
    auto* e = Make<UIElement>("e", nullptr, Vector3(3, 4, 0));
    e->SetDepth(7);
    EXPECT_FLOAT_EQ(e->localPosition().z, 0.07f);
    EXPECT_EQ(e->localPosition().x, 3.0f);
    EXPECT_EQ(e->localPosition().y, 4.0f);
    struct Case
    {
        float z;
        int depth;
    };
    // Reading multiplies z by a hundred and rounds: 0.074 gives 7.4 and so 7, 0.076 gives 7.6 and
    // so 8. Plain truncation would turn 0.076 into 7 and -0.076 into -7.
    for (const Case& c : {Case{0.074f, 7}, Case{0.076f, 8}, Case{-0.076f, -8}, Case{1.0f, 100}}) {
        e->SetLocalPosition(Vector3(0, 0, c.z));
        EXPECT_EQ(e->depth(), c.depth) << c.z;
    }
}

TEST_F(ElementTest, ReparentingAListenerMovesItsRegistration)
{
    auto* from = Make<UILayer>("from");
    auto* to = Make<UILayer>("to");
    Probe* p = MakeProbe("p", from->node());
    ASSERT_EQ(from->listenerList().count(), 1);
    // Both lists must change in this one call: an entry left behind would keep the probe listed by
    // a layer it no longer hangs under.
    p->SetParent(to->node());
    EXPECT_EQ(from->listenerList().count(), 0);
    ASSERT_EQ(to->listenerList().count(), 1);
    EXPECT_EQ(to->listenerList().at(0), p);
}

TEST_F(ElementTest, ListenerUnderAPlainContainerIsRegisteredNowhere)
{
    auto* box = Make<UIContainer>("box");
    MakeProbe("p", box->node());
    EXPECT_EQ(root->listenerList().count(), 0);
    Click({0, 0});
    EXPECT_EQ(JournalText(), "");
}

TEST_F(ElementTest, ClonedLayerRoutesToItsOwnClonedChildren)
{
    auto* layer = Make<UILayer>("layer", nullptr, Vector3(-300, 0, 0), [](UILayer& l) { l.size = Vector2(200.0f); });
    MakeProbe("p", layer->node());
    // The copy needs a list of its own cloned children; a list copied as it stands would still
    // point at the original probe.
    auto* copy = static_cast<UILayer*>(layer->Instantiate(Vector3(300, 0, -5), platform::kIdentity));
    ASSERT_NE(copy, nullptr);
    copy->SetParent(rootNode);
    ASSERT_EQ(copy->listenerList().count(), 1);
    EXPECT_NE(copy->listenerList().at(0), layer->listenerList().at(0));
    EXPECT_EQ(layer->listenerList().count(), 1);
    // The tag tells the copy's journal entries from the original's. The layers are 200 wide and
    // 600 apart, so a click at x = 300 can reach only the copy.
    static_cast<Probe*>(copy->listenerList().at(0))->tag = "copy";
    Click({300, 0});
    EXPECT_EQ(JournalText(), "copy.Began copy.Stationary copy.Ended");
}

TEST_F(ElementTest, IndicatorShowsOnlyTheStoredStateAndKeepsItWhileHidden)
{
    auto* indicator = Make<UIIndicator>("indicator");
    auto* a = Make<UIElement>("a", indicator->node());
    auto* c = Make<UIElement>("c", indicator->node());
    // The empty slot is a legal state that shows nothing.
    indicator->states = {platform::Ref<UIElement>(a), nullptr, platform::Ref<UIElement>(c)};
    const auto shown = [&] { return std::string(a->show() ? "a" : "-") + (c->show() ? "c" : "-"); };
    indicator->SetShow(true);
    indicator->SetState(1);
    EXPECT_EQ(shown(), "--");
    EXPECT_EQ(indicator->state, 1);
    indicator->SetState(2);
    EXPECT_EQ(shown(), "-c");
    // An index past the end is stored as given and hides both elements; the SetShow(true) below
    // applies it again and has to cope with it too.
    indicator->SetState(5);
    EXPECT_EQ(shown(), "--");
    EXPECT_EQ(indicator->state, 5);
    indicator->SetShow(true);
    EXPECT_EQ(shown(), "--");
    indicator->SetState(0);
    indicator->SetShow(false);
    EXPECT_EQ(shown(), "--");
    EXPECT_EQ(indicator->state, 0);
    indicator->SetShow(true);
    EXPECT_EQ(shown(), "a-");
    // A hidden indicator stores a new state without showing it.
    indicator->SetShow(false);
    indicator->SetState(2);
    EXPECT_EQ(shown(), "--");
    indicator->SetShow(true);
    EXPECT_EQ(shown(), "-c");
}

TEST_F(ElementTest, StretchBackgroundHangsFromTheOriginWithItsOrnamentOnTheBottomEdge)
{
    Node* n = Node::Create("stretch", rootNode);
    auto* back = Make<UIView>("back", n, Vector3(5, 0, 0.01f),
                              [](UIView& v) { v.node()->AddComponent<platform::MeshFilter>(); });
    auto* editor = back->node()->AddComponent<foundation::PlaneThreeEditor>();
    auto* ornament = Make<UIView>("ornament", n, Vector3(-2, 0, 0.02f));
    auto* stretch = n->AddComponent<UIStretchBackground>();
    stretch->backgroundEditor = editor;
    stretch->backgroundView = back;
    stretch->bottomElementView = ornament;
    // Only the y part moves the ornament: 12 - 300 = -288, while its x stays -2. The background
    // goes down by half its height, 300 / 2 = 150, so that its top edge lies at the origin.
    stretch->elementOffset = Vector2(9, 12);
    stretch->SetSize(200, 300);
    EXPECT_EQ(editor->size(), Vector2(200, 300));
    EXPECT_EQ(back->localPosition(), Vector3(5, -150, 0.01f));
    EXPECT_EQ(ornament->localPosition(), Vector3(-2, 12 - 300, 0.02f));
}

TEST_F(ElementTest, ClearMeshesDropsTheMeshesOfActiveElementsAndCountsThem)
{
    auto* top = Make<UIContainer>("top");
    auto* filter = top->node()->AddComponent<platform::MeshFilter>();
    filter->SetSharedMesh(std::make_shared<platform::Mesh>());
    Make<UIElement>("a", top->node());
    Make<UIElement>("b", top->node());
    auto* asleep = Make<UIElement>("asleep", top->node());
    auto* asleepFilter = asleep->node()->AddComponent<platform::MeshFilter>();
    asleepFilter->SetSharedMesh(std::make_shared<platform::Mesh>());
    asleep->node()->SetActive(false);
    platform::LogCapture log;
    // The count is of elements reached, not of meshes dropped: top, a and b make 3 although only
    // top has a mesh. The inactive element is neither counted nor cleared.
    ASSERT_TRUE(top->SendMessage("ClearMeshes"));
    EXPECT_EQ(filter->sharedMesh(), nullptr);
    EXPECT_NE(asleepFilter->sharedMesh(), nullptr);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"3 meshes cleaned."});
}

TEST_F(ElementTest, ViewFadesThroughItsMeshEditorAndReachesItsRenderersTexture)
{
    auto* view = Make<UIView>("view", nullptr, Vector3(0.0f), [](UIView& v) {
        v.node()->AddComponent<platform::MeshFilter>();
        v.node()->AddComponent<foundation::PlaneEditor>();
    });
    view->SetAlphaParam(0.25f);
    EXPECT_FLOAT_EQ(view->alpha(), 0.25f);
    const auto colours = view->GetComponent<platform::MeshFilter>()->sharedMesh()->colorData();
    ASSERT_FALSE(colours.empty());
    EXPECT_FLOAT_EQ(colours[0].a, 0.25f);

    auto texture = std::make_shared<platform::Texture2D>(2, 2);
    // A texture needs a renderer with a shared material to land on. Until both are there the call
    // is accepted but texture() reads null, so it is repeated after each step.
    view->SetTexture(texture);
    EXPECT_EQ(view->texture(), nullptr) << "no renderer";
    auto* renderer = view->node()->AddComponent<platform::MeshRenderer>();
    view->SetTexture(texture);
    EXPECT_EQ(view->texture(), nullptr) << "no material";
    renderer->SetSharedMaterial(std::make_shared<platform::Material>());
    view->SetTexture(texture);
    EXPECT_EQ(view->texture(), texture);
}

TEST_F(ElementTest, TextFadeKeepsTheColourAndAreaIsTheDrawnSize)
{
    auto* text = Make<UIText>("label", nullptr, Vector3(0.0f), [](UIText& t) {
        t.node()->AddComponent<platform::TextMesh>()->SetFont(platform::Font::Fallback());
    });
    text->SetColor(Color{1, 0.5f, 0, 1});
    text->SetAlphaParam(0.5f);
    EXPECT_EQ(text->color(), (Color{1, 0.5f, 0, 0.5f}));
    text->SetText("ab");
    const Vector2 two = text->GetTextArea();
    text->SetText("abcd");
    const Vector2 four = text->GetTextArea();
    EXPECT_GT(two.x, 0.0f);
    // Letters differ in width, so the area of four is only held to twice that of two, give or take
    // a quarter of the latter. The height must not change, as the text stays on one line.
    EXPECT_NEAR(four.x, 2.0f * two.x, two.x * 0.25f);
    EXPECT_FLOAT_EQ(four.y, two.y);
}

} // namespace
