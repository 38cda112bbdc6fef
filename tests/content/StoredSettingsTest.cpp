// The settings store's game settings and scenario bookkeeping, checked once at start as the game does.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "adventure/Scenario.h"
#include "content/StoredSettings.h"
#include "gamedata/SavedLimits.h"
#include "platform/SettingsStore.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Settings;

class StoredSettingsTest : public testing_support::EngineTest
{
protected:
    static int Told(const platform::LoadResult& result, const std::string& key)
    {
        int count = 0;
        for (const platform::LoadError& repair : result.repairs())
            if (repair.source == "settings" && repair.field == key)
                ++count;
        return count;
    }
};

// Every checked key driven to what a hand-edited store can hold: an integer key keeps an integer in its range
// without a word and takes the nearest bound outside it; a float key keeps a finite float in its range and takes the
// nearest bound outside it, and the number of an integer; anything else (a float where an integer is kept, NaN, an
// infinity, a text) is removed, so that the key reads as its default. Each mend is told once, naming the key.
TEST_F(StoredSettingsTest, EveryKeyIsKeptHeldToItsBoundOrRemovedWithAMessage)
{
    struct Key
    {
        std::string key;
        bool integer;
        double lo, hi;
    };
    const double any = std::numeric_limits<double>::infinity();
    const Key keys[] = {
        {"game.sound", true, -any, any},
        {"game.music.enable", true, -any, any},
        {"gameplay.speed", true, 0, 2},
        {"localizator.language", true, 0, 1},
        {"tutorial.stage", true, 0, gamedata::saved::kMaxRecordId},
        {"scenario.3.difficulty", true, 0, 2},
        {"scenario.3.character", true, 0, 1},
        {"game.zoom", false, 0, 1},
        {"game.time", false, -any, any},
    };
    struct Extreme
    {
        const char* name;
        std::function<void(const std::string&)> store;
        std::optional<double> number; // the number it stands for, when it is a finite one
        bool integer;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Extreme extremes[] = {
        {"0", [](const std::string& k) { Settings().SetInt(k, 0); }, 0, true},
        {"-1", [](const std::string& k) { Settings().SetInt(k, -1); }, -1, true},
        {"2^31-1", [](const std::string& k) { Settings().SetInt(k, 2147483647); }, 2147483647.0, true},
        {"-2^31", [](const std::string& k) { Settings().SetInt(k, -2147483647 - 1); }, -2147483648.0, true},
        {"NaN", [nan](const std::string& k) { Settings().SetFloat(k, nan); }, std::nullopt, false},
        {"1e30", [](const std::string& k) { Settings().SetFloat(k, 1e30f); }, 1e30, false},
        {"-1e30", [](const std::string& k) { Settings().SetFloat(k, -1e30f); }, -1e30, false},
        {"0.5", [](const std::string& k) { Settings().SetFloat(k, 0.5f); }, 0.5, false},
        {"a text", [](const std::string& k) { Settings().SetString(k, "abc"); }, std::nullopt, false},
        {"absent", [](const std::string&) {}, std::nullopt, false},
    };
    for (const Key& k : keys) {
        for (const Extreme& e : extremes) {
            SCOPED_TRACE(k.key + " = " + e.name);
            Restart();
            Settings().SetInt("scenario.id", 3);
            e.store(k.key);
            const platform::LoadResult result = content::CheckStoredSettings();
            ASSERT_TRUE(result);
            if (std::string(e.name) == "absent") {
                EXPECT_TRUE(result.repairs().empty());
                EXPECT_FALSE(Settings().HasKey(k.key));
                continue;
            }
            // The kept value, read as the key's own type.
            const bool kept = Settings().HasKey(k.key);
            const double read = k.integer ? Settings().GetInt(k.key, -7) : Settings().GetFloat(k.key, -7.0f);
            const bool fits = e.number && (k.integer ? e.integer : true);
            if (!fits) {
                EXPECT_EQ(Told(result, k.key), 1);
                EXPECT_FALSE(kept) << "removed: it reads as its default";
                continue;
            }
            const double bounded = std::clamp(*e.number, k.lo, k.hi);
            EXPECT_TRUE(kept);
            EXPECT_FLOAT_EQ(static_cast<float>(read), static_cast<float>(bounded));
            const bool mended = bounded != *e.number || (!k.integer && e.integer);
            EXPECT_EQ(Told(result, k.key), mended ? 1 : 0);
            if (mended) {
                EXPECT_TRUE(content::CheckStoredSettings().repairs().empty()) << "mended once for good";
            }
        }
    }
}

TEST_F(StoredSettingsTest, AScenarioIdBeyondItsBoundTakesItsSavedGameAlong)
{
    Settings().SetInt("scenario.id", 2147483647);
    Settings().SetString("scenario.2147483647.data", "{scenario}");
    Settings().SetString("scenario.2147483647.map.data", "{world}");
    Settings().SetInt("scenario.2147483647.difficulty", 2);
    const platform::LoadResult result = content::CheckStoredSettings();
    EXPECT_EQ(Told(result, "scenario.id"), 1);
    const int32_t id = gamedata::saved::kMaxScenarioId;
    EXPECT_EQ(Settings().GetInt("scenario.id"), id);
    EXPECT_EQ(Settings().GetString("scenario." + std::to_string(id) + ".data"), "{scenario}");
    EXPECT_EQ(Settings().GetString("scenario." + std::to_string(id) + ".map.data"), "{world}");
    EXPECT_EQ(Settings().GetInt("scenario." + std::to_string(id) + ".difficulty"), 2);
    EXPECT_FALSE(Settings().HasKey("scenario.2147483647.data"));

    // A new game from there stays inside 32 bits.
    adventure::Scenario::StartNewScenario(0, 0);
    EXPECT_EQ(Settings().GetInt("scenario.id"), id + 1);
}

TEST_F(StoredSettingsTest, AScenarioIdThatIsNoNumberTakesTheLastSavedGame)
{
    for (const bool text : {true, false}) {
        Restart();
        if (text)
            Settings().SetString("scenario.id", "seven");
        else
            Settings().SetFloat("scenario.id", std::numeric_limits<float>::quiet_NaN());
        Settings().SetString("scenario.4.data", "{}");
        Settings().SetString("scenario.12.data", "{}");
        Settings().SetString("scenario.12.battle.data", "{}");
        const platform::LoadResult result = content::CheckStoredSettings();
        EXPECT_EQ(Told(result, "scenario.id"), 1);
        EXPECT_EQ(Settings().GetInt("scenario.id", -1), 12);
    }
}

TEST_F(StoredSettingsTest, AnUnreadableLadderStartsEmptyAndScoresBeyondTheBoundAreHeldToIt)
{
    Settings().SetString("scenario.highscores", "not base64 at all");
    platform::LoadResult result = content::CheckStoredSettings();
    EXPECT_EQ(Told(result, "scenario.highscores"), 1);
    EXPECT_FALSE(Settings().HasKey("scenario.highscores"));

    adventure::Scenario::SetHighscores({2147483647, 500, -1});
    result = content::CheckStoredSettings();
    EXPECT_EQ(Told(result, "scenario.highscores"), 1);
    EXPECT_EQ(adventure::Scenario::highscores(), (std::vector<int32_t>{gamedata::saved::kMaxScore, 500, -1}));

    EXPECT_TRUE(content::CheckStoredSettings().repairs().empty()) << "a sound ladder is kept as it is";
    adventure::Scenario::SetHighscores({});
    EXPECT_TRUE(content::CheckStoredSettings().repairs().empty()) << "so is one with no score yet";
}

} // namespace
