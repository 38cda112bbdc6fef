#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Curve.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TableExtremes.h"
#include "worldgen/LandscapeGenerator.h"

using worldgen::Array2D;
using worldgen::LandscapeGenerator;

namespace {

class LandscapeGeneratorTest : public testing_support::EngineTest
{
protected:
    LandscapeGenerator* Generator()
    {
        auto* g = platform::Node::Create("Landscape")->AddComponent<LandscapeGenerator>();
        g->islandBordersCurve = platform::AnimationCurve::Constant(1.0f);
        return g;
    }
    platform::Pcg32 random{7};
};

TEST_F(LandscapeGeneratorTest, WithoutABorderTheIslandIsTheNormalisedHeightmap)
{
    LandscapeGenerator* g = Generator();
    const Array2D<float> island = g->GenerateIsland(16, 0, random);
    ASSERT_EQ(island.width(), 16);
    float low = 1.0f;
    float high = 0.0f;
    for (int32_t x = 0; x < 16; ++x)
        for (int32_t y = 0; y < 16; ++y) {
            EXPECT_EQ(island(x, y), g->heightmap()(x, y));
            low = std::min(low, island(x, y));
            high = std::max(high, island(x, y));
        }
    // Every content cell ends as a square-step value of the first island, so it lies within its extremes.
    EXPECT_GE(low, 0.0f);
    EXPECT_LE(high, 1.0f);
    EXPECT_EQ(g->heightmap().width(), 17);
    EXPECT_EQ(g->GetHeight(17, 0), -1.0f);
    EXPECT_EQ(g->GetHeight(-1, 0), -1.0f);
}

// Side 3: one pass of step 1, a forward 2 x 2 box filter; each of its 4 square steps and 16 diamond steps takes a
// draw, as does the centre.
void QueueSideThreeIsland(platform::ScriptedRandom& random, float centre)
{
    random.PushRange(0.6f, 1.0f, centre);
    for (int i = 0; i < 20; ++i)
        random.PushValue(0.5f);
}

TEST_F(LandscapeGeneratorTest, ExtremesSpanEveryIslandOfTheGenerator)
{
    platform::ScriptedRandom scripted;
    LandscapeGenerator* g = Generator();

    // Every square step of the first island gives (c - 1) / 4: no spread to normalise over.
    QueueSideThreeIsland(scripted, 0.6f);
    const Array2D<float> first = g->GenerateIsland(2, 0, scripted);
    for (float v : first.data())
        EXPECT_EQ(v, 0.5f);

    // The second island's values, (1 - 1) / 4 = 0, are normalised with both islands' extremes, -0.1 and 0.
    QueueSideThreeIsland(scripted, 1.0f);
    const Array2D<float> second = g->GenerateIsland(2, 0, scripted);
    for (float v : second.data())
        EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_FLOAT_EQ(g->GetHeight(2, 2), -9.0f); // a corner, far outside [0, 1]
    EXPECT_FLOAT_EQ(g->GetHeight(1, 2), 1.0f);  // an edge midpoint keeps its 0
    EXPECT_EQ(scripted.Remaining(), 0u);
}

TEST_F(LandscapeGeneratorTest, SideTwoRunsNoPassAndStaysFinite)
{
    LandscapeGenerator* g = Generator();
    const Array2D<float> island = g->GenerateIsland(1, 2, random);
    ASSERT_EQ(island.width(), 5);
    for (float v : island.data())
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(g->heightmap()(0, 0), 0.5f);
}

TEST_F(LandscapeGeneratorTest, BorderFadesLeaveTheOuterLinesAtZero)
{
    LandscapeGenerator* g = Generator();
    constexpr int32_t content = 8;
    constexpr int32_t border = 3;
    const Array2D<float> m = g->GenerateIsland(content, border, random);
    constexpr int32_t side = content + 2 * border;
    for (int32_t i = 0; i < side; ++i) {
        EXPECT_EQ(m(i, 0), 0.0f) << "row 0, column " << i;
        EXPECT_EQ(m(i, side - 1), 0.0f) << "last row, column " << i;
        EXPECT_EQ(m(0, i), 0.0f) << "column 0, row " << i;
        EXPECT_EQ(m(1, i), 0.0f) << "column 1, row " << i;
        EXPECT_EQ(m(side - 1, i), 0.0f) << "last column, row " << i;
    }
    // Row 1 holds only what the right and left fades wrote.
    for (int32_t x = 0; x < side; ++x) {
        const bool faded = (x >= border + 1 - (border - 1) && x <= border + 1) ||
                           (x >= content + border - 1 && x <= content + 2 * border - 2);
        if (!faded) {
            EXPECT_EQ(m(x, 1), 0.0f) << "row 1, column " << x;
        }
    }
    EXPECT_NE(m(content + border - 1, 1), 0.0f);
}

TEST_F(LandscapeGeneratorTest, SidesThatHalvingDoesNotDivideStayInsideTheGrid)
{
    // 50: steps 25, 12, 6, 3, 1; the last squares of the uneven passes would run past the heightmap.
    LandscapeGenerator* g = Generator();
    const Array2D<float> m = g->GenerateIsland(50, 8, random);
    for (float v : m.data())
        ASSERT_TRUE(std::isfinite(v));
}

TEST_F(LandscapeGeneratorTest, SettingsLoadFromTheAssets)
{
    LandscapeGenerator* g = Generator();
    ASSERT_TRUE(g->Load("data/landscape"));
    EXPECT_GT(g->islandBordersCurve.length(), 0u);
    const size_t keys = g->islandBordersCurve.length();
    const platform::LoadResult missing = g->Load("data/no-such-settings");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.errors()[0].source, "data/no-such-settings");
    EXPECT_EQ(g->islandBordersCurve.length(), keys) << "a refused asset changes nothing";
}

TEST_F(LandscapeGeneratorTest, EveryMemberAtAnExtremeIsRefusedNamingItOrLiesInItsRange)
{
    LandscapeGenerator* g = Generator();
    testing_support::ExpectEveryExtremeAnswered("data/landscape", "data/landscape",
                                                [&](const platform::json::Document& table) {
                                                    return LandscapeGenerator::FromJson(table.root(), "data/landscape",
                                                                                        *g);
                                                },
                                                {"roughness"});
}

} // namespace
