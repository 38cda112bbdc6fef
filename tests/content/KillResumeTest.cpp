// The game killed at random instants while the scripted player plays it, restarted on the same data folder and
// resumed each time: the saved records must read and check clean, the resumed world must stand where the last save
// put it, and nothing committed before a kill may be lost. Also a store damaged between two runs.

#include <chrono>
#include <csignal>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "gamedata/ScenarioSettings.h"
#include "platform/Random.h"
#include "tests/content/Process.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SaveChecks.h"

namespace {

using testing_support::GameProcess;
using testing_support::ScratchFolder;

constexpr auto kReadyTimeout = std::chrono::seconds(240);
const std::string kBattle = "Autoplay: battle begins";

using Saved = testing_support::SavedStore;

std::string Lines(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& p : problems)
        text += p + "\n";
    return text;
}

class KillResumeTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(gamedata::RulesTables::Load());
    }

    static std::vector<std::string> Args(const ScratchFolder& data, uint64_t seed)
    {
        return {"--headless", "--seed",     std::to_string(seed), "--frames",
                "100000000",  "--data-dir", data.path().string()};
    }

    // A store with a scenario but records that do not read is a failure of the last save.
    static Saved ReadStore(const std::string& file)
    {
        Saved saved = testing_support::ReadSavedStore(file);
        EXPECT_TRUE(saved.problems.empty()) << Lines(saved.problems);
        return saved;
    }
};

// Reads output until it holds either text; false when the game ended or time ran out first.
bool WaitForEither(GameProcess& game, const std::string& a, const std::string& b, std::chrono::seconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    const auto shown = [&] {
        return game.output.find(a) != std::string::npos || game.output.find(b) != std::string::npos;
    };
    while (!shown() && std::chrono::steady_clock::now() < until) {
        const auto before = std::chrono::steady_clock::now();
        // A wait that gives up well before its second is out met the end of the output.
        if (!game.WaitFor(a, std::chrono::seconds(1)) &&
            std::chrono::steady_clock::now() - before < std::chrono::milliseconds(500))
            break;
    }
    return shown();
}

TEST_F(KillResumeTest, KilledAtRandomInstantsTheGameResumesWhereTheLastSaveLeftIt)
{
    ScratchFolder data("kill-resume");
    const std::string file = data / "settings.db";
    // The instants come from a fixed seed, so a failing run replays.
    platform::Prng instants(4217);
    Saved last;
    // Early: the menu, the start screen or the world being made. Late: while the world is played, some time after
    // it shows. Polite: a stop instead of a kill, which quits the way a closed game does, through the quit save.
    // The others die at a number of frames after a line of the session's log: while the hero walks a confirmed
    // path, as the battle scene takes over from the world (its record saved just before), and after the
    // statistics' Done, while the battle saves its result and the world comes back.
    enum class Stop
    {
        Early,
        Late,
        Polite,
        Walk,
        IntoBattle,
        OutOfBattle,
    };
    const struct
    {
        Stop stop;
        const char* line;
        int32_t frames; // the most frames after the line
    } stops[] = {
        {Stop::Late, nullptr, 0},
        {Stop::Early, nullptr, 0},
        {Stop::Walk, "Autoplay: tap confirm", 30},
        {Stop::Late, nullptr, 0},
        {Stop::IntoBattle, "Scene loaded: Battle", 10},
        {Stop::Polite, nullptr, 0},
        {Stop::OutOfBattle, "Autoplay: tap Done", 60},
        {Stop::Walk, "Autoplay: tap confirm", 30},
        {Stop::IntoBattle, "Scene loaded: Battle", 3},
        {Stop::Late, nullptr, 0},
        {Stop::Early, nullptr, 0},
        {Stop::OutOfBattle, "Autoplay: tap Done", 10},
        {Stop::Polite, nullptr, 0},
        {Stop::Late, nullptr, 0},
    };
    // What the resumed session showed before it was stopped must be what the last run saved.
    const auto expectResumed = [&](const std::string& output) {
        const std::vector<std::string> wrong = testing_support::ResumedAsSaved(output, last);
        EXPECT_TRUE(wrong.empty()) << Lines(wrong) << "session output (" << output.size() << " bytes):\n" << output;
    };
    for (int kill = 0; kill < static_cast<int>(std::size(stops)); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const Stop stop = stops[kill].stop;
        std::vector<std::string> args = Args(data, 11 + static_cast<uint64_t>(kill));
        const bool atLine = stops[kill].line != nullptr;
        if (atLine) {
            // Bounded, so a session that never reaches its line ends instead of hanging the test.
            args[4] = "30000";
            args.insert(args.end(), {"--kill-after", stops[kill].line, "--kill-frames",
                                     std::to_string(instants.Next(0, stops[kill].frames + 1))});
        }
        GameProcess game(AUTOPLAY_BINARY, args);
        ASSERT_TRUE(game.started());
        if (stop == Stop::Early) {
            std::this_thread::sleep_for(std::chrono::milliseconds(instants.Next(0, 800)));
        } else if (!atLine) {
            ASSERT_TRUE(WaitForEither(game, "Autoplay: world ready", kBattle, kReadyTimeout)) << game.output;
            if (last.records.battle.result == gamedata::BattleData::Result::InProcess && !last.completed) {
                EXPECT_TRUE(game.WaitFor(kBattle, std::chrono::seconds(5))) << "back into the saved battle";
            }
            expectResumed(game.output);
            std::this_thread::sleep_for(std::chrono::milliseconds(instants.Next(0, 1500)));
        }
        const bool polite = stop == Stop::Polite;
        if (!atLine)
            game.Signal(polite ? SIGTERM : SIGKILL);
        const int status = game.Wait();
        if (polite) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << game.output;
        } else {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "ended before the kill:\n"
                                                                            << game.output;
        }
        if (atLine)
            expectResumed(game.output);

        const Saved now = ReadStore(file);
        const std::vector<std::string> lost = testing_support::LostSince(last, now);
        EXPECT_TRUE(lost.empty()) << Lines(lost);
        if (stop != Stop::Early) {
            EXPECT_TRUE(now.hasScenario) << "a world was shown, so its scenario was saved";
        }
        if (stop == Stop::IntoBattle) {
            // The battle scene loads only after the world saved the fight it hands over.
            EXPECT_EQ(now.records.battle.result, gamedata::BattleData::Result::InProcess) << game.output;
        }
        last = now;
    }
}

// A damaged row, and a scenario record whose text no longer parses: the game still starts, says so once, plays on
// (a new world in place of the unreadable one), and every other key survives.
TEST_F(KillResumeTest, ADamagedStoreIsToldOnceAndKeepsEveryOtherKey)
{
    ScratchFolder data("damaged-store");
    const std::string file = data / "settings.db";
    {
        GameProcess game(AUTOPLAY_BINARY, Args(data, 5));
        ASSERT_TRUE(game.WaitFor("Autoplay: world ready", kReadyTimeout)) << game.output;
        game.Signal(SIGKILL);
        game.Wait();
    }
    const Saved before = ReadStore(file);
    ASSERT_TRUE(before.hasScenario);
    const std::string scenarioKey = gamedata::ScenarioSettings::Key("scenario.{0}.data", before.id);
    // The records of the damaged scenario may be written anew; nothing else may change.
    const std::vector<std::string> records = {gamedata::ScenarioSettings::Key("scenario.{0}.map.data", before.id),
                                              scenarioKey,
                                              gamedata::ScenarioSettings::Key("scenario.{0}.battle.data", before.id)};
    const std::vector<std::string> failed = testing_support::DamageRows(
        file,
        {"INSERT INTO settings(key, type, value) VALUES('bad.row', 99, 'x')",
         "UPDATE settings SET value = CAST('{\"turn\": 3, \"player\": {' AS BLOB) WHERE key = '" + scenarioKey + "'"});
    ASSERT_TRUE(failed.empty()) << Lines(failed);

    GameProcess game(AUTOPLAY_BINARY, Args(data, 6));
    ASSERT_TRUE(game.WaitFor("Autoplay: world ready", kReadyTimeout)) << game.output;
    game.Signal(SIGKILL);
    game.Wait();
    // Told once each: the skipped row when the store opens, the unreadable scenario when the world looks for it.
    EXPECT_EQ(testing_support::Occurrences(game.output, "bad.row"), 1u) << game.output;
    EXPECT_EQ(testing_support::Occurrences(game.output, scenarioKey + ": parse error"), 1u) << game.output;

    const Saved after = ReadStore(file);
    EXPECT_TRUE(after.hasScenario) << "the unreadable scenario was replaced by one that reads";
    const std::vector<std::string> changed = testing_support::ChangedBesides(before, after, records);
    EXPECT_TRUE(changed.empty()) << Lines(changed);
    EXPECT_EQ(after.values.count("scenario.id"), 1u);
}

} // namespace
