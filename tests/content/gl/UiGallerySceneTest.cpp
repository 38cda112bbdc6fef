#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/UiGalleryScene.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlInput.h"
#include "tests/support/WindowFixture.h"
#include "ui/UISkin.h"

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
        SceneManager::Register("UiGallery", content::BuildUiGalleryScene);
        SceneManager::LoadScene("UiGallery");
        for (int i = 0; i < 5; ++i)
            frame = Picture();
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

} // namespace
