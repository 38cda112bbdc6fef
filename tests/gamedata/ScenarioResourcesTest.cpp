#include <gtest/gtest.h>

#include <map>

#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "tests/support/EngineFixture.h"

using namespace gamedata;
using Kind = Creature::Kind;

namespace {

// A disk that remembers every commit, for checking what reaches it together.
class RecordingBacking final : public platform::SettingsBacking
{
public:
    std::map<std::string, platform::SettingValue, std::less<>> disk;
    std::vector<std::vector<std::string>> commits;
    // A kill inside the transaction: nothing of it reaches the disk.
    bool killDuringCommit = false;

    bool Load(std::map<std::string, platform::SettingValue, std::less<>>& values) override
    {
        values = disk;
        return true;
    }
    bool Commit(bool deleteAll, const std::map<std::string, platform::SettingValue, std::less<>>& written,
                const std::vector<std::string>& deleted) override
    {
        if (killDuringCommit)
            return false;
        if (deleteAll)
            disk.clear();
        std::vector<std::string> keys;
        for (const auto& [key, value] : written) {
            disk[key] = value;
            keys.push_back(key);
        }
        for (const auto& key : deleted)
            disk.erase(key);
        commits.push_back(keys);
        return true;
    }
};

class ScenarioResourcesTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const platform::LoadResult rules = RulesTables::Load();
        ASSERT_TRUE(rules) << rules.ToString();
        RulesTables::RegisterScenarioResourcesTemplate();
        platform::SceneManager::Register("Other", [](platform::Scene&) {});
        platform::Settings().SetInt("scenario.id", 7);
    }

    // Ground with the capital's castle at (1, 1).
    static worldgen::WorldMapData MakeWorld(int32_t size)
    {
        worldgen::WorldMapData world;
        world.width = size;
        world.height = size;
        const auto cells = static_cast<size_t>(size) * size;
        world.tilesData.assign(cells, 1);
        world.elementsData.assign(cells, 0);
        world.fogsMap.assign(cells, 1);
        world.creepsMap.assign(cells, 0);
        world.capital = worldgen::WorldMapData::MapElement(1, 1, worldgen::WorldGenerator::CASTLE);
        world.tilesData[1 + 1 * static_cast<size_t>(size)] = worldgen::WorldGenerator::CASTLE;
        return world;
    }

    // A holder with a small world and a played scenario, saved and flushed.
    ScenarioResources* SavedHolder()
    {
        ScenarioResources* holder = ScenarioResources::Instantiate();
        holder->worldMapData = MakeWorld(4);
        holder->CreateScenarioData(nullptr);
        holder->scenarioData.AddCapital(1, 1, "Crownhold");
        holder->scenarioData.turn = 33;
        holder->scenarioData.AddNewGang(1, 2, 0, 75, ScenarioData::Gang::Kind::Bandit, 0)
            .InitSquads({{Kind::Goblin, 4}});
        holder->battleData.StartBattle(BattleData::TargetType::Gang, 0, holder->scenarioData.gangs[0].squads,
                                       BattleData::Setting::Forest);
        EXPECT_TRUE(holder->SaveAll());
        return holder;
    }

    static std::string Text(const std::string& key) { return platform::Settings().GetString(key); }
};

TEST_F(ScenarioResourcesTest, KeysCarryTheCurrentScenarioId)
{
    EXPECT_EQ(ScenarioResources::MAP_DATA_KEY(), "scenario.7.map.data");
    EXPECT_EQ(ScenarioResources::SCENARIO_DATA_KEY(), "scenario.7.data");
    EXPECT_EQ(ScenarioResources::BATTLE_DATA_KEY(), "scenario.7.battle.data");
}

TEST_F(ScenarioResourcesTest, InstantiatedHolderCarriesTheCatalogues)
{
    ScenarioResources* holder = ScenarioResources::Instantiate();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->node()->name(), "ScenarioResources");
    ASSERT_TRUE(holder->armySystem);
    ASSERT_TRUE(holder->itemsManager);
    EXPECT_EQ(holder->armySystem->node(), holder->node()) << "the clone refers to its own components";
    EXPECT_NE(holder->armySystem->GetCreatureByKind(Kind::Vampire), nullptr);
    EXPECT_FALSE(holder->scenarioData.initiated);
}

TEST_F(ScenarioResourcesTest, HolderAndRecordsSurviveSceneChanges)
{
    ScenarioResources* holder = ScenarioResources::Instantiate();
    holder->scenarioData.turn = 5;
    const ScenarioData* record = &holder->scenarioData;
    platform::SceneManager::LoadScene("Other");
    platform::Engine::Step();
    platform::SceneManager::LoadScene("Test");
    platform::Engine::Step();
    EXPECT_EQ(ScenarioResources::Find(), holder);
    EXPECT_EQ(&ScenarioResources::Find()->scenarioData, record);
    EXPECT_EQ(record->turn, 5);
}

TEST_F(ScenarioResourcesTest, AfterRemoveFindSearchesAgainAndFindsNone)
{
    ScenarioResources* holder = ScenarioResources::Instantiate();
    EXPECT_EQ(ScenarioResources::Find(), holder);
    holder->Remove();
    EXPECT_EQ(ScenarioResources::Find(), nullptr);
    platform::Engine::Step();
    EXPECT_EQ(ScenarioResources::Find(), nullptr);
    ScenarioResources* next = ScenarioResources::Instantiate();
    EXPECT_EQ(ScenarioResources::Find(), next);
}

TEST_F(ScenarioResourcesTest, RemoveReleasesTheKeptPictures)
{
    ScenarioResources* holder = ScenarioResources::Instantiate();
    auto target = std::make_shared<platform::RenderTexture>(64, 64);
    auto picture = std::make_shared<platform::Texture2D>(8, 8);
    std::weak_ptr<platform::Texture2D> pictureAlive = picture;
    holder->miniMapRenderTexture = target;
    holder->treasureMapTexture = std::make_shared<platform::RenderTexture>(32, 32);
    holder->miniMapTexture = std::move(picture);
    holder->Remove();
    EXPECT_TRUE(target->isReleased());
    EXPECT_TRUE(pictureAlive.expired());
}

TEST_F(ScenarioResourcesTest, SavedRecordsLoadBackEqualInAFreshHolder)
{
    ScenarioResources* first = SavedHolder();
    const std::string world = first->worldMapData.Save();
    const std::string scenario = first->scenarioData.Save();
    const std::string battle = first->battleData.Save();
    first->Remove();
    platform::Engine::Step();
    platform::Settings().SimulateKill();

    ScenarioResources* second = ScenarioResources::Instantiate();
    ASSERT_TRUE(second->hasSavedData());
    ASSERT_TRUE(second->Load());
    EXPECT_EQ(second->worldMapData.Save(), world);
    EXPECT_EQ(second->scenarioData.Save(), scenario);
    EXPECT_EQ(second->battleData.Save(), battle);
    EXPECT_EQ(second->battleData.targetSquads, second->scenarioData.gangs[0].squads);
}

TEST_F(ScenarioResourcesTest, ALoadedWorldDropsTheZonesOfTheOldOneAndAFailedLoadKeepsThem)
{
    ScenarioResources* holder = SavedHolder();
    holder->zonesMap.assign(16, 2);
    ASSERT_TRUE(holder->Load());
    EXPECT_TRUE(holder->zonesMap.empty());
    holder->zonesMap.assign(16, 2);
    platform::Settings().SetString(ScenarioResources::MAP_DATA_KEY(), "{");
    ASSERT_FALSE(holder->Load());
    EXPECT_EQ(holder->zonesMap.size(), 16u) << "the world stays, and so do its zones";
}

TEST_F(ScenarioResourcesTest, TheThreeTextsReachTheDiskInOneCommit)
{
    auto backing = std::make_unique<RecordingBacking>();
    RecordingBacking* disk = backing.get();
    platform::SetSettings(std::make_unique<platform::SettingsStore>(std::move(backing)));
    platform::Settings().SetInt("scenario.id", 7);
    platform::Settings().Save();
    disk->commits.clear();

    SavedHolder();
    ASSERT_EQ(disk->commits.size(), 1u);
    const auto& keys = disk->commits[0];
    for (const char* key : {"scenario.7.map.data", "scenario.7.data", "scenario.7.battle.data"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

TEST_F(ScenarioResourcesTest, AKillRightAfterASaveKeepsTheNewSave)
{
    ScenarioResources* holder = SavedHolder();
    holder->worldMapData = MakeWorld(6);
    holder->scenarioData.turn = 90;
    holder->battleData = BattleData();
    ASSERT_TRUE(holder->SaveScenario());
    platform::Settings().SimulateKill();

    holder->Remove();
    platform::Engine::Step();
    ScenarioResources* fresh = ScenarioResources::Instantiate();
    ASSERT_TRUE(fresh->Load());
    EXPECT_EQ(fresh->scenarioData.turn, 90);
    EXPECT_EQ(fresh->battleData.result, BattleData::Result::None);
    EXPECT_EQ(fresh->worldMapData.width, 4) << "the scenario's save leaves the world as it was";
}

TEST_F(ScenarioResourcesTest, AFailedCommitIsReportedAndLeavesThePreviousCompleteSave)
{
    auto backing = std::make_unique<RecordingBacking>();
    RecordingBacking* disk = backing.get();
    platform::SetSettings(std::make_unique<platform::SettingsStore>(std::move(backing)));
    platform::Settings().SetInt("scenario.id", 7);
    ScenarioResources* holder = SavedHolder();
    std::vector<platform::SettingsStatus> statuses;
    platform::Settings().onStatusChanged.Add([&](platform::SettingsStatus s) { statuses.push_back(s); });
    holder->scenarioData.turn = 90;
    holder->worldMapData = MakeWorld(6);
    disk->killDuringCommit = true;
    {
        platform::LogCapture log;
        EXPECT_FALSE(holder->SaveAll());
    }
    EXPECT_EQ(statuses, std::vector<platform::SettingsStatus>{platform::SettingsStatus::SaveFailed});
    platform::Settings().SimulateKill();

    holder->Remove();
    platform::Engine::Step();
    ScenarioResources* fresh = ScenarioResources::Instantiate();
    ASSERT_TRUE(fresh->Load());
    EXPECT_EQ(fresh->scenarioData.turn, 33);
    EXPECT_EQ(fresh->worldMapData.width, 4);
}

TEST_F(ScenarioResourcesTest, MenuOffersResumeOnTheScenarioTextAloneButTheWorldNeedsBoth)
{
    platform::Settings().SetString("scenario.7.data", ScenarioData().Save());
    EXPECT_TRUE(ScenarioResources::CheckSavedData(7));
    EXPECT_FALSE(ScenarioResources::CheckSavedData(8));
    EXPECT_FALSE(ScenarioResources::Instantiate()->hasSavedData());
}

TEST_F(ScenarioResourcesTest, ADamagedWorldOrScenarioTextCountsAsNoSavedData)
{
    SavedHolder()->Remove();
    platform::Engine::Step();
    const std::string world = Text("scenario.7.map.data");
    const std::string scenario = Text("scenario.7.data");
    struct Case
    {
        const char* name;
        std::string key;
        std::string text;
    };
    const Case cases[] = {
        {"truncated world", "scenario.7.map.data", world.substr(0, world.size() - 9)},
        {"world cells missing", "scenario.7.map.data", R"({"width":4,"height":4,"tilesData":[1,1]})"},
        {"negative world", "scenario.7.map.data", R"({"width":-2,"height":-2})"},
        {"truncated scenario", "scenario.7.data", scenario.substr(0, 40)},
        {"scenario of another shape", "scenario.7.data", R"({"player":[]})"},
    };
    for (const auto& tc : cases) {
        platform::Settings().SetString("scenario.7.map.data", world);
        platform::Settings().SetString("scenario.7.data", scenario);
        platform::Settings().SetString(tc.key, tc.text);
        ScenarioResources* holder = ScenarioResources::Instantiate();
        holder->scenarioData.turn = -1;
        platform::LogCapture log;
        const platform::LoadResult loaded = holder->Load();
        ASSERT_FALSE(loaded) << tc.name;
        EXPECT_EQ(loaded.errors()[0].source, tc.key) << tc.name;
        EXPECT_EQ(holder->scenarioData.turn, -1) << tc.name << ": the records are left alone";
        ASSERT_EQ(log.Lines().size(), 2u) << tc.name << ": why, and where the texts went";
        EXPECT_NE(log.Lines()[0].find(tc.key), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[1].find("scenario.7.data.refused"), std::string::npos) << log.Lines()[1];
        EXPECT_FALSE(holder->hasSavedData()) << tc.name << ": nothing resumes a refused game";
        EXPECT_EQ(Text(ScenarioResources::RefusedKey(tc.key)), tc.text) << tc.name << ": kept aside as it was";
        holder->Remove();
    }
}

TEST_F(ScenarioResourcesTest, AMissingOrDamagedBattleTextGivesAnEmptyHandOff)
{
    SavedHolder()->Remove();
    platform::Engine::Step();
    for (const char* battle : {static_cast<const char*>(nullptr), R"({"result":1,"setting":)", R"({"setting":77})"}) {
        if (battle)
            platform::Settings().SetString("scenario.7.battle.data", battle);
        else
            platform::Settings().DeleteKey("scenario.7.battle.data");
        ScenarioResources* holder = ScenarioResources::Instantiate();
        ASSERT_TRUE(holder->Load()) << (battle ? battle : "missing");
        EXPECT_EQ(holder->battleData.result, BattleData::Result::None);
        EXPECT_EQ(holder->scenarioData.turn, 33);
        holder->Remove();
    }
}

TEST_F(ScenarioResourcesTest, HandEditedArraysAreRepairedOnLoad)
{
    SavedHolder()->Remove();
    platform::Engine::Step();
    platform::Settings().SetString(
        "scenario.7.data",
        R"({"turn":4,"player":{"squads":[],"equipments":[1,8]},"capital":{"x":1,"y":1,"name":"Crownhold"}})");
    ScenarioResources* holder = ScenarioResources::Instantiate();
    ASSERT_TRUE(holder->Load());
    EXPECT_EQ(holder->scenarioData.player.squads.size(), 5u);
    EXPECT_EQ(holder->scenarioData.player.equipments, (std::vector<int32_t>{1, 8, -1, -1, -1}));
}

TEST_F(ScenarioResourcesTest, CreateScenarioDataStartsAFreshScenarioAndHandOff)
{
    ScenarioResources* holder = SavedHolder();
    ScenarioData& fresh = holder->CreateScenarioData(nullptr);
    EXPECT_EQ(&fresh, &holder->scenarioData);
    EXPECT_EQ(fresh.turn, 0);
    EXPECT_TRUE(fresh.gangs.empty());
    EXPECT_EQ(holder->battleData.result, BattleData::Result::None);
}

} // namespace
