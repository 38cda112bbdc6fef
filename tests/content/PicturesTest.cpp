/*
 * Loads the rendered pictures by name and checks their size, their number of colours and how much
 * of each is opaque. A fixed list is joined by one portrait for each creature in the rules tables,
 * and Look measures each picture for the test. Backdrops must be opaque throughout, while art that
 * stands over other art needs a clear surround.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gamedata/RulesTables.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

class PicturesTest : public testing_support::EngineTest
{
};

struct Picture
{
    std::string name;
    int width;
    int height;
    bool clear; // stands over other art: a see-through background round an opaque middle
};

// The share of pixels that are opaque, and how many distinct colours the picture has (a failed render is one flat
// colour or nothing at all).
void Look(const Texture2D& t, float& opaque, size_t& colours)
{
    std::set<uint32_t> seen;
    size_t solid = 0;
    for (const Color32& p : t.pixels32()) {
        solid += p.a > 200;
        // Packs red, green and blue into one 24-bit number, so that two pixels count as one colour
        // only when all three match. Pixels with alpha of 200 or less are left out, so soft edges
        // add no colours.
        if (p.a > 200)
            seen.insert(static_cast<uint32_t>(p.r) << 16 | static_cast<uint32_t>(p.g) << 8 | p.b);
    }
    opaque = static_cast<float>(solid) / static_cast<float>(t.pixels32().size());
    colours = seen.size();
}

} // namespace

TEST_F(PicturesTest, EveryPictureTheScreensShowIsRendered)
{
    std::vector<Picture> pictures = {
        {"MenuBackdrop", 1024, 576, false},          {"MenuHillLeft", 768, 384, true},
        {"MenuHillRight", 768, 384, true},           {"StartBackground", 1024, 576, false},
        {"FinalVictory", 1024, 576, false},          {"FinalCapitalFallen", 1024, 576, false},
        {"FinalDefeat", 1024, 576, false},           {"StatisticsBannerVictory", 1024, 256, true},
        {"StatisticsBannerDefeat", 1024, 256, true}, {"RewardMapPiece", 512, 512, true},
        {"characters/Knight", 256, 256, true},       {"characters/Wizard", 256, 256, true},
    };
    const LoadResult rules = gamedata::RulesTables::Load();
    ASSERT_TRUE(rules) << rules.ToString();
    ASSERT_EQ(gamedata::RulesTables::current()->creatures.size(), 20u);
    for (const gamedata::CreatureRef& c : gamedata::RulesTables::current()->creatures)
        pictures.push_back({"creatures/" + c->name, 128, 128, true});

    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        const std::shared_ptr<Texture2D> t = Resources::LoadTexture("pictures/" + p.name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width(), p.width);
        EXPECT_EQ(t->height(), p.height);
        float opaque = 0.0f;
        size_t colours = 0;
        Look(*t, opaque, colours);
        EXPECT_GE(colours, 24u) << "a flat picture";
        if (!p.clear) {
            // An exact comparison works here, as a count divided by itself gives exactly 1.
            EXPECT_EQ(opaque, 1.0f);
            continue;
        }
        EXPECT_GT(opaque, 0.05f) << "next to nothing drawn";
        EXPECT_LT(opaque, 0.9f) << "no clear background";
        // The top corners: a hill fills the bottom corner it stands in.
        const auto& px = t->pixels32();
        // Rows run from the bottom up, so the last one is the top. In a 128 by 128 picture it
        // starts at index 127 * 128 = 16256 and ends at 16383.
        const size_t top = static_cast<size_t>(p.height - 1) * static_cast<size_t>(p.width);
        EXPECT_LT(px[top].a, 16) << "top left";
        EXPECT_LT(px[top + static_cast<size_t>(p.width) - 1].a, 16) << "top right";
    }
}
