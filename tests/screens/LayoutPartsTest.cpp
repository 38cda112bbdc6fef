// The scroll and skill buttons, the skill tabs and the drag slots draw their insides from part layouts
// (assets/layouts/parts): each case reads a screen of one piece and checks where its inner nodes stand and how large
// they are drawn, from the piece's own size and the keys it passes; a part's slips are problems naming the part.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/MeshEditor.h"
#include "interfaces/HUD.h"
#include "platform/LoadResult.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "screens/LayoutReader.h"
#include "screens/ScreensBuilder.h"
#include "screens/ScreensLayout.h"
#include "tests/support/EngineFixture.h"
#include "ui/UIButton.h"
#include "ui/UIDraggableSlot.h"
#include "ui/UIInventorySlotButtonView.h"
#include "ui/UIScrollButtonView.h"
#include "ui/UISkillButtonView.h"
#include "ui/UITabButton.h"
#include "ui/UITabButtonView.h"
#include "ui/UIUnitSlotButtonView.h"

namespace {

namespace fs = std::filesystem;
using platform::Node;
using platform::Vector2;
using platform::Vector3;
using L = screens::ScreensLayout;

// The size a picture is drawn at, whichever plane its sprite is cut into.
Vector2 Drawn(const Node* n)
{
    // A sprite may be cut into nine pieces, three or one, each kind with its own editor component;
    // the first one found gives the size.
    if (const auto* e = n->GetComponent<foundation::PlaneNineEditor>())
        return e->sizeSource;
    if (const auto* e = n->GetComponent<foundation::PlaneThreeEditor>())
        return e->sizeSource;
    if (const auto* e = n->GetComponent<foundation::PlaneEditor>())
        return e->sizeSource;
    // No plane at all, as on a text. No real size is negative, so this cannot pass for a drawn
    // size in a comparison.
    return Vector2(-1.0f);
}

// Piece() leaves the tree standing under the builder's root, because the tests go on to look at
// its nodes. Whoever calls it destroys b.root() when done, and must not use the returned node
// after that.
class LayoutPartsTest : public testing_support::EngineTest
{
protected:
    // Reads a screen holding the one piece, named "P"; its problems go to problems.
    Node* Piece(screens::ScreensBuilder& b, const std::string& piece, platform::LoadResult& problems)
    {
        // Comes before the read, in this order in every test: the screen is read into the
        // interface made here.
        b.MakeInterface();
        auto* screen = b.ReadScreenText<interfaces::HUD>(R"({"children": [)" + piece + "]}", "layouts/Test", "Test");
        // Copied out of the report, so the caller can still read the problems once the tree is
        // gone.
        if (const auto* report = b.root()->GetComponent<screens::LayoutReport>())
            problems = report->problems;
        // Looked up by name, so a piece handed to this helper has to be called "P".
        return screen->node()->FindChild("P");
    }
};

// Sizes differ between cases of the same kind on purpose: a place that follows an edge moves with
// the size, and one written as a fixed number does not.
TEST_F(LayoutPartsTest, APiecesInsideStandsByItsSizeAndTheKeysItPasses)
{
    struct Inner
    {
        const char* name;
        // The place relative to the node's own parent, with z in steps; nearer is negative.
        Vector3 at;
        // Left out for a text.
        Vector2 drawn = Vector2(-1.0f);
    };
    struct Case
    {
        const char* what;
        std::string piece;
        // Lists the nodes worth checking, not everything the part makes; others in the piece go
        // unnoticed.
        std::vector<Inner> inside;
    };
    const float step = L::kStep;
    // A skill button's icon stands 21 in from the left edge: -67 + 21 = -46 at a width of 134,
    // -100 + 21 = -79 at 200. A unit slot's count keeps 10 from the right and 15 from the bottom:
    // 48 - 10 = 38 and -48 + 15 = -33 at 96 square, 60 - 10 = 50 and -40 + 15 = -25 at 120 by 80.
    // A scroll button's count stays at x = 44 for widths 122 and 130 alike. An item slot's icon is
    // 0.62 of the slot each way, while its caption lies 13 below the bottom edge: -45 - 13 = -58.
    const Case cases[] = {
        {"a skill button: the icon inside the left edge, the name over the level beside it",
         R"({"kind": "skillButton", "name": "P", "size": [134, 64]})",
         {{"Frame", {0.0f, 0.0f, 0.0f}, {134.0f, 64.0f}},
          {"Icon", {-46.0f, 0.0f, -step}, {32.0f, 32.0f}},
          {"Title", {-27.0f, 12.0f, -step}},
          {"Level", {-27.0f, -12.0f, -step}}}},
        {"a wider skill button keeps them by its left edge",
         R"({"kind": "skillButton", "name": "P", "size": [200, 80]})",
         {{"Frame", {0.0f, 0.0f, 0.0f}, {200.0f, 80.0f}},
          {"Icon", {-79.0f, 0.0f, -step}},
          {"Title", {-60.0f, 12.0f, -step}}}},
        {"a scroll button: the icon and the count where the piece says, the name under the icon",
         R"({"kind": "scrollButton", "name": "P", "size": [122, 150], "icon": "scrolls/Armor", "iconY": 16,
             "iconSize": 84, "countY": 58})",
         {{"Frame", {0.0f, 0.0f, 0.0f}, {122.0f, 150.0f}},
          {"Icon", {0.0f, 16.0f, -step}, {84.0f, 84.0f}},
          {"Title", {0.0f, -52.0f, -step}},
          {"Count", {44.0f, 58.0f, -2.0f * step}}}},
        {"a scroll button that passes nothing takes the part's defaults",
         R"({"kind": "scrollButton", "name": "P", "size": [130, 176]})",
         {{"Icon", {0.0f, 0.0f, -step}}, {"Count", {44.0f, 0.0f, -2.0f * step}}}},
        {"a skill tab: both backgrounds its size, the icon over the name over the level",
         R"({"kind": "skillTab", "name": "P", "size": [170, 130]})",
         {{"Normal", {0.0f, 0.0f, 0.0f}, {170.0f, 130.0f}},
          {"Selected", {0.0f, 0.0f, 0.0f}, {170.0f, 130.0f}},
          {"Icon", {0.0f, 22.0f, -step}, {56.0f, 56.0f}},
          {"Title", {0.0f, -22.0f, -step}},
          {"Level", {0.0f, -44.0f, -step}}}},
        {"a unit's slot: the count in the bottom right corner, over the creature",
         R"({"kind": "dragSlot", "name": "P", "look": "unit", "background": "slots/unit", "size": 96})",
         {{"Frame", {0.0f, 0.0f, 0.0f}, {96.0f, 96.0f}},
          {"Creature", {0.0f, 4.0f, -step}},
          {"Count", {38.0f, -33.0f, -3.0f * step}}}},
        {"a unit's slot of another shape moves its corner",
         R"({"kind": "dragSlot", "name": "P", "look": "unit", "background": "slots/unit", "size": [120, 80]})",
         {{"Count", {50.0f, -25.0f, -3.0f * step}}}},
        {"an inventory slot: the icon and its faded copy a share of the slot",
         R"({"kind": "dragSlot", "name": "P", "look": "inventory", "background": "slots/inventory", "size": 100})",
         {{"Frame", {0.0f, 0.0f, 0.0f}, {100.0f, 100.0f}},
          {"Fade", {0.0f, 0.0f, -step}, Vector2(100.0f * 0.7f)},
          {"Icon", {0.0f, 0.0f, -2.0f * step}, Vector2(100.0f * 0.7f)}}},
        {"an item slot: the caption hangs under its bottom edge",
         R"({"kind": "dragSlot", "name": "P", "look": "item", "background": "slots/item", "size": [104, 90]})",
         {{"Caption", {0.0f, -58.0f, -step}},
          {"Fade", {0.0f, 0.0f, -step}, Vector2(104.0f * 0.62f, 90.0f * 0.62f)},
          {"Icon", {0.0f, 0.0f, -2.0f * step}, Vector2(104.0f * 0.62f, 90.0f * 0.62f)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A builder for each case, so nothing of one piece carries over to the next.
        screens::ScreensBuilder b;
        platform::LoadResult problems;
        Node* piece = Piece(b, c.piece, problems);
        // A problem ends the test before any place is compared, as a part that was not read
        // properly would give misleading positions.
        ASSERT_TRUE(problems.ok()) << problems.ToString();
        ASSERT_NE(piece, nullptr);
        for (const Inner& inner : c.inside) {
            SCOPED_TRACE(inner.name);
            const Node* n = piece->FindChild(inner.name);
            // Some nodes may hang under a "Background" node and not on the piece itself. One found
            // there is compared by its place within that background.
            if (!n && piece->FindChild("Background"))
                n = piece->FindChild("Background")->FindChild(inner.name);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->localPosition(), inner.at);
            // The default size marks a node whose drawn size is not checked: the texts, and also
            // pictures such as "Creature" where the case gives a place alone.
            if (inner.drawn != Vector2(-1.0f)) {
                EXPECT_EQ(Drawn(n), inner.drawn);
            }
        }
        // After the last look at the piece, whose nodes go with the root.
        platform::Destroy(b.root());
    }
}

// Each look draws with the nodes its part binds: a swapped pair of texts in a part would show a skill's level as its
// name, or a scroll's count under its icon.
TEST_F(LayoutPartsTest, EachLookDrawsWithTheNodesItsPartNames)
{
    // One builder serves all the blocks. Each block makes a new interface through Piece() and
    // destroys its root at the end, so the pointers p and look are good only within their block.
    screens::ScreensBuilder b;
    platform::LoadResult problems;
    // Takes any of the looks' references, whatever component they point to. An unbound one gives
    // "(none)", so it fails the comparison with a readable name and is not dereferenced.
    auto name = [](const auto& ref) { return ref ? ref->node()->name() : std::string("(none)"); };
    {
        Node* p = Piece(b, R"({"kind": "scrollButton", "name": "P", "size": 100})", problems);
        // The look is a component on the piece's own node, while the views it refers to sit on the
        // nodes inside.
        const auto* look = p->GetComponent<ui::UIScrollButtonView>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(name(look->backgroundView), "Frame");
        EXPECT_EQ(name(look->iconView), "Icon");
        EXPECT_EQ(name(look->titleText), "Title");
        EXPECT_EQ(name(look->countText), "Count");
        // The look must also be the one the button draws through: a second look, or a button left
        // without its view, would pass the name checks above and fail here.
        EXPECT_EQ(p->GetComponent<ui::UIButton>()->view.get(), look);
        platform::Destroy(b.root());
    }
    {
        Node* p = Piece(b, R"({"kind": "skillButton", "name": "P", "size": 100})", problems);
        const auto* look = p->GetComponent<ui::UISkillButtonView>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(name(look->backgroundView), "Frame");
        EXPECT_EQ(name(look->iconView), "Icon");
        EXPECT_EQ(name(look->titleText), "Title");
        EXPECT_EQ(name(look->levelText), "Level");
        platform::Destroy(b.root());
    }
    {
        Node* p = Piece(b, R"({"kind": "skillTab", "name": "P", "size": 100})", problems);
        const auto* look = p->GetComponent<ui::UISkillTabView>();
        ASSERT_NE(look, nullptr);
        // A tab has two backgrounds, one for each state, so a swapped pair would show every tab
        // the wrong way round.
        EXPECT_EQ(name(look->defaultView), "Normal");
        EXPECT_EQ(name(look->selectedView), "Selected");
        EXPECT_EQ(name(look->titleView), "Title");
        EXPECT_EQ(name(look->levelView), "Level");
        EXPECT_EQ(p->GetComponent<ui::UITabButton>()->view.get(), look);
        platform::Destroy(b.root());
    }
    {
        Node* p = Piece(b, R"({"kind": "dragSlot", "name": "P", "look": "unit", "size": 100})", problems);
        // The "look" key chooses the component: "unit" gives this one and "item" the one in the
        // block below, on the same kind of piece.
        const auto* look = p->GetComponent<ui::UIUnitSlotButtonView>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(name(look->backgroundView), "Frame");
        // The unit's picture is bound under another node name than in the other looks, "Creature"
        // where they have "Icon".
        EXPECT_EQ(name(look->iconView), "Creature");
        EXPECT_EQ(name(look->textView), "Count");
        EXPECT_EQ(p->GetComponent<ui::UIDraggableSlot>()->view.get(), look);
        platform::Destroy(b.root());
    }
    {
        Node* p = Piece(b, R"({"kind": "dragSlot", "name": "P", "look": "item", "size": 100})", problems);
        const auto* look = p->GetComponent<ui::UIItemSlotButtonView>();
        ASSERT_NE(look, nullptr);
        // Here the background is a node with a list of states, not a single picture named "Frame"
        // as in the unit's look.
        EXPECT_EQ(name(look->background), "Background");
        EXPECT_EQ(look->background->states.size(), 2u);
        EXPECT_EQ(name(look->titleText), "Caption");
        EXPECT_EQ(name(look->fadeView), "Fade");
        EXPECT_EQ(name(look->iconView), "Icon");
        platform::Destroy(b.root());
    }
    // The part's names are its own: a screen binding "Icon" sees none of them.
    EXPECT_TRUE(problems.ok()) << problems.ToString();
}

// A part's slip names the part and the node in it; a key the piece passes that its part does not take is refused on
// the piece. The broken parts stand in an asset folder of their own.
TEST_F(LayoutPartsTest, ASlipInAPartIsAProblemNamingThePart)
{
    struct Case
    {
        const char* what;
        // The skill button's part; empty: the real one.
        std::string part;
        std::string piece;
        // The source is the part's file for a slip inside the part and the screen's for a slip on
        // the piece. The field is "P" when the part as a whole or a $name is at fault, "P/Icon"
        // when it is a key of the node.
        platform::LoadError expected;
    };
    const std::string piece = R"({"kind": "skillButton", "name": "P", "size": 64})";
    // The full set of bindings. Cases that test something else use it, so that no unbound field
    // adds a problem of its own.
    const std::string all =
        R"("backgroundView": "Frame", "iconView": "Icon", "titleText": "Title", "levelText": "Level")";
    // Puts a part together from the icon's node, the inside of "bind" and any further keys. An
    // empty bind means the full set, and extra goes in before the last brace, so it has to begin
    // with a comma. The part declares one argument, size, with a default of 0; the piece passes
    // 64, and "$size" stands for that in the frame.
    auto part = [&](const std::string& icon, const std::string& bind = "", const std::string& extra = "") {
        return R"({"arguments": {"size": 0}, "children": [
                     {"kind": "picture", "name": "Frame", "sprite": "slots/inventory", "size": "$size"}, )" +
               icon + R"(, {"kind": "label", "name": "Title"}, {"kind": "label", "name": "Level"}], "bind": {)" +
               (bind.empty() ? all : bind) + "}" + extra + "}";
    };
    // A sound icon, for the cases whose slip lies elsewhere in the part.
    const std::string icon = R"({"kind": "picture", "name": "Icon", "sprite": "skills/Attack"})";
    const Case cases[] = {
        {"a key the piece's part does not take",
         "",
         R"({"kind": "skillButton", "name": "P", "size": 64, "icon": "skills/Attack"})",
         {"layouts/Test", "P", "no such key 'icon' for a skillButton"}},
        {"a $name the part does not take",
         part(R"({"kind": "picture", "name": "Icon", "sprite": "skills/Attack", "size": "$iconSize"})"),
         piece,
         {"layouts/parts/SkillButton", "P", "'$iconSize' is no argument of the part"}},
        {"a multiple of no number",
         part(R"({"kind": "picture", "name": "Icon", "sprite": "skills/Attack", "size": "$size * half"})"),
         piece,
         {"layouts/parts/SkillButton", "P", "'$size * half': expected $name * a number"}},
        {"an anchor with a target",
         part(R"({"kind": "picture", "name": "Icon", "sprite": "skills/Attack",
                  "anchors": [{"edge": "left", "offset": 4, "target": "Frame"}]})"),
         piece,
         {"layouts/parts/SkillButton", "P/Icon", "anchors: a part's anchors hang off its piece, they take no target"}},
        {"a key no part has",
         part(icon, "", R"(, "bnid": {})"),
         piece,
         {"layouts/parts/SkillButton", "P", "no such key 'bnid' for a part"}},
        {"a key the part's node does not read",
         part(R"({"kind": "picture", "name": "Icon", "sprite": "skills/Attack", "szie": 32})"),
         piece,
         {"layouts/parts/SkillButton", "P/Icon", "no such key 'szie' for a picture"}},
        {"a look's field the part leaves unbound",
         part(icon, R"("backgroundView": "Frame", "iconView": "Icon", "titleText": "Title")"),
         piece,
         {"", "levelText", "layouts/parts/SkillButton: gives it nothing in its \"bind\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comes ahead of the new asset root, so the root set below is the one in force when the
        // piece is read.
        Restart();
        char pattern[] = "/tmp/layout-parts-XXXXXX";
        const fs::path folder = mkdtemp(pattern);
        // The first case writes no part and sets no root, and so reads the part the game itself
        // uses.
        if (!c.part.empty()) {
            fs::create_directories(folder / "layouts" / "parts");
            // The path has to match the name the errors give, "layouts/parts/SkillButton", with
            // the extension added. The temporary stream closes at the end of the statement, so the
            // part is complete before it is read.
            std::ofstream(folder / "layouts" / "parts" / "SkillButton.json") << c.part;
            platform::Resources::SetAssetRoot(folder.string());
        }
        screens::ScreensBuilder b;
        platform::LoadResult problems;
        // The returned node is not needed, only the problems, which are a copy and outlast the
        // tree.
        Piece(b, c.piece, problems);
        platform::Destroy(b.root());
        // The tree and the folder are cleared away before the first assertion, so a failing case,
        // which leaves the test at once, leaves neither behind.
        fs::remove_all(folder);
        ASSERT_FALSE(problems.ok());
        const platform::LoadError& first = problems.errors()[0];
        // An empty source in the case means the source is not compared. The unbound field is such
        // a case: its message names the part itself, so the field and the message are enough.
        if (c.expected.source.empty()) {
            EXPECT_EQ(std::make_pair(first.field, first.message), std::make_pair(c.expected.field, c.expected.message))
                << problems.ToString();
        } else {
            EXPECT_EQ(first, c.expected) << problems.ToString();
        }
    }
}

} // namespace
