/*
 * Tests achievements that follow the hero's rank, and the store links opened on each platform.
 * Fake scenario and player types supply the rank event; Init lets an achievement subscribe to it,
 * and completion is kept in the settings under the achievement's id. The achievements and links
 * are loaded from registered resources, so registration has to happen before any Load. Platform
 * and registrations are global, so they are put back after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/FoundationResources.h"
#include "foundation/Achievement.h"
#include "foundation/AppStoreController.h"
#include "platform/Application.h"
#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "tests/support/EngineFixture.h"

using namespace foundation;
using platform::Node;
using platform::Settings;

namespace {

// Adventure play's player controller and scenario, as far as achievements see them.
struct FakePlayerController : HeroRankEvents
{
    int level = 1;
    // A promotion: the level goes up by one, then the event is raised.
    void Promote()
    {
        // The level rises before the event, so a handler sees the same new rank in its argument
        // and in the controller.
        ++level;
        onHeroNewRank.Raise(this, level);
    }
};

struct FakeScenario : AchievementScenario
{
    // Held by value, so the pointer handed out is valid only as long as the scenario lives.
    FakePlayerController controller;
    HeroRankEvents* playerController() override { return &controller; }
};

class AchievementTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        content::RegisterFoundationResources();
    }
    // The platform is reset here as well because a failed ASSERT leaves a test before its own
    // reset.
    void TearDown() override
    {
        platform::Resources::ClearRegistrations();
        platform::Application::SetPlatform(platform::PlatformKind::Desktop);
        EngineTest::TearDown();
    }
    Achievement* Novice() { return AchievementsController::Load()->GetAchievementById("achievement.novice"); }
};

TEST_F(AchievementTest, NoviceCompletesWhenTheHeroReachesItsRankAndStopsWatching)
{
    ASSERT_NE(AchievementsController::Load(), nullptr);
    ASSERT_NE(Novice(), nullptr);
    EXPECT_FALSE(Novice()->completed());
    FakeScenario scenario;
    // Subscribes the achievement first, so the watcher added below comes after it in the event's
    // list. That order is what tests an unsubscribe in the middle of a raise.
    AchievementsController::Load()->Init(&scenario);
    // Another watcher after the achievement still hears every promotion while it unsubscribes.
    std::vector<int> heard;
    scenario.controller.onHeroNewRank.Add([&](HeroRankEvents*, int32_t rank) { heard.push_back(rank); });
    // Three promotions lift the hero from level 1 to 4, one short of the rank of 5 that completes
    // the achievement.
    for (int i = 0; i < 3; ++i)
        scenario.controller.Promote();
    EXPECT_EQ(scenario.controller.level, 4);
    EXPECT_FALSE(Novice()->completed());
    scenario.controller.Promote();
    EXPECT_TRUE(Novice()->completed());
    EXPECT_EQ(Settings().GetInt("achievement.novice.completed"), 1);
    // Clearing the stored mark makes a second completion visible: if the achievement were still
    // watching, the next promotion would set it to 1 again.
    Settings().SetInt("achievement.novice.completed", 0);
    scenario.controller.Promote();
    EXPECT_EQ(Settings().GetInt("achievement.novice.completed"), 0);
    // The promotion to 5, during which the achievement unsubscribes, must still reach the second
    // watcher.
    EXPECT_EQ(heard, (std::vector<int>{2, 3, 4, 5, 6}));
}

TEST_F(AchievementTest, CompletedNoviceDoesNotWatchAgain)
{
    // Stored before Init, which reads it to decide whether to subscribe at all.
    Settings().SetInt("achievement.novice.completed", 1);
    FakeScenario scenario;
    AchievementsController::Load()->Init(&scenario);
    EXPECT_FALSE(scenario.controller.onHeroNewRank.HasSubscribers());
}

// Both loads give the same object, and its scene is not live: callers get the resource and not a
// copy placed in the running scene.
TEST_F(AchievementTest, LoadReadsTheResourceItselfEachTime)
{
    AchievementsController* controller = AchievementsController::Load();
    EXPECT_EQ(AchievementsController::Load(), controller);
    EXPECT_FALSE(controller->node()->scene()->live());
    auto* novice = dynamic_cast<NoviceAchievement*>(Novice());
    ASSERT_NE(novice, nullptr);
    EXPECT_EQ(novice->maxRank, 5);
}

// Completion is stored by id and not by object, so completing the second achievement also
// completes the first. A lookup returns the earlier of the two in the list, and null for an id
// nobody has.
TEST_F(AchievementTest, AchievementsWithOneIdAreFoundFirstInListOrderAndShareTheirKey)
{
    Node* n = Node::Create("Achievements");
    auto* controller = n->AddComponent<AchievementsController>();
    auto* first = Node::Create("a", n)->AddComponent<Achievement>();
    auto* second = Node::Create("b", n)->AddComponent<Achievement>();
    first->id = second->id = "achievement.same";
    controller->achievements = {first, second};
    EXPECT_EQ(controller->GetAchievementById("achievement.same"), first);
    EXPECT_EQ(controller->GetAchievementById("achievement.other"), nullptr);
    second->Complete();
    EXPECT_TRUE(first->completed());
}

TEST_F(AchievementTest, StoreLinksComeFromTheResourceOpenPerPhoneAndNotOnTheDesktop)
{
    const AppStoreController* store = AppStoreController::Load();
    ASSERT_NE(store, nullptr);
    ASSERT_FALSE(store->androidAppUrl.empty());
    ASSERT_FALSE(store->iOSMoreGamesUrl.empty());
    platform::RecordingUrlOpener* opener = platform::RecordingUrlOpenerDevice();
    ASSERT_NE(opener, nullptr);
    struct Case
    {
        platform::PlatformKind kind;
        // In the order of the calls below: the app's own page, then the page with more games.
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {platform::PlatformKind::Android, {store->androidAppUrl, store->androidMoreGamesUrl}},
        {platform::PlatformKind::iOS, {store->iOSAppUrl, store->iOSMoreGamesUrl}},
        {platform::PlatformKind::Desktop, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        platform::Application::SetPlatform(c.kind);
        // One opener records for all platforms, so the addresses of the previous case have to go
        // first.
        opener->opened.clear();
        platform::LogCapture log;
        store->OpenApp();
        store->OpenMoreGames();
        EXPECT_EQ(opener->opened, c.opened);
        // Without a link each of the two calls logs one line, which makes two on the desktop. The
        // capture is created per case, so earlier lines do not count.
        EXPECT_EQ(log.Count("no store link"), c.opened.empty() ? 2 : 0);
    }
    platform::Application::SetPlatform(platform::PlatformKind::Desktop);
}

} // namespace
