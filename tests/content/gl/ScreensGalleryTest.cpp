/*
 * Two tests look for text of the expected colour at known places on the gallery's pages. The first
 * hands one table of pages and labels to the fixture's CheckPages; the second loads the gallery
 * once, resizes the window to two shapes and counts inked pixels page by page. Places and sizes
 * are in layout units from the middle of the view, with y upwards. The gallery and the window
 * belong to the fixture, so a page must be shown after a resize and before its frame is measured.
 */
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

using ScreensGalleryTest = GalleryTest;

// Every page in both languages: a picture with content, and text of the right ink where the layout puts each label.
// The pictures are written to the temporary folder for a look.
TEST_F(ScreensGalleryTest, EveryPageShowsItsTextsInBothLanguages)
{
    using L = ScreensLayout;
    // Each row is a page name and its labels: a place, a size, the ink, and for some the path of a
    // node. Rows with a path leave the place at zero. A screen with several states has a row for
    // each, such as the victory and the defeat. A page with an empty list has no label to look
    // for.
    const std::vector<PageCheck> checks = {
        {"LoadingScreen", {{{}, {300.0f, 36.0f}, L::kInk, "LoadingScreen/Text"}}},
        {"LoadingScreen generating", {{{}, {300.0f, 36.0f}, L::kInk, "LoadingScreen/Text"}}},
        {"FinalScreen victory",
         {{{0.0f, 238.0f}, {260.0f, 36.0f}, L::kGold}, {{330.0f, 73.0f}, {120.0f, 28.0f}, L::kGold}}},
        {"FinalScreen defeat", {{{0.0f, 238.0f}, {260.0f, 36.0f}, L::kRed}}},
        {"HUD", {{{450.0f, 290.0f}, {140.0f, 28.0f}, L::kGold}, {{448.0f, -262.0f}, {100.0f, 24.0f}, L::kInk}}},
        {"MessageDialog",
         {{{}, {200.0f, 30.0f}, L::kInk, "MessageDialog/Header"},
          {{}, {500.0f, 60.0f}, L::kInk, "MessageDialog/Dialog"},
          {{}, {60.0f, 30.0f}, L::kInk, "MessageDialog/Ok"}}},
        {"ConfirmDialog",
         {{{}, {500.0f, 60.0f}, L::kInk, "ConfirmDialog/Text"},
          {{}, {60.0f, 30.0f}, L::kInk, "ConfirmDialog/Yes"},
          {{}, {60.0f, 30.0f}, L::kInk, "ConfirmDialog/No"}}},
        {"PlayerBattleScreen", {}},
        {"MagicScreen", {{{0.0f, 198.0f}, {200.0f, 36.0f}, L::kInk}}},
        {"SurrenderScreen", {{{0.0f, 134.0f}, {200.0f, 36.0f}, L::kInk}, {{0.0f, 40.0f}, {500.0f, 50.0f}, L::kInk}}},
        {"SurrenderScreen no money", {{{0.0f, 20.0f}, {500.0f, 50.0f}, L::kInk}}},
        {"StatisticsScreen",
         {{{0.0f, 150.0f}, {200.0f, 30.0f}, L::kDimInk}, {{0.0f, 10.0f}, {200.0f, 30.0f}, L::kDimInk}}},
        {"TownScreen news", {{{0.0f, 238.0f}, {200.0f, 36.0f}, L::kInk}, {{0.0f, 0.0f}, {500.0f, 60.0f}, L::kInk}}},
        {"TownScreen shipyard",
         {{{0.0f, 0.0f}, {500.0f, 60.0f}, L::kInk}, {{14.0f, -160.0f}, {60.0f, 26.0f}, L::kGold}}},
        {"TownScreen catapult",
         {{{0.0f, 0.0f}, {500.0f, 60.0f}, L::kInk}, {{14.0f, -160.0f}, {60.0f, 26.0f}, L::kGold}}},
        {"TownScreen magic",
         {{{-130.0f, 6.0f}, {80.0f, 32.0f}, L::kGold}, {{0.0f, 66.0f}, {400.0f, 28.0f}, L::kDimInk}}},
        {"CastleScreen",
         {{{0.0f, 248.0f}, {160.0f, 36.0f}, L::kInk},
          {{0.0f, 154.0f}, {160.0f, 28.0f}, L::kDimInk},
          {{0.0f, -6.0f}, {120.0f, 28.0f}, L::kDimInk}}},
        {"RecruitScreen", {{{0.0f, 238.0f}, {200.0f, 36.0f}, L::kInk}, {{140.0f, 150.0f}, {100.0f, 32.0f}, L::kGold}}},
        {"RecruitScreen no free slot", {{{0.0f, -170.0f}, {500.0f, 30.0f}, L::kInk}}},
        {"QuestScreen units", {{{0.0f, 198.0f}, {100.0f, 36.0f}, L::kInk}, {{0.0f, 104.0f}, {500.0f, 60.0f}, L::kInk}}},
        {"QuestScreen gold", {{{24.0f, -44.0f}, {70.0f, 32.0f}, L::kGold}}},
        {"RewardScreen gold", {{{0.0f, 188.0f}, {100.0f, 36.0f}, L::kInk}, {{24.0f, -4.0f}, {70.0f, 32.0f}, L::kGold}}},
        {"RewardScreen artifact",
         {{{0.0f, 104.0f}, {400.0f, 30.0f}, L::kInk}, {{0.0f, -64.0f}, {80.0f, 26.0f}, L::kGold}}},
        {"RewardScreen hidden artifact", {{{0.0f, 188.0f}, {100.0f, 36.0f}, L::kInk}}},
        {"RewardScreen map", {{{0.0f, 104.0f}, {400.0f, 30.0f}, L::kInk}}},
        {"TreasureScreen scroll",
         {{{0.0f, 188.0f}, {100.0f, 36.0f}, L::kInk}, {{0.0f, -70.0f}, {60.0f, 26.0f}, L::kGold}}},
        {"TreasureScreen gold",
         {{{0.0f, 104.0f}, {300.0f, 30.0f}, L::kInk}, {{24.0f, -4.0f}, {50.0f, 32.0f}, L::kGold}}},
        {"PointerScreen",
         {{{0.0f, 138.0f}, {140.0f, 36.0f}, L::kInk},
          {{0.0f, 67.0f}, {100.0f, 28.0f}, L::kInk},
          {{0.0f, 15.0f}, {100.0f, 28.0f}, L::kInk},
          {{0.0f, -37.0f}, {80.0f, 28.0f}, L::kInk}}},
    };
    // The test only supplies data; showing the pages and judging the pictures happen in this call,
    // so a new page needs just a new row above.
    CheckPages(checks, "screens-gallery", 40, true);
}

// From 4:3 to 21:9 the bar keeps to the right edge with its gold in it, the battle's commands to the bottom, and
// the centred screens inside the narrowest width.
TEST_F(ScreensGalleryTest, LayoutsHoldFromFourByThreeToTwentyOneByNine)
{
    using L = ScreensLayout;
    // This has to come first: the rest of the test reads the gallery, and the assertion after it
    // stops the test before a null one is used.
    Load(0);
    ASSERT_NE(gallery, nullptr);
    struct Size
    {
        int width, height;
    };
    // 960 by 720 is exactly 4:3, and 1493 by 640 is 2.333, or 21:9 to the nearest pixel.
    for (const Size size : {Size{960, 720}, Size{1493, 640}}) {
        // Names the window size in any failure below, as the same expectations run for both.
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        window->Resize(size.width, size.height);
        // The view is 640 units high at any size, so half its width is 320 times the aspect: 426.7
        // for the narrow window and 746.5 for the wide one.
        const float halfWidth = 320.0f * static_cast<float>(size.width) / static_cast<float>(size.height);
        Image frame = ShowPage(PageOf("HUD"));
        // The gold, in the bar that keeps to the right edge.
        const interfaces::ControlBar* bar = gallery->hud->controlBar.get();
        // The bar's centre plus half its size is its right edge, which may miss the view's edge by
        // no more than one unit.
        EXPECT_NEAR(bar->node()->position().x + bar->size * 0.5f, halfWidth, 1.0f);
        // The place is worked out through the node's path, because the bar moves with the window's
        // width and a fixed point would suit one shape only.
        EXPECT_GT(Count(frame, CentreOf({{8.0f, 0.0f}, {110.0f, 28.0f}, L::kGold, "ControlBar/Resources/Text"}),
                        {110.0f, 28.0f}, Ink(L::kGold), 40),
                  40);
        frame = ShowPage(PageOf("MessageDialog"));
        // The size in the label is left empty because only its centre is asked for; the box to
        // search is given to Count separately.
        EXPECT_GT(Count(frame, CentreOf({{}, {}, L::kInk, "MessageDialog/Dialog"}), {500.0f, 60.0f}, Ink(L::kInk), 40),
                  40);
        frame = ShowPage(PageOf("FinalScreen victory"));
        // The box reaches from 270 to 390, inside the 426.7 of the narrow window, so one fixed
        // place serves both shapes.
        EXPECT_GT(Count(frame, {330.0f, 73.0f}, {120.0f, 28.0f}, Ink(L::kGold), 40), 40) << "the ladder's right edge";
        frame = ShowPage(PageOf("TownScreen shipyard"));
        EXPECT_GT(Count(frame, {14.0f, -160.0f}, {60.0f, 26.0f}, Ink(L::kGold), 40), 40) << "the ship's price";
        frame = ShowPage(PageOf("CastleScreen"));
        // A lower edge at -239 leaves the button well above the view's bottom at -320.
        EXPECT_GT(Count(frame, {0.0f, -224.0f}, {60.0f, 30.0f}, Ink(L::kInk), 40), 40) << "the castle's Ok";
        // The folder must exist before the picture is written; creating it again on the second
        // pass does no harm.
        std::filesystem::create_directories(std::filesystem::temp_directory_path() / "screens-gallery");
        // The frame still holds the castle page here. The width in the name keeps the second pass
        // from overwriting the first: castle-960.png, then castle-1493.png.
        EXPECT_TRUE(frame.WritePng((std::filesystem::temp_directory_path() / "screens-gallery" /
                                    ("castle-" + std::to_string(size.width) + ".png"))
                                       .string()));
        frame = ShowPage(PageOf("StatisticsScreen"));
        EXPECT_GT(Count(frame, {0.0f, -236.0f}, {60.0f, 30.0f}, Ink(L::kInk), 40), 40) << "Done";
        const std::filesystem::path out = std::filesystem::temp_directory_path() / "screens-gallery";
        std::filesystem::create_directories(out);
        // For the battle page the expectation is that its picture can be written, for a person to
        // look at.
        frame = ShowPage(PageOf("PlayerBattleScreen"));
        EXPECT_TRUE(frame.WritePng((out / ("battle-" + std::to_string(size.width) + ".png")).string()));
        // The HUD is shown again because frame has been reused for other pages since it was
        // measured.
        frame = ShowPage(PageOf("HUD"));
        EXPECT_TRUE(frame.WritePng((out / ("hud-" + std::to_string(size.width) + ".png")).string()));
    }
}

} // namespace
