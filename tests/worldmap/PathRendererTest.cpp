/*
 * Checks the markers PathRenderer lays along a route: which type ends it, which way the sword is
 * mirrored, how a walking pawn uses the markers up and how they go back to a pool. The fixture
 * builds an inactive marker template, a renderer and a pawn; the tests then call SetPath and read
 * activePoints back, mostly through Shown. Markers are taken in a fixed step, so a walking test
 * moves the pawn first and then calls FixedStep.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gamedata/InteractiveElement.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Renderers.h"
#include "platform/Time.h"
#include "tests/support/EngineFixture.h"
#include "worldmap/PathRenderer.h"

using platform::Vector3;
using worldmap::PathPoint;
using worldmap::PathRenderer;
using Type = PathPoint::Type;

namespace {

// An element the test says can or cannot be used from anywhere, and whether it is an enemy to attack.
class TestElement final : public gamedata::InteractiveElement
{
    PLATFORM_COMPONENT(TestElement)
public:
    bool reachable = true;
    bool enemy = false;
    // The position asked about is ignored, so the flag alone decides and the tests need no map
    // behind the element.
    bool IsEnableInteract(Vector3) override { return reachable; }
};

class PathRendererTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        platform::Node* markerNode = platform::Node::Create("PathPoint");
        auto* marker = markerNode->AddComponent<PathPoint>();
        marker->meshFilter = markerNode->AddComponent<platform::MeshFilter>();
        markerNode->AddComponent<platform::MeshRenderer>();
        // A separate mesh object for each type lets Shown tell by pointer which type a marker
        // really displays.
        for (auto& mesh : marker->meshs)
            mesh = std::make_shared<platform::Mesh>();
        // The template stays inactive, so what is seen comes from the renderer's own markers.
        markerNode->SetActive(false);
        renderer = platform::Node::Create("PathRenderer")->AddComponent<PathRenderer>();
        renderer->pointTemplate = marker;
        // The cast is unchecked, so an element handed to SetPath in these tests has to be a
        // TestElement.
        renderer->isAttackTarget = [](gamedata::InteractiveElement* e) { return static_cast<TestElement*>(e)->enemy; };
        pawn = platform::Node::Create("Hero")->AddComponent<TestElement>();
        renderer->SetPawn(pawn);
    }

    TestElement* Element(Vector3 at, bool reachable, bool enemy)
    {
        auto* element = platform::Node::Create("Element")->AddComponent<TestElement>();
        element->SetPosition(at);
        element->reachable = reachable;
        element->enemy = enemy;
        return element;
    }

    // The shown markers as (type, position).
    std::vector<std::pair<Type, Vector3>> Shown()
    {
        std::vector<std::pair<Type, Vector3>> out;
        // Besides collecting, this checks that each marker is active and carries the mesh of its
        // type, so a test that compares Shown checks both as well.
        for (const auto& point : renderer->activePoints()) {
            EXPECT_TRUE(point->node()->activeSelf());
            EXPECT_EQ(point->meshFilter->sharedMesh(), point->meshs[static_cast<size_t>(point->type())]);
            out.emplace_back(point->type(), point->position());
        }
        return out;
    }

    // The end marker is last in activePoints. Its x scale is 1 as modelled and -1 when mirrored.
    float SwordScaleX()
    {
        const auto& points = renderer->activePoints();
        EXPECT_FALSE(points.empty());
        EXPECT_EQ(points.back()->type(), Type::Sword);
        return points.back()->localScale().x;
    }

    // Advances by exactly one fixed delta, so one call gives one chance to take a marker.
    void FixedStep() { platform::Engine::Step(platform::Time::fixedDeltaTime()); }

    PathRenderer* renderer = nullptr;
    TestElement* pawn = nullptr;
};

// Neighbouring cells are one unit apart, more than the 0.5 within which a marker is taken, so a
// pawn on one cell leaves the next marker alone.
const Vector3 A(1, 0, 0), B(2, 0, 0), C(3, 0, 0);

TEST_F(PathRendererTest, PlainMoveShowsDotsAndACrossAtTheEnd)
{
    const std::vector<Vector3> path{A, B, C};
    renderer->SetPath(&path);
    EXPECT_EQ(Shown(), (std::vector<std::pair<Type, Vector3>>{{Type::Point, A}, {Type::Point, B}, {Type::Cross, C}}));
    EXPECT_EQ(renderer->position(), C);
    ASSERT_NE(renderer->path(), nullptr);
    EXPECT_EQ(*renderer->path(), path);

    const std::vector<Vector3> empty;
    // An empty path and a null one must both clear the markers. Each round sets a real path first,
    // so there is something to remove. The cast gives both list entries one type, which the loop
    // needs.
    for (const std::vector<Vector3>* none : {&empty, static_cast<const std::vector<Vector3>*>(nullptr)}) {
        renderer->SetPath(&path);
        renderer->SetPath(none);
        EXPECT_TRUE(renderer->activePoints().empty());
        EXPECT_EQ(renderer->path(), nullptr);
    }
}

TEST_F(PathRendererTest, LandingShowsTheWholeRouteAndACrossOnTheLandingCellEvenWithoutARoute)
{
    // The landing cell lies off the route, so B stays a dot here, where a plain move would put the
    // cross on it.
    const Vector3 land(4, 1, 0);
    const std::vector<Vector3> route{A, B};
    renderer->SetPath(&route, land);
    EXPECT_EQ(Shown(),
              (std::vector<std::pair<Type, Vector3>>{{Type::Point, A}, {Type::Point, B}, {Type::Cross, land}}));

    // With a landing cell an empty route still shows the cross; without one it would clear
    // everything.
    const std::vector<Vector3> none;
    renderer->SetPath(&none, land);
    EXPECT_EQ(Shown(), (std::vector<std::pair<Type, Vector3>>{{Type::Cross, land}}));
    EXPECT_EQ(renderer->position(), land);
}

TEST_F(PathRendererTest, EndMarkerTellsWhatTheSecondTapDoes)
{
    struct Case
    {
        bool reachable;
        bool enemy;
        Type end;
    };
    // Reach is decided first: an element out of reach gives a cross whether or not it is an enemy.
    // Only within reach does the enemy flag choose between sword and arrow.
    const Case cases[] = {
        {true, true, Type::Sword}, {true, false, Type::Arrow}, {false, true, Type::Cross}, {false, false, Type::Cross}};
    const std::vector<Vector3> path{A, B, C};
    for (const Case& c : cases) {
        // The element stands at x 4, one cell past the path, yet the end marker belongs on C, the
        // last cell walked.
        renderer->SetPath(&path, Element(Vector3(4, 0, 0), c.reachable, c.enemy));
        EXPECT_EQ(Shown(), (std::vector<std::pair<Type, Vector3>>{{Type::Point, A}, {Type::Point, B}, {c.end, C}}))
            << c.reachable << c.enemy;
    }
    // Without a path there is no cell for an end marker, so even an enemy within reach shows
    // nothing.
    renderer->SetPath(static_cast<const std::vector<Vector3>*>(nullptr), Element(C, true, true));
    EXPECT_TRUE(renderer->activePoints().empty());
}

TEST_F(PathRendererTest, SwordFacesTheEnemyOrTheLastHorizontalStep)
{
    struct Case
    {
        const char* what;
        Vector3 hero;
        std::vector<Vector3> path;
        Vector3 enemy;
        float scaleX;
    };
    // The enemy's side of the last path cell decides first: ending at x 3 with the enemy at x 4
    // gives 1, though the walk went left. In the same column the last horizontal step decides: 2
    // to 1, then 1 to 2, gives 1. With no horizontal step at all the result is -1.
    const Case cases[] = {
        {"one step to an enemy on the right", {0, 0, 0}, {{1, 0, 0}}, {2, 0, 0}, 1.0f},
        {"one step to an enemy on the left", {3, 0, 0}, {{2, 0, 0}}, {1, 0, 0}, -1.0f},
        {"walking left then down to an enemy below", {5, 0, 0}, {{4, 0, 0}, {3, 0, 0}, {3, -1, 0}}, {3, -2, 0}, -1.0f},
        {"walking right then down to an enemy below", {0, 0, 0}, {{1, 0, 0}, {1, -1, 0}, {1, -2, 0}}, {1, -3, 0}, 1.0f},
        {"left first, right last, enemy below",
         {2, 0, 0},
         {{1, 0, 0}, {1, -1, 0}, {2, -1, 0}, {2, -2, 0}},
         {2, -3, 0},
         1.0f},
        {"straight down to an enemy straight below", {1, 0, 0}, {{1, -1, 0}, {1, -2, 0}}, {1, -3, 0}, -1.0f},
        {"walking left to an enemy on the right", {5, 0, 0}, {{4, 0, 0}, {3, 0, 0}}, {4, 0, 0}, 1.0f},
    };
    for (const Case& c : cases) {
        // The hero is placed before SetPath because the step from it to the first cell counts too.
        // In the fourth case the whole path stays at x 1, and only the hero at x 0 makes it a walk
        // to the right.
        pawn->SetPosition(c.hero);
        renderer->SetPath(&c.path, Element(c.enemy, true, true));
        EXPECT_EQ(renderer->activePoints().size(), c.path.size()) << c.what;
        EXPECT_EQ(SwordScaleX(), c.scaleX) << c.what;
    }
}

TEST_F(PathRendererTest, WalkingTakesTheMarkersOneByOneTheEndLast)
{
    const std::vector<Vector3> path{A, B, C};
    renderer->SetPath(&path);
    pawn->SetPosition({0, 0, 0});
    FixedStep();
    EXPECT_EQ(renderer->activePoints().size(), 3u) << "the pawn is a whole cell away";

    // In the plane the pawn is about 0.42 from A, inside the radius; the 5 units of depth would
    // put it far outside if they counted.
    pawn->SetPosition(A + Vector3(0.3f, 0.3f, 5.0f));
    FixedStep();
    EXPECT_EQ(Shown(), (std::vector<std::pair<Type, Vector3>>{{Type::Point, B}, {Type::Cross, C}}))
        << "depth does not count";
    pawn->SetPosition(B);
    // The first step takes B. The second must leave the cross, which is still a whole cell away.
    FixedStep();
    FixedStep();
    EXPECT_EQ(Shown(), (std::vector<std::pair<Type, Vector3>>{{Type::Cross, C}})) << "only the first marker goes";
    // The distance is 0.5 with no rounding, since 3.5 and 0.5 are exact floats, so this pins a
    // strict comparison.
    pawn->SetPosition(C + Vector3(0.5f, 0, 0));
    FixedStep();
    EXPECT_EQ(renderer->activePoints().size(), 1u) << "exactly the radius away is not closer";
    pawn->SetPosition(C);
    FixedStep();
    EXPECT_TRUE(renderer->activePoints().empty());
    EXPECT_NE(renderer->path(), nullptr) << "the path stays until cleared";
}

TEST_F(PathRendererTest, MarkersAreTakenOnlyOnePerStepAndStayWithoutAPawn)
{
    // The first two markers are both in reach of a pawn on A, so a step that took all it could
    // would leave one marker instead of two.
    const std::vector<Vector3> path{A, A + Vector3(0.1f, 0, 0), B};
    renderer->SetPath(&path);
    pawn->SetPosition(A);
    FixedStep();
    EXPECT_EQ(renderer->activePoints().size(), 2u);

    // The next marker is only 0.1 from where the pawn stood, so it is the missing pawn, not
    // distance, that keeps it.
    renderer->SetPawn(nullptr);
    FixedStep();
    FixedStep();
    EXPECT_EQ(renderer->activePoints().size(), 2u);
}

TEST_F(PathRendererTest, MarkersArePooledAndReusedFrontFirst)
{
    const std::vector<Vector3> longPath{A, B, C, Vector3(4, 0, 0)};
    renderer->SetPath(&longPath);
    std::vector<PathPoint*> made;
    for (const auto& point : renderer->activePoints())
        made.push_back(point.get());
    EXPECT_EQ(renderer->node()->childCount(), 4);

    renderer->Clear();
    EXPECT_EQ(renderer->path(), nullptr);
    // Cleared markers are switched off and kept, not destroyed, which is why the addresses in made
    // can still be used below.
    EXPECT_EQ(renderer->pooledPoints(), 4u);
    for (PathPoint* point : made)
        EXPECT_FALSE(point->node()->activeSelf());

    const std::vector<Vector3> shortPath{C, B};
    renderer->SetPath(&shortPath);
    ASSERT_EQ(renderer->activePoints().size(), 2u);
    // The pool hands markers out in the order of their first use. The second one was a dot on the
    // long path and must now turn into the cross.
    EXPECT_EQ(renderer->activePoints()[0].get(), made[0]);
    EXPECT_EQ(renderer->activePoints()[1].get(), made[1]);
    EXPECT_EQ(renderer->activePoints()[1]->type(), Type::Cross);
    // Each call has to return the markers in use before taking new ones; otherwise going from two
    // shown to four needed would create more children.
    for (int i = 0; i < 3; ++i)
        renderer->SetPath(&longPath);
    EXPECT_EQ(renderer->node()->childCount(), 4) << "the pool grows only to the longest path";
}

TEST_F(PathRendererTest, AMarkerTakenFromThePoolLosesItsMirroring)
{
    // Hero at 3, cell at 2 and enemy at 1 give a mirrored sword, which leaves a scale of -1 on the
    // marker to be reused.
    pawn->SetPosition({3, 0, 0});
    const std::vector<Vector3> toTheLeft{{2, 0, 0}};
    renderer->SetPath(&toTheLeft, Element({1, 0, 0}, true, true));
    EXPECT_EQ(SwordScaleX(), -1.0f);
    renderer->SetPath(&toTheLeft);
    EXPECT_EQ(renderer->activePoints().front()->localScale(), Vector3(1.0f));
    EXPECT_EQ(renderer->activePoints().front()->type(), Type::Cross);

    const PathPoint* original = renderer->pointTemplate.get();
    EXPECT_NE(renderer->activePoints().front().get(), original);
    // A copy whose meshFilter still pointed at the template's would set its mesh there, and this
    // would no longer be null.
    EXPECT_EQ(original->meshFilter->sharedMesh(), nullptr) << "the template's mesh holder is its own";
    EXPECT_FALSE(original->node()->activeSelf());
}

} // namespace
