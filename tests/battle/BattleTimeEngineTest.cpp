/*
 * Drives a battle clock frame by frame with scripted squads and checks the order in which it calls
 * them. The squads, sides and catapult write a word into the shared journal when the clock calls
 * them, and the tests compare that text after stepping an exact number of frames. The fixture
 * makes the two sides enemies of one another, and Start hands both to the clock before the battle
 * begins, so squads are added first. Sixty frames make a second here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/BattleTimeEngine.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "tests/support/EngineFixture.h"

using battle::BattleSide;
using battle::BattleSquad;
using battle::BattleTimeEngine;
using battle::BattleTurn;
using platform::Engine;
using testing_support::Journal;
using testing_support::JournalText;

namespace {

class Side;

// Acts by completing its turn on the spot, or when the test says so.
class Squad : public BattleSquad
{
public:
    Squad(std::string name, int32_t initiative, Side* side) : name(std::move(name)), value(initiative), side(side) {}
    int32_t initiative() const override { return value; }
    void StartRound(int32_t round, float& delay) override;
    void StartTurn(BattleTurn& turn) override
    {
        Journal().push_back(name);
        // The completion is raised before StartTurn returns, so the clock has to cope with a turn
        // that ends inside its own call. With the flag off, the test raises it later itself.
        if (completeAtOnce)
            onTurnCompleted(this);
    }
    std::string name;
    int32_t value;
    Side* side;
    bool completeAtOnce = true;
    float roundEffect = 0.0f;
    Squad* poisonTarget = nullptr;
};

class Side : public BattleSide
{
public:
    void StartRound(int32_t round) override { Journal().push_back("round" + std::to_string(round)); }
    void Remove(Squad* squad)
    {
        // The list is shortened first, so whoever handles the removal sees the side without the
        // squad. The object itself stays alive, since the fixture owns it.
        std::erase(squads, squad);
        onSquadRemoved(this, squad);
    }
};

void Squad::StartRound(int32_t, float& delay)
{
    Journal().push_back("tick." + name);
    // Effects overlap rather than add up: with 0.5 already in delay, a squad with 0.2 leaves it at
    // 0.5.
    delay = std::max(delay, roundEffect);
    // The exchange clears the target before the removal, so the kill happens in one round and is
    // not repeated in the next.
    if (poisonTarget)
        poisonTarget->side->Remove(std::exchange(poisonTarget, nullptr));
}

class BattleTimeEngineTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        player.enemy = &enemy;
        enemy.enemy = &player;
        clock = platform::Node::Create("Clock")->AddComponent<BattleTimeEngine>();
        clock->onBattleFinished.Add([this](BattleTimeEngine*, BattleSide* winner) { winners.push_back(winner); });
    }
    Squad* Add(Side& side, const std::string& name, int32_t initiative)
    {
        // Held by pointer so that addresses given to the sides and the tests survive growth of the
        // vector.
        squads.push_back(std::make_unique<Squad>(name, initiative, &side));
        side.squads.push_back(squads.back().get());
        return squads.back().get();
    }
    void Start()
    {
        clock->AddCommander(&player);
        clock->AddCommander(&enemy);
        clock->StartBattle();
    }
    Side player;
    Side enemy;
    BattleTimeEngine* clock = nullptr;
    std::vector<std::unique_ptr<Squad>> squads;
    std::vector<BattleSide*> winners;
};

TEST_F(BattleTimeEngineTest, SortPutsHigherInitiativeFirstAndDoesNotKeepTiesInOrder)
{
    const struct
    {
        std::vector<int32_t> initiatives;
        // Letters name the starting positions, so "a c b" means the third squad moved ahead of the
        // second.
        std::string order;
    } cases[] = {
        {{7, 5, 6}, "a c b"},      // player 7, enemy 5 and 6
        {{6, 6, 6, 6}, "c d a b"}, // equal squads leave the sort in another order
        {{3}, "a"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<Squad>> owned;
        std::vector<BattleSquad*> list;
        for (size_t i = 0; i < c.initiatives.size(); ++i) {
            owned.push_back(
                std::make_unique<Squad>(std::string(1, static_cast<char>('a' + i)), c.initiatives[i], nullptr));
            list.push_back(owned.back().get());
        }
        // The last index is inclusive, so the empty list passes 0 and -1 and has to come back
        // untouched.
        BattleTimeEngine::SortByInitiative(list, 0, static_cast<int32_t>(list.size()) - 1);
        std::string order;
        for (BattleSquad* s : list)
            order += (order.empty() ? "" : " ") + static_cast<Squad*>(s)->name;
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(BattleTimeEngineTest, RoundsStartAfterASecondAndTurnsFollowAQuarterSecondApart)
{
    Add(enemy, "e5", 5);
    Add(player, "p7", 7);
    Add(enemy, "e6", 6);
    Start();
    Engine::StepFrames(59);
    EXPECT_EQ(JournalText(), "");
    Engine::StepFrames(1);
    // Hooks and ticks, then the first squad in the same frame.
    EXPECT_EQ(JournalText(), "round1 round1 tick.p7 tick.e6 tick.e5 p7");
    Journal().clear();
    Engine::StepFrames(14);
    EXPECT_EQ(JournalText(), "");
    Engine::StepFrames(1);
    EXPECT_EQ(JournalText(), "e6");
    Engine::StepFrames(15 + 15);
    // The next round starts straight after the last turn's wait.
    EXPECT_EQ(JournalText(), "e6 e5 round2 round2 tick.p7 tick.e6 tick.e5 p7");
    EXPECT_EQ(clock->turn()->round, 2);
}

TEST_F(BattleTimeEngineTest, PoisonDeathDuringRoundStartSparesTheOthersTicks)
{
    Squad* a = Add(player, "a", 9);
    Squad* b = Add(enemy, "b", 8);
    Add(enemy, "c", 7);
    a->poisonTarget = b; // b dies in the round start, before its own tick
    a->roundEffect = 0.5f;
    Start();
    Engine::StepFrames(60);
    // b still gets its tick although it has already left its side; it is missing from the turns
    // that follow.
    EXPECT_EQ(JournalText(), "round1 round1 tick.a tick.b tick.c");
    // The buff effect time delays the first turn.
    Engine::StepFrames(29);
    EXPECT_EQ(JournalText(), "round1 round1 tick.a tick.b tick.c");
    // 0.5 seconds is 30 frames, so a acts on the thirtieth and c 15 frames later.
    Engine::StepFrames(1 + 15);
    EXPECT_EQ(JournalText(), "round1 round1 tick.a tick.b tick.c a c");
    EXPECT_TRUE(winners.empty());
}

TEST_F(BattleTimeEngineTest, LastSquadDyingInItsOwnTurnEndsTheBattleOnceAndNothingMoreStarts)
{
    Squad* p = Add(player, "p", 9);
    Squad* e = Add(enemy, "e", 5);
    Squad* e2 = Add(enemy, "e2", 4);
    p->completeAtOnce = false;
    Start();
    Engine::StepFrames(60);
    enemy.Remove(e2); // killed before its turn: it leaves the queue
    // The one left is e: p is acting and no longer waits in the queue.
    EXPECT_EQ(clock->activeElements().size(), 1u);
    player.Remove(p); // a retaliation kills the acting squad, the player's last
    ASSERT_EQ(winners.size(), 1u);
    EXPECT_EQ(winners[0], &enemy);
    enemy.Remove(e); // the other side emptied in the same moment does not raise it again
    EXPECT_EQ(winners.size(), 1u);
    // A completion arriving after the battle is over must not start e's turn or another round; 120
    // frames would be enough for either.
    p->onTurnCompleted(p);
    Journal().clear();
    Engine::StepFrames(120);
    EXPECT_EQ(JournalText(), "");
    EXPECT_TRUE(clock->finished());
}

class Catapult : public battle::BattleCatapult
{
public:
    void StartRound(std::function<void()> done) override
    {
        Journal().push_back("shot");
        // Answering at once lets the first turn follow in the same frame as the shot.
        done();
    }
};

TEST_F(BattleTimeEngineTest, CatapultShootsOncePerRoundBeforeTheFirstTurn)
{
    Add(player, "p", 2);
    Add(enemy, "e", 1);
    Catapult catapult;
    clock->AddCatapult(&catapult);
    Start();
    Engine::StepFrames(60 + 15 + 15);
    EXPECT_EQ(JournalText(), "round1 round1 tick.p tick.e shot p e round2 round2 tick.p tick.e shot p");
}

} // namespace
