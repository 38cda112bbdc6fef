/*
 * Checks where a layout places its node from rules that name an edge, an optional target node and
 * an offset in units or as a share of the visible area. A test builds nodes with rules, steps a
 * frame so that the layouts apply, and compares world positions; a change of screen size goes
 * through the same frame step and places them again. Later tests cover the order between layouts
 * that depend on each other through a target or a parent, pairs that point at each other, and
 * copies. Positive offsets lead inward: right from a left edge, down from a top one.
 */
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "tests/ui/UiFixture.h"
#include "ui/RelativeLayout.h"

using namespace ui;
using namespace ui_test;
using Rule = RelativeLayout::Rule;
using Alignment = Rule::Alignment;
using OffsetType = Rule::OffsetType;

namespace {

// Carries a flag in place of a target pointer, because the tables of rules are written before the
// target nodes exist; Pinned fills the pointer in.
struct RuleSpec
{
    Alignment alignment;
    OffsetType type;
    float offset;
    bool toTarget = false;
};

class RelativeLayoutTest : public UiTest
{
protected:
    // The screen size takes effect at the next frame's input step.
    static void Resize(int width, int height)
    {
        platform::InputInjection::ScreenSize(width, height);
        platform::Engine::Step();
    }
    // A node at the scene root (so moving the interface camera does not carry it) with a layout of these rules,
    // applied at the next frame.
    RelativeLayout* Pinned(const std::string& name, Vector3 at, const std::vector<RuleSpec>& specs,
                           Node* target = nullptr, Node* parent = nullptr)
    {
        Node* n = Node::Create(name, parent);
        // Set before the frame that applies the rules, since an axis without a rule keeps this
        // position.
        n->SetPosition(at);
        auto* layout = n->AddComponent<RelativeLayout>();
        for (const RuleSpec& s : specs)
            layout->AddRule({s.alignment, s.toTarget ? target : nullptr, s.type, s.offset});
        return layout;
    }
};

TEST_F(RelativeLayoutTest, RulesPinTheNodeInsideTheEdgesOfEitherScreen)
{
    struct Case
    {
        const char* name;
        int width, height;
        std::vector<RuleSpec> rules;
        Vector3 expected;
        Vector3 camera{0.0f, 0.0f, -5.0f};
        Vector3 target{100.0f, -30.0f, 0.0f};
    };
    // The node starts at (5, 7, 0.5); the camera shows 640 units of height and 640 x aspect of width.
    const Case cases[] = {
        {"left units, 3:2", 960, 640, {{Alignment::Left, OffsetType::Units, 40}}, {-440, 7, 0.5f}},
        {"top rate, 3:2", 960, 640, {{Alignment::Top, OffsetType::Rate, 0.1f}}, {5, 256, 0.5f}},
        {"right of a target", 960, 640, {{Alignment::Right, OffsetType::Units, 10, true}}, {90, 7, 0.5f}},
        {"left rate of a target takes the width",
         960,
         640,
         {{Alignment::Left, OffsetType::Rate, 0.1f, true}},
         {196, 7, 0.5f}},
        {"bottom of a target", 960, 640, {{Alignment::Bottom, OffsetType::Units, 10, true}}, {5, -20, 0.5f}},
        {"no such edge", 960, 640, {{static_cast<Alignment>(4), OffsetType::Units, 40}}, {5, 7, 0.5f}},
        {"left units, wide", 1136, 640, {{Alignment::Left, OffsetType::Units, 40}}, {-528, 7, 0.5f}},
        {"right rate, wide", 1136, 640, {{Alignment::Right, OffsetType::Rate, 0.25f}}, {284, 7, 0.5f}},
        {"bottom units, wide", 1136, 640, {{Alignment::Bottom, OffsetType::Units, 20}}, {5, -300, 0.5f}},
        {"bottom rate to the middle", 1136, 640, {{Alignment::Bottom, OffsetType::Rate, 0.5f}}, {5, 0, 0.5f}},
        {"edges follow the camera",
         1136,
         640,
         {{Alignment::Top, OffsetType::Units, 0}, {Alignment::Right, OffsetType::Units, 8}},
         {660, 370, 0.5f},
         {100, 50, -5}},
        {"left and top make a corner",
         960,
         640,
         {{Alignment::Left, OffsetType::Units, 40}, {Alignment::Top, OffsetType::Units, 30}},
         {-440, 290, 0.5f}},
        {"the later rule on an axis wins",
         960,
         640,
         {{Alignment::Left, OffsetType::Units, 40}, {Alignment::Right, OffsetType::Units, 10}},
         {470, 7, 0.5f}},
        {"portrait", 640, 960, {{Alignment::Right, OffsetType::Units, 13.0f + 1.0f / 3.0f}}, {200, 7, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Resize(c.width, c.height);
        // Moves the interface camera with the root. It is set in every case, so the one with a
        // shifted camera does not affect those after it.
        rootNode->SetPosition(c.camera);
        Node* target = Node::Create("Target");
        target->SetPosition(c.target);
        RelativeLayout* layout = Pinned("Pinned", Vector3(5.0f, 7.0f, 0.5f), c.rules, target);
        platform::Engine::Step();
        const Vector3 p = layout->node()->position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
        // Compared exactly because no rule touches the depth.
        EXPECT_EQ(p.z, c.expected.z);
        // The nodes live at the scene root and would otherwise remain and be placed again when the
        // next case resizes the screen.
        platform::Destroy(layout->node());
        platform::Destroy(target);
    }
}

TEST_F(RelativeLayoutTest, WithoutAnInterfaceCameraOnlyRulesOnATargetInUnitsApply)
{
    // Without the camera there is no visible area to take edges or shares from. The unit rule on
    // the target still gives 100 - 10 = 90, while the rate rule is skipped and y stays at 7.
    root->uiCamera.reset();
    Node* target = Node::Create("Target");
    target->SetPosition(Vector3(100.0f, 0.0f, 0.0f));
    RelativeLayout* layout = Pinned("Pinned", Vector3(5.0f, 7.0f, 0.0f),
                                    {{Alignment::Left, OffsetType::Units, 40},
                                     {Alignment::Top, OffsetType::Rate, 0.1f, true},
                                     {Alignment::Right, OffsetType::Units, 10, true}},
                                    target);
    platform::Engine::Step();
    EXPECT_EQ(layout->node()->position(), Vector3(90.0f, 7.0f, 0.0f));
}

TEST_F(RelativeLayoutTest, PinnedNodesFollowTheScreenWhenItChangesSize)
{
    RelativeLayout* corner = Pinned(
        "Corner", Vector3(0.0f), {{Alignment::Left, OffsetType::Units, 40}, {Alignment::Top, OffsetType::Rate, 0.1f}});
    RelativeLayout* resting = Pinned("Resting", Vector3(0.0f), {{Alignment::Right, OffsetType::Units, 0}});
    RelativeLayout* gone = Pinned("Gone", Vector3(0.0f), {{Alignment::Right, OffsetType::Units, 0}});
    platform::Engine::Step();
    EXPECT_NEAR(corner->node()->position().x, -528.0f, 1e-3f);
    EXPECT_NEAR(corner->node()->position().y, 256.0f, 1e-3f);
    // A disabled layout must sit out the next resize, and a destroyed one must not be reached by
    // it at all.
    resting->SetEnabled(false);
    platform::Destroy(gone->node());

    Resize(960, 640);
    EXPECT_NEAR(corner->node()->position().x, -440.0f, 1e-3f);
    EXPECT_NEAR(corner->node()->position().y, 256.0f, 1e-3f);
    // Still the right edge of the earlier screen, 568; an active layout would have moved to 480.
    EXPECT_NEAR(resting->node()->position().x, 568.0f, 1e-3f);

    resting->SetEnabled(true);
    // The visible height stays 640 units in portrait, so y does not change, while half the width
    // shrinks to 320 x 640 / 960 = 213.33. The layout enabled again follows this resize.
    Resize(640, 960);
    EXPECT_NEAR(corner->node()->position().x, -320.0f * 640.0f / 960.0f + 40.0f, 1e-3f);
    EXPECT_NEAR(corner->node()->position().y, 256.0f, 1e-3f);
    EXPECT_NEAR(resting->node()->position().x, 320.0f * 640.0f / 960.0f, 1e-3f);
}

TEST_F(RelativeLayoutTest, ANodeFollowsThePinnedNodesItDependsOnWhicheverWasMadeFirst)
{
    // Made before its target: the target's layout must place the target first, at start and on each resize.
    Node* target = Node::Create("Target");
    RelativeLayout* follower =
        Pinned("Follower", Vector3(0.0f, 5.0f, 0.0f), {{Alignment::Left, OffsetType::Units, 10, true}}, target);
    // Added after the follower's layout, so placing in order of creation would measure the
    // follower from the target's old position.
    target->AddComponent<RelativeLayout>()->AddRule({Alignment::Right, nullptr, OffsetType::Units, 50});

    // A child pinned before its parent's layout exists: moving the parent afterwards would carry the child off.
    Node* panel = Node::Create("Panel");
    RelativeLayout* child = Pinned("Child", Vector3(0.0f), {{Alignment::Left, OffsetType::Units, 40}}, nullptr, panel);
    // The child's rule refers to the screen, not to its parent, so the parent has to be placed
    // first for the child to end at its own edge.
    panel->AddComponent<RelativeLayout>()->AddRule({Alignment::Right, nullptr, OffsetType::Units, 100});

    struct Expected
    {
        int width;
        float target, follower, panel, child;
    };
    // No frame has run yet, so the first pass covers the initial placement and the second a change
    // of width. At 1136 the target stands at 568 - 50 = 518 and the follower at 518 + 10 = 528;
    // the panel goes to 468 while its child stays at -568 + 40 = -528.
    for (const Expected& e : {Expected{1136, 518, 528, 468, -528}, Expected{960, 430, 440, 380, -440}}) {
        SCOPED_TRACE(e.width);
        Resize(e.width, 640);
        EXPECT_NEAR(target->position().x, e.target, 1e-3f);
        EXPECT_NEAR(follower->node()->position().x, e.follower, 1e-3f);
        EXPECT_EQ(follower->node()->position().y, 5.0f);
        EXPECT_NEAR(panel->position().x, e.panel, 1e-3f);
        EXPECT_NEAR(child->node()->position().x, e.child, 1e-3f);
    }
}

TEST_F(RelativeLayoutTest, StartLeavesAPlacedDependencyWhereAnAnimationMovedIt)
{
    Node* panel = Node::Create("Panel");
    panel->AddComponent<RelativeLayout>()->AddRule({Alignment::Right, nullptr, OffsetType::Units, 100});
    platform::Engine::Step();
    panel->SetPosition(Vector3(900.0f, 0.0f, 0.0f)); // slid off screen
    // The new layout depends on the panel through its parent. Its start must not place the panel
    // again, which would pull it from 900 back to 468 in the middle of a slide.
    RelativeLayout* label = Pinned("Label", Vector3(0.0f), {{Alignment::Top, OffsetType::Units, 20}}, nullptr, panel);
    platform::Engine::Step();
    EXPECT_EQ(panel->position().x, 900.0f);
    EXPECT_NEAR(label->node()->position().y, 300.0f, 1e-3f);
}

TEST_F(RelativeLayoutTest, NodesPinnedToEachOtherStillSettle)
{
    Node* a = Node::Create("A");
    Node* b = Node::Create("B");
    // Placing a dependency first leads from one node to the other and back, so the walk has to end
    // by itself. Both rules ask for the same gap, a = b + 10 and b = a - 10, so the difference
    // holds whichever node is placed last.
    a->AddComponent<RelativeLayout>()->AddRule({Alignment::Left, b, OffsetType::Units, 10});
    b->AddComponent<RelativeLayout>()->AddRule({Alignment::Right, a, OffsetType::Units, 10});
    platform::Engine::Step();
    Resize(960, 640);
    EXPECT_NEAR(a->position().x - b->position().x, 10.0f, 1e-3f);
}

TEST_F(RelativeLayoutTest, ACopyFollowsItsOwnTarget)
{
    Node* panel = Node::Create("Panel");
    Node* anchor = Node::Create("Anchor", panel);
    anchor->SetLocalPosition(Vector3(30.0f, 0.0f, 0.0f));
    Pinned("Label", Vector3(0.0f), {{Alignment::Left, OffsetType::Units, 10, true}}, anchor, panel);
    // Copied before any frame has run, so both labels are placed by the step below. The copied
    // anchor stands at 200 + 30 = 230 and its label at 240; a rule still tied to the first anchor
    // would put the copied label at 40.
    Node* copy = platform::Instantiate(panel, Vector3(200.0f, 0.0f, 0.0f), platform::Quaternion(1, 0, 0, 0));
    platform::Engine::Step();
    EXPECT_NEAR(copy->FindChild("Label")->position().x, 240.0f, 1e-3f);
    EXPECT_NEAR(panel->FindChild("Label")->position().x, 40.0f, 1e-3f);
}

} // namespace
