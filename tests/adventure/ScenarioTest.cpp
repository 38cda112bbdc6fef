/*
 * Drives the adventure scenario through generation, saving, kills, battles and resuming, and
 * checks what the holder, the settings store and the HUD show at each point. A test brings a world
 * up, changes the holder's data or sends an engine event, then kills the game or passes through
 * the Battle scene and loads again to see what was kept. Battle outcomes are mostly written
 * straight into battleData instead of being fought. The highscore tests need no world and work on
 * the settings store, and KillTest repeats the resume check at moments drawn from a seed.
 */
#include <gtest/gtest.h>

#include <random>

#include "adventure/Treasure.h"
#include "gamedata/ScenarioSettings.h"
#include "platform/SettingsStore.h"
#include "tests/adventure/ScenarioFixture.h"
#include "tests/adventure/PlayerControllerHud.h"
#include "tests/support/WorldFixtures.h"
#include "worldgen/WorldGenerator.h"

using namespace adventure_testing;
using gamedata::BattleData;

namespace {

TEST_F(ScenarioTest, ANewGameIsGeneratedSavedAndHandedToThePlayer)
{
    LoadWorld();
    ASSERT_TRUE(started());
    EXPECT_EQ(generated, 1);
        EXPECT_EQ(TextOf(scenario()->loadingScreen->textLabel), "Generating");
    for (const std::string& key : RecordKeys())
        EXPECT_TRUE(platform::Settings().HasKey(key)) << key;
    // HasKey() also sees values that are set but not yet committed, so the keys alone would not
    // prove a save; the absence of unsaved changes does.
    EXPECT_FALSE(platform::Settings().HasUnsavedChanges()) << "saved right after generation";
    EXPECT_EQ(scenario()->daysLimit(), 20) << "normal difficulty";
    const gamedata::ScenarioData& data = holder()->scenarioData;
    EXPECT_TRUE(data.initiated);
    EXPECT_TRUE(Shown(player()->hud->capitalScreen.get())) << "the first start shows the capital's message";
    const Point spawn = holder()->worldMapData.GetCapitalSpawnPoint();
    EXPECT_EQ(holder()->worldMapData.GetTile(spawn.x, spawn.y) != worldgen::WorldGenerator::WATER, true);
    EXPECT_EQ(HeroCell(), spawn);
}

} // namespace

namespace {

adventure::Bandit* TheGang()
{
    return platform::FindFirst<adventure::Bandit>();
}

TEST_F(ScenarioTest, PausingDuringGenerationWritesNothingAndAKillThenGeneratesAnew)
{
    // The pause comes in the frame the world's generation starts: its worker cannot be seen done before that
    // frame's updates.
    bool paused = false;
    // An ASSERT inside a lambda leaves only the lambda, not the test. The paused flag therefore
    // tells the test body that the callback ran past its assertion and really sent the pause.
    afterScenarioStart = [&] {
        ASSERT_FALSE(started());
        platform::Engine::SendPause(true);
        paused = true;
    };
    LoadScene("World");
    platform::Engine::Step(0.0f);
    ASSERT_TRUE(paused);
    // The callback holds a reference to the local flag and expects a scenario that has not
    // started. Clearing it keeps the later LoadWorld() from pausing the second generation as well.
    afterScenarioStart = nullptr;
    EXPECT_EQ(generated, 0) << "still generating";
    for (const std::string& key : RecordKeys())
        EXPECT_FALSE(platform::Settings().HasKey(key)) << key;
    Kill();
    LoadWorld();
    ASSERT_TRUE(started());
    // The killed generation was never counted, so the total is 1 and not 2.
    EXPECT_EQ(generated, 1);
    ASSERT_TRUE(holder()->scenarioData.capital.name == "Hingham") << "a world with its capital";
}

TEST_F(ScenarioTest, APauseSaveSurvivesAKillAndTheSavedWorldIsResumedWithoutGenerating)
{
    LoadWorld();
    ASSERT_TRUE(started());
    const Point moved = HeroCell();
    holder()->scenarioData.player.money = 777;
    platform::Engine::SendPause(true);
    // Changed after the pause has saved and never saved itself. Finding 777 after the restart
    // proves that the pause wrote the record; finding 1 would mean the value came from memory.
    holder()->scenarioData.player.money = 1;
    Kill();
    // Reset so that the count covers the second load only; the first load has already generated a
    // world.
    generated = 0;
    LoadWorld();
    ASSERT_TRUE(started());
    EXPECT_EQ(generated, 0);
    EXPECT_EQ(TextOf(scenario()->loadingScreen->textLabel), "Loading");
    EXPECT_FLOAT_EQ(scenario()->loadingScreen->progressBar->progress(), 1.0f);
    EXPECT_EQ(holder()->scenarioData.player.money, 777);
    EXPECT_EQ(HeroCell(), moved);
    EXPECT_NE(TheGang(), nullptr);
    EXPECT_NE(platform::FindFirst<adventure::Chest>(), nullptr);
    EXPECT_FALSE(Shown(player()->hud->capitalScreen.get())) << "the capital's message is for the first start only";
}

TEST_F(ScenarioTest, ABattleIsSavedInProcessAndAKillDuringItResumesStraightIntoIt)
{
    LoadWorld();
    ASSERT_TRUE(started());
    adventure::Bandit* gang = TheGang();
    ASSERT_NE(gang, nullptr);
    // Copied because the bandit belongs to the world scene, while the id is still compared after
    // the Battle scene and the restart.
    const int32_t gangId = gang->id();
    player()->Attack(gang);
    EXPECT_TRUE(player()->hud->disable());
    ASSERT_NE(hero()->view.get(), nullptr);
    // Reports the hero's attack action as finished by hand. The battle record is checked only
    // after this call, while the HUD is already disabled by Attack() itself.
    hero()->view->OnActionComplete();
    const BattleData& battle = holder()->battleData;
    EXPECT_EQ(battle.result, BattleData::Result::InProcess);
    EXPECT_EQ(battle.targetType, BattleData::TargetType::Gang);
    EXPECT_EQ(battle.targetId, gangId);
    EXPECT_EQ(battle.setting, BattleData::Setting::Forest);
    EXPECT_FALSE(platform::Settings().HasUnsavedChanges()) << "saved before the battle loads";
    EXPECT_EQ(TextOf(scenario()->localLoadingScreen->textLabel), "Loading");
    ASSERT_TRUE(WaitForScene("Battle"));

    Kill();
    LoadWorld(false);
    ASSERT_TRUE(WaitForScene("Battle", 20));
    // The scene changes to Battle without the world ever starting, so an interrupted battle cannot
    // be escaped by restarting the game.
    EXPECT_FALSE(started());
    EXPECT_EQ(holder()->battleData.targetId, gangId);
    EXPECT_EQ(holder()->battleData.result, BattleData::Result::InProcess);
}

TEST_F(ScenarioTest, ADefeatAboardRespawnsAtTheCapitalLosesTheShipAndIsAppliedOnce)
{
    LoadWorld();
    ASSERT_TRUE(started());
    gamedata::ScenarioData& data = holder()->scenarioData;
    const Point spawn = holder()->worldMapData.GetCapitalSpawnPoint();
    // One cell off the spawn point, so that a respawn shows as a change of cell. The ship flag on
    // the player means aboard, the one on the ship record means rented; the defeat has to clear
    // both.
    data.player.SetMapLocation({spawn.x + 1, spawn.y});
    data.player.ship = true;
    data.ship.rented = true;
    holder()->battleData.result = BattleData::Result::Defeat;
    LoadScene("Battle");
    LoadWorld();
    ASSERT_TRUE(started());
    EXPECT_EQ(HeroCell(), spawn);
    EXPECT_FALSE(holder()->scenarioData.player.ship);
    EXPECT_FALSE(holder()->scenarioData.ship.rented);
    EXPECT_EQ(platform::FindFirst<worldmap::Ship>(), nullptr);
    // The result is used up when it is applied. This is what keeps the second trip through Battle
    // below from punishing the player again.
    EXPECT_EQ(holder()->battleData.result, BattleData::Result::None);
    EXPECT_EQ(TextOf(player()->hud->messageDialog->dialogText), "DefeatedDialog");
    const int32_t turn = holder()->scenarioData.turn;
    Click(player()->hud->messageDialog->doneButton.get());
    EXPECT_EQ(holder()->scenarioData.turn % 70, 0) << "the defeat costs the rest of the week";
    // Needed beside the remainder check: a turn of 0 is also divisible by 70 and would pass
    // without any time having gone by. From turn 0, for example, the end of the week is turn 70.
    EXPECT_GT(holder()->scenarioData.turn, turn);

    // The hero is moved off the spawn point again, otherwise a wrong second respawn would leave
    // him on the same cell and go unnoticed.
    holder()->scenarioData.player.SetMapLocation({spawn.x + 1, spawn.y});
    LoadScene("Battle");
    LoadWorld();
    EXPECT_EQ(HeroCell(), (Point{spawn.x + 1, spawn.y})) << "no second respawn";
    EXPECT_FALSE(Shown(player()->hud->messageDialog.get()));
}

TEST_F(ScenarioTest, ADefeatOnLandKeepsTheRentedShip)
{
    LoadWorld();
    ASSERT_TRUE(started());
    gamedata::ScenarioData& data = holder()->scenarioData;
    // Scans row by row for the first water cell, so the ship lies at sea wherever the generator
    // put the coast. The {0, 0} at the end is reached only in a world without water.
    const Point water = [this] {
        const worldgen::WorldMapData& world = holder()->worldMapData;
        for (int32_t y = 0; y < world.height; ++y)
            for (int32_t x = 0; x < world.width; ++x)
                if (world.GetTile(x, y) == worldgen::WorldGenerator::WATER)
                    return Point{x, y};
        return Point{0, 0};
    }();
    // Only the ship's record is changed and the player is not put aboard, which is the difference
    // from the defeat at sea: the lease and the ship's place must both outlast the defeat.
    data.ship.rented = true;
    data.ship.SetMapLocation({water.x, water.y});
    holder()->battleData.result = BattleData::Result::Defeat;
    LoadScene("Battle");
    LoadWorld();
    EXPECT_TRUE(holder()->scenarioData.ship.rented);
    worldmap::Ship* ship = platform::FindFirst<worldmap::Ship>();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(worldmap::WorldMap::Find()->WorldToMapPoint(ship->position()), water);
}

TEST_F(ScenarioTest, AGangsGoldIsCreditedOnceAsTheVictoryIsApplied)
{
    LoadWorld();
    ASSERT_TRUE(started());
    const int32_t money = holder()->scenarioData.player.money;
    holder()->battleData.StartBattle(BattleData::TargetType::Gang, 1, {}, BattleData::Setting::Forest);
    // Written after StartBattle(), so that the victory stands as the outcome when the world loads.
    holder()->battleData.result = BattleData::Result::Victory;
    holder()->battleData.reward = 60;
    LoadScene("Battle");
    LoadWorld();
    EXPECT_EQ(holder()->scenarioData.player.money, money + 60) << "before the reward screen is closed";
    EXPECT_TRUE(Shown(player()->hud->rewardScreen.get()));
    EXPECT_EQ(player()->hud->rewardScreen->reward().value, 60);
    Click(player()->hud->rewardScreen->doneButton.get());
    // The gold was credited on loading, so closing the screen must add nothing, and neither must
    // the next trip through Battle. All three checks expect money + 60, never money + 120.
    EXPECT_EQ(holder()->scenarioData.player.money, money + 60);
    LoadScene("Battle");
    LoadWorld();
    EXPECT_EQ(holder()->scenarioData.player.money, money + 60);
}

TEST_F(ScenarioTest, AResultInTheFinalPhaseGoesToTheFinalSceneAndMarksTheScenarioCompleted)
{
    LoadWorld();
    ASSERT_TRUE(started());
    scenario()->InitFinalPhase();
    holder()->battleData.result = BattleData::Result::Victory;
    LoadScene("Battle");
    // Passing false goes with a load that ends in another scene instead of a started world, as in
    // the test that resumes into a battle.
    LoadWorld(false);
    ASSERT_TRUE(WaitForScene("Final"));
    EXPECT_TRUE(adventure::Scenario::completed());
    EXPECT_FALSE(platform::Settings().HasUnsavedChanges());
}

TEST_F(ScenarioTest, WithSavingOffNoSavePointWritesTheRecords)
{
    // Must be set before the world loads, because generation is the first thing that saves. The
    // pause, the quit and the attack that follow each try a further save point.
    saveEnabled = false;
    LoadWorld();
    ASSERT_TRUE(started());
    platform::Engine::SendPause(true);
    platform::Engine::SendQuit();
    player()->Attack(TheGang());
    hero()->view->OnActionComplete();
    ASSERT_TRUE(WaitForScene("Battle"));
    for (const std::string& key : RecordKeys())
        EXPECT_FALSE(platform::Settings().HasKey(key)) << key;
}

TEST_F(ScenarioTest, QuittingSavesAndGoesToTheMenu)
{
    LoadWorld();
    ASSERT_TRUE(started());
    holder()->scenarioData.player.money = 4321;
    scenario()->Quit();
    ASSERT_TRUE(WaitForScene("Menu"));
    Kill();
    // Read after the kill, so the text is what outlived the session. The record keeps numbers as
    // plain digits, which is why the sum can be searched for.
    EXPECT_NE(platform::Settings().GetString(gamedata::ScenarioResources::SCENARIO_DATA_KEY()).find("4321"),
              std::string::npos);
}

TEST_F(ScenarioTest, ANewScenarioTakesTheNextIdAndDropsThePreviousWorld)
{
    LoadWorld();
    ASSERT_TRUE(started());
    // Taken before the new scenario starts, since afterwards the current id is 1 and these are the
    // records of scenario 0.
    const std::vector<std::string> old = RecordKeys();
    platform::Settings().SetInt("scenario.0.completed", 1);
    adventure::Scenario::StartNewScenario(2, 1);
    platform::Engine::Step(0.0f);
    EXPECT_EQ(adventure::Scenario::id(), 1);
    EXPECT_EQ(adventure::Scenario::difficulty(), 2);
    EXPECT_EQ(adventure::Scenario::character(), 1);
    EXPECT_EQ(holder(), nullptr);
    for (const std::string& key : old)
        EXPECT_FALSE(platform::Settings().HasKey(key)) << key;
    EXPECT_TRUE(platform::Settings().HasKey("scenario.0.completed")) << "the bookkeeping stays";
}

// A stored text and the list that must be read from it. Damaged text yields an empty list as a
// whole, never the entries that could still be read before the damage.
struct HighscoresCase
{
    std::string stored;
    std::vector<int32_t> expected;
};

class HighscoresTest : public testing_support::EngineTest, public ::testing::WithParamInterface<HighscoresCase>
{
};

TEST_P(HighscoresTest, ReadsTheStoredListOrNothing)
{
    platform::Settings().SetString(adventure::Scenario::HIGHSCORES_KEY, GetParam().stored);
    EXPECT_EQ(adventure::Scenario::highscores(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Lists, HighscoresTest,
                         ::testing::Values(HighscoresCase{"AXgAAABQAAAA", {120, 80}}, HighscoresCase{"AQ==", {}},
                                           HighscoresCase{"AngAAAA=", {}} /* not a list of integers */,
                                           HighscoresCase{"AXgAAABQAA==", {}} /* a cut integer */,
                                           HighscoresCase{"not base64!", {}}, HighscoresCase{"", {}}));

TEST(HighscoresWriteTest, TheListIsStoredAsKindOneAndLittleEndianIntegers)
{
    // This test has no fixture, so it resets the engine context itself: here to start without the
    // settings of other tests, and at the end to leave none of its own behind.
    platform::EngineContext::Reset();
    adventure::Scenario::SetHighscores({120, 80});
    EXPECT_EQ(platform::Settings().GetString(adventure::Scenario::HIGHSCORES_KEY), "AXgAAABQAAAA");
    // A negative score checks that the sign survives being split into bytes and put together
    // again.
    adventure::Scenario::SetHighscores({-1});
    EXPECT_EQ(adventure::Scenario::highscores(), (std::vector<int32_t>{-1}));
    platform::EngineContext::Reset();
}

} // namespace

namespace {

// Adds a seed to the scenario fixture. The seed alone decides the moment of the kill and the walks
// before it, so a failing case can be repeated exactly.
class KillTest : public ScenarioTest, public ::testing::WithParamInterface<uint32_t>
{
};

// A scripted session of walks and pauses, killed at an instant drawn from the case's seed; the game must resume
// into the world the store last committed.
TEST_P(KillTest, AKillAtAnyInstantResumesIntoTheLastCommittedWorld)
{
    std::mt19937 draw(GetParam());
    // Gives 0 to 599 frames of 0.02 seconds, at most about twelve seconds of play. With 0 the loop
    // is skipped and the save made after generation has to be enough.
    const int killAt = static_cast<int>(draw() % 600);
    // Kills during generation have a test of their own: this one plays from the first save on.
    LoadWorld();
    ASSERT_TRUE(started());
    // What the fog of war would reveal around the hero.
    worldmap::WorldMap::Find()->SetFog(hero()->position(), 40.0f, 0);
    for (int frame = 0; frame < killAt; ++frame) {
        platform::Engine::Step(0.02f);
        adventure::HeroController* heroes = player()->heroController.get();
        // The draw is made only while the hero stands, as && stops at the first false. Reordering
        // the two conditions would shift every later number of the sequence and change what each
        // seed plays.
        if (!heroes->hero()->isMoving() && draw() % 4 == 0) {
            const worldgen::WorldMapData& world = holder()->worldMapData;
            Point cell;
            // Draws cells until one is ground, so the target is never water. The loop relies on
            // the world having ground.
            do
                cell = {static_cast<int32_t>(draw() % static_cast<uint32_t>(world.width)),
                        static_cast<int32_t>(draw() % static_cast<uint32_t>(world.height))};
            while (world.GetTile(cell.x, cell.y) != worldgen::WorldGenerator::GROUND);
            const Vector3 point = worldmap::WorldMap::Find()->MapToWorldPoint(cell, true);
            // Tapped twice on the same point: the first tap previews the path, the second confirms
            // it and sets the hero walking.
            player()->OnTap(point);
            player()->OnTap(point);
        }
        if (draw() % 50 == 0)
            platform::Engine::SendPause(true);
    }
    Kill();
    // Copied before the world loads again, because the resumed game may save and replace the
    // record it is compared with.
    const std::string savedScenario = platform::Settings().GetString(gamedata::ScenarioResources::SCENARIO_DATA_KEY());
    ASSERT_FALSE(savedScenario.empty()) << "saved after generation";
    LoadWorld();
    ASSERT_TRUE(started()) << "killed at frame " << killAt;
    const gamedata::ScenarioData& data = holder()->scenarioData;
    EXPECT_EQ(data.capital.name, "Hingham");
    const Point cell = HeroCell();
    EXPECT_EQ((Point{data.player.x, data.player.y}), cell);
    EXPECT_NE(holder()->worldMapData.GetTile(cell.x, cell.y), worldgen::WorldGenerator::WATER) << "on land";
    // The stored text is parsed separately and compared with the running data, so the check does
    // not depend on which frame the last save fell in.
    gamedata::ScenarioData saved;
    ASSERT_TRUE(gamedata::ScenarioData::Load(savedScenario, saved));
    EXPECT_EQ(saved.player.x, data.player.x);
    EXPECT_EQ(saved.player.y, data.player.y);
    EXPECT_EQ(saved.turn, data.turn);
    EXPECT_EQ(saved.treasures.size(), data.treasures.size());
}

// The end of Range is excluded, so the seeds are 1 to 12.
INSTANTIATE_TEST_SUITE_P(Instants, KillTest, ::testing::Range(1u, 13u));

} // namespace

namespace {

TEST_F(ScenarioTest, ADamagedSaveCountsAsNoSaveAndANewWorldIsGenerated)
{
    LoadWorld();
    ASSERT_TRUE(started());
    platform::Engine::SendPause(true);
    platform::Settings().SetString(gamedata::ScenarioResources::SCENARIO_DATA_KEY(), "{\"player\": [");
    // Commits the cut-off text so that it is still there after the kill. The pause before it has
    // written good records, so this one unreadable record is enough to make the whole save count
    // as missing.
    ASSERT_TRUE(platform::Settings().Save());
    Kill();
    generated = 0;
    LoadWorld();
    ASSERT_TRUE(started());
    EXPECT_EQ(generated, 1);
    EXPECT_EQ(holder()->scenarioData.capital.name, "Hingham");
}

TEST_F(ScenarioTest, AStoredDifficultyBeyondTheLimitsTakesTheLastLimit)
{
    // Set before loading, while the scenario id is still 0. The stored 9 lies past the end of the
    // limits and gives the last one, 10 days, where normal difficulty gives 20.
    platform::Settings().SetInt("scenario.0.difficulty", 9);
    LoadWorld();
    ASSERT_TRUE(started());
    EXPECT_EQ(scenario()->daysLimit(), 10);
}

} // namespace
