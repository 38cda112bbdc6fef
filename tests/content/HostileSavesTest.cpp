// The game played by the scripted player on saves a hostile tester edited by hand: each starts from a real save of
// a new world, changes one thing to an extreme, and runs a short session of the autoplay tool on it, as a player
// who resumes would. The session must run clean (a sanitizer build aborts on any overflow the saved number leads
// to), tell the repair once in its log, and reach what makes the edited number matter: a walk for the turn and the
// creep, a battle for the armies, a new game for the scenario id.

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "gamedata/ScenarioSettings.h"
#include "platform/SettingsStore.h"
#include "tests/content/Process.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SaveChecks.h"

namespace {

namespace fs = std::filesystem;
using gamedata::BattleData;
using gamedata::ScenarioData;
using gamedata::Squad;
using testing_support::GameProcess;
using testing_support::Occurrences;
using testing_support::ScratchFolder;
using Kind = gamedata::Creature::Kind;
using Records = gamedata::ScenarioResources::Records;

constexpr int32_t kIntMax = 2147483647;
constexpr const char* kFrames = "2500";

// One edited save: what is changed, what the log must tell once, and what the session must reach.
struct HostileSave
{
    const char* name;
    // Changes the records of scenario 1 before they are written back, then the store itself.
    std::function<void(Records&)> records;
    std::function<void(platform::SettingsStore&)> store;
    std::vector<std::string> told;
    std::vector<std::string> reached;
    bool newGame = false;
};

// A pending battle against the first gang, whose army is army.
void BattleAgainstFirstGang(Records& r, std::vector<Squad> army)
{
    ScenarioData::Gang& gang = r.scenario.gangs.at(0);
    gang.InitSquads(army);
    r.battle.StartBattle(BattleData::TargetType::Gang, gang.id, gang.squads, BattleData::Setting::Forest);
}

const HostileSave kSaves[] = {
    {"TurnAtTheTop",
     [](Records& r) { r.scenario.turn = kIntMax; },
     {},
     {"scenario.1.data: turn: value 2147483647 out of range 0..10000000, made 10000000"},
     // The first step crosses into a day past the days limit: the final act follows.
     {"Autoplay: tap confirm", "Scene loaded: Final"}},
    {"HeroSquadAtTheTop",
     [](Records& r) {
         r.scenario.player.squads[0] = Squad(Kind::Peasant, kIntMax);
         BattleAgainstFirstGang(r, {{Kind::Goblin, 5}});
     },
     {},
     {"scenario.1.data: player.squads[0].amount: value 2147483647 out of range 0..100000, made 100000"},
     {"Autoplay: battle begins", "Autoplay: tap Done"}},
    {"GangSquadAtTheTop",
     [](Records& r) {
         BattleAgainstFirstGang(r, {{Kind::Goblin, kIntMax}});
     },
     {},
     {"scenario.1.data: gangs[0].squads[0].amount: value 2147483647 out of range 0..100000, made 100000",
      "scenario.1.battle.data: targetSquads[0].amount: value 2147483647 out of range 0..100000, made 100000"},
     {"Autoplay: battle begins", "Autoplay: tap Done"}},
    {"TumourIndexAtTheTop",
     [](Records& r) { r.scenario.villains.tumorIndex = kIntMax; },
     {},
     {"scenario.1.data: villains.tumorIndex: value 2147483647 out of range 0..1000000000, made 0, the last tumour's"},
     {"Autoplay: tap confirm"}},
    {"TumourTurnAtTheTop",
     [](Records& r) {
         ScenarioData::CreepTumor& tumor = r.scenario.villains.AddTumor(r.scenario.player.x, r.scenario.player.y);
         tumor.turn = kIntMax;
     },
     {},
     {"scenario.1.data: villains.tumors[0].turn: value 2147483647 out of range 0..10000000, made 10000000"},
     {"Autoplay: tap confirm"}},
    {"ScenarioIdAtTheTop",
     {},
     [](platform::SettingsStore& store) {
         for (const char* pattern : {"scenario.{0}.map.data", "scenario.{0}.data", "scenario.{0}.battle.data",
                                     "scenario.{0}.difficulty", "scenario.{0}.character"}) {
             const std::string from = gamedata::ScenarioSettings::Key(pattern, 1);
             const std::string to = gamedata::ScenarioSettings::Key(pattern, kIntMax);
             if (std::string(pattern).find("data") != std::string::npos)
                 store.SetString(to, store.GetString(from));
             else
                 store.SetInt(to, store.GetInt(from));
             store.DeleteKey(from);
         }
         store.SetInt("scenario.id", kIntMax);
     },
     {"settings: scenario.id: value 2147483647 out of range 0..1000000, made 1000000, its saved game with it"},
     {"Autoplay: tap NewGame", "Autoplay: world ready"},
     true},
    {"HeroFarOutsideTheMap",
     [](Records& r) {
         r.scenario.player.SetMapLocation({100000, -5});
     },
     {},
     {"scenario.1.data: player: cell (100000, -5) is outside the map, the hero starts at"},
     {"Autoplay: world ready"}},
    {"TownOutsideTheMap",
     [](Records& r) { r.scenario.towns.at(0).x = -40; },
     {},
     {"scenario.1.data: towns[0]: cell (-40, ", "(the saved game is refused)"},
     {"Autoplay: world ready"}},
    {"CapitalOffTheWorldsCapital",
     [](Records& r) { r.scenario.capital.y += 3; },
     {},
     {"scenario.1.data: capital: the record at ", "(the saved game is refused)"},
     {"Autoplay: world ready"}},
    {"WorldWithoutACapital",
     [](Records& r) { r.world.capital.reset(); },
     {},
     {"scenario.1.data: capital: the world has no capital (the saved game is refused)"},
     {"Autoplay: world ready"}},
    {"EmptyScenarioText",
     {},
     [](platform::SettingsStore& store) { store.SetString("scenario.1.data", "{}"); },
     {"(the saved game is refused)"},
     {"Autoplay: world ready"}},
    {"GangOutsideTheMap",
     [](Records& r) { r.scenario.gangs.at(0).y = 100000; },
     {},
     {"scenario.1.data: gangs[0]: cell ("},
     {"Autoplay: world ready"}},
    {"TwoGangsWithOneId",
     [](Records& r) { r.scenario.gangs.at(1).id = r.scenario.gangs.at(0).id; },
     {},
     {"scenario.1.data: gangs[1]: id "},
     {"Autoplay: world ready"}},
    {"EquipmentTheCatalogueLacks",
     [](Records& r) { r.scenario.player.equipments[0] = 9999; },
     {},
     {"scenario.1.data: player.equipments[0]: artifact 9999 is unknown, slot emptied"},
     {"Autoplay: tap Hero"}},
    {"SpeedNotANumber",
     {},
     [](platform::SettingsStore& store) { store.SetFloat("gameplay.speed", std::numeric_limits<float>::quiet_NaN()); },
     {"settings: gameplay.speed: held the float nan where an integer is kept"},
     {"Autoplay: tap confirm"}},
    {"ZoomFarIn",
     {},
     [](platform::SettingsStore& store) { store.SetFloat("game.zoom", 1e30f); },
     {"settings: game.zoom: value 1e+30 out of range 0..1, made 1"},
     {"Autoplay: world ready"}},
    {"ZoomFarOut",
     {},
     [](platform::SettingsStore& store) { store.SetFloat("game.zoom", -1e30f); },
     {"settings: game.zoom: value -1e+30 out of range 0..1, made 0"},
     {"Autoplay: world ready"}},
};

class HostileSaveTest : public testing::TestWithParam<HostileSave>
{
protected:
    // A real save of a new world on the small map template, made once: the session is killed the moment the world
    // shows, so its store holds what the world scene saved after generating it.
    static void SetUpTestSuite()
    {
        base = std::make_unique<ScratchFolder>("hostile-base");
        GameProcess game(AUTOPLAY_BINARY,
                         {"--headless", "--seed", "3", "--frames", "20000", "--template", "small", "--data-dir",
                          base->path().string(), "--kill-after", "Autoplay: world ready"});
        game.Wait();
        // Opening and closing the store once folds its journal into the file, which is then copied alone.
        platform::SettingsStore::OpenFile(*base / "settings.db").reset();
    }
    static void TearDownTestSuite() { base.reset(); }

    static inline std::unique_ptr<ScratchFolder> base;
};

TEST_P(HostileSaveTest, AShortSessionOnTheEditedSaveRunsCleanAndTellsTheRepairOnce)
{
    const HostileSave& save = GetParam();
    const testing_support::SavedStore saved = testing_support::ReadSavedStore(*base / "settings.db");
    ASSERT_TRUE(saved.hasScenario && saved.problems.empty()) << "the base save is a real one";
    ASSERT_EQ(saved.id, 1);
    ASSERT_GE(saved.records.scenario.gangs.size(), 2u);

    ScratchFolder data(std::string("hostile-") + save.name);
    fs::copy_file(*base / "settings.db", data / "settings.db");
    {
        auto store = platform::SettingsStore::OpenFile(data / "settings.db");
        Records records = saved.records;
        if (save.records)
            save.records(records);
        store->SetString("scenario.1.map.data", records.world.Save());
        store->SetString("scenario.1.data", records.scenario.Save());
        store->SetString("scenario.1.battle.data", records.battle.Save());
        if (save.store)
            save.store(*store);
        ASSERT_TRUE(store->Save());
    }

    std::vector<std::string> args = {"--headless", "--seed", "3",          "--frames",          kFrames,
                                     "--template", "small",  "--data-dir", data.path().string()};
    if (save.newGame)
        args.push_back("--new-game");
    GameProcess game(AUTOPLAY_BINARY, args);
    ASSERT_TRUE(game.started());
    const int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << game.output;
    for (const std::string& line : save.told)
        EXPECT_EQ(Occurrences(game.output, line), 1u) << line << "\n" << game.output;
    for (const std::string& line : save.reached)
        EXPECT_NE(game.output.find(line), std::string::npos) << line << "\n" << game.output;

    // What the session saved reads back, and a second start on it loses nothing: a number the session took past
    // its bound (one more new game, a tumour more) may be held to it again, but nothing is dropped or refused.
    const testing_support::SavedStore after = testing_support::ReadSavedStore(data / "settings.db");
    EXPECT_TRUE(after.problems.empty()) << after.problems.front();
    GameProcess again(AUTOPLAY_BINARY,
                      {"--headless", "--seed", "4", "--frames", "30", "--data-dir", data.path().string()});
    ASSERT_EQ(again.Wait(), 0) << again.output;
    for (const char* loss : {"dropped", "cleared", "emptied", "refused", "is outside the map", "lost"})
        EXPECT_EQ(again.output.find(loss), std::string::npos) << loss << "\n" << again.output;
}

INSTANTIATE_TEST_SUITE_P(HostileSaves, HostileSaveTest, testing::ValuesIn(kSaves),
                         [](const testing::TestParamInfo<HostileSave>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
