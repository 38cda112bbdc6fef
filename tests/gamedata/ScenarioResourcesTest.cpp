/*
 * Checks how one holder keeps a scenario's world, scenario and battle records: saving them as
 * settings texts, reading them back, refusing or mending damaged ones, and being found and
 * removed. The holder tests share a fixture that loads the rules, registers the holder's template
 * and sets scenario id 7, so the texts lie under "scenario.7." keys. They typically make a known
 * save, disturb the settings or the disk, then load into another holder. The last tests go past
 * holder and settings: they build three records that agree, damage one detail, and compare what
 * ReadRecords reports and returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
    // Holds only what a commit has brought here, so comparing it with the store's memory tells
    // flushed values from unflushed ones.
    std::map<std::string, platform::SettingValue, std::less<>> disk;
    // One entry per successful commit, listing the keys it wrote. Deleted keys are not listed, and
    // a refused commit adds no entry.
    std::vector<std::vector<std::string>> commits;
    // A kill inside the transaction: nothing of it reaches the disk.
    bool killDuringCommit = false;

    bool Load(std::map<std::string, platform::SettingValue, std::less<>>& values) override
    {
        // A copy, so later changes to the store's values leave the disk alone until Commit is
        // called.
        values = disk;
        return true;
    }
    bool Commit(bool deleteAll, const std::map<std::string, platform::SettingValue, std::less<>>& written,
                const std::vector<std::string>& deleted) override
    {
        // Returns before disk or commits is touched: a refused commit is lost whole, never half
        // applied.
        if (killDuringCommit)
            return false;
        // Clearing comes before writing, so a commit that deletes everything and also writes ends
        // up with just its new values.
        if (deleteAll)
            disk.clear();
        // Follows the order of the written map, which is sorted by key and not by the order of the
        // Set calls. Tests should search this list instead of relying on positions.
        std::vector<std::string> keys;
        for (const auto& [key, value] : written) {
            disk[key] = value;
            keys.push_back(key);
        }
        // Deletions come after the writes, so a key present in both lists ends up absent.
        for (const auto& key : deleted)
            disk.erase(key);
        // Recorded even when no key was written, so the size of commits counts transactions, not
        // changes.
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
        // A fatal failure here leaves SetUp, and gtest then skips the test body, so no test runs
        // on half-loaded tables.
        ASSERT_TRUE(rules) << rules.ToString();
        RulesTables::RegisterScenarioResourcesTemplate();
        // An empty scene to leave for and come back from in the scene change test.
        platform::SceneManager::Register("Other", [](platform::Scene&) {});
        // The storage keys are built from this number. A test that puts in its own settings store
        // has to set it again.
        platform::Settings().SetInt("scenario.id", 7);
    }

    // Ground with the capital's castle at (1, 1).
    static worldgen::WorldMapData MakeWorld(int32_t size)
    {
        worldgen::WorldMapData world;
        world.width = size;
        world.height = size;
        // The cast widens the first factor, so the product is computed in size_t. Size 4 gives 16
        // cells, and all four layers below must have that same length.
        const auto cells = static_cast<size_t>(size) * size;
        world.tilesData.assign(cells, 1);
        world.elementsData.assign(cells, 0);
        world.fogsMap.assign(cells, 1);
        world.creepsMap.assign(cells, 0);
        world.capital = worldgen::WorldMapData::MapElement(1, 1, worldgen::WorldGenerator::CASTLE);
        // Cells are stored row by row, so (x, y) lies at x + y * width: for size 4 the castle is
        // at 1 + 1 * 4 = 5. The size must be at least 2 for that index to exist.
        world.tilesData[1 + 1 * static_cast<size_t>(size)] = worldgen::WorldGenerator::CASTLE;
        return world;
    }

    // A holder with a small world and a played scenario, saved and flushed.
    ScenarioResources* SavedHolder()
    {
        ScenarioResources* holder = ScenarioResources::Instantiate();
        holder->worldMapData = MakeWorld(4);
        // Resets the scenario and the battle hand-off, so the capital, turn, gang and battle have
        // to be filled in after this call.
        holder->CreateScenarioData(nullptr);
        holder->scenarioData.AddCapital(1, 1, "Crownhold");
        holder->scenarioData.turn = 33;
        holder->scenarioData.AddNewGang(1, 2, 0, 75, ScenarioData::Gang::Kind::Bandit, 0)
            .InitSquads({{Kind::Goblin, 4}});
        // The battle takes the squads of gang 0 itself, which lets a test compare the two lists
        // after loading. The gang must therefore be added first.
        holder->battleData.StartBattle(BattleData::TargetType::Gang, 0, holder->scenarioData.gangs[0].squads,
                                       BattleData::Setting::Forest);
        // EXPECT instead of ASSERT because the fatal macros return void and cannot be used in a
        // function that returns a pointer.
        EXPECT_TRUE(holder->SaveAll());
        return holder;
    }

    // Reads the stored text itself, so a test can look at what was kept without going through the
    // records.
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
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->node()->name(), "ScenarioResources");
    ASSERT_TRUE(holder->armySystem);
    ASSERT_TRUE(holder->itemsManager);
    EXPECT_EQ(holder->armySystem->node(), holder->node()) << "the clone refers to its own components";
    // Looks up a real creature, which shows that the catalogue has contents and not merely that
    // the component exists.
    EXPECT_NE(holder->armySystem->GetCreatureByKind(Kind::Vampire), nullptr);
    // Instantiating alone starts no scenario; nobody has called CreateScenarioData on this holder
    // yet.
    EXPECT_FALSE(holder->scenarioData.initiated);
}

TEST_F(ScenarioResourcesTest, HolderAndRecordsSurviveSceneChanges)
{
    ScenarioResources* holder = ScenarioResources::Instantiate();
    holder->scenarioData.turn = 5;
    // The address is kept so that the test can tell the same record from an equal copy in a new
    // holder.
    const ScenarioData* record = &holder->scenarioData;
    platform::SceneManager::LoadScene("Other");
    // The engine is stepped after each scene request, so the holder goes through both changes
    // before it is looked up.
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
    // Asked both before and after the step: the removed holder must be out of reach at once, not
    // only when the engine next runs.
    EXPECT_EQ(ScenarioResources::Find(), nullptr);
    platform::Engine::Step();
    EXPECT_EQ(ScenarioResources::Find(), nullptr);
    // A new holder has to be found after two empty answers, so an earlier null result must not
    // stick.
    ScenarioResources* next = ScenarioResources::Instantiate();
    EXPECT_EQ(ScenarioResources::Find(), next);
}

TEST_F(ScenarioResourcesTest, RemoveReleasesTheKeptPictures)
{
    ScenarioResources* holder = ScenarioResources::Instantiate();
    auto target = std::make_shared<platform::RenderTexture>(64, 64);
    auto picture = std::make_shared<platform::Texture2D>(8, 8);
    // Watches the texture without keeping it alive. The only owning pointer is moved into the
    // holder below, so expiry shows that the holder let go of it.
    std::weak_ptr<platform::Texture2D> pictureAlive = picture;
    holder->miniMapRenderTexture = target;
    holder->treasureMapTexture = std::make_shared<platform::RenderTexture>(32, 32);
    holder->miniMapTexture = std::move(picture);
    holder->Remove();
    // The test still owns this target, so its expiry could not be observed; the release flag is
    // checked instead. No step runs in between, so Remove has to release at once.
    EXPECT_TRUE(target->isReleased());
    EXPECT_TRUE(pictureAlive.expired());
}

TEST_F(ScenarioResourcesTest, SavedRecordsLoadBackEqualInAFreshHolder)
{
    ScenarioResources* first = SavedHolder();
    // The texts are taken before the holder is removed. Comparing Save() output covers all the
    // fields that are written without needing an equality operator for the records.
    const std::string world = first->worldMapData.Save();
    const std::string scenario = first->scenarioData.Save();
    const std::string battle = first->battleData.Save();
    first->Remove();
    platform::Engine::Step();
    // Comes before the second holder exists, so what that one loads must already have been flushed
    // by the save.
    platform::Settings().SimulateKill();

    ScenarioResources* second = ScenarioResources::Instantiate();
    ASSERT_TRUE(second->hasSavedData());
    ASSERT_TRUE(second->Load());
    EXPECT_EQ(second->worldMapData.Save(), world);
    EXPECT_EQ(second->scenarioData.Save(), scenario);
    EXPECT_EQ(second->battleData.Save(), battle);
    // The battle and the gang are stored in separate texts; their squads must still match once
    // both are read.
    EXPECT_EQ(second->battleData.targetSquads, second->scenarioData.gangs[0].squads);
}

TEST_F(ScenarioResourcesTest, ALoadedWorldDropsTheZonesOfTheOldOneAndAFailedLoadKeepsThem)
{
    ScenarioResources* holder = SavedHolder();
    // One entry for each of the 4 x 4 cells of the saved world. The values do not matter here,
    // only whether the list is emptied.
    holder->zonesMap.assign(16, 2);
    ASSERT_TRUE(holder->Load());
    EXPECT_TRUE(holder->zonesMap.empty());
    holder->zonesMap.assign(16, 2);
    // A lone brace is not valid JSON, so the load has to fail at the world text.
    platform::Settings().SetString(ScenarioResources::MAP_DATA_KEY(), "{");
    ASSERT_FALSE(holder->Load());
    EXPECT_EQ(holder->zonesMap.size(), 16u) << "the world stays, and so do its zones";
}

TEST_F(ScenarioResourcesTest, TheThreeTextsReachTheDiskInOneCommit)
{
    auto backing = std::make_unique<RecordingBacking>();
    // The store takes over the backing, so this plain pointer is valid only as long as that store
    // is alive.
    RecordingBacking* disk = backing.get();
    platform::SetSettings(std::make_unique<platform::SettingsStore>(std::move(backing)));
    // The new store starts from an empty disk and does not know the id that SetUp had set.
    platform::Settings().SetInt("scenario.id", 7);
    platform::Settings().Save();
    // Drops the commit made for the id alone, so the count below covers just the holder's save.
    disk->commits.clear();

    SavedHolder();
    // With two commits, a kill in between could leave texts of different saves side by side.
    ASSERT_EQ(disk->commits.size(), 1u);
    const auto& keys = disk->commits[0];
    for (const char* key : {"scenario.7.map.data", "scenario.7.data", "scenario.7.battle.data"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

TEST_F(ScenarioResourcesTest, AKillRightAfterASaveKeepsTheNewSave)
{
    ScenarioResources* holder = SavedHolder();
    // Changed in memory only, because SaveScenario is called below and not SaveAll. The width of 4
    // read back later shows that the world was not written.
    holder->worldMapData = MakeWorld(6);
    holder->scenarioData.turn = 90;
    // The earlier save holds a battle in process, so reading None back shows that SaveScenario
    // replaced the battle text too.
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
    // Added after the good save, so the list is expected to hold the one failure and nothing else.
    platform::Settings().onStatusChanged.Add([&](platform::SettingsStatus s) { statuses.push_back(s); });
    holder->scenarioData.turn = 90;
    holder->worldMapData = MakeWorld(6);
    // Stays set to the end of the test. The later load only reads, so it still sees the disk as
    // the first save left it.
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
    // 33 and 4 come from the first save, 90 and 6 from the failed one. Checking both records shows
    // that neither half of the new save got through.
    EXPECT_EQ(fresh->scenarioData.turn, 33);
    EXPECT_EQ(fresh->worldMapData.width, 4);
}

TEST_F(ScenarioResourcesTest, MenuOffersResumeOnTheScenarioTextAloneButTheWorldNeedsBoth)
{
    // Only the scenario text is stored. That is enough for CheckSavedData, while hasSavedData on a
    // holder also wants the world text.
    platform::Settings().SetString("scenario.7.data", ScenarioData().Save());
    EXPECT_TRUE(ScenarioResources::CheckSavedData(7));
    EXPECT_FALSE(ScenarioResources::CheckSavedData(8));
    EXPECT_FALSE(ScenarioResources::Instantiate()->hasSavedData());
}

TEST_F(ScenarioResourcesTest, ADamagedWorldOrScenarioTextCountsAsNoSavedData)
{
    // Leaves the stored texts in place and clears the holder away, so each case below can use a
    // fresh one.
    SavedHolder()->Remove();
    platform::Engine::Step();
    const std::string world = Text("scenario.7.map.data");
    const std::string scenario = Text("scenario.7.data");
    // One damaged text per case: key says which text is replaced, and the other one keeps its good
    // content.
    struct Case
    {
        const char* name;
        std::string key;
        std::string text;
    };
    // The shapes differ on purpose. The second case promises 4 x 4 = 16 cells and lists 2. In the
    // third, -2 * -2 is a positive 4, so checking the product alone would let it pass. The last is
    // valid JSON with an array where the player object belongs.
    const Case cases[] = {
        {"truncated world", "scenario.7.map.data", world.substr(0, world.size() - 9)},
        {"world cells missing", "scenario.7.map.data", R"({"width":4,"height":4,"tilesData":[1,1]})"},
        {"negative world", "scenario.7.map.data", R"({"width":-2,"height":-2})"},
        {"truncated scenario", "scenario.7.data", scenario.substr(0, 40)},
        {"scenario of another shape", "scenario.7.data", R"({"player":[]})"},
    };
    // Each refusal is kept under a number of its own: none replaces one refused before.
    int32_t copy = 0;
    for (const auto& tc : cases) {
        // Rises once per refused load, whichever text was at fault: the fourth case is the first
        // to damage the scenario text, yet that text is kept under number 4.
        ++copy;
        // Both texts are written anew in each round, because after a refusal the holder no longer
        // finds saved data under these keys.
        platform::Settings().SetString("scenario.7.map.data", world);
        platform::Settings().SetString("scenario.7.data", scenario);
        platform::Settings().SetString(tc.key, tc.text);
        ScenarioResources* holder = ScenarioResources::Instantiate();
        // A marker that the good save, with turn 33, does not hold, so any write to the record by
        // the failed load would show.
        holder->scenarioData.turn = -1;
        // Starts after the holder is made, so only the lines of the load are counted.
        platform::LogCapture log;
        const platform::LoadResult loaded = holder->Load();
        // Fatal, because the next line reads the first error and needs one to be there.
        ASSERT_FALSE(loaded) << tc.name;
        EXPECT_EQ(loaded.errors()[0].source, tc.key) << tc.name;
        EXPECT_EQ(holder->scenarioData.turn, -1) << tc.name << ": the records are left alone";
        ASSERT_EQ(log.Lines().size(), 2u) << tc.name << ": why, and where the texts went";
        EXPECT_NE(log.Lines()[0].find(tc.key), std::string::npos) << log.Lines()[0];
        // The scenario's refused key is named even when the world text was the damaged one: the
        // two are set aside together.
        EXPECT_NE(log.Lines()[1].find("scenario.7.data.refused"), std::string::npos) << log.Lines()[1];
        EXPECT_FALSE(holder->hasSavedData()) << tc.name << ": nothing resumes a refused game";
        EXPECT_EQ(Text(ScenarioResources::RefusedKey(tc.key, copy)), tc.text) << tc.name << ": kept aside as it was";
        holder->Remove();
    }
    // Without a number, RefusedKey gives the key of the first refusal, and four more refusals have
    // happened since.
    EXPECT_EQ(Text(ScenarioResources::RefusedKey(cases[0].key)), cases[0].text) << "the first refusal stays";
    EXPECT_EQ(ScenarioResources::RefusedKey("scenario.7.data", 2), "scenario.7.data.refused.2");
}

TEST_F(ScenarioResourcesTest, AMissingOrDamagedBattleTextGivesAnEmptyHandOff)
{
    SavedHolder()->Remove();
    platform::Engine::Step();
    // Null stands for no text at all; the others are a cut-off text and one with a setting that is
    // not accepted. The cast is needed because the list must deduce a single element type, and a
    // bare nullptr has a type of its own.
    for (const char* battle : {static_cast<const char*>(nullptr), R"({"result":1,"setting":)", R"({"setting":77})"}) {
        if (battle)
            platform::Settings().SetString("scenario.7.battle.data", battle);
        else
            platform::Settings().DeleteKey("scenario.7.battle.data");
        ScenarioResources* holder = ScenarioResources::Instantiate();
        // The battle text is optional: without a usable one the load still succeeds, unlike with
        // the world or scenario text.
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
    // Valid JSON with short lists: no squads, and two equipment entries where five are expected.
    // It also holds no gangs, while the stored battle is still against gang 0, and the load must
    // succeed all the same.
    platform::Settings().SetString(
        "scenario.7.data",
        R"({"turn":4,"player":{"squads":[],"equipments":[1,8]},"capital":{"x":1,"y":1,"name":"Crownhold"}})");
    ScenarioResources* holder = ScenarioResources::Instantiate();
    ASSERT_TRUE(holder->Load());
    EXPECT_EQ(holder->scenarioData.player.squads.size(), 5u);
    // Given entries keep their slots, and the three absent ones are filled with -1, the value of
    // an empty slot.
    EXPECT_EQ(holder->scenarioData.player.equipments, (std::vector<int32_t>{1, 8, -1, -1, -1}));
}

TEST_F(ScenarioResourcesTest, CreateScenarioDataStartsAFreshScenarioAndHandOff)
{
    ScenarioResources* holder = SavedHolder();
    ScenarioData& fresh = holder->CreateScenarioData(nullptr);
    // The reference must be to the holder's own record; changes to a copy would be lost to the
    // next save.
    EXPECT_EQ(&fresh, &holder->scenarioData);
    // The holder came with turn 33, a gang and a battle, so these checks show a real reset and not
    // merely default values.
    EXPECT_EQ(fresh.turn, 0);
    EXPECT_TRUE(fresh.gangs.empty());
    EXPECT_EQ(holder->battleData.result, BattleData::Result::None);
}

// A world of 8 x 8 ground cells with one building of each kind on its island and the capital's castle at (1, 1),
// and a scenario that fits it, with a gang, a treasure, a knight and a tumour on the map.
struct FittingSave
{
    // Public and unsaved until Read is called, so a case can alter any field directly before the
    // texts are made.
    worldgen::WorldMapData world;
    ScenarioData scenario;
    BattleData battle;

    FittingSave()
    {
        using G = worldgen::WorldGenerator;
        world.width = world.height = 8;
        // The tiles stay ground even under the buildings. Cases about water, rock or a castle's
        // cell write that tile themselves.
        world.tilesData.assign(64, G::GROUND);
        world.elementsData.assign(64, 0);
        world.fogsMap.assign(64, 1);
        world.creepsMap.assign(64, 0);
        worldgen::WorldMapData::Island island;
        // The buildings listed here have to agree with the scenario's records added below, kind by
        // kind and cell by cell: this town at (1, 3) is Ashford.
        island.towns = {{1, 3, G::TOWN}};
        island.villages = {{3, 3, G::VILLAGE}};
        island.castles = {{5, 3, G::CASTLE}};
        island.taverns = {{1, 5, G::TAVERN}};
        island.dungeons = {{3, 5, G::DUNGEON}};
        island.pointers = {{5, 5, G::POINTER}};
        island.startLocation = true;
        world.islands = {island};
        world.capital = worldgen::WorldMapData::MapElement(1, 1, G::CASTLE);
        // Cell (7, 6) is index 7 + 6 * 8 = 55, the cell where the tumour is placed below. The
        // value is a tumour's id and must not exceed the last id issued.
        world.creepsMap[7 + 6 * 8] = 1;
        scenario.AddCapital(1, 1, "Crownhold");
        scenario.AddNewTown(1, 3, "Ashford");
        scenario.AddNewVillage(3, 3, Quest::Type::Gold, 0, 1).sheep = true;
        // Free ground inside the map, so the sheep flag set above can stay.
        scenario.villages[0].sheepLocation = {4, 4};
        scenario.AddNewCastle(5, 3, "Eastwatch", 1, 100, 150);
        scenario.AddNewTavern(1, 5, Creature::Faction::Human, 1);
        scenario.AddNewDungeon(3, 5, 1, 100, 200);
        scenario.AddNewPointer(5, 5);
        scenario.SetArtifact(6, 2);
        scenario.AddNewTreasure(6, 1, 2);
        scenario.AddNewGang(6, 6, 1, 75, ScenarioData::Gang::Kind::Bandit, 0).InitSquads({{Kind::Goblin, 4}});
        // Names island 0 and dungeon 0, the only ones there are. The knight added next belongs to
        // this spot, 0.
        scenario.villains.AddSpot(0, {0});
        scenario.villains.AddKnight(7, 7, 0);
        scenario.villains.AddTumor(7, 6);
        // The cell right below the capital, which is also where a misplaced hero is put back.
        // Cases about the hero therefore move him elsewhere first.
        scenario.player.SetMapLocation({1, 2});
        // Refers to gang 0, so a case that makes that gang go away also takes the target from this
        // battle.
        battle.StartBattle(BattleData::TargetType::Gang, 0, scenario.gangs[0].squads, BattleData::Setting::Forest);
    }

    platform::LoadResult Read(ScenarioResources::Records& out) const
    {
        // Kept in a local because ReadRecords takes its address. The records travel as texts, so
        // both writing and parsing are exercised, and the 7 gives the keys named in messages.
        const std::string battleText = battle.Save();
        return ScenarioResources::ReadRecords(world.Save(), scenario.Save(), &battleText, 7, out,
                                              RulesTables::current());
    }
};

TEST_F(ScenarioResourcesTest, AFittingSaveLoadsWithoutAWord)
{
    ScenarioResources::Records records;
    const platform::LoadResult result = FittingSave().Read(records);
    ASSERT_TRUE(result) << result.ToString();
    // The message is built only when the check fails, so reading the first repair cannot touch an
    // empty list.
    EXPECT_TRUE(result.repairs().empty()) << result.repairs()[0].ToString();
}

// What the records must agree on with one another and with the rules tables: a scenario that is not its world's is
// refused whole, naming the key and the field; what can be mended is, with a repair naming the key and the field.
TEST_F(ScenarioResourcesTest, CrossReferencesThatFailRefuseTheScenarioOrAreMendedWithAMessage)
{
    using Records = ScenarioResources::Records;
    // One damage and its expected outcome: the key and field that must be named, and whether the
    // save is refused or mended.
    struct Case
    {
        const char* name;
        // Edits a freshly built save before it is turned into texts.
        std::function<void(FittingSave&)> damage;
        const char* source;
        const char* field;
        // When true, one error is expected and check is not run; when false, the load must succeed
        // with a repair.
        bool refused;
        // Empty unless a case gives one, so the loop tests it before calling.
        std::function<void(const Records&)> check = {};
    };
    const char* scenarioKey = "scenario.7.data";
    // Broadly, damage to towns, castles, dungeons, the capital or the artifact refuses the save,
    // while the hero, gangs, ship and villains are moved, dropped or reset.
    const Case cases[] = {
        {"the hero far outside the map",
         [](FittingSave& s) {
             // Off the map on both axes. He is put back at (1, 2) and the rest of the scenario
             // stays.
             s.scenario.player.SetMapLocation({100000, -5});
         },
         scenarioKey, "player", false,
         [](const Records& r) { EXPECT_EQ(r.scenario.player.mapPoint(), MapPoint(1, 2)) << "below the capital"; }},
        {"a town outside the map", [](FittingSave& s) { s.scenario.towns[0].x = 99; }, scenarioKey, "towns[0]", true},
        {"a castle outside the map", [](FittingSave& s) { s.scenario.castles[0].y = -1; }, scenarioKey, "castles[0]",
         true},
        {"a town where the world has none", [](FittingSave& s) { s.scenario.towns[0].x = 2; }, scenarioKey, "towns[0]",
         true},
        {"two towns with one id", [](FittingSave& s) { s.scenario.AddNewTown(6, 4, "Twin").id = 0; }, scenarioKey,
         "towns[1]", true},
        {"a dungeon with an id no record could have", [](FittingSave& s) { s.scenario.dungeons[0].id = 2147483647; },
         scenarioKey, "dungeons[0]", true},
        {"the capital record off the world's capital", [](FittingSave& s) { s.scenario.capital.x = 2; }, scenarioKey,
         "capital", true},
        {"the capital record off the map", [](FittingSave& s) { s.scenario.capital.y = 100; }, scenarioKey, "capital",
         true},
        {"a capital without a name", [](FittingSave& s) { s.scenario.capital.name.clear(); }, scenarioKey, "capital",
         true},
        {"a world without a capital", [](FittingSave& s) { s.world.capital.reset(); }, scenarioKey, "capital", true},
        {"an empty scenario text", [](FittingSave& s) { s.scenario = ScenarioData(); }, scenarioKey, "capital", true},
        {"the hidden artifact outside the map", [](FittingSave& s) { s.scenario.SetArtifact(8, 0); }, scenarioKey,
         "artifact", true},
        {"a building of the world that no record names", [](FittingSave& s) { s.world.islands[0].taverns[0].id = 4; },
         scenarioKey, "taverns", false, [](const Records& r) { EXPECT_TRUE(r.world.islands[0].taverns.empty()); }},
        {"a gang outside the map", [](FittingSave& s) { s.scenario.gangs[0].x = 8; }, scenarioKey, "gangs[0]", false,
         [](const Records& r) { EXPECT_TRUE(r.scenario.gangs.empty()); }},
        {"two gangs with one id",
         [](FittingSave& s) { s.scenario.AddNewGang(2, 6, 1, 75, ScenarioData::Gang::Kind::Pirate, 0).id = 0; },
         scenarioKey, "gangs[1]", false, [](const Records& r) { EXPECT_EQ(r.scenario.gangs.size(), 1u); }},
        {"a treasure outside the map", [](FittingSave& s) { s.scenario.treasures[0].y = -3; }, scenarioKey,
         "treasures[0]", false, [](const Records& r) { EXPECT_TRUE(r.scenario.treasures.empty()); }},
        {"a knight outside the map", [](FittingSave& s) { s.scenario.villains.knights[0].x = 2147483647; }, scenarioKey,
         "villains.knights[0]", false, [](const Records& r) { EXPECT_TRUE(r.scenario.villains.knights.empty()); }},
        {"a tumour outside the map", [](FittingSave& s) { s.scenario.villains.tumors[0].x = -2147483647 - 1; },
         scenarioKey, "villains.tumors[0]", false,
         [](const Records& r) { EXPECT_TRUE(r.scenario.villains.tumors.empty()); }},
        {"a rented ship outside the map with the hero aboard",
         [](FittingSave& s) {
             // Outside the 8 x 8 map, with the third value marking the ship as rented.
             s.scenario.ship = {20, 20, true};
             s.scenario.player.ship = true;
             s.scenario.player.SetMapLocation({0, 7});
             // Index 56 is the hero's cell (0, 7). Made water, it suits a hero aboard, so the ship
             // alone is out of place and can be brought to him.
             s.world.tilesData[0 + 7 * 8] = worldgen::WorldGenerator::WATER;
         },
         scenarioKey, "ship", false,
         [](const Records& r) {
             EXPECT_TRUE(r.scenario.ship.rented);
             EXPECT_EQ(r.scenario.ship.mapPoint(), r.scenario.player.mapPoint());
         }},
        {"a rented ship outside the map with nobody aboard",
         [](FittingSave& s) {
             // With nobody aboard there is no cell to bring the ship to, so the rental ends
             // instead.
             s.scenario.ship = {-1, 0, true};
         },
         scenarioKey, "ship", false, [](const Records& r) { EXPECT_FALSE(r.scenario.ship.rented); }},
        {"a lost sheep outside the map",
         [](FittingSave& s) {
             // The sheep is not moved to another cell; the village simply stops having a lost one.
             s.scenario.villages[0].sheepLocation = {9, 9};
         },
         scenarioKey, "villages[0].sheepLocation", false,
         [](const Records& r) { EXPECT_FALSE(r.scenario.villages[0].sheep); }},
        {"a villains' spot on an island the world lacks",
         [](FittingSave& s) { s.scenario.villains.spots[0].island = 3; }, scenarioKey, "villains.spots[0].island",
         false, [](const Records& r) { EXPECT_TRUE(r.scenario.villains.spots.empty()); }},
        {"a villains' spot naming a dungeon that does not exist",
         [](FittingSave& s) { s.scenario.villains.spots[0].dungeons = {6}; }, scenarioKey, "villains.spots[0].dungeons",
         false, [](const Records& r) { EXPECT_TRUE(r.scenario.villains.spots.empty()); }},
        {"creep of a tumour past the last id issued", [](FittingSave& s) { s.world.creepsMap[3] = 40; }, scenarioKey,
         "villains.tumorIndex", false, [](const Records& r) { EXPECT_EQ(r.scenario.villains.tumorIndex, 40); }},
        {"an equipment id the catalogue lacks", [](FittingSave& s) { s.scenario.player.equipments[4] = 9999; },
         scenarioKey, "player.equipments[4]", false,
         [](const Records& r) { EXPECT_EQ(r.scenario.player.equipments[4], -1); }},
        {"an artifact worn in another kind's slot", [](FittingSave& s) { s.scenario.player.equipments[0] = 8; },
         scenarioKey, "player.equipments[0]", false,
         [](const Records& r) { EXPECT_EQ(r.scenario.player.equipments[0], -1); }},
        {"a skill the catalogue lacks",
         [](FittingSave& s) {
             // The message names the id, but the whole entry goes back to its default and not just
             // that number.
             s.scenario.player.skills[2] = {99, 1};
         },
         scenarioKey, "player.skills[2].id", false,
         [](const Records& r) { EXPECT_EQ(r.scenario.player.skills[2], ScenarioData::Player::SkillData()); }},
        {"artifacts and scrolls the catalogue lacks",
         [](FittingSave& s) {
             // Each list mixes a known id with an unknown one, to show that only the unknown goes.
             // The repair is counted for the artifacts; the scrolls are checked by their result.
             s.scenario.player.artifacts = {9999, 3};
             s.scenario.player.scrolls = {1, 777};
         },
         scenarioKey, "player.artifacts", false,
         [](const Records& r) {
             EXPECT_EQ(r.scenario.player.artifacts, std::vector<int32_t>{3});
             EXPECT_EQ(r.scenario.player.scrolls, std::vector<int32_t>{1});
         }},
        {"a battle in process against a gang the scenario does not hold", [](FittingSave& s) { s.battle.targetId = 5; },
         "scenario.7.battle.data", "targetId", false,
         [](const Records& r) { EXPECT_EQ(r.battle.result, BattleData::Result::None); }},
        // Where each actor may stand, by the world's own cells.
        {"the hero on the sea",
         [](FittingSave& s) {
             // Index 4 + 2 * 8 = 20 is cell (4, 2), where the hero is put next.
             s.world.tilesData[4 + 2 * 8] = worldgen::WorldGenerator::WATER;
             s.scenario.player.SetMapLocation({4, 2});
         },
         scenarioKey, "player", false,
         [](const Records& r) { EXPECT_EQ(r.scenario.player.mapPoint(), MapPoint(1, 2)) << "below the capital"; }},
        {"the hero on a castle's cell",
         [](FittingSave& s) {
             // Index 29 is Eastwatch's cell (5, 3). The tile must be written here because the
             // fitting world has ground under its buildings.
             s.world.tilesData[5 + 3 * 8] = worldgen::WorldGenerator::CASTLE;
             s.scenario.player.SetMapLocation({5, 3});
         },
         scenarioKey, "player", false,
         [](const Records& r) { EXPECT_EQ(r.scenario.player.mapPoint(), MapPoint(1, 2)) << "below the capital"; }},
        {"the hero on a rock",
         [](FittingSave& s) {
             // Index 12 is cell (4, 1): inside the map and not water, yet still no place to stand.
             s.world.tilesData[4 + 1 * 8] = worldgen::WorldGenerator::ROCK;
             s.scenario.player.SetMapLocation({4, 1});
         },
         scenarioKey, "player", false,
         [](const Records& r) { EXPECT_EQ(r.scenario.player.mapPoint(), MapPoint(1, 2)) << "below the capital"; }},
        {"the hero on the sea, with the sea below the capital too",
         [](FittingSave& s) {
             s.world.tilesData[4 + 2 * 8] = worldgen::WorldGenerator::WATER;
             // Index 17 is (1, 2), the usual place to put the hero back. With that taken away, the
             // search has to go on round the capital and ends at (0, 0).
             s.world.tilesData[1 + 2 * 8] = worldgen::WorldGenerator::WATER;
             s.scenario.player.SetMapLocation({4, 2});
         },
         scenarioKey, "player", false,
         [](const Records& r) {
             EXPECT_EQ(r.scenario.player.mapPoint(), MapPoint(0, 0)) << "the first land round the capital";
         }},
        {"a rented ship on land",
         [](FittingSave& s) {
             // Inside the map but on ground, so it is the tile and not the range that rules the
             // ship out.
             s.scenario.ship = {4, 4, true};
         },
         scenarioKey, "ship", false, [](const Records& r) { EXPECT_FALSE(r.scenario.ship.rented); }},
        {"a gang in the sea",
         [](FittingSave& s) {
             // Index 6 + 6 * 8 = 54 is the cell of the bandit gang.
             s.world.tilesData[6 + 6 * 8] = worldgen::WorldGenerator::WATER;
             // The battle is against this gang, so it is emptied to keep the case to the gang
             // alone.
             s.battle = BattleData();
         },
         scenarioKey, "gangs[0]", false, [](const Records& r) { EXPECT_TRUE(r.scenario.gangs.empty()); }},
        {"a gang on the hero",
         [](FittingSave& s) {
             // Moves the gang to (1, 2), where the hero stands. He keeps the cell and the gang is
             // dropped.
             s.scenario.gangs[0].x = 1;
             s.scenario.gangs[0].y = 2;
             s.battle = BattleData();
         },
         scenarioKey, "gangs[0]", false, [](const Records& r) { EXPECT_TRUE(r.scenario.gangs.empty()); }},
        {"a pirate on land",
         [](FittingSave& s) { s.scenario.AddNewGang(2, 6, 1, 75, ScenarioData::Gang::Kind::Pirate, 0); }, scenarioKey,
         "gangs[1]", false, [](const Records& r) { EXPECT_EQ(r.scenario.gangs.size(), 1u); }},
        {"a gang on another's cell",
         [](FittingSave& s) { s.scenario.AddNewGang(6, 6, 1, 75, ScenarioData::Gang::Kind::Bandit, 0); }, scenarioKey,
         "gangs[1]", false, [](const Records& r) { EXPECT_EQ(r.scenario.gangs.size(), 1u); }},
        {"seventy gangs on sixteen cells",
         [](FittingSave& s) {
             // x runs from 0 to 7 and y switches between 6 and 7 after each eight: i = 9 gives (1,
             // 7), and i = 16 is back at (0, 6). That makes 8 * 2 = 16 different cells.
             for (int32_t i = 0; i < 70; ++i)
                 s.scenario.AddNewGang(i % 8, 6 + (i / 8) % 2, 1, 75, ScenarioData::Gang::Kind::Bandit, 0);
         },
         scenarioKey, "gangs", false,
         [](const Records& r) { EXPECT_LE(r.scenario.gangs.size(), 16u) << "one to a cell"; }},
        {"a knight of a spot the villains lack", [](FittingSave& s) { s.scenario.villains.knights[0].spot = 5; },
         scenarioKey, "villains.knights[0].spot", false,
         [](const Records& r) { EXPECT_TRUE(r.scenario.villains.knights.empty()); }},
        {"a town's news that names nothing", [](FittingSave& s) { s.scenario.towns[0].news = 3; }, scenarioKey,
         "towns[0].news", false, [](const Records& r) { EXPECT_EQ(r.scenario.towns[0].news, 0); }},
        {"a signpost naming a town the scenario lacks",
         [](FittingSave& s) {
             // Ashford is the only town, so id 9 leads nowhere. Both values are set since the id
             // is looked up among records of that type; mending resets the type to 0.
             s.scenario.pointers[0].elementsTypes[1] = worldgen::WorldGenerator::TOWN;
             s.scenario.pointers[0].elementsIds[1] = 9;
         },
         scenarioKey, "pointers[0].elementsIds[1]", false,
         [](const Records& r) { EXPECT_EQ(r.scenario.pointers[0].elementsTypes[1], 0); }},
        {"the final act mid-game",
         [](FittingSave& s) {
             // The final phase does not go with turn 50, so the scenario returns to the default
             // phase and is not refused.
             s.scenario.phase = ScenarioData::Phase::Final;
             s.scenario.turn = 50;
         },
         scenarioKey, "phase", false,
         [](const Records& r) { EXPECT_EQ(r.scenario.phase, ScenarioData::Phase::Default); }},
        {"a battle in process against the villain mid-game",
         [](FittingSave& s) { s.battle.targetType = BattleData::TargetType::Morthane; }, "scenario.7.battle.data",
         "targetType", false, [](const Records& r) { EXPECT_EQ(r.battle.result, BattleData::Result::None); }},
        {"a battle in process against the capital mid-game",
         [](FittingSave& s) { s.battle.targetType = BattleData::TargetType::Capital; }, "scenario.7.battle.data",
         "targetType", false, [](const Records& r) { EXPECT_EQ(r.battle.result, BattleData::Result::None); }},
        {"a world of another save of the game",
         [](FittingSave& s) {
             // Two texts with different generations were not saved together, so they are refused
             // even though their contents fit. The error names the world's key, not the
             // scenario's.
             s.world.generation = 3;
             s.scenario.generation = 4;
         },
         "scenario.7.map.data", "generation", true},
    };
    for (const Case& tc : cases) {
        // Adds the case's name to failures below, including those raised inside a check function.
        SCOPED_TRACE(tc.name);
        // Built anew for each case, so one damage cannot carry over into the next.
        FittingSave save;
        tc.damage(save);
        Records records;
        const platform::LoadResult result = save.Read(records);
        if (tc.refused) {
            ASSERT_FALSE(result);
            // One error exactly: a refused save names the single reason and does not list what
            // else might follow from it.
            ASSERT_EQ(result.errors().size(), 1u) << result.ToString();
            EXPECT_EQ(result.errors()[0].source, tc.source);
            EXPECT_EQ(result.errors()[0].field, tc.field) << result.ToString();
            continue;
        }
        ASSERT_TRUE(result) << result.ToString();
        // Counts only the expected repair. Others may come with it: a gang dropped for standing
        // off the map also leaves the battle without its target.
        const auto told = std::count_if(result.repairs().begin(), result.repairs().end(),
                                        [&](const auto& r) { return r.source == tc.source && r.field == tc.field; });
        EXPECT_EQ(told, 1) << "told once; all that was told:\n"
                           << [&] {
                                  // Runs only on failure, to show all the repairs when the
                                  // expected one was absent or told twice.
                                  std::string lines;
                                  for (const auto& r : result.repairs())
                                      lines += r.ToString() + "\n";
                                  return lines;
                              }();
        if (tc.check)
            tc.check(records);
        // What was mended loads again without a word.
        Records again;
        // Writes out the mended records and reads them again. A repair in this second pass would
        // mean that the first left something inconsistent, and the player would be told of it at
        // the next load as well.
        const std::string battleText = records.battle.Save();
        const platform::LoadResult reread = ScenarioResources::ReadRecords(
            records.world.Save(), records.scenario.Save(), &battleText, 7, again, RulesTables::current());
        ASSERT_TRUE(reread);
        EXPECT_TRUE(reread.repairs().empty()) << reread.repairs()[0].ToString();
    }
}

} // namespace
