// The game killed at random instants while the scripted player plays it, restarted on the same data folder and
// resumed each time: the saved records must read and check clean, the resumed world must stand where the last save
// put it, and nothing committed before a kill may be lost. Also a store damaged between two runs.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "gamedata/ScenarioSettings.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "tests/content/Process.h"
#include "tests/support/EngineFixture.h"

namespace {

using testing_support::GameProcess;
using testing_support::ScratchFolder;

constexpr auto kReadyTimeout = std::chrono::seconds(240);
const std::string kReady = "Autoplay: world ready: ";
const std::string kBattle = "Autoplay: battle begins";
const std::string kBattleScene = "Scene loaded: Battle";

// What the store held after a run: every key with its value as text, and the current scenario's records.
struct Saved
{
    std::map<std::string, std::string> values;
    int32_t id = 0;
    bool hasScenario = false;
    // The current scenario was played to its end (the final scene), so the next game starts another.
    bool completed = false;
    gamedata::ScenarioResources::Records records;
};

// The resumed world as the scripted player reported it on the screen.
struct Shown
{
    int32_t turn = -1;
    int32_t x = -1;
    int32_t y = -1;
    int32_t gangs = -1;
    int32_t castles = -1;
};

std::optional<Shown> ParseShown(const std::string& output)
{
    const size_t at = output.find(kReady);
    if (at == std::string::npos)
        return std::nullopt;
    Shown s;
    if (std::sscanf(output.c_str() + at + kReady.size(), "turn %d, hero at %d %d, gangs %d, castles %d", &s.turn, &s.x,
                    &s.y, &s.gangs, &s.castles) != 5)
        return std::nullopt;
    return s;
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

    // Opens the store as the next game will, reads every key and checks the current scenario's records; a store
    // with a scenario but records that do not read is a failure of the last save.
    static Saved ReadStore(const std::string& file)
    {
        Saved saved;
        std::unique_ptr<platform::SettingsStore> store = platform::SettingsStore::OpenFile(file);
        EXPECT_EQ(store->status(), platform::SettingsStatus::Ok);
        for (const std::string& key : store->Keys()) {
            std::string text = store->GetString(key, "\x01");
            if (text == "\x01")
                text = std::to_string(store->GetInt(key, 0)) + "/" + std::to_string(store->GetFloat(key, 0.0f));
            saved.values[key] = text;
        }
        saved.id = store->GetInt("scenario.id", 0);
        const auto key = [&](const char* pattern) { return gamedata::ScenarioSettings::Key(pattern, saved.id); };
        saved.completed = store->GetInt(key("scenario.{0}.completed"), 0) == 1;
        const std::string map = key("scenario.{0}.map.data");
        const std::string scenario = key("scenario.{0}.data");
        const std::string battle = key("scenario.{0}.battle.data");
        saved.hasScenario = store->HasKey(scenario);
        if (!saved.hasScenario) {
            // A world is saved with its scenario, never alone.
            EXPECT_FALSE(store->HasKey(map)) << "a world without its scenario";
            return saved;
        }
        const std::string battleText = store->GetString(battle);
        const platform::LoadResult loaded = gamedata::ScenarioResources::ReadRecords(
            store->GetString(map), store->GetString(scenario), store->HasKey(battle) ? &battleText : nullptr, saved.id,
            saved.records);
        EXPECT_TRUE(loaded) << (loaded.errors().empty() ? std::string() : loaded.errors().front().ToString());
        return saved;
    }

    static void ExpectNothingLost(const Saved& before, const Saved& after)
    {
        // Only a scenario played to its end makes way for another, which drops the old one's three records.
        const bool next = before.hasScenario && after.id != before.id;
        if (next) {
            EXPECT_GT(after.id, before.id);
            const std::string done = gamedata::ScenarioSettings::Key("scenario.{0}.completed", before.id);
            EXPECT_TRUE(before.completed || (after.values.count(done) && after.values.at(done).rfind("1/", 0) == 0))
                << "scenario " << before.id << " was given up unfinished";
        }
        const std::vector<std::string> dropped = {
            gamedata::ScenarioSettings::Key("scenario.{0}.map.data", before.id),
            gamedata::ScenarioSettings::Key("scenario.{0}.data", before.id),
            gamedata::ScenarioSettings::Key("scenario.{0}.battle.data", before.id)};
        for (const auto& [key, value] : before.values)
            if (!next || std::find(dropped.begin(), dropped.end(), key) == dropped.end()) {
                EXPECT_TRUE(after.values.count(key)) << key << " was committed and is gone";
            }
        if (before.hasScenario && !next) {
            EXPECT_EQ(after.id, before.id) << "Resume started another scenario";
            EXPECT_TRUE(after.hasScenario);
            EXPECT_GE(after.records.scenario.turn, before.records.scenario.turn) << "the clock went back";
        }
    }

    static void ExpectWhereSaved(const Shown& shown, const Saved& saved)
    {
        const auto& scenario = saved.records.scenario;
        const auto result = saved.records.battle.result;
        EXPECT_EQ(shown.turn, scenario.turn);
        EXPECT_EQ(shown.castles, static_cast<int32_t>(scenario.castles.size()));
        // The battle scene takes a beaten gang off the records as it saves its way back; the world only applies the
        // rest of the result when it starts again, and a beaten hero starts over elsewhere.
        EXPECT_EQ(shown.gangs, static_cast<int32_t>(scenario.gangs.size())) << "result " << static_cast<int>(result);
        if (result != gamedata::BattleData::Result::Defeat) {
            EXPECT_EQ(shown.x, scenario.player.x) << "result " << static_cast<int>(result);
            EXPECT_EQ(shown.y, scenario.player.y) << "result " << static_cast<int>(result);
        }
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
        if (!last.hasScenario)
            return;
        if (last.completed) {
            // A finished scenario is not offered again: the menu's way on is a new game.
            EXPECT_NE(output.find("Autoplay: tap NewGame"), std::string::npos) << output;
            return;
        }
        if (last.records.battle.result == gamedata::BattleData::Result::InProcess) {
            EXPECT_NE(output.find(kBattleScene), std::string::npos)
                << "not back into the saved battle (" << output.size() << " bytes):\n"
                << output;
            return;
        }
        // The last battle of the final act, fought before the kill, sends the resumed world on to the final scene.
        if (last.records.scenario.phase == gamedata::ScenarioData::Phase::Final &&
            (last.records.battle.result == gamedata::BattleData::Result::Victory ||
             last.records.battle.result == gamedata::BattleData::Result::Defeat)) {
            EXPECT_NE(output.find("Scene loaded: Final"), std::string::npos) << output;
            return;
        }
        const std::optional<Shown> shown = ParseShown(output);
        ASSERT_TRUE(shown) << output;
        ExpectWhereSaved(*shown, last);
        EXPECT_NE(output.find("Autoplay: tap ResumeGame"), std::string::npos) << "the menu offered no Resume";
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
        ExpectNothingLost(last, now);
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

// Writes straight into the database file, as a bad sector or a half-copied backup would leave it.
void DamageRows(const std::string& file, const std::vector<std::string>& statements)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    for (const std::string& sql : statements)
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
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
    DamageRows(file, {"INSERT INTO settings(key, type, value) VALUES('bad.row', 99, 'x')",
                      "UPDATE settings SET value = CAST('{\"turn\": 3, \"player\": {' AS BLOB) WHERE key = '" +
                          scenarioKey + "'"});

    GameProcess game(AUTOPLAY_BINARY, Args(data, 6));
    ASSERT_TRUE(game.WaitFor("Autoplay: world ready", kReadyTimeout)) << game.output;
    game.Signal(SIGKILL);
    game.Wait();
    // Told once each: the skipped row when the store opens, the unreadable scenario when the world looks for it.
    EXPECT_EQ(Occurrences(game.output, "bad.row"), 1u) << game.output;
    EXPECT_EQ(Occurrences(game.output, scenarioKey + ": parse error"), 1u) << game.output;

    const Saved after = ReadStore(file);
    EXPECT_TRUE(after.hasScenario) << "the unreadable scenario was replaced by one that reads";
    for (const auto& [key, value] : before.values)
        if (std::find(records.begin(), records.end(), key) == records.end()) {
            EXPECT_EQ(after.values.count(key) ? after.values.at(key) : "(gone)", value) << key;
        }
    EXPECT_EQ(after.values.count("scenario.id"), 1u);
}

} // namespace
