/*
 * Checks the geometry, colouring and visibility of a ring and a strip, the drawn width of an
 * interface bar, and the two labels of a time bar. Ring and strip get their settings in the
 * callback given to Make and have their mesh by the time Make returns; SetProgress then recolours
 * vertex pairs in that same mesh. The colours mean opposite things: on the ring the second colour
 * marks the filled share, on the strip the used-up one. The time bar draws no mesh here and needs
 * Init before its values show.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Renderers.h"
#include "tests/ui/WidgetsFixture.h"
#include "ui/DynamicCircleBar.h"
#include "ui/DynamicLinearBar.h"
#include "ui/UILinearProgressBar.h"
#include "ui/UITimeBar.h"

using namespace ui;
using namespace ui_test;
using platform::Color;
using platform::Mesh;

namespace {

const Color kFirst{0.1f, 0.2f, 0.3f, 1.0f};
const Color kSecond{0.9f, 0.8f, 0.7f, 1.0f};

// Compares each axis with a tolerance, since points computed from angles rarely hit zero exactly.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// How many vertex pairs from the start carry the second colour, and whether the rest all carry the first.
struct Fill
{
    int second = 0;
    bool restFirst = true;
};
// Counts leading pairs in the second colour, then checks the remainder from the same index. Pairs
// coloured second, first, second give second = 1 and restFirst = false, so a gap in the fill is
// noticed. A pair with two different colours ends the count and also clears restFirst. A fully
// filled bar has no remainder, and restFirst stays true.
Fill FillOf(const Mesh& mesh)
{
    Fill fill;
    const auto& colors = mesh.colorData();
    size_t pair = 0;
    for (; pair * 2 < colors.size() && colors[pair * 2] == kSecond && colors[pair * 2 + 1] == kSecond; ++pair)
        ++fill.second;
    for (; pair * 2 < colors.size(); ++pair)
        fill.restFirst = fill.restFirst && colors[pair * 2] == kFirst && colors[pair * 2 + 1] == kFirst;
    return fill;
}

class ProgressBarsTest : public WidgetTest
{
protected:
    DynamicCircleBar* MakeCircle(int32_t segments, float radius = 1.0f, float height = 0.1f)
    {
        // The components and settings are put in place inside the callback because the mesh is
        // built from them before Make returns; setting segments or radius afterwards would come
        // too late for it.
        return Make<DynamicCircleBar>("ring", nullptr, Vector3(0.0f), [=](DynamicCircleBar& bar) {
            bar.node()->AddComponent<platform::MeshFilter>();
            bar.barRenderer = bar.node()->AddComponent<platform::MeshRenderer>();
            bar.segments = segments;
            bar.radius = radius;
            bar.height = height;
            bar.firstColor = kFirst;
            bar.secondColor = kSecond;
        });
    }
    DynamicLinearBar* MakeStrip(int32_t segments, Vector2 size = Vector2(1.0f, 0.5f))
    {
        return Make<DynamicLinearBar>("strip", nullptr, Vector3(0.0f), [=](DynamicLinearBar& bar) {
            bar.node()->AddComponent<platform::MeshFilter>();
            bar.node()->AddComponent<platform::MeshRenderer>();
            bar.segments = segments;
            bar.barSize = size;
            bar.firstColor = kFirst;
            bar.secondColor = kSecond;
        });
    }
    // Dereferences the shared mesh directly, so it must not be used on a bar built with zero or
    // negative segments, which has none.
    static const Mesh& MeshOf(ProgressBar* bar) { return *bar->GetComponent<platform::MeshFilter>()->sharedMesh(); }
};

TEST_F(ProgressBarsTest, RingIsBuiltClockwiseFromTheTopAndClosesOnItsFirstPair)
{
    // Four segments put the pairs at top, right, bottom and left. Even indices lie on the outer
    // radius 2, odd ones on the inner radius 2 - 0.5 = 1.5.
    DynamicCircleBar* bar = MakeCircle(4, 2.0f, 0.5f);
    const Mesh& mesh = MeshOf(bar);
    // Two vertices for each segment and no extra closing pair.
    ASSERT_EQ(mesh.vertexCount(), 8);
    const auto& v = mesh.vertexData();
    ExpectNear(v[0], Vector3(0, 2, 0), "top, outer");
    ExpectNear(v[1], Vector3(0, 1.5f, 0), "top, inner");
    ExpectNear(v[2], Vector3(2, 0, 0), "a quarter turn on is to the right");
    ExpectNear(v[4], Vector3(0, -2, 0), "bottom");
    ExpectNear(v[7], Vector3(-1.5f, 0, 0), "left, inner");
    const auto& uv = mesh.uvData();
    EXPECT_EQ(uv[2], uv[3]) << "both points of a pair share the uv";
    EXPECT_NEAR(uv[2].x, 1.0f, 1e-5f);
    EXPECT_NEAR(uv[2].y, 0.5f, 1e-5f);
    // The last segment joins pair 3 (vertices 6 and 7) to pair 0 (vertices 0 and 1), so the
    // indices wrap round instead of pointing past the end.
    const std::vector<int32_t> lastSegment(mesh.triangleData().end() - 6, mesh.triangleData().end());
    EXPECT_EQ(lastSegment, (std::vector<int32_t>{6, 0, 7, 7, 0, 1}));
    EXPECT_EQ(FillOf(mesh).second, 0);
    EXPECT_TRUE(FillOf(mesh).restFirst);
}

TEST_F(ProgressBarsTest, RingFillsTheTruncatedShareOfItsSegments)
{
    struct Case
    {
        float progress;
        int filled;
    };
    // The share is cut, not rounded: 0.99 x 16 = 15.84 fills 15, and 0.0624 x 16 = 0.9984 fills
    // none. Values outside 0 to 1 count as the nearer end.
    const Case cases[] = {{0.0f, 0}, {0.5f, 8}, {0.99f, 15}, {1.0f, 16}, {-0.5f, 0}, {1.5f, 16}, {0.0624f, 0}};
    DynamicCircleBar* bar = MakeCircle(16);
    // Held across all cases, so the colours read below come from the mesh built at the start; a
    // bar that swapped in a new mesh would leave this one unchanged and fail.
    const std::shared_ptr<Mesh> built = bar->meshFilter()->sharedMesh();
    const std::vector<platform::Vector3> vertices = built->vertices();
    for (const Case& c : cases) {
        bar->SetProgress(c.progress);
        const Fill fill = FillOf(*built);
        EXPECT_EQ(fill.second, c.filled) << c.progress;
        EXPECT_TRUE(fill.restFirst) << c.progress;
    }
    EXPECT_EQ(bar->meshFilter()->sharedMesh(), built) << "progress recolours, it never rebuilds";
    EXPECT_EQ(built->vertices(), vertices);
}

TEST_F(ProgressBarsTest, BarsWithoutSegmentsBuildNothingAndIgnoreProgress)
{
    for (int32_t segments : {0, -3}) {
        DynamicCircleBar* ring = MakeCircle(segments);
        DynamicLinearBar* strip = MakeStrip(segments);
        // Called before the mesh is checked: SetProgress has to cope with a missing mesh and must
        // not create one either.
        ring->SetProgress(0.5f);
        strip->SetProgress(0.5f);
        EXPECT_EQ(ring->meshFilter()->sharedMesh(), nullptr) << segments;
        EXPECT_EQ(strip->meshFilter()->sharedMesh(), nullptr) << segments;
        EXPECT_EQ(strip->CreateBarMesh(Vector2(1.0f), Vector3(0.0f), kFirst), nullptr) << segments;
    }
}

TEST_F(ProgressBarsTest, StripHasAColumnPairAtEachSegmentEdgeWithAlternatingU)
{
    // Two segments have three edges, so three columns at x = -2, 0 and 2 with a top and a bottom
    // vertex each, six in all.
    DynamicLinearBar* bar = MakeStrip(2, Vector2(4.0f, 2.0f));
    const Mesh& mesh = MeshOf(bar);
    ASSERT_EQ(mesh.vertexCount(), 6);
    const auto& v = mesh.vertexData();
    ExpectNear(v[0], Vector3(-2, 1, 0), "left top");
    ExpectNear(v[1], Vector3(-2, -1, 0), "left bottom");
    ExpectNear(v[2], Vector3(0, 1, 0), "middle top");
    ExpectNear(v[5], Vector3(2, -1, 0), "right bottom");
    const auto& uv = mesh.uvData();
    // U goes 0, 1, 0 from column to column, while V is 1 at the top and 0 at the bottom. Index 3
    // is the bottom of the middle column, index 4 the top of the last.
    EXPECT_EQ(uv[0], Vector2(0, 1));
    EXPECT_EQ(uv[3], Vector2(1, 0));
    EXPECT_EQ(uv[4], Vector2(0, 1));
    EXPECT_EQ(mesh.triangleData(), (std::vector<int32_t>{0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}));

    // A width of 2 round x = 10 puts the left edge at 9. Index 5 is the last vertex, so the given
    // colour reaches the end of the mesh.
    const std::shared_ptr<Mesh> off = bar->CreateBarMesh(Vector2(2.0f), Vector3(10.0f, 0.0f, 0.0f), kSecond);
    ExpectNear(off->vertexData()[0], Vector3(9, 1, 0), "built round the given centre");
    EXPECT_EQ(off->colorData()[5], kSecond);

    // The border is a single quad of four corners: 4 wide round x = 1, it spans -1 to 3.
    const std::shared_ptr<Mesh> border = DynamicLinearBar::CreateBorderMesh(Vector2(4, 2), Vector3(1, 0, 0), kFirst);
    ASSERT_EQ(border->vertexCount(), 4);
    ExpectNear(border->vertexData()[0], Vector3(-1, 1, 0), "border top left");
    ExpectNear(border->vertexData()[3], Vector3(3, -1, 0), "border bottom right");
    EXPECT_EQ(border->triangleData(), (std::vector<int32_t>{0, 1, 2, 1, 3, 2}));
}

TEST_F(ProgressBarsTest, StripUsesUpColumnsFromTheLeft)
{
    struct Case
    {
        float progress;
        int used;
    };
    // 8 segments, 9 columns.
    const Case cases[] = {{1.0f, 0}, {0.5f, 4}, {0.0f, 9}, {0.3f, 6}, {1.5f, 0}, {-1.0f, 9}};
    DynamicLinearBar* bar = MakeStrip(8);
    const std::shared_ptr<Mesh> built = bar->meshFilter()->sharedMesh();
    for (const Case& c : cases) {
        bar->SetProgress(c.progress);
        const Fill fill = FillOf(*built);
        EXPECT_EQ(fill.second, c.used) << c.progress;
        EXPECT_TRUE(fill.restFirst) << c.progress;
    }
    EXPECT_EQ(bar->meshFilter()->sharedMesh(), built);
}

TEST_F(ProgressBarsTest, OnlyTheRingShowsAndHidesThroughItsRenderer)
{
    DynamicCircleBar* ring = MakeCircle(8);
    DynamicLinearBar* strip = MakeStrip(8);
    auto* stripRenderer = strip->GetComponent<platform::Renderer>();
    ring->SetVisible(false);
    EXPECT_FALSE(ring->isVisible());
    EXPECT_FALSE(ring->barRenderer->enabled());
    ring->SetVisible(true);
    EXPECT_TRUE(ring->isVisible());
    // The strip reports itself as not visible after either call, and its renderer stays enabled.
    // Code that must hide a strip cannot rely on SetVisible.
    strip->SetVisible(false);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(stripRenderer->enabled());
    strip->SetVisible(true);
    EXPECT_FALSE(strip->isVisible());
}

TEST_F(ProgressBarsTest, CopiedRingDrawsItsOwnMesh)
{
    DynamicCircleBar* ring = MakeCircle(4);
    // The copy needs a mesh of its own because progress is written into the mesh colours; with a
    // shared one, filling the copy would fill the original too.
    auto* copy = platform::Instantiate<DynamicCircleBar>(ring, Vector3(0.0f), platform::kIdentity);
    ASSERT_NE(copy->meshFilter()->sharedMesh(), ring->meshFilter()->sharedMesh());
    copy->SetProgress(1.0f);
    EXPECT_EQ(FillOf(MeshOf(copy)).second, 4);
    EXPECT_EQ(FillOf(MeshOf(ring)).second, 0);
    copy->SetVisible(false);
    EXPECT_TRUE(ring->isVisible()) << "the copy's renderer is its own";
}

TEST_F(ProgressBarsTest, InterfaceBarReadsBackWhatWasWrittenAndDrawsItHeldToTheEnds)
{
    auto* bar = Make<UILinearProgressBar>("loading", nullptr, Vector3(0.0f), [](UILinearProgressBar& b) {
        b.node()->AddComponent<platform::MeshFilter>();
        b.node()->AddComponent<platform::MeshRenderer>();
        b.node()->AddComponent<foundation::MutablePlaneEditor>()->sizeSource = Vector2(200.0f, 20.0f);
    });
    EXPECT_FLOAT_EQ(bar->progress(), 1.0f);
    auto* editor = bar->GetComponent<foundation::MutablePlaneEditor>();
    // Measures the drawn width as the distance between the outermost vertices. It fetches the mesh
    // on each call, so it holds even if the bar replaces its mesh.
    const auto width = [&] {
        const Mesh& m = *bar->GetComponent<platform::MeshFilter>()->sharedMesh();
        float lo = m.vertexData()[0].x, hi = lo;
        for (const Vector3& p : m.vertexData()) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        return hi - lo;
    };
    struct Case
    {
        float progress;
        float drawn;
    };
    // The stored value and the drawn one differ on purpose: 1.5 reads back as 1.5 but draws the
    // full 200, and -1 draws nothing. Within the range the width is proportional, 0.25 x 200 = 50.
    for (const Case& c : {Case{1.5f, 200.0f}, Case{-1.0f, 0.0f}, Case{0.25f, 50.0f}}) {
        bar->SetProgress(c.progress);
        EXPECT_FLOAT_EQ(bar->progress(), c.progress);
        EXPECT_NEAR(width(), c.drawn, 1e-3f) << c.progress;
    }
    bar->SetAlphaParam(0.25f);
    EXPECT_FLOAT_EQ(editor->alpha(), 0.25f);
    EXPECT_FLOAT_EQ(bar->alpha(), 0.25f);
}

class TimeBarTest : public WidgetTest
{
protected:
    UITimeBar* MakeTimeBar()
    {
        auto* bar = Make<UITimeBar>("time");
        bar->dayText = MakeText("day", bar->node());
        bar->daysLeftText = MakeText("left", bar->node());
        return bar;
    }
};

TEST_F(TimeBarTest, FormatsFillOnlyTheirOwnPlaceholder)
{
    struct Case
    {
        const char* day;
        const char* daysLeft;
        const char* dayShown;
        const char* leftShown;
    };
    // The day number follows its text and the number of days left comes before its own, each
    // separated by a space.
    const Case cases[] = {
        {"Day", "days left", "Day 3", "12 days left"},
        // Braces in a translation are text: nothing is substituted into them and nothing breaks.
        {"Day {0}", "{1} left {{", "Day {0} 3", "12 {1} left {{"},
        {"{", "}", "{ 3", "12 }"},
    };
    for (const Case& c : cases) {
        Fresh();
        UseTexts({{UITimeBar::DAYS, c.day}, {UITimeBar::DAYS_LEFT, c.daysLeft}});
        UITimeBar* bar = MakeTimeBar();
        bar->Init();
        bar->SetValues(3, 12);
        EXPECT_EQ(bar->dayText->text(), c.dayShown);
        EXPECT_EQ(bar->daysLeftText->text(), c.leftShown);
    }
}

TEST_F(TimeBarTest, ValuesBeforeInitLeaveBothLabelsEmpty)
{
    UseTexts({{UITimeBar::DAYS, "Day"}});
    UITimeBar* bar = MakeTimeBar();
    // Old text in the label shows that SetValues does write before Init, and that what it writes
    // is empty. The day text is registered, so its absence is not the cause.
    bar->dayText->SetText("old");
    bar->SetValues(1, 2);
    EXPECT_EQ(bar->dayText->text(), "");
    EXPECT_EQ(bar->daysLeftText->text(), "");
}

} // namespace
