/*
 * Checks, in English and then Russian, that closing the capital's message brings up the first
 * tutorial hint and that the hint really reaches the screen. Each pass restarts in its language,
 * loads a small world with its fog lifted, closes the message and takes a picture before the hint
 * shows. Frames then run until the hint's view is no longer hidden, and a second picture is
 * compared with the first around the hint's place. The order matters: a first picture taken with
 * the message still open would count its disappearance as change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "content/FoundationResources.h"
#include "content/WorldScene.h"
#include "foundation/Localizator.h"
#include "gamedata/RulesTables.h"
#include "interfaces/HUD.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "tests/content/gl/WorldWindowFixture.h"
#include "tests/support/WindowFixture.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "ui/UIMessageDialog.h"
#include "worldgen/MapTemplate.h"
#include "worldmap/FogOfWar.h"
#include "worldmap/WorldMap.h"

namespace {

class WorldTutorialWindowTest : public world_window::WorldWindowTest
{
protected:
    // A new game on the small template, up to the capital's message.
    interfaces::HUD* LoadWorld()
    {
        // EXPECT rather than ASSERT, since gtest's fatal checks can't be used in a function that
        // returns a value; the caller checks the pointer instead.
        EXPECT_TRUE(gamedata::RulesTables::Load());
        StartSmallWorld(5);
        // The map under the fog, for the picture.
        LiftFog(*worldmap::WorldMap::Find());
        return platform::FindFirst<interfaces::HUD>();
    }

    // Pixels that differ between two pictures of one size within a box of interface units (centre, size).
    static int Changed(const platform::Image& a, const platform::Image& b, platform::Vector2 centre,
                       platform::Vector2 size)
    {
        // Pixels per interface unit: the picture's height spans 2 * SIZE units, so a picture that
        // high has one pixel per unit.
        const float unit = static_cast<float>(a.height) / (2.0f * ui::UIManager::SIZE);
        const platform::Vector2 mid(static_cast<float>(a.width) * 0.5f, static_cast<float>(a.height) * 0.5f);
        const platform::Vector2 lo = mid + (centre - size * 0.5f) * unit;
        const platform::Vector2 hi = mid + (centre + size * 0.5f) * unit;
        int n = 0;
        // The box is clamped to the first picture only, so the second must be at least as large.
        for (int y = std::max(0, static_cast<int>(lo.y)); y < std::min(a.height, static_cast<int>(hi.y)); ++y)
            for (int x = std::max(0, static_cast<int>(lo.x)); x < std::min(a.width, static_cast<int>(hi.x)); ++x) {
                const platform::Color32 p = a.At(x, y);
                const platform::Color32 q = b.At(x, y);
                // The channel differences are summed: 20 in each gives 60 and is ignored, 21 in
                // each gives 63 and counts.
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60)
                    ++n;
            }
        return n;
    }
};

TEST_F(WorldTutorialWindowTest, TheFirstHintAppearsOverTheMapOnceTheCapitalsMessageIsClosed)
{
    const struct
    {
        int language;
        const char* name;
    } cases[] = {{0, "en"}, {1, "ru"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the whole test, so a failed restart skips the remaining language too.
        if (!RestartIn(c.language))
            return;
        interfaces::HUD* hud = LoadWorld();
        ASSERT_TRUE(hud);
        ASSERT_TRUE(hud->capitalScreen->show());
        // Its Ok, as the player presses it: that starts the tutorial.
        ui::UIButton* ok = hud->capitalScreen->doneButton.get();
        ok->onClicked.Raise(ok);
        ASSERT_FALSE(hud->capitalScreen->show());
        const platform::Image before = Picture();
        ui::UIMessageDialog* view = hud->messageView.get();
        ASSERT_TRUE(view);
        // The sleeps alone give the hint about four seconds of real time, however fast frames are
        // drawn.
        for (int i = 0; i < 2000 && view->hidden; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(view->hidden) << "the hint shows half a second after the tutorial starts";
        EXPECT_EQ(view->textView->text(), foundation::Localizator::GetTextByTag("TutorialSetPath"));
        for (int i = 0; i < 30; ++i)
            Frame();
        const platform::Image frame = Picture();
        frame.WritePng(::testing::TempDir() + "world_tutorial_hint_" + c.name + ".png");
        const platform::Vector3 at = view->node()->position();
        EXPECT_GT(Changed(before, frame, {at.x, at.y}, {400.0f, 60.0f}), 200) << "the hint is drawn where it stands";
        platform::Resources::ClearRegistrations();
    }
}

} // namespace
