/*
 * Checks what a town offers its screen: a scroll and news that stay the same for a week, prices,
 * and a port that depends on water nearby. The tests read through the screen's model, change the
 * town, the map or the week behind it, and read again.
 */
#include <gtest/gtest.h>

#include "adventure/Town.h"
#include "tests/adventure/BuildingFixture.h"

using namespace adventure_testing;
using adventure::Town;

namespace {

class TownTest : public BuildingTest
{
protected:
    void SetUp() override
    {
        BuildingTest::SetUp();
        MakeIsland();
        town = Make<Town>("Town", {3, 2});
        town->Init(records().AddNewTown(3, 2, "Harrowmere"), scenario);
        model = town->screenModel();
    }

    Town* town = nullptr;
    interfaces::TownModel* model = nullptr;
};

TEST_F(TownTest, TheScrollOnSaleStaysAllWeekAndIsDrawnAnewAfterIt)
{
    PinnedRandom random;
    random.PushLowest();
    const auto first = model->GetMagicScroll();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, 0);
    EXPECT_EQ(model->GetMagicScroll(), first) << "no second draw within the week";
    // The one pinned value is used up by the first read, so the repeated read had to return the
    // kept scroll.
    EXPECT_EQ(random.left(), 0u);
    Week();
    random.PushHighest();
    EXPECT_EQ(model->GetMagicScroll()->id, 3);
}

TEST_F(TownTest, TheNewsIsDrawnOnceAWeekAndIsEmptyWithoutASource)
{
    EXPECT_EQ(model->GetNews(), "");
    // A new week begins before the source is set, so the next read does not fall in the week whose
    // news was already read as empty.
    Week();
    int draws = 0;
    town->newsSource = [&](Town* asking) {
        ++draws;
        return asking == town ? "News" + std::to_string(draws) : std::string("wrong town");
    };
    EXPECT_EQ(model->GetNews(), "News1");
    EXPECT_EQ(model->GetNews(), "News1");
    Week();
    EXPECT_EQ(model->GetNews(), "News2");
    // Three reads over two weeks ask the source twice.
    EXPECT_EQ(draws, 2);
}

TEST_F(TownTest, TheScreenReadsPricesAndAFreePort)
{
    town->shipPrice = 120;
    EXPECT_EQ(model->shipPrice(), 120);
    EXPECT_EQ(model->catapultPrice(), 100);
    EXPECT_EQ(model->GetTag(), "Harrowmere");
    ASSERT_TRUE(town->isPortAvailable());
    EXPECT_TRUE(map->CheckTileType(town->portPoint(), worldgen::WorldGenerator::WATER));
    EXPECT_TRUE(model->isPortFree());
    // An obstacle makes the port occupied, not absent: isPortAvailable() tells whether the town
    // has a port, isPortFree() whether a ship could lie there now.
    map->SetObstacle(town->portPoint(), true);
    EXPECT_FALSE(model->isPortFree()) << "something lies in the port";
}

// A fixture of its own, because TownTest already builds an island and a town in SetUp().
class InlandTownTest : public BuildingTest
{
};

TEST_F(InlandTownTest, ATownWithoutWaterNearbyHasNoPort)
{
    // Fourteen by fourteen cells with water only along the edge. From the town at (7, 7) the
    // nearest water is six cells away, at column or row 13.
    MakeWorld({"..............", ".gggggggggggg.", ".gggggggggggg.", ".gggggggggggg.", ".gggggggggggg.",
               ".gggggggggggg.", ".gggggggggggg.", ".gggggggggggg.", ".gggggggggggg.", ".gggggggggggg.",
               ".gggggggggggg.", ".gggggggggggg.", ".gggggggggggg.", ".............."});
    MakeServices();
    auto* inland = Make<Town>("Town", {7, 7});
    inland->Init(records().AddNewTown(7, 7, "Deepfold"), scenario);
    EXPECT_FALSE(inland->isPortAvailable());
    EXPECT_FALSE(inland->screenModel()->isPortFree());
}

} // namespace
