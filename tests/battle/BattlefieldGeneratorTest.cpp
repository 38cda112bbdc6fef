/*
 * Generates fields with chosen rates, settings and constructions and compares the placed nodes
 * with positions worked out by hand or from the map's own conversions. To keep chance out of the
 * results, tests fix the seed, set a rate to 1 or allow for the jitter. Nodes are read in creation
 * order, which several checks use to know the cell or the draw a node came from. The last few
 * tests check single helpers and components without placing any scenery.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattlefieldGenerator.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "tests/battle/BattlefieldFixture.h"

using battle::BattlefieldCell;
using battle::BattlefieldGenerator;
using battle::BattleMap;
using platform::Node;
using platform::Vector3;

namespace {

using GeneratorSetting = BattlefieldGenerator::Setting;

class BattlefieldGeneratorTest : public testing_support::BattlefieldTest
{
protected:
    static void Environments(GeneratorSetting& s)
    {
        for (const char* name : {"Env0", "Env1", "Env2"})
            s.environments.push_back(Template(name));
    }
    static void Props(GeneratorSetting& s)
    {
        for (const char* name : {"Prop0", "Prop1", "Prop2"})
            s.props.push_back(Template(name));
    }
    // A construction template of one component, set up by make.
    template <class T>
    static platform::Ref<battle::BattleElement> Construction(const std::string& name, std::function<void(T&)> make)
    {
        // The name and make are copied into the factory, because it can run after this function
        // has returned and its arguments are gone.
        platform::Resources::RegisterTemplate(name, [name, make] {
            Node* n = Node::Create(name);
            make(*n->AddComponent<T>());
            return n;
        });
        return Template(name)->GetComponent<battle::BattleElement>();
    }

    // The field cell whose rim point (at 0.8, one layer nearer the back) a prop stands on.
    Point PropCell(Node* prop) const
    {
        for (int32_t x = 0; x < 7; ++x)
            for (int32_t y = 0; y < 5; ++y)
                for (const Vector3 rim : map->GetEdgePoints(x, y, 0.8f))
                    if (glm::length(rim + Vector3(0, 0, BattlefieldGenerator::PROPS_LAYER) - prop->position()) < 1e-4f)
                        return {x, y};
        // Marks the test as failed but lets it go on, as a fatal ASSERT cannot be used in a
        // function that returns a value; (-1, -1) matches no field cell.
        ADD_FAILURE() << "a prop off every rim at " << prop->position().x << ", " << prop->position().y;
        return {-1, -1};
    }

    std::vector<Point> PropCells() const
    {
        std::vector<Point> cells;
        for (Node* prop : Placed("Prop"))
            cells.push_back(PropCell(prop));
        return cells;
    }
};

TEST_F(BattlefieldGeneratorTest, GridHasOneCellObjectPerHexJustBehindItsCentre)
{
    Generate([](GeneratorSetting&) {});
    ASSERT_EQ(map->width(), 7);
    ASSERT_EQ(map->height(), 5);
    EXPECT_EQ(grid->childCount(), 35);
    // Loading the template again has to give the same meshes: the factory makes new ones, so a
    // second run of it would break the pointer comparisons below.
    const auto* schemes = &Template("Cell")->GetComponent<BattlefieldCell>()->schemes;
    for (int32_t x = 0; x < 7; ++x)
        for (int32_t y = 0; y < 5; ++y) {
            BattlefieldCell* cell = map->GetCell(Point(x, y));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->node()->parent(), grid);
            const Vector3 expected = BattleMap::MapToLocalPoint(x, y, true) + Vector3(0, 0, 0.5f);
            EXPECT_LT(glm::length(cell->position() - expected), 1e-5f) << x << ", " << y;
            EXPECT_FLOAT_EQ(cell->localScale().x, 1.6165816f);
            EXPECT_EQ(cell->meshFilter->sharedMesh(), (*schemes)[0]) << "highlight None";
            EXPECT_FALSE(cell->disabled());
            EXPECT_EQ(map->GetCell(map->MapToWorldPoint(x, y, false)), cell);
        }
    // Contains measures in the plane against half the scale: the hex radius.
    BattlefieldCell* cell = map->GetCell(Point(2, 2));
    // Half of 1.6165816 is about 0.8083, so 0.8 is inside and 0.81 outside; the 5 in z does not
    // count.
    EXPECT_TRUE(cell->Contains(cell->position() + Vector3(0.8f, 0, 5)));
    EXPECT_FALSE(cell->Contains(cell->position() + Vector3(0, 0.81f, 0)));

    cell->SetHighlight(BattlefieldCell::Highlight::Target);
    EXPECT_EQ(cell->meshFilter->sharedMesh(), (*schemes)[3]);
    map->ClearCells();
    EXPECT_EQ(cell->meshFilter->sharedMesh(), (*schemes)[0]);
}

TEST_F(BattlefieldGeneratorTest, LandscapeTilesStepBySizeFromTheRootAndTakeARandomMaterial)
{
    auto* tile = Template("Tile")->GetComponent<battle::BattleMapTile>();
    tile->size = 2.0f;
    tile->materials = {std::make_shared<platform::Material>("Unlit/Texture")};
    Generate([&](GeneratorSetting& s) { s.tile = tile; }, Setting::Forest,
             [](BattlefieldGenerator& g) {
                 g.landscapeRootTransform->SetPosition({-3, 4, 1});
             });
    const std::vector<Node*> tiles = Placed("Tile");
    ASSERT_EQ(tiles.size(), 17u * 11u);
    // Columns outer, rows inner.
    EXPECT_LT(glm::length(tiles[0]->position() - Vector3(-3, 4, 1)), 1e-5f);
    // Entry 1 is one row down, 4 - 2 = 2 in y. Entry 11 opens the second column, since a column
    // holds 11 rows: -3 + 2 = -1 in x.
    EXPECT_LT(glm::length(tiles[1]->position() - Vector3(-3, 2, 1)), 1e-5f);
    EXPECT_LT(glm::length(tiles[11]->position() - Vector3(-1, 4, 1)), 1e-5f);
    EXPECT_EQ(tiles[5]->GetComponent<platform::MeshRenderer>()->sharedMaterial(), tile->materials[0]);
}

TEST_F(BattlefieldGeneratorTest, RingFillsTheCellsRoundTheFieldShiftedOutwardWithJitter)
{
    platform::Random::Seed(7);
    Generate(Environments, Setting::Forest, [](BattlefieldGenerator& g) { g.environmentsRate = 1.0f; });
    const std::vector<Node*> ring = Placed("Env");
    // 11 x 9 cells less the 35 of the field.
    ASSERT_EQ(ring.size(), 64u);
    size_t k = 0;
    // Walks columns, then rows, in the order the ring is created, so k pairs each cell with its
    // node; field cells take no entry. A change in the generator's order would show up here as
    // wrong positions.
    for (int32_t x = -2; x < 9; ++x)
        for (int32_t y = -2; y < 7; ++y) {
            if (x >= 0 && x < 7 && y >= 0 && y < 5)
                continue;
            const float dx = x < 0 ? -0.7f : (x >= 7 ? 0.7f : 0.0f);
            // Row numbers grow downwards while y grows upwards, so the rows above the field move
            // up by 0.2 and those below it down by 0.7. The corner (-2, -2) gets (-0.7, 0.2).
            const float dy = y < 0 ? 0.2f : (y >= 5 ? -0.7f : 0.0f);
            const Vector3 expected = BattleMap::MapToLocalPoint(x, y, true) + Vector3(dx, dy, 0);
            const Vector3 got = ring[k++]->position();
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            EXPECT_LE(std::abs(got.x - expected.x), 0.25f);
            EXPECT_LE(std::abs(got.y - expected.y), 0.25f);
            EXPECT_FLOAT_EQ(got.z, expected.z);
            EXPECT_EQ(ring[k - 1]->parent(), landscape);
        }
}

TEST_F(BattlefieldGeneratorTest, DrawBagsUseEveryTemplateOnceBeforeAnyTwice)
{
    platform::Random::Seed(11);
    Generate(Environments, Setting::Forest, [](BattlefieldGenerator& g) { g.environmentsRate = 1.0f; });
    const std::vector<Node*> ring = Placed("Env");
    ASSERT_GE(ring.size(), 9u);
    // Nine nodes make three draws of the whole bag; each group of three has to hold three
    // different names, whatever their order.
    for (size_t round = 0; round < 3; ++round) {
        std::set<std::string> names;
        for (size_t i = 0; i < 3; ++i)
            names.insert(ring[round * 3 + i]->name());
        EXPECT_EQ(names.size(), 3u) << "round " << round;
    }
}

TEST_F(BattlefieldGeneratorTest, RingAndPropsFollowWhatTheSettingHas)
{
    const struct
    {
        const char* name;
        bool environments;
        bool props;
        bool ring;
        bool ringProps;
        bool fieldProps;
    } cases[] = {
        {"environments and props", true, true, true, true, true},
        {"environments only", true, false, true, false, false},
        {"props only: no ring at all", false, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's field, after which the templates have to be registered again
        // before the next one is built.
        Restart();
        RegisterTemplates();
        platform::Random::Seed(3);
        Generate(
            [&](GeneratorSetting& s) {
                if (c.environments)
                    Environments(s);
                if (c.props)
                    Props(s);
            },
            Setting::Forest,
            [](BattlefieldGenerator& g) {
                // A half-filled ring leaves cells where props can stand; at rate 1 scenery would
                // take them all.
                g.environmentsRate = 0.5f;
                g.propsRate = 1.0f;
            });
        EXPECT_EQ(!Placed("Env").empty(), c.ring);
        const std::vector<Node*> props = Placed("Prop");
        const auto onRing = std::count_if(props.begin(), props.end(), [](Node* p) {
            const Vector3 at = p->position();
            return at.x < -1.6f || at.y > 0.8f || at.x > 9.3f || at.y < -6.0f;
        });
        EXPECT_EQ(onRing > 0, c.ringProps);
        EXPECT_EQ(static_cast<int64_t>(props.size()) - onRing > 0, c.fieldProps);
    }
}

TEST_F(BattlefieldGeneratorTest, PropsKeepTheirRangeAndAvoidBlockedAndLockedCells)
{
    // (2, 2) is sea between two decks, (0, 2) a locked spot on deck: every cell would take a prop if it could.
    auto ship = Construction<battle::BattleShip>("Ship", [](battle::BattleShip& s) {
        // Has to mark cell (2, 2): rounding 2.7 would give column 3.
        s.obstacles = {{2.7f, 2.2f}};
        s.lockedPoints = {{0.0f, 2.0f}};
    });
    Generate(
        [&](GeneratorSetting& s) {
            Props(s);
            s.construction = ship;
        },
        Setting::Ship, [](BattlefieldGenerator& g) { g.propsRate = 1.0f; });
    EXPECT_TRUE(map->IsBlocked(2, 2));
    EXPECT_TRUE(map->GetCell(Point(2, 2))->disabled()) << "no hex is drawn on the sea";
    EXPECT_FALSE(map->IsBlocked(0, 2)) << "a locked cell can be entered";
    // Column by column, each cell takes a prop when none placed lies at a squared distance below 4.
    const std::vector<Point> expected = {{0, 0}, {0, 3}, {2, 0}, {2, 3}, {4, 0},
                                         {4, 2}, {4, 4}, {6, 0}, {6, 2}, {6, 4}};
    // In column 0, (0, 0) is taken, (0, 1) is at squared distance 1, and (0, 2) is at exactly 4
    // and would do but is locked, so (0, 3) comes next. Column 1 is too near throughout. In column
    // 2, (2, 2) is at 4 from (2, 0) and 5 from (0, 3) and drops out because it is sea, which
    // leaves (2, 3).
    EXPECT_EQ(PropCells(), expected);
}

TEST_F(BattlefieldGeneratorTest, CryptFenceLocksItsAreaForScenerySoRingAndPropsLeaveItFree)
{
    auto crypt = Construction<battle::CryptWall>("Crypt", [](battle::CryptWall& c) {
        c.area = {1.5f, -1.0f, 2.0f, 2.0f};
    });
    Generate(
        [&](GeneratorSetting& s) {
            Environments(s);
            Props(s);
            s.construction = crypt;
        },
        Setting::Dungeon,
        [](BattlefieldGenerator& g) {
            g.environmentsRate = 1.0f;
            g.propsRate = 1.0f;
        });
    // The area covers (1, -1), (2, -1) on the ring and (1, 0), (2, 0) on the field.
    EXPECT_EQ(Placed("Env").size(), 62u);
    for (const Point p : {Point(1, 0), Point(2, 0)}) {
        EXPECT_FALSE(map->IsBlocked(p.x, p.y));
        EXPECT_FALSE(map->GetCell(p)->disabled());
    }
    // PropCells fails on a prop that stands on the ring, so this also shows that a ring filled at
    // rate 1 has no room for props.
    const std::vector<Point> props = PropCells();
    // (2, 0) is the telling cell: at squared distance 4 from (0, 0) it would take a prop if it
    // were not locked, while (1, 0) is too near (0, 0) anyway.
    EXPECT_EQ(std::count(props.begin(), props.end(), Point(2, 0)), 0);
    EXPECT_EQ(props.front(), Point(0, 0));
}

TEST_F(BattlefieldGeneratorTest, TheSameSeedBuildsTheSameField)
{
    auto build = [&] {
        // Seeded inside the lambda so that both builds begin with the same sequence.
        platform::Random::Seed(42);
        Generate(
            [](GeneratorSetting& s) {
                Environments(s);
                Props(s);
            },
            Setting::Creep,
            [](BattlefieldGenerator& g) {
                g.environmentsRate = 0.5f;
                g.propsRate = 0.2f;
            });
        std::vector<std::pair<std::string, Vector3>> placed;
        for (int i = 0; i < landscape->childCount(); ++i)
            placed.emplace_back(landscape->child(i)->name(), landscape->child(i)->position());
        return placed;
    };
    const auto first = build();
    Restart();
    RegisterTemplates();
    const auto second = build();
    // Two empty fields would be equal as well, so this keeps the comparison from passing for
    // nothing.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST_F(BattlefieldGeneratorTest, PropsIndexNeverRepeatsThePreviousOne)
{
    GeneratorSetting setting;
    Props(setting);
    // The first draw has no predecessor and starts the chain. No seed is set here, so the rule has
    // to hold for whatever sequence comes.
    int32_t last = setting.GetRandomPropsIndex();
    for (int i = 0; i < 50; ++i) {
        const int32_t next = setting.GetRandomPropsIndex();
        EXPECT_NE(next, last);
        EXPECT_GE(next, 0);
        EXPECT_LT(next, 3);
        last = next;
    }
}

TEST_F(BattlefieldGeneratorTest, OffsetsPastTheEndTakeTheLastEntry)
{
    // There are two entries for more than two sides: Left has none of its own and falls back to
    // 0.7.
    const std::vector<float> offsets = {0.2f, 0.7f};
    EXPECT_EQ(BattlefieldGenerator::GetOffset(BattlefieldGenerator::Offset::Top, offsets), 0.2f);
    EXPECT_EQ(BattlefieldGenerator::GetOffset(BattlefieldGenerator::Offset::Right, offsets), 0.7f);
    EXPECT_EQ(BattlefieldGenerator::GetOffset(BattlefieldGenerator::Offset::Left, offsets), 0.7f);
}

TEST_F(BattlefieldGeneratorTest, EdgePointsLieBelowAndToTheUpperSidesOfTheCentre)
{
    Generate([](GeneratorSetting&) {});
    // Moved after generation, so the rim and the centre both have to follow the node's current
    // place.
    map->node()->SetPosition({1, 1, 0});
    const std::vector<Vector3> rim = map->GetEdgePoints(1, 1, 0.8f);
    const Vector3 centre = map->MapToWorldPoint(1, 1, true);
    ASSERT_EQ(rim.size(), 3u);
    // Three corners 120 degrees apart, the first straight down: 0.8 * cos 30 is 0.69282 and 0.8 *
    // sin 30 is 0.4.
    const Vector3 expected[] = {{0, -0.8f, 0}, {0.69282f, 0.4f, 0}, {-0.69282f, 0.4f, 0}};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_LT(glm::length(rim[i] - centre - expected[i]), 1e-4f) << i;
}

TEST_F(BattlefieldGeneratorTest, BarrelTurnsItsLidAwayFromTheMiddle)
{
    auto left = std::make_shared<platform::Mesh>();
    auto right = std::make_shared<platform::Mesh>();
    std::vector<battle::BattleBarrel*> barrels;
    for (float x : {0.0f, 0.5f, -2.0f}) {
        Node* n = Node::Create("Barrel");
        n->SetPosition({x, 0, 0});
        auto* barrel = n->AddComponent<battle::BattleBarrel>();
        barrel->meshFilter = n->AddComponent<platform::MeshFilter>();
        barrel->leftMesh = left;
        barrel->rightMesh = right;
        barrels.push_back(barrel);
    }
    // The barrels have chosen their mesh once the engine has stepped, so position and both meshes
    // are set before.
    platform::Engine::Step();
    EXPECT_EQ(barrels[0]->meshFilter->sharedMesh(), left) << "x = 0 is not right of the middle";
    EXPECT_EQ(barrels[1]->meshFilter->sharedMesh(), right);
    EXPECT_EQ(barrels[2]->meshFilter->sharedMesh(), left);
}

} // namespace
