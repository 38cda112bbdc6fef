/*
 * Checks the hero, creature, promotion, settings and map pages of the screens gallery in drawn
 * pictures. One test hands CheckPages a table of pages, with the places where each must show ink.
 * The other resizes the window to a narrow and a wide shape, compares the sheet's bounds with the
 * window's left edge and the control bar, and counts ink again. Both write their pictures to the
 * same temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Renderers.h"
#include "screens/ScreensLayout.h"
#include "tests/content/gl/GalleryFixture.h"

using namespace platform;
using namespace gallery_testing;
using screens::ScreensLayout;

namespace {

using L = ScreensLayout;

using HeroScreensGalleryTest = GalleryTest;

TEST_F(HeroScreensGalleryTest, EachScreenShowsItsTextsWhereTheLayoutPutsThemInBothLanguages)
{
    // A spot is an offset, a size, an ink and a node path; an empty offset centres the rectangle
    // on the node itself. A page with no spots is still drawn and must pass the check against a
    // blank picture.
    const std::vector<PageCheck> checks = {
        {"HeroScreen info",
         {{{}, {160.0f, 30.0f}, L::kInk, "HeroScreen/Heading"},
          {{}, {120.0f, 28.0f}, L::kGold, "HeroScreen/Tab"},
          {{}, {150.0f, 26.0f}, L::kGold, "HeroScreen/Tabs/InfoPage/HeroTitle"},
          {{}, {280.0f, 20.0f}, L::kDimInk, "HeroScreen/Tabs/InfoPage/InfoBar/Exp"},
          // A stat's value, at the right end of its row.
          {{130.0f, 0.0f}, {40.0f, 20.0f}, L::kGreen, "HeroScreen/Tabs/InfoPage/StatsBar/Attack"}}},
        {"HeroScreen equip", {{{}, {120.0f, 28.0f}, L::kGold, "HeroScreen/Tab[1]"}}},
        {"HeroScreen scrolls", {{{}, {120.0f, 28.0f}, L::kGold, "HeroScreen/Tab[2]"}}},
        {"HeroScreen artifact", {}},
        {"CreatureDialog", {{{}, {200.0f, 24.0f}, L::kDimInk, "CreatureDialog/Damage"}}},
        {"PromotionScreen",
         {{{}, {160.0f, 30.0f}, L::kInk, "PromotionScreen/Header"},
          {{}, {400.0f, 26.0f}, L::kInk, "PromotionScreen/Dialog"},
          {{}, {200.0f, 22.0f}, L::kDimInk, "PromotionScreen/Ability"}}},
        {"SettingsScreen",
         {{{}, {160.0f, 30.0f}, L::kInk, "SettingsScreen/Header"},
          {{}, {180.0f, 26.0f}, L::kInk, "SettingsScreen/SoundTitle"},
          {{}, {400.0f, 22.0f}, L::kDimInk, "SettingsScreen/SoundsLabels"}}},
        {"WorldMapScreen", {{{}, {160.0f, 30.0f}, L::kInk, "WorldMapScreen/Header"}}},
        {"ArtifactMapScreen", {{{}, {160.0f, 30.0f}, L::kInk, "ArtifactMapScreen/Header"}}},
    };
    // Pages are found by name here, so the table need not follow the gallery's order. A spot needs
    // more than 30 pixels of its ink.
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
        // Half the view's width in interface units, the half height being 320: 1493 by 640 gives
        // 746.5, and 960 by 720 gives about 426.7.
        const float halfWidth = 320.0f * static_cast<float>(size.width) / static_cast<float>(size.height);
        Image frame = Show("HeroScreen info");
        // The sheet's panel inside the area left of the bar.
        Node* panel = NodeAt("HeroScreen/'panels/dialog'");
        // Both nodes are looked up after the page is shown at the new size, so their bounds belong
        // to this shape of window.
        Node* bar = NodeAt("ControlBar/Background");
        ASSERT_TRUE(panel && bar);
        const Bounds sheet = panel->GetComponent<Renderer>()->bounds();
        // The half unit here and on the left edge is slack for rounding.
        EXPECT_LE(sheet.max().x, bar->GetComponent<Renderer>()->bounds().min().x + 0.5f);
        EXPECT_GE(sheet.min().x, -halfWidth - 0.5f);
        EXPECT_TRUE(frame.WritePng((out / ("hero-" + std::to_string(size.width) + ".png")).string()));
        // Holds the picture by reference: once frame is replaced by the settings page below, the
        // same lambda counts in that one.
        const auto inkAt = [&](const TextSpot& spot) {
            return Count(frame, CentreOf(spot), spot.size, Ink(spot.color), 40);
        };
        EXPECT_GT(inkAt({{}, {160.0f, 30.0f}, L::kInk, "HeroScreen/Heading"}), 30);
        EXPECT_GT(inkAt({{}, {280.0f, 20.0f}, L::kDimInk, "HeroScreen/Tabs/InfoPage/InfoBar/Exp"}), 30);
        frame = Show("SettingsScreen");
        EXPECT_TRUE(frame.WritePng((out / ("settings-" + std::to_string(size.width) + ".png")).string()));
        EXPECT_GT(inkAt({{}, {400.0f, 22.0f}, L::kDimInk, "SettingsScreen/SoundsLabels"}), 30);
    }
}

} // namespace
