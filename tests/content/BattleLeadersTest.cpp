/*
 * Hands the Battle scene a set of scenario records and checks that the computer's side ends up
 * with the numbers and spells of its leader's authored template. Each run restarts the engine,
 * loads the templates separately as the expected values, and writes armies, a gang, the villains'
 * roll and the started battle into the records. The scene is loaded after that, and its
 * EnemyBattleController is compared field by field with the template. Every leader is tried twice,
 * with and without the persons attached to the records beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/LivingWorld.h"
#include "adventure/PersonsManager.h"
#include "battle/BattleCommander.h"
#include "battle/EnemyBattleController.h"
#include "battle/MagicSpell.h"
#include "content/Scenes.h"
#include "gamedata/BattleData.h"
#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "tests/support/EngineFixture.h"

namespace {

using gamedata::BattleData;
using Gang = gamedata::ScenarioData::Gang;

// Register stands apart from SetUp because the test calls it again after each engine reset, so
// every run has its tables, records' template and scenes.
class BattleLeadersTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Register();
    }
    // The rules, the scenes and the records' template, as the game registers them at start.
    static void Register()
    {
        ASSERT_TRUE(gamedata::RulesTables::Load());
        gamedata::RulesTables::RegisterScenarioResourcesTemplate();
        content::RegisterScenes();
    }
    void TearDown() override
    {
        platform::Resources::ClearRegistrations();
        EngineTest::TearDown();
    }
};

// A one-squad army, used for both sides: the player gets ten of one kind, the enemy five of
// another.
std::vector<gamedata::Squad> Army(gamedata::Creature::Kind kind, int32_t amount)
{
    gamedata::Squad squad;
    squad.kind = kind;
    squad.amount = amount;
    return {squad};
}

// A battle the world hands off against a leader with a character template: the computer's side takes the leader's
// skills and spells from the authored templates, whether a world scene had the holder keep them first or the battle
// is the first scene of the run to need them, as when a killed game resumes straight into the battle it saved.
TEST_F(BattleLeadersTest, TheEnemySideFightsWithItsLeadersSkillsAndSpells)
{
    struct Case
    {
        const char* name;
        BattleData::TargetType target;
        Gang::Kind gang;
        // Read for the leader only when the target is a warlock or bandit gang; the other rows
        // carry 0 here. The gang record is still built from gang and person in every row.
        int32_t person;
    };
    const Case cases[] = {
        {"warlock", BattleData::TargetType::Gang, Gang::Kind::Warlock, 1},
        {"bandit", BattleData::TargetType::Gang, Gang::Kind::Bandit, 2},
        {"pirate", BattleData::TargetType::Gang, Gang::Kind::Pirate, 0},
        {"king", BattleData::TargetType::Capital, Gang::Kind::Bandit, 0},
        {"villain", BattleData::TargetType::Morthane, Gang::Kind::Bandit, 0},
        {"knight", BattleData::TargetType::Knight, Gang::Kind::Bandit, 0},
    };
    // Two ways into the battle times six leaders makes twelve runs, each on a freshly reset
    // engine.
    for (const bool resumed : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (resumed ? ", resumed straight into the battle" : ", from the world"));
            platform::Engine::Reset();
            Register();
            // The test's own copy of the templates supplies the expected values. The leader
            // pointer below can point straight into it, so it has to live until the last
            // comparison.
            adventure::PersonsManager authored;
            ASSERT_TRUE(authored.Load());
            ASSERT_FALSE(authored.knights.empty());
            const int32_t knight = authored.knights.back().id;
            // The target is tested before the gang's kind, so the king's row yields kingdomKing
            // although its gang says Bandit. The kind decides only for a Gang target: the pirate's
            // row falls through three tests and takes authored.pirate.
            const adventure::Person* leader = c.target == BattleData::TargetType::Morthane  ? &authored.morthane
                                              : c.target == BattleData::TargetType::Capital ? &authored.kingdomKing
                                              : c.target == BattleData::TargetType::Knight  ? authored.GetKnight(knight)
                                              : c.gang == Gang::Kind::Pirate                ? &authored.pirate
                                              : c.gang == Gang::Kind::Warlock ? authored.GetWarlock(c.person)
                                                                              : authored.GetBandit(c.person);
            ASSERT_NE(leader, nullptr);
            gamedata::ScenarioResources* records = gamedata::ScenarioResources::Instantiate();
            ASSERT_NE(records, nullptr);
            // A frame of zero length lets the new records settle in without moving the clock.
            platform::Engine::Step(0.0f);
            // The resumed runs skip this, so nothing has attached the persons when Battle loads
            // and the battle has to obtain them itself.
            if (!resumed) {
                ASSERT_NE(adventure::LivingWorld::AttachPersons(*records), nullptr);
            }

            gamedata::ScenarioData& data = records->scenarioData;
            data.initiated = true;
            data.player.squads = Army(gamedata::Creature::Kind(3), 10);
            const std::vector<gamedata::Squad> enemies = Army(gamedata::Creature::Kind(1), 5);
            data.gangs.emplace_back(7, 1, 1, 0, 0, c.gang, c.person);
            data.gangs.back().InitSquads(enemies);
            // The knight's record names its template through the villains' roll, by the knight's id.
            data.villains.AddPerson(0, "first");
            data.villains.AddPerson(knight, "last");
            // A knight is named by its place in the roll, counted from zero: "first" is 0 and
            // "last" is 1. The other rows pass 7, the number the gang above was created with.
            const int32_t target = c.target == BattleData::TargetType::Knight ? 1 : 7;
            records->battleData.StartBattle(c.target, target, enemies, BattleData::Setting::Forest);

            // Capturing starts before the load so that a complaint made while the scene is being
            // built is caught too.
            platform::LogCapture log;
            platform::SceneManager::LoadScene("Battle");
            platform::Engine::StepFrames(3);
            const battle::EnemyBattleController* enemy = platform::FindFirst<battle::EnemyBattleController>();
            ASSERT_NE(enemy, nullptr);
            EXPECT_FALSE(log.Contains("no character template"));
            // The template holds skill points and the controller a ratio. Attack and defence share
            // one factor, power and resistance another, while speed and morale are compared
            // unscaled.
            EXPECT_FLOAT_EQ(enemy->attack,
                            static_cast<float>(leader->attack) * battle::BattleCommander::SKILL_TO_RATIO);
            EXPECT_FLOAT_EQ(enemy->defense,
                            static_cast<float>(leader->defence) * battle::BattleCommander::SKILL_TO_RATIO);
            EXPECT_FLOAT_EQ(enemy->power,
                            static_cast<float>(leader->power) * battle::BattleCommander::MAGIC_SKILL_TO_RATIO);
            EXPECT_FLOAT_EQ(enemy->resistance,
                            static_cast<float>(leader->resistance) * battle::BattleCommander::MAGIC_SKILL_TO_RATIO);
            EXPECT_EQ(enemy->speed, leader->speed);
            EXPECT_EQ(enemy->morale, leader->morale);
            const battle::MagicController* magic = enemy->magicController.get();
            ASSERT_NE(magic, nullptr);
            // Both lists hold pointers to spells of this one controller, so the comparison checks
            // identity, number and order. A leader without spells expects an empty list.
            std::vector<const battle::MagicSpell*> expected;
            for (int32_t type : leader->spells)
                expected.push_back(magic->GetSpellByType(static_cast<battle::MagicSpell::Type>(type)));
            std::vector<const battle::MagicSpell*> spells;
            for (const auto& spell : enemy->availableSpells())
                spells.push_back(spell.get());
            EXPECT_EQ(spells, expected);
            EXPECT_NE(adventure::PersonsManager::Find(), nullptr) << "the holder keeps the catalogue for the world";
        }
}

} // namespace
