/*
 * Checks treasures on the map: a chest blocks its cell until it is removed, the spawner chooses
 * chest or barrel by the ground beneath, and a barrel bobs only while it can be seen. All tests
 * share a small world with a single row of ground, so one blocked cell cuts the way.
 */
#include <gtest/gtest.h>

#include "adventure/Treasure.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "tests/adventure/BuildingFixture.h"
#include "worldmap/ElementsSpawner.h"

using namespace adventure_testing;
using adventure::Barrel;
using adventure::Chest;
using adventure::Treasure;

namespace {

class TreasureTest : public BuildingTest
{
protected:
    // A corridor of ground one cell wide between two seas.
    void SetUp() override
    {
        BuildingTest::SetUp();
        MakeWorld({"..........", ".gggggggg.", ".........."});
        MakeServices();
    }

    // Looks for a land path between the two ends of the corridor. With no way round, it fails as
    // soon as any cell between them is blocked.
    bool Walkable()
    {
        worldmap::WorldMap::Path path;
        return map->GetPath(At(1, 1), At(8, 1), grid::Movement::Type::Land, path);
    }
};

TEST_F(TreasureTest, AChestBlocksItsCellUntilItIsTaken)
{
    ASSERT_TRUE(Walkable());
    auto* chest = Make<Chest>("Chest", {4, 1});
    chest->Init(records().AddNewTreasure(4, 1, 3));
    EXPECT_EQ(chest->level, 3);
    EXPECT_FALSE(Walkable());
    chest->Remove();
    EXPECT_TRUE(Walkable());
    // Removal frees the cell at once, but the object itself is only expected to be gone after a
    // frame.
    Frames(1);
    EXPECT_TRUE(platform::FindAll<Treasure>().empty());
}

TEST_F(TreasureTest, TheScenarioFloatsABarrelOnWaterAndPutsAChestOnLand)
{
    auto* spawner = platform::Node::Create("Spawner")->AddComponent<worldmap::ElementsSpawner>();
    std::vector<platform::Node*> roots;
    for (const char* name : {"Chest", "Barrel"}) {
        platform::Node* original = platform::Node::Create(name);
        roots.push_back(platform::Node::Create(std::string(name) + "s"));
        // The casts give both branches the common type Treasure*, which the conditional operator
        // needs for two unrelated pointer types.
        gamedata::InteractiveElement* element = std::string(name) == "Chest"
                                                    ? static_cast<Treasure*>(original->AddComponent<Chest>())
                                                    : static_cast<Treasure*>(original->AddComponent<Barrel>());
        // Pairs each original with the parent for its copies. The originals stay outside these
        // parents, so the counts below see spawned elements only.
        spawner->elements.push_back({element, roots.back()});
    }
    scenario->elementsSpawner = spawner;
    // The records name no kind. Cell (5, 0) is sea and becomes a barrel, cell (3, 1) is ground and
    // becomes a chest.
    records().AddNewTreasure(5, 0, 1);
    records().AddNewTreasure(3, 1, 2);
    scenario->SpawnDynamicElements();
    const std::vector<Barrel*> barrels = roots[1]->GetComponentsInChildren<Barrel>(true);
    ASSERT_EQ(barrels.size(), 1u);
    EXPECT_EQ(CellOf(barrels[0]->position()), (Point{5, 0}));
    EXPECT_EQ(barrels[0]->GetDescription(), "SupplyBarrel");
    EXPECT_EQ(barrels[0]->GetTag(), "Barrel");
    const std::vector<Chest*> chests = roots[0]->GetComponentsInChildren<Chest>(true);
    ASSERT_EQ(chests.size(), 1u);
    EXPECT_EQ(chests[0]->level, 2);
    EXPECT_EQ(chests[0]->GetDescription(), "TreasureChest");
}

TEST_F(TreasureTest, ABarrelFloatsOneCyclePerSecondWhileOnScreen)
{
    auto* barrel = Make<Barrel>("Barrel", {5, 0});
    barrel->Init(records().AddNewTreasure(5, 0, 0));
    auto* body = barrel->node()->AddComponent<platform::MeshRenderer>();
    barrel->mainRenderer = body;
    barrel->barrelTransform = platform::Node::Create("Model", barrel->node());
    barrel->shadowTransform = platform::Node::Create("Shadow", barrel->node());
    // Linear curves make the expected values easy to work out. After 0.25 seconds the float curve
    // gives 0.5, applied downwards as -0.5, and the scale curve gives 1 - 0.25 x 0.5 = 0.875.
    barrel->floatingCurve = platform::AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 2.0f}});
    barrel->scalingCurve = platform::AnimationCurve::Linear({{0.0f, 1.0f}, {1.0f, 0.5f}});

    Frames(5, 0.05f);
    EXPECT_EQ(barrel->timer(), 0.0f) << "off screen it rests";
    body->SetVisibleOverride(true);
    Frames(5, 0.05f);
    EXPECT_NEAR(barrel->timer(), 0.25f, 1e-4f);
    EXPECT_NEAR(barrel->barrelTransform->localPosition().y, -0.5f, 1e-4f);
    EXPECT_NEAR(barrel->shadowTransform->localScale().x, 0.875f, 1e-4f);
    // Fifteen more frames add 0.75 seconds and complete the one-second cycle.
    Frames(15, 0.05f);
    EXPECT_NEAR(barrel->timer(), 0.0f, 1e-3f) << "a second later the cycle starts again";
    body->SetVisibleOverride(false);
    Frames(3, 0.05f);
    body->SetVisibleOverride(true);
    Frames(2, 0.05f);
    // Only the two visible frames count, 2 x 0.05 = 0.1; had the three hidden ones counted too,
    // the timer would stand at 0.25.
    EXPECT_NEAR(barrel->timer(), 0.1f, 1e-3f) << "and resumes where it stopped";
}

} // namespace
