// Rows, columns, grids, stacks and layers place their children where hand-laid numbers used to: each case reads a
// small screen and checks the places of its nodes, and the depths the stack gives them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interfaces/HUD.h"
#include "interfaces/MessageDialog.h"
#include "platform/LoadResult.h"
#include "platform/Node.h"
#include "screens/LayoutReader.h"
#include "screens/ScreensBuilder.h"
#include "screens/ScreensLayout.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Node;
using platform::Vector3;
using L = screens::ScreensLayout;

// Places() builds a HUD from the text of its children, copies out what the tests compare and
// destroys the tree again, so no node outlives the call.
class LayoutContainersTest : public testing_support::EngineTest
{
protected:
    // The places of the screen's children named A, B, C... in order, and the problems of the read.
    std::vector<Vector3> Places(const std::string& children, platform::LoadResult& problems)
    {
        screens::ScreensBuilder b;
        b.MakeInterface();
        auto* screen = b.ReadScreenText<interfaces::HUD>(R"({"children": [)" + children + "]}", "layouts/Test", "Test");
        std::vector<Vector3> places;
        // A name that is not found is skipped and the later ones move up an index, so a test
        // compares the number of places before it compares the places themselves.
        for (const char* name : {"A", "B", "C", "D"})
            if (Node* n = screen->node()->FindChild(name))
                places.push_back(n->localPosition());
        // The problems are copied while the report still exists; without a report the caller's
        // result is left as it was.
        if (const auto* report = b.root()->GetComponent<screens::LayoutReport>())
            problems = report->problems;
        platform::Destroy(b.root());
        return places;
    }
};

// A labelled box: a picture with a name and a size.
std::string Box(const char* name, const char* size, const char* extra = "")
{
    // The size is raw JSON, a pair such as [100, 40], and extra is pasted in before the closing
    // brace, so it has to begin with a comma.
    return std::string(R"({"kind": "picture", "name": ")") + name + R"(", "sprite": "panels/dialog", "size": )" + size +
           extra + "}";
}

// Along a row or column the sizes and spacings are added up and centred, unless "align" says
// otherwise. Three boxes of 100 with two gaps of 20 take 340; about x = 10 they begin at -160, so
// A's middle is at -110. With "start", a size of 600 and padding 10, A's middle is at -300 + 10 +
// 50 = -240. A fill takes what is left: 600 less two boxes of 100 gives B 400, and C ends up at
// 250.
TEST_F(LayoutContainersTest, ContainersPlaceTheirChildrenByTheirSizes)
{
    struct Case
    {
        const char* what;
        std::string layout;
        // In the order A, B, C, D, which is the order Places() looks the names up in, whatever the
        // nesting of the layout.
        std::vector<Vector3> places;
    };
    const std::string three = Box("A", "[100, 40]") + ", " + Box("B", "[100, 40]") + ", " + Box("C", "[100, 40]");
    // A grid with two columns of 100 and a gap of 10 is 210 wide, so its columns stand at -55 and
    // 55. A margin of 30 before B makes the column 40 + 30 + 40 + 10 + 40 = 160 tall: A is at 80 -
    // 20 = 60 and B at 80 - 40 - 30 - 20 = -10. In a layer 400 high, A at the top with padding 10
    // is at 200 - 10 - 20 = 170, while B's own margin replaces the padding: 300 - 20 - 50 = 230
    // across and -200 + 30 + 20 = -150 up.
    const Case cases[] = {
        {"a row: boxes end to end with the spacing between, centred on the row's place",
         R"({"kind": "row", "at": [10, 20], "spacing": 20, "children": [)" + three + "]}",
         {{-110.0f, 20.0f, 0.0f}, {10.0f, 20.0f, 0.0f}, {130.0f, 20.0f, 0.0f}}},
        {"a column: from the top down",
         R"({"kind": "column", "spacing": 10, "children": [)" + three + "]}",
         {{0.0f, 50.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, -50.0f, 0.0f}}},
        {"a cell in place of the children's sizes",
         R"({"kind": "column", "cell": [0, 24], "children": [)" +
             std::string(R"({"kind": "label", "name": "A"}, {"kind": "label", "name": "B"}]})"),
         {{0.0f, 12.0f, 0.0f}, {0.0f, -12.0f, 0.0f}}},
        {"a row at the start of its size, inside its padding",
         R"({"kind": "row", "size": [600, 40], "padding": 10, "align": "start", "children": [)" + three + "]}",
         {{-240.0f, 0.0f, 0.0f}, {-140.0f, 0.0f, 0.0f}, {-40.0f, 0.0f, 0.0f}}},
        {"a row at the end of its size",
         R"({"kind": "row", "size": [600, 40], "align": "end", "children": [)" + three + "]}",
         {{50.0f, 0.0f, 0.0f}, {150.0f, 0.0f, 0.0f}, {250.0f, 0.0f, 0.0f}}},
        {"a fill weight takes the room the others leave",
         R"({"kind": "row", "size": [600, 40], "children": [)" + Box("A", "[100, 40]") + ", " +
             Box("B", "[100, 40]", R"(, "fill": 1)") + ", " + Box("C", "[100, 40]") + "]}",
         {{-250.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {250.0f, 0.0f, 0.0f}}},
        {"a grid: left to right, then down",
         R"({"kind": "grid", "columns": 2, "spacing": [10, 20], "children": [)" + Box("A", "[100, 40]") + ", " +
             Box("B", "[100, 40]") + ", " + Box("C", "[100, 40]") + ", " + Box("D", "[100, 40]") + "]}",
         {{-55.0f, 30.0f, 0.0f}, {55.0f, 30.0f, 0.0f}, {-55.0f, -30.0f, 0.0f}, {55.0f, -30.0f, 0.0f}}},
        {"a child's margin takes the place of the spacing before it",
         R"({"kind": "column", "spacing": 10, "children": [)" + Box("A", "[100, 40]") + ", " +
             Box("B", "[100, 40]", R"(, "margin": 30)") + ", " + Box("C", "[100, 40]") + "]}",
         {{0.0f, 60.0f, 0.0f}, {0.0f, -10.0f, 0.0f}, {0.0f, -60.0f, 0.0f}}},
        {"a layer's children at its edges, their margin or its padding inside them; a label's middle at the edge",
         R"({"kind": "layer", "size": [600, 400], "padding": 10, "children": [)" +
             Box("A", "[100, 40]", R"(, "edge": "top")") + ", " +
             Box("B", "[100, 40]", R"(, "edge": "bottom right", "margin": [20, 30])") + ", " +
             R"({"kind": "label", "name": "C", "edge": "left", "margin": 40}]})",
         {{0.0f, 170.0f, 0.0f}, {230.0f, -150.0f, 0.0f}, {-260.0f, 0.0f, 0.0f}}},
        {"a stack with no size spans its largest child, and a layer in it the same",
         R"({"kind": "stack", "children": [)" + Box("A", "[600, 400]") + R"(, {"kind": "layer", "children": [)" +
             Box("B", "[100, 40]", R"(, "edge": "top")") + "]}]}",
         {{0.0f, 0.0f, 0.0f}, {0.0f, 180.0f, -L::kStep}}},
        {"a layer put at an edge spans its own children, whose edges are its own",
         R"({"kind": "layer", "size": [600, 400], "children": [{"kind": "layer", "edge": "top", "children": [)" +
             Box("A", "[100, 40]") + ", " + Box("B", "[20, 20]", R"(, "edge": "left")") + "]}]}",
         {{0.0f, 180.0f, 0.0f}, {-40.0f, 180.0f, 0.0f}}},
        {"a container's box is the room its children take",
         R"({"kind": "layer", "size": [600, 400], "children": [{"kind": "column", "edge": "top", "children": [)"
         R"({"kind": "row", "spacing": 20, "children": [)" +
             Box("A", "[100, 40]") + ", " + Box("B", "[100, 40]") + "]}, " + Box("C", "[100, 40]") + "]}]}",
         {{-60.0f, 180.0f, 0.0f}, {60.0f, 180.0f, 0.0f}, {0.0f, 140.0f, 0.0f}}},
        {"a child's own place is a nudge from where its container puts it",
         R"({"kind": "row", "spacing": 20, "children": [)" + Box("A", "[100, 40]", R"(, "at": [0, 5])") + ", " +
             Box("B", "[100, 40]") + "]}",
         {{-60.0f, 5.0f, 0.0f}, {60.0f, 0.0f, 0.0f}}},
    };
    // In the nested cases the expected places are measured from the outermost container. The
    // column at the top edge is 80 tall, so its middle is at 160, its row at 180 and C at 140; the
    // row is 220 wide, which puts A at -110 + 50 = -60. The inner layer at the top edge takes A's
    // 100 by 40, so B at its left edge is at -50 + 10 = -40, not near -300.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::LoadResult problems;
        const std::vector<Vector3> places = Places(c.layout, problems);
        // Checked ahead of the places, so a slip in the layout text shows as its own message and
        // not as a wrong position.
        ASSERT_TRUE(problems.ok()) << problems.ToString();
        // Stops the test here on a mismatch, since the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(places.size(), c.places.size());
        for (size_t i = 0; i < places.size(); ++i)
            EXPECT_EQ(places[i], c.places[i]) << "child " << i;
    }
}

// A stack draws each child a step over the one before, or at the step its "z" names, counting on from there; a layer
// holds several children at one step; a row's children share the row's depth.
TEST_F(LayoutContainersTest, AStackStepsItsChildrenNearerInTheirOrder)
{
    // The stack's own z of 1 is the base. A is at step 1 and the layer with B at step 2; C names
    // step 1 within the stack, which is 1 + 1 = 2 again; the row counts on from C, so D is at 3.
    const std::string layout = R"({"kind": "stack", "z": 1, "children": [)" + Box("A", "[10, 10]") + ", " +
                               R"({"kind": "layer", "children": [)" + Box("B", "[10, 10]") + "]}, " +
                               Box("C", "[10, 10]", R"(, "z": 1)") + ", " + R"({"kind": "row", "children": [)" +
                               Box("D", "[10, 10]") + "]}]}";
    platform::LoadResult problems;
    const std::vector<Vector3> places = Places(layout, problems);
    ASSERT_TRUE(problems.ok()) << problems.ToString();
    ASSERT_EQ(places.size(), 4u);
    // Nearer is the negative direction, so a higher step gives a lower z.
    EXPECT_EQ(places[0].z, -1.0f * L::kStep);
    EXPECT_EQ(places[1].z, -2.0f * L::kStep);
    EXPECT_EQ(places[2].z, -2.0f * L::kStep) << "its z names its step within the stack";
    EXPECT_EQ(places[3].z, -3.0f * L::kStep);
}

// A page is the box of the layers on it: what stands at a page's edge stands at the edge of the pages' size.
TEST_F(LayoutContainersTest, APagesLayersStandInThePagesSize)
{
    screens::ScreensBuilder b;
    b.MakeInterface();
    // The layer has no size of its own and takes the page's 400 by 200. With a margin of 10 at the
    // bottom left, A's middle is at -200 + 10 + 50 = -140 and -100 + 10 + 20 = -70.
    auto* screen = b.ReadScreenText<interfaces::HUD>(
        R"({"children": [{"kind": "pages", "name": "P", "size": [400, 200], "children": [{"name": "One", "children": [)"
        R"({"kind": "layer", "children": [)" +
            Box("A", "[100, 40]", R"(, "edge": "bottom left", "margin": 10)") + "]}]}]}]}",
        "layouts/Test", "Test");
    const auto* report = b.root()->GetComponent<screens::LayoutReport>();
    // No report counts as no problems. The message dereferences the report only when the check
    // fails, and it can fail only with a report there.
    ASSERT_TRUE(!report || report->problems.ok()) << report->problems.ToString();
    Node* pages = screen->node()->FindChild("P");
    // The pages and the page are nodes themselves, so A is reached through both; the chain stops
    // at the first one missing, before the next line dereferences them.
    ASSERT_TRUE(pages && pages->FindChild("One") && pages->FindChild("One")->FindChild("A"));
    EXPECT_EQ(pages->FindChild("One")->FindChild("A")->localPosition(), Vector3(-140.0f, -70.0f, 0.0f));
    platform::Destroy(b.root());
}

// A list field binds a container's children in their order; a weight outside a container, or a container key on a
// piece, is a slip of the pen.
TEST_F(LayoutContainersTest, AContainersNameBindsItsChildrenAndItsKeysStayItsOwn)
{
    {
        screens::ScreensBuilder b;
        b.MakeInterface();
        // "bind" ties the dialog's fields to nodes by name, and the two labels are bound from
        // inside the column just as the panel and the button beside it are.
        auto* screen = b.ReadScreenText<interfaces::MessageDialog>(R"({
          "values": {"dynamicBackground": false, "backgroundBorder": 0, "backgroundMinWidth": 0,
                     "backgroundMaxWidth": 0},
          "children": [
            {"kind": "picture", "name": "Panel", "sprite": "panels/dialog", "size": [600, 300]},
            {"kind": "column", "name": "Texts", "cell": [0, 30], "children": [
              {"kind": "label", "name": "First"}, {"kind": "label", "name": "Second"}]},
            {"kind": "textButton", "name": "Ok"}
          ],
          "bind": {"backgroundEditor": "Panel", "headerText": "First", "dialogText": "Second", "doneButton": "Ok"}
        })",
                                                                   "layouts/Test", "Test");
        const auto* report = b.root()->GetComponent<screens::LayoutReport>();
        ASSERT_TRUE(report && report->problems.ok()) << report->problems.ToString();
        // Two cells of 30 make a column 60 tall, from 30 down to -30, so the middles of the cells
        // are at 15 and -15.
        EXPECT_EQ(screen->headerText->node()->localPosition().y, 15.0f);
        EXPECT_EQ(screen->dialogText->node()->localPosition().y, -15.0f);
        platform::Destroy(b.root());
    }
    // Each pair is a layout and the error it must give: source, field, message. The field is the
    // path to the node, with the kind standing in for a container without a name, as in "row/A".
    // An unknown key is charged to the child that carries it, but a margin or edge with a bad
    // value to the container, "R" or "L".
    const std::pair<std::string, platform::LoadError> slips[] = {
        {Box("A", "[10, 10]", R"(, "fill": 1)"), {"layouts/Test", "A", "no such key 'fill' for a picture"}},
        {Box("A", "[10, 10]", R"(, "spacing": 4)"), {"layouts/Test", "A", "no such key 'spacing' for a picture"}},
        {R"({"kind": "row", "name": "R", "anchors": [], "children": []})",
         {"layouts/Test", "R", "no such key 'anchors' for a row"}},
        {R"({"kind": "row", "children": [)" + Box("A", "[10, 10]", R"(, "edge": "top")") + "]}",
         {"layouts/Test", "row/A", "no such key 'edge' for a picture"}},
        {R"({"kind": "grid", "children": [)" + Box("A", "[10, 10]", R"(, "margin": 4)") + "]}",
         {"layouts/Test", "grid/A", "no such key 'margin' for a picture"}},
        {R"({"kind": "row", "name": "R", "children": [)" + Box("A", "[10, 10]", R"(, "margin": [4, 4])") + "]}",
         {"layouts/Test", "R", "margin: expected a number"}},
        {R"({"kind": "layer", "name": "L", "children": [)" + Box("A", "[10, 10]", R"(, "edge": "middle")") + "]}",
         {"layouts/Test", "L", "edge: 'middle' is none of top, bottom, left, right or a corner (\"top left\")"}},
    };
    for (const auto& [layout, expected] : slips) {
        SCOPED_TRACE(layout);
        platform::LoadResult problems;
        // The places are of no interest here; the call is made for the problems it fills in.
        Places(layout, problems);
        ASSERT_FALSE(problems.ok());
        // Compares the first error whole, so the slip under test has to be the first one reported.
        EXPECT_EQ(problems.errors()[0], expected) << problems.ToString();
    }
}

} // namespace
