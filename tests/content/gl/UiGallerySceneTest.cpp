#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/FoundationResources.h"
#include "content/UiGalleryScene.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlInput.h"
#include "tests/support/WindowFixture.h"
#include "ui/UISkin.h"
#include "ui/UIStatesController.h"

using namespace platform;
using testing_support::Near;
using testing_support::Rgb;

namespace {

class UiGallerySceneTest : public testing_support::WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(ui::UISkin::Load("ui/skin", skin));
        content::RegisterFoundationResources();
        SceneManager::Register("UiGallery", content::BuildUiGalleryScene);
        SceneManager::LoadScene("UiGallery");
        for (int i = 0; i < 5; ++i)
            frame = Picture();
        ASSERT_TRUE(content::UiGalleryProblems().ok()) << content::UiGalleryProblems().ToString();
    }

    // The window's own mouse at an interface point (SDL's y runs down).
    static void Mouse(bool down, Vector2 ui)
    {
        namespace ev = platform::SdlEvents;
        const Vector2 p = content::UiGalleryLayout::ScreenPoint(ui);
        ev::Mouse(ev::MouseButton::Left, down, static_cast<int>(p.x), static_cast<int>(640.0f - p.y));
    }
    void Click(Vector2 ui)
    {
        Mouse(true, ui);
        frame = Picture();
        Mouse(false, ui);
        frame = Picture();
    }

    // Clicks the page's tab and waits out its first frames. With UI_GALLERY_PNG set to a folder, each page's
    // picture is also written there to be looked at.
    void ShowPage(int page)
    {
        Click(content::UiGalleryLayout::Tab(page));
        for (int i = 0; i < 3; ++i)
            frame = Picture();
        Keep(content::UiGalleryLayout::kPages[page]);
    }
    void Keep(const std::string& name) const
    {
        if (const char* dir = std::getenv("UI_GALLERY_PNG"))
            frame.WritePng(std::string(dir) + "/" + name + ".png");
    }

    Color32 At(Vector2 point) const
    {
        const Vector2 p = content::UiGalleryLayout::ScreenPoint(point);
        return frame.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    // The skin's texel (x, y from the sprite's top-left), read from its texture as the game loads it.
    Color32 Texel(const std::string& sprite, int x, int y) const
    {
        const ui::UISkinSprite* s = skin->Find(sprite);
        EXPECT_NE(s, nullptr) << sprite;
        if (!s)
            return Color32{};
        auto texture = Resources::LoadTexture(s->texture);
        const int tx = static_cast<int>(s->rect.x) + x;
        const int ty = texture->height() - 1 - (static_cast<int>(s->rect.y) + y);
        return texture->pixels32()[static_cast<size_t>(ty * texture->width() + tx)];
    }

    // Pixels within the rectangle (interface units, centre and size) near colour c.
    int Count(Vector2 centre, Vector2 size, Color32 c, int tolerance) const
    {
        const Vector2 lo = content::UiGalleryLayout::ScreenPoint(centre - size * 0.5f);
        const Vector2 hi = content::UiGalleryLayout::ScreenPoint(centre + size * 0.5f);
        int n = 0;
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x)
                n += Near(frame.At(x, y), c, tolerance) ? 1 : 0;
        return n;
    }

    // Whether the nine-sliced control of the given size at centre shows sprite: compared a tenth of the way into its
    // stretched middle, half way up, where the middle slice maps linearly onto the sprite's.
    ::testing::AssertionResult Shows(const char* sprite, Vector2 centre, Vector2 size) const
    {
        const ui::UISkinSprite* s = skin->Find(sprite);
        if (!s)
            return ::testing::AssertionFailure() << "no sprite " << sprite;
        const int rw = static_cast<int>(s->rect.width);
        const Color32 want = Texel(sprite, s->left + (rw - 2 * s->left) / 10, static_cast<int>(s->rect.height) / 2);
        if (want.a != 255)
            return ::testing::AssertionFailure() << sprite << " is not opaque where it is compared";
        const Vector2 at = centre + Vector2(-size.x * 0.5f + s->border.x + (size.x - 2.0f * s->border.x) * 0.1f, 0.0f);
        return Near(At(at), want, 16) << " for " << sprite;
    }

    std::shared_ptr<const ui::UISkin> skin;
    Image frame;
};

// Each held state shows its own picture: the middle of a button's left border comes from that state's sprite.
TEST_F(UiGallerySceneTest, ButtonsShowTheColourOfTheirState)
{
    using L = content::UiGalleryLayout;
    Keep("Controls");
    struct Case
    {
        int button;
        const char* sprite;
    };
    for (const Case& c : {Case{0, "buttons/wide/normal"}, Case{1, "buttons/wide/pressed"},
                          Case{2, "buttons/wide/disabled"}, Case{3, "buttons/wide/selected"}}) {
        SCOPED_TRACE(c.sprite);
        EXPECT_TRUE(Shows(c.sprite, L::Button(c.button), L::kButtonSize));
    }
    // The states look different where the test looks, or it would not tell them apart.
    const Color32 normal = Texel("buttons/wide/normal", 80, 48);
    for (const char* other : {"buttons/wide/pressed", "buttons/wide/disabled", "buttons/wide/selected"})
        EXPECT_FALSE(Near(Texel(other, 80, 48), normal, 6)) << other;
}

// The dialog panel's top-left corner piece keeps its pixels at the panel's size: it is sliced, not stretched.
TEST_F(UiGallerySceneTest, PanelCornerIsTheSkinsCorner)
{
    using L = content::UiGalleryLayout;
    const ui::UISkinSprite* s = skin->Find("panels/dialog");
    ASSERT_NE(s, nullptr);
    const Color32 want = Texel("panels/dialog", s->left * 3 / 4, s->top * 3 / 4);
    ASSERT_EQ(want.a, 255) << "the corner is not opaque there";
    const Vector2 corner(-L::kPanelSize.x * 0.5f + s->border.x * 0.75f, L::kPanelSize.y * 0.5f - s->border.y * 0.75f);
    EXPECT_TRUE(Near(At(corner), want, 16));
}

// The title is drawn in the bitmap font: light ink over the dark bar, and none beside it on the same bar.
TEST_F(UiGallerySceneTest, TitleTextIsInked)
{
    using L = content::UiGalleryLayout;
    const Color32 ink = Rgb(245, 235, 204);
    EXPECT_GT(Count(L::kTitle, Vector2(160.0f, 24.0f), ink, 40), 100);
    EXPECT_EQ(Count(L::kTitle + Vector2(185.0f, 0.0f), Vector2(20.0f, 20.0f), ink, 40), 0);
}

// The window's own mouse and finger events reach the controls: a held button shows its pressed look until it is
// let go, and a tapped tab becomes the selected one.
TEST_F(UiGallerySceneTest, MouseAndFingerDriveTheControls)
{
    using L = content::UiGalleryLayout;
    namespace ev = platform::SdlEvents;
    auto window = [](Vector2 ui) {
        const Vector2 p = L::ScreenPoint(ui);
        return Vector2(p.x, 640.0f - p.y);
    };
    const Vector2 button = window(L::Button(0));
    ev::Mouse(ev::MouseButton::Left, true, static_cast<int>(button.x), static_cast<int>(button.y));
    frame = Picture();
    EXPECT_TRUE(Shows("buttons/wide/pressed", L::Button(0), L::kButtonSize)) << "held";
    ev::Mouse(ev::MouseButton::Left, false, static_cast<int>(button.x), static_cast<int>(button.y));
    frame = Picture();
    frame = Picture();
    EXPECT_TRUE(Shows("buttons/wide/normal", L::Button(0), L::kButtonSize)) << "let go";

    EXPECT_TRUE(Shows("tabs/selected", L::Tab(0), L::kTabSize));
    EXPECT_TRUE(Shows("tabs/normal", L::Tab(2), L::kTabSize));
    const Vector2 tab = window(L::Tab(2));
    ev::Finger(ev::FingerAction::Down, 3, tab.x / 1136.0f, tab.y / 640.0f);
    frame = Picture();
    ev::Finger(ev::FingerAction::Up, 3, tab.x / 1136.0f, tab.y / 640.0f);
    frame = Picture();
    frame = Picture();
    EXPECT_TRUE(Shows("tabs/selected", L::Tab(2), L::kTabSize)) << "tapped";
    EXPECT_TRUE(Shows("tabs/normal", L::Tab(0), L::kTabSize)) << "the tab selected before";
}

// The interface bars show their values: the progress quads are cut at theirs, the rings are spent clockwise from the
// top up to theirs, and the date labels are written.
TEST_F(UiGallerySceneTest, BarsShowTheirValues)
{
    using L = content::UiGalleryLayout;
    ShowPage(1);
    EXPECT_TRUE(Shows("tabs/selected", L::Tab(1), L::kTabSize)) << "the clicked tab is the selected one";
    const float fill = L::kProgressSize.x - 12.0f;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float left = L::Progress(i).x - fill * 0.5f;
        const float cut = left + fill * L::kProgress[i];
        EXPECT_GT(Count(Vector2((left + cut) * 0.5f, L::Progress(i).y), Vector2(20.0f, 4.0f), Rgb(230, 230, 230), 40),
                  10);
        if (L::kProgress[i] < 1.0f) {
            EXPECT_EQ(Count(Vector2(cut + 20.0f, L::Progress(i).y), Vector2(20.0f, 6.0f), Rgb(230, 230, 230), 60), 0)
                << "drawn past its value";
        }
    }
    const Color32 full = Rgb(242, 194, 64);
    const Color32 spent = Rgb(56, 61, 77);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float progress = 0.25f + 0.3f * static_cast<float>(i);
        auto on = [&](float turn) {
            const float r = L::kRingRadius - 6.0f;
            return At(L::Ring(i) + Vector2(r * std::sin(turn * 6.2831853f), r * std::cos(turn * 6.2831853f)));
        };
        EXPECT_TRUE(Near(on(progress - 0.08f), spent, 12)) << "before its value";
        EXPECT_TRUE(Near(on(progress + 0.08f), full, 12)) << "after its value";
    }
    EXPECT_GT(Count(L::kDates, Vector2(200.0f, 50.0f), Rgb(245, 235, 204), 40), 100) << "the dates are written";
}

// The report colours its numbers by sign, and the details bubble stands above what it points at, with room there.
TEST_F(UiGallerySceneTest, DialogsAreOpenWhereTheyBelong)
{
    using L = content::UiGalleryLayout;
    ShowPage(2);
    const Vector2 values = L::kReport + Vector2(90.0f, 20.0f);
    EXPECT_GT(Count(values, Vector2(80.0f, 20.0f), Rgb(0, 255, 0), 60), 20) << "income in the positive colour";
    EXPECT_EQ(Count(values, Vector2(80.0f, 20.0f), Rgb(255, 0, 0), 60), 0);
    EXPECT_GT(Count(values - Vector2(0.0f, 64.0f), Vector2(80.0f, 20.0f), Rgb(255, 0, 0), 60), 20)
        << "a negative total in the negative colour";
    EXPECT_GT(Count(L::kMessage, Vector2(200.0f, 30.0f), Rgb(245, 235, 204), 40), 100) << "the notice's text";

    const ui::UISkinSprite* s = skin->Find("panels/details");
    ASSERT_NE(s, nullptr);
    const Color32 inside = Texel("panels/details", static_cast<int>(s->rect.width) / 2, s->bottom + 4);
    const Vector2 above = L::kDetailsTarget + Vector2(0.0f, 100.0f);
    EXPECT_GT(Count(above, Vector2(160.0f, 60.0f), inside, 10), 1500) << "the bubble above its target";
    EXPECT_LT(Count(L::kDetailsTarget - Vector2(0.0f, 100.0f), Vector2(160.0f, 60.0f), inside, 10), 50);
}

// The menu starts unfolded; a click beside it folds its buttons away under the main button, and a click on the main
// button brings them out again. The dots select the third, and a slot shows its creature while the empty one does
// not.
TEST_F(UiGallerySceneTest, WidgetsAnswerAndShowTheirState)
{
    using L = content::UiGalleryLayout;
    ShowPage(3);
    const ui::UISkinSprite* flag = skin->Find("flags/English");
    ASSERT_NE(flag, nullptr);
    const Color32 red =
        Texel("flags/English", static_cast<int>(flag->rect.width) / 2, static_cast<int>(flag->rect.height) / 2);
    const Vector2 sub = L::kMenu + Vector2(150.0f, 0.0f);
    auto flagAt = [&](Vector2 at) { return Count(at, Vector2(12.0f, 8.0f), red, 40); };
    auto flagShown = [&] { return flagAt(sub); };
    EXPECT_GT(flagShown(), 10) << "unfolded at the start";
    Click(Vector2(0.0f, -250.0f));
    for (int i = 0; i < 30; ++i)
        frame = Picture();
    Keep("WidgetsFolded");
    EXPECT_EQ(flagShown(), 0) << "folded by a click beside it";
    EXPECT_EQ(flagAt(L::kMenu), 0) << "folded behind the main button";
    Click(L::kMenu);
    for (int i = 0; i < 30; ++i)
        frame = Picture();
    EXPECT_GT(flagShown(), 10) << "unfolded by its main button";

    auto centre = [&](const char* sprite) {
        const ui::UISkinSprite* d = skin->Find(sprite);
        return Texel(sprite, static_cast<int>(d->rect.width) / 2, static_cast<int>(d->rect.height) / 2);
    };
    EXPECT_TRUE(Near(At(L::kDots), centre("dots/selected"), 24)) << "the third dot";
    EXPECT_TRUE(Near(At(L::kDots - Vector2(56.0f, 0.0f)), centre("dots/normal"), 24)) << "the first dot";
    EXPECT_FALSE(Near(centre("dots/selected"), centre("dots/normal"), 24));

    const Color32 slot = At(L::kUnitSlots + Vector2(110.0f, 20.0f));
    const Vector2 inner(60.0f, 60.0f);
    const int empty = Count(L::kUnitSlots + Vector2(110.0f, 10.0f), inner, slot, 24);
    EXPECT_GT(empty, 3000) << "the empty slot is plain";
    EXPECT_LT(Count(L::kUnitSlots + Vector2(-110.0f, 10.0f), inner, slot, 24), empty - 400)
        << "a creature in the first";
}

} // namespace
