#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/ScreensGallery.h"
#include "foundation/Localizator.h"
#include "platform/Json.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "screens/ScreensLayout.h"
#include "tests/support/WindowFixture.h"

using namespace platform;
using screens::ScreensLayout;
using testing_support::Near;

namespace {

using L = ScreensLayout;

Node* BuildLocalizator()
{
    Node* root = Node::Create("Localizator");
    auto* localizator = root->AddComponent<foundation::Localizator>();
    localizator->languages = {{"English", 0}, {"Russian", 1}};
    auto data = std::make_shared<foundation::LocalizatorData>();
    std::shared_ptr<const json::Document> table;
    LoadResult loaded = Resources::LoadJson("localization/LocalizatorData", table);
    if (loaded)
        loaded = json::ReadValue(table->root(), *data, "localization/LocalizatorData");
    EXPECT_TRUE(loaded.ok()) << loaded.ToString();
    localizator->data = data;
    return root;
}

Color32 Ink(Color c)
{
    return Color32{static_cast<uint8_t>(c.r * 255.0f + 0.5f), static_cast<uint8_t>(c.g * 255.0f + 0.5f),
                   static_cast<uint8_t>(c.b * 255.0f + 0.5f), 255};
}

// Where a page must show text of a colour, in interface units from the centre of the window.
struct TextSpot
{
    Vector2 centre;
    Vector2 size;
    Color color;
};

struct PageCheck
{
    const char* name;
    std::vector<TextSpot> spots;
};

// Spots measured from the sheet's centre, left of the command bar.
Vector2 Sheet(float x, float y)
{
    return L::kSheetCentre + Vector2(x, y);
}

class HeroScreensGalleryTest : public testing_support::WindowTest
{
protected:
    void Load(int language)
    {
        Resources::RegisterTemplate("Localizator", BuildLocalizator);
        foundation::Localizator::Find();
        foundation::Localizator::SetLocation(language);
        SceneManager::Register("Screens", screens::ScreensGallery::Build);
        SceneManager::LoadScene("Screens");
        for (int i = 0; i < 3; ++i)
            Frame();
        gallery = screens::ScreensGallery::Find();
    }

    Image Show(const std::string& name)
    {
        for (size_t i = 0; i < gallery->pages.size(); ++i)
            if (gallery->pages[i].name == name) {
                gallery->ShowPage(static_cast<int>(i));
                Image picture;
                for (int f = 0; f < 3; ++f)
                    picture = Picture();
                return picture;
            }
        ADD_FAILURE() << "no page " << name;
        return Picture();
    }

    static int Count(const Image& frame, Vector2 centre, Vector2 size, Color32 c, int tolerance)
    {
        const float unit = static_cast<float>(frame.height) / 640.0f;
        const Vector2 lo = Vector2(frame.width, frame.height) * 0.5f + (centre - size * 0.5f) * unit;
        const Vector2 hi = lo + size * unit;
        int n = 0;
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x)
                n += Near(frame.At(x, y), c, tolerance) ? 1 : 0;
        return n;
    }

    static int Colours(const Image& frame)
    {
        std::set<uint32_t> seen;
        for (int y = 0; y < frame.height; y += 4)
            for (int x = 0; x < frame.width; x += 4) {
                const Color32 c = frame.At(x, y);
                seen.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
            }
        return static_cast<int>(seen.size());
    }

    screens::ScreensGallery* gallery = nullptr;
};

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
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "hero-screens";
    std::filesystem::create_directories(out);
    for (int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "English" : "Russian");
        Load(language);
        ASSERT_NE(gallery, nullptr);
        for (size_t p = 0; p < checks.size(); ++p) {
            SCOPED_TRACE(checks[p].name);
            const Image frame = Show(checks[p].name);
            const std::string file = (out / ((language == 0 ? "en-" : "ru-") + std::to_string(p) + ".png")).string();
            EXPECT_TRUE(frame.WritePng(file)) << file;
            EXPECT_GT(Colours(frame), 60) << "a blank picture";
            for (const TextSpot& spot : checks[p].spots)
                EXPECT_GT(Count(frame, spot.centre, spot.size, Ink(spot.color), 40), 30)
                    << "no text at " << spot.centre.x << ", " << spot.centre.y;
        }
    }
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
