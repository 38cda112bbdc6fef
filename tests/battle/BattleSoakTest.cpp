/*
 * Plays 200 whole battles between random armies to check that each one ends and that each turn
 * given is completed exactly once. For a battle, Army fills both sides, Watch connects the script
 * and the counters, and the battle clock then gives turns to the squads. A turn enters through
 * Order, which may cast a spell first through TryCast and then reaches Act, where the squad
 * attacks, moves or defends. The field acting holds the squad whose turn is under way and is
 * cleared on completion, so overlapping or repeated turns show up at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleTimeEngine.h"
#include "battle/MagicSpells.h"
#include "gamedata/RulesTables.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "tests/support/BattleSquadFixture.h"

using battle::MagicSpell;
using battle::SquadController;
using battle_testing::ScriptedSide;
using gamedata::Creature;
using platform::Vector3;
using platform::Random::Range;

namespace {

// Holds the timed calls of the script.
class Driver final : public platform::Component
{
    PLATFORM_COMPONENT(Driver)
};

// The flyers are listed here by hand, and Army gives any other kind land movement.
bool Flies(Creature::Kind kind)
{
    return kind == Creature::Kind::Griffin || kind == Creature::Kind::Sprite || kind == Creature::Kind::Ghost ||
           kind == Creature::Kind::Vampire;
}

// Whole battles between two sides of random armies, each acting by a trivial script: shoot when it can, strike a
// neighbour, walk to strike, walk closer, now and then defend or cast a spell first.
class BattleSoakTest : public battle_testing::SquadTest
{
protected:
    void SetUp() override
    {
        SquadTest::SetUp();
        const platform::LoadResult loaded = gamedata::RulesTables::Load();
        ASSERT_TRUE(loaded) << loaded.ToString();
        // Kept: the tables go with the engine context at each fresh start.
        creatures = gamedata::RulesTables::current()->creatures;
    }

    void MakeSpells()
    {
        // The spells belong to the engine of the battle before, so they are made anew for each
        // battle. TryCast draws an index below TYPES_COUNT, so the list must hold at least that
        // many spells.
        spells.clear();
        platform::Node* holder = platform::Node::Create("Magic");
        platform::Node* effectNode = platform::Node::Create("SpellEffect");
        // Kept inactive because the node serves the spells only as a template for their effects.
        effectNode->SetActive(false);
        auto* effect = effectNode->AddComponent<foundation::AutoRemoveEffect>();
        effect->delay = 1.0f;
        auto enemySpell = MagicSpell::Target::Enemy;
        auto allySpell = MagicSpell::Target::Ally;
        auto* armor = holder->AddComponent<battle::MagicArmorSpell>();
        armor->defense = 0.2f;
        armor->time = 2;
        auto* dispel = holder->AddComponent<battle::MagicDispelSpell>();
        auto* fireball = holder->AddComponent<battle::MagicDamageSpell>();
        fireball->basicDamage = 20.0f;
        fireball->powerDamage = 20.0f;
        fireball->effectTemplate = effect;
        auto* haste = holder->AddComponent<battle::MagicHasteSpell>();
        haste->speed = 1;
        haste->time = 2;
        auto* heal = holder->AddComponent<battle::MagicHealSpell>();
        heal->basicHeal = 20.0f;
        auto* poison = holder->AddComponent<battle::MagicPosionSpell>();
        poison->time = 3;
        poison->basicDamage = 10.0f;
        poison->hitEffectTime = 0.5f;
        auto* sleep = holder->AddComponent<battle::MagicSleepSpell>();
        sleep->time = 2;
        sleep->effectTemplate = effect;
        auto* slow = holder->AddComponent<battle::MagicSlowSpell>();
        slow->speed = 1;
        slow->time = 2;
        for (MagicSpell* s : std::vector<MagicSpell*>{armor, dispel, fireball, haste, heal, poison, sleep, slow})
            spells.push_back(s);
        // The target set here is what TryCast goes by when it chooses the side to look for valid
        // squads.
        for (MagicSpell* s : std::vector<MagicSpell*>{fireball, poison, sleep, slow})
            s->target = enemySpell;
        for (MagicSpell* s : std::vector<MagicSpell*>{armor, dispel, haste, heal})
            s->target = allySpell;
    }

    void Army(ScriptedSide& side, int32_t column)
    {
        side.attack = Range(0.0f, 0.5f);
        side.defense = Range(0.0f, 0.3f);
        side.power = Range(0.0f, 0.5f);
        side.resistance = Range(0.0f, 0.3f);
        side.speed = Range(0, 2);
        side.initiative = static_cast<float>(Range(0, 3));
        // The upper bound of a whole-number Range is not included, as the draws by list size below
        // rely on. The count is thus 1 to 5, which fills rows 0 to 4 from the top.
        const int32_t count = Range(1, 6);
        for (int32_t row = 0; row < count; ++row) {
            const gamedata::CreatureRef& creature =
                creatures[static_cast<size_t>(Range(0, static_cast<int>(creatures.size())))];
            // Each squad gets its own copy, so a change to its creature could not reach the shared
            // list used by later battles.
            auto copy = std::make_shared<Creature>(*creature);
            const auto type = Flies(copy->kind) ? grid::Movement::Type::Air : grid::Movement::Type::Land;
            // Sides get similar strength by drawing hit points and not numbers: 100 drawn for a
            // creature of 30 gives 3 of them. A draw of 20 for a creature of 50 rounds to 0, so at
            // least one is placed.
            const int32_t amount =
                std::max(1, static_cast<int32_t>(std::lround(Range(20.0f, 200.0f) / copy->hitpoins)));
            Spawn(side, copy, column, row, amount, type);
        }
    }

    // Returns a new list, so callers can sort it or go through it while the side's own list
    // changes. The cast relies on both sides holding nothing but SquadController squads.
    std::vector<SquadController*> Alive(ScriptedSide* side)
    {
        std::vector<SquadController*> list;
        for (battle::BattleSquad* s : side->squads)
            list.push_back(static_cast<SquadController*>(s));
        return list;
    }

    void Order(ScriptedSide* side, SquadController* squad)
    {
        ++orders;
        EXPECT_EQ(acting, nullptr) << "a turn started while another was under way";
        // Set before the squad does anything, because the completion handler compares against it
        // and clears it.
        acting = squad;
        // About one turn in four tries a spell. If the spell drawn has no valid target, the squad
        // simply acts as usual.
        if (Range(0, 4) == 0 && TryCast(side, squad))
            return;
        Act(side, squad);
    }

    // Returns true once a spell is cast, and the squad then acts later, from the callback. Order
    // must not call Act itself in that case, or the turn would be played twice.
    bool TryCast(ScriptedSide* side, SquadController* squad)
    {
        MagicSpell* spell = spells[static_cast<size_t>(Range(0, MagicSpell::TYPES_COUNT))].get();
        ScriptedSide* targets =
            spell->target == MagicSpell::Target::Ally ? side : static_cast<ScriptedSide*>(side->enemy);
        std::vector<SquadController*> valid;
        for (SquadController* s : Alive(targets))
            if (spell->CheckSpell(s))
                valid.push_back(s);
        if (valid.empty())
            return false;
        ++casts;
        // The squad is held by a Ref, since it may be gone by the time the delayed call runs.
        platform::Ref<SquadController> actor(squad);
        spell->CastSpell(valid[static_cast<size_t>(Range(0, static_cast<int>(valid.size())))], side->power,
                         [this, side, actor](MagicSpell*) {
                             // The delayed spells act 0.5 s after the cast: the squad goes on after them.
                             driver->Invoke(
                                 [this, side, actor] {
                                     if (SquadController* s = actor.get())
                                         Act(side, s);
                                 },
                                 0.6f);
                         });
        return true;
    }

    // Each way through gives exactly one order, Defense, Attack or Move, and returns. A path
    // without an order would leave the turn open and the battle stuck.
    void Act(ScriptedSide* side, SquadController* squad)
    {
        std::vector<SquadController*> enemies = Alive(static_cast<ScriptedSide*>(side->enemy));
        // The list can be empty when the spell cast just before killed the last enemy; defending
        // still ends the turn. Otherwise about one turn in twenty is spent on defence.
        if (enemies.empty() || Range(0, 20) == 0) {
            squad->Defense();
            return;
        }
        const Vector3 from = squad->position();
        std::sort(enemies.begin(), enemies.end(), [&](SquadController* a, SquadController* b) {
            return glm::length(a->position() - from) < glm::length(b->position() - from);
        });
        // Shooters pick a random enemy at any distance and never walk, even with a neighbour
        // beside them.
        if (squad->attackType() == Creature::AttackType::Range) {
            squad->Attack(enemies[static_cast<size_t>(Range(0, static_cast<int>(enemies.size())))]);
            return;
        }
        for (SquadController* e : enemies)
            if (map->IsPointsConnected(from, e->position())) {
                squad->Attack(e);
                return;
            }
        const auto own = map->WorldToMapPoint(from);
        for (SquadController* e : enemies) {
            std::vector<battle::BattleMap::Point> points =
                map->GetAttackPoints(from, e->position(), squad->speed(), squad->movementType());
            // The squad's own cell can be among the points, for instance in flight. It is removed
            // so that the strike really includes a move.
            std::erase(points, own);
            if (!points.empty()) {
                const auto p = points[static_cast<size_t>(Range(0, static_cast<int>(points.size())))];
                squad->Attack(e, map->MapToWorldPoint(p.x, p.y, true));
                return;
            }
        }
        std::vector<battle::BattleMap::Point> points = map->GetMovePoints(from, squad->speed(), squad->movementType());
        std::erase(points, own);
        if (points.empty()) {
            squad->Defense();
            return;
        }
        // The list is sorted by distance, so the first enemy is the nearest. The squad takes the
        // reachable cell closest to it, even if that lies farther away than where it stands.
        const Vector3 goal = enemies.front()->position();
        const auto best = std::min_element(points.begin(), points.end(), [&](const auto& a, const auto& b) {
            return glm::length(map->MapToWorldPoint(a.x, a.y, true) - goal) <
                   glm::length(map->MapToWorldPoint(b.x, b.y, true) - goal);
        });
        squad->Move(map->MapToWorldPoint(best->x, best->y, true));
    }

    // Subscribes to the squads present now, so it has to run after Army and before the battle
    // starts. The script keeps a reference to the side, which must outlive the battle.
    void Watch(ScriptedSide& side)
    {
        for (SquadController* s : Alive(&side))
            s->onTurnCompleted.Add([this](battle::BattleSquad* squad) {
                ++completions;
                EXPECT_EQ(squad, acting) << "a turn ended that was not under way, or ended twice";
                acting = nullptr;
            });
        side.script = [this, &side](SquadController* s) { Order(&side, s); };
    }

    std::vector<gamedata::CreatureRef> creatures;
    std::vector<platform::Ref<MagicSpell>> spells;
    Driver* driver = nullptr;
    // Null between turns. Order expects it to be null and the completion handler expects it to be
    // the squad that ends its turn.
    SquadController* acting = nullptr;
    int orders = 0;
    int completions = 0;
    int casts = 0;
};

TEST_F(BattleSoakTest, RandomBattlesAllEndWithEveryTurnEndedOnce)
{
    constexpr int kBattles = 200;
    constexpr int kMaxRounds = 150;
    int totalRounds = 0;
    int totalCasts = 0;
    for (int b = 0; b < kBattles; ++b) {
        SCOPED_TRACE("battle " + std::to_string(b));
        Fresh();
        // A fixed seed for each battle lets a failing one be repeated alone: battle 7 uses 1007.
        // It is set before the armies are drawn, as they depend on it too.
        platform::Random::Seed(1000 + static_cast<uint64_t>(b));
        driver = platform::Node::Create("Driver")->AddComponent<Driver>();
        MakeSpells();
        orders = completions = casts = 0;
        acting = nullptr;
        Army(player, 0);
        Army(enemy, 6);
        Watch(player);
        Watch(enemy);
        auto* clock = platform::Node::Create("Clock")->AddComponent<battle::BattleTimeEngine>();
        int finishes = 0;
        battle::BattleSide* winner = nullptr;
        // Connected before StartBattle, so that an end is counted however early it comes. The
        // count shows whether the end is announced more than once.
        clock->onBattleFinished.Add([&](battle::BattleTimeEngine*, battle::BattleSide* side) {
            ++finishes;
            winner = side;
        });
        clock->AddCommander(&player);
        clock->AddCommander(&enemy);
        clock->StartBattle();
        // Stops when a side has won or the round limit is passed. The last argument, 150 * 60 * 60
        // = 540000, bounds a battle that hangs within a round and would reach neither.
        const bool ended = platform::Engine::RunUntil(
            [&] { return clock->finished() || (clock->turn() && clock->turn()->round > kMaxRounds); },
            kMaxRounds * 60 * 60);
        ASSERT_TRUE(ended) << "stuck in round " << (clock->turn() ? clock->turn()->round : 0) << " after " << orders
                           << " orders";
        // Tells a battle that drags on past 150 rounds from one that got stuck, which the check
        // before has already caught.
        ASSERT_TRUE(clock->finished()) << "no side won within " << kMaxRounds << " rounds";
        // Let the last strike's animations play out: nothing may end a turn after the battle is over.
        StepFor(5.0f);
        EXPECT_EQ(finishes, 1);
        ASSERT_NE(winner, nullptr);
        EXPECT_TRUE(winner->enemy->squads.empty());
        EXPECT_FALSE(winner->squads.empty());
        // Compared only after the extra five seconds, so that a late second completion would be
        // counted as well.
        EXPECT_EQ(completions, orders) << "every order given ended its turn exactly once";
        EXPECT_EQ(acting, nullptr);
        totalRounds += clock->turn()->round;
        totalCasts += casts;
    }
    // The sum has to exceed 200, which is more than one cast per battle on average.
    EXPECT_GT(totalCasts, kBattles) << "the script casts too seldom to test the spells in battle";
    RecordProperty("rounds", totalRounds);
}

} // namespace
