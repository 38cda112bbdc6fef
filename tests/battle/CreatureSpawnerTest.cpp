/*
 * Spawns squads from templates and checks what reaches their side. The spawner looks a template up
 * by the squad's kind, places a copy on the asked cell and hands it over through AddSquad, which
 * Side records in its squads list, so the test reads the result from there. A kind with no
 * template must leave that list as it was.
 */
#include <gtest/gtest.h>

#include <memory>

#include "battle/CreatureSpawner.h"
#include "tests/support/BattleSquadFixture.h"

using battle::CreatureSpawner;
using battle::SquadController;
using gamedata::Creature;

namespace {

// A side as the scenario and the squads both see it.
class Side final : public battle::BattleScenarioCommander, public battle::SquadOwner
{
public:
    int32_t GetLosses(int32_t) override { return 0; }
    gamedata::BattleData::Setting battleSetting() const override { return gamedata::BattleData::Setting::Forest; }
    Creature::Morale GetMorale(const Creature&) override { return Creature::Morale::Med; }
    void AddSquad(SquadController* squad) override { squads.push_back(squad); }
    void StartTurn(battle::BattleTurn&) override {}
    bool IsAvailableRangeAttack(SquadController*) override { return true; }
    bool CheckObstacles(SquadController*, SquadController*) override { return false; }
};

class CreatureSpawnerTest : public battle_testing::SquadTest
{
protected:
    // A template of kind, made like the fixture's squads and kept under an inactive holder as the scene keeps them.
    platform::Ref<SquadController> Template(Creature::Kind kind)
    {
        SquadController* made = Spawn(player, battle_testing::MakeCreature(kind, 10.0f, 2.0f), 3, 2, 1);
        platform::Node* holder = platform::Node::Create("Templates");
        // The template stays active itself and is inactive through this holder, so a copy placed
        // outside the holder can be active in the hierarchy.
        holder->SetActive(false);
        made->node()->SetParent(holder);
        return made;
    }
};

TEST_F(CreatureSpawnerTest, SpawnsTheSlotsKindAtItsCellAndHandsItToItsSide)
{
    auto* spawner = platform::Node::Create("Spawner")->AddComponent<CreatureSpawner>();
    // Twenty entries with index 4 filled: kind 5 below meets an empty entry and 25 lies past the
    // end, so both ways of lacking a template are reached.
    spawner->creatures.resize(20);
    spawner->creatures[4] = Template(Creature::Kind(4));
    Side side;
    gamedata::Squad squad;
    squad.kind = Creature::Kind(4);
    squad.amount = 12;
    spawner->SpawnSquad(side, 3, squad, Cell(6, 3), grid::Map::Direction::Left);
    // Stops the test here on a wrong count, since the next line indexes the list.
    ASSERT_EQ(side.squads.size(), 1u);
    auto* made = static_cast<SquadController*>(side.squads[0]);
    EXPECT_EQ(made->node()->name(), spawner->creatures[4]->node()->name());
    EXPECT_EQ(map->WorldToMapPoint(made->position()), battle::BattleMap::Point(6, 3));
    EXPECT_EQ(made->slot, 3);
    EXPECT_EQ(made->amount(), 12);
    EXPECT_EQ(made->commander(), &side);
    EXPECT_TRUE(made->node()->activeInHierarchy());

    squad.kind = Creature::Kind(5);
    spawner->SpawnSquad(side, 0, squad, Cell(6, 0), grid::Map::Direction::Left);
    EXPECT_EQ(side.squads.size(), 1u) << "a kind without a template spawns nothing";
    EXPECT_EQ(spawner->SpawnCreature(25, Cell(0, 0)), nullptr);
}

} // namespace
