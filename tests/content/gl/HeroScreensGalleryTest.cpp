#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "screens/ScreensLayout.h"
#include "tests/content/gl/GalleryFixture.h"

using namespace platform;
using namespace gallery_testing;
using screens::ScreensLayout;

namespace {

using L = ScreensLayout;

// Spots measured from the sheet's centre, left of the command bar.
Vector2 Sheet(float x, float y)
{
    return L::kSheetCentre + Vector2(x, y);
}

using HeroScreensGalleryTest = GalleryTest;

TEST_F(HeroScreensGalleryTest, EachScreenShowsItsTextsWhereTheLayoutPutsThemInBothLanguages)
{
    const float tabsTop = L::kTabContent.y;
    const std::vector<PageCheck> checks = {
        {"HeroScreen info",
         {{Sheet(0.0f, L::kSheetHeaderY), {160.0f, 30.0f}, L::kInk},
          {Sheet(-L::kTabStep, L::kTabsY), {120.0f, 28.0f}, L::kGold},
          {Sheet(-190.0f, (tabsTop + 45.0f)), {150.0f, 26.0f}, L::kGold},
          {Sheet(100.0f, (tabsTop + 215.0f)), {280.0f, 20.0f}, L::kDimInk},
          {Sheet(230.0f, (tabsTop + 111.0f)), {40.0f, 20.0f}, L::kGreen}}},
        {"HeroScreen equip", {{Sheet(0.0f, L::kTabsY), {120.0f, 28.0f}, L::kGold}}},
        {"HeroScreen scrolls", {{Sheet(L::kTabStep, L::kTabsY), {120.0f, 28.0f}, L::kGold}}},
        {"HeroScreen artifact", {}},
        {"CreatureDialog", {{Sheet(95.0f, 70.0f), {200.0f, 24.0f}, L::kDimInk}}},
        {"PromotionScreen",
         {{Sheet(0.0f, (L::kPromotionPanel.y * 0.5f - 34.0f)), {160.0f, 30.0f}, L::kInk},
          {Sheet(0.0f, 110.0f), {400.0f, 26.0f}, L::kInk},
          {Sheet(0.0f, 58.0f), {200.0f, 22.0f}, L::kDimInk}}},
        {"SettingsScreen",
         {{Sheet(0.0f, (L::kSettingsPanel.y * 0.5f - 34.0f)), {160.0f, 30.0f}, L::kInk},
          {Sheet(0.0f, 108.0f), {180.0f, 26.0f}, L::kInk},
          {Sheet(0.0f, 20.0f), {400.0f, 22.0f}, L::kDimInk}}},
        {"WorldMapScreen", {{Sheet(0.0f, (L::kMapPanel.y * 0.5f - 34.0f)), {160.0f, 30.0f}, L::kInk}}},
        {"ArtifactMapScreen", {{Sheet(0.0f, (L::kMapPanel.y * 0.5f - 34.0f)), {160.0f, 30.0f}, L::kInk}}},
    };
    CheckPages(checks, "hero-screens", 30, false);
}

// From 4:3 to 21:9 the sheet stands whole between the left edge and the bar, its texts where the layout puts them.
TEST_F(HeroScreensGalleryTest, TheSheetFitsBesideTheBarFromFourByThreeToTwentyOneByNine)
{
    Load(1);
    ASSERT_NE(gallery, nullptr);
    struct Size
    {
        int width, height;
    };
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "hero-screens";
    std::filesystem::create_directories(out);
    for (const Size size : {Size{960, 720}, Size{1493, 640}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        window->Resize(size.width, size.height);
        const float halfWidth = 320.0f * static_cast<float>(size.width) / static_cast<float>(size.height);
        // Inside the area left of the bar.
        EXPECT_LE(L::kSheetCentre.x + L::kSheetPanel.x * 0.5f, halfWidth - L::kBarWidth);
        EXPECT_GE(L::kSheetCentre.x - L::kSheetPanel.x * 0.5f, -halfWidth);
        Image frame = Show("HeroScreen info");
        EXPECT_TRUE(frame.WritePng((out / ("hero-" + std::to_string(size.width) + ".png")).string()));
        EXPECT_GT(Count(frame, Sheet(0.0f, L::kSheetHeaderY), {160.0f, 30.0f}, Ink(L::kInk), 40), 30);
        EXPECT_GT(Count(frame, Sheet(100.0f, L::kTabContent.y + 215.0f), {280.0f, 20.0f}, Ink(L::kDimInk), 40), 30);
        frame = Show("SettingsScreen");
        EXPECT_TRUE(frame.WritePng((out / ("settings-" + std::to_string(size.width) + ".png")).string()));
        EXPECT_GT(Count(frame, Sheet(0.0f, 20.0f), {400.0f, 22.0f}, Ink(L::kDimInk), 40), 30);
    }
}

} // namespace
