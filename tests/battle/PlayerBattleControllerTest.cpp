/*
 * Drives the player's side of a battle through the calls a touch layer and the screen's buttons
 * would make, and checks its command state, the cells and targets it offers, the cursor and the
 * outcome on the map. Sides builds the player, an enemy side, the cursor and two scrolls; a test
 * then places squads, hands one the turn with Turn, sends touches and steps time until the turn
 * ends. A touch chooses a command and a point, a move changes the point, and a release, tap or
 * swipe carries the order out or drops it. Tests that loop over cases call Fresh and then Sides
 * before each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleCursor.h"
#include "gamedata/PlayerDataProvider.h"
#include "gamedata/ScenarioResources.h"
#include "interfaces/PlayerBattleScreen.h"
#include "platform/Engine.h"
#include "tests/support/BattleCommanderFixture.h"
#include "ui/UIButton.h"

using battle::BattleCursor;
using battle::MagicSpell;
using battle::PlayerBattleController;
using battle::SquadController;
using battle_testing::ArmySide;
using battle_testing::MakeCreature;
using gamedata::Creature;
using platform::Vector3;
using Command = PlayerBattleController::Command;
using Point = battle::BattleMap::Point;

namespace {

class PlayerBattleControllerTest : public battle_testing::CommanderTest
{
protected:
    void SetUp() override
    {
        CommanderTest::SetUp();
        Sides();
    }
    // Builds both sides anew and points the fixture's fields at them, so it must follow Fresh when
    // a test starts over. Each call appends two more scrolls to the list: indices 0 and 1 keep
    // those of the first call, which have the same ids and types as the later ones.
    void Sides()
    {
        magic = MakeMagic();
        me = MakeSide<PlayerBattleController>("Player");
        me->magicController = magic;
        them = MakeSide<ArmySide>("Enemy");
        platform::Node* cursorNode = platform::Node::Create("Cursor");
        platform::Node* view = platform::Node::Create("View", cursorNode);
        cursor = cursorNode->AddComponent<BattleCursor>();
        cursor->viewTransform = view;
        cursor->cursorRenderer = view->AddComponent<platform::MeshRenderer>();
        cursor->meshFilter = view->AddComponent<platform::MeshFilter>();
        me->battleCursor = cursor;
        for (auto type : {MagicSpell::Type::Fireball, MagicSpell::Type::Heal}) {
            auto scroll = std::make_shared<gamedata::MagicScroll>();
            // The id is 10 plus the numeric value of the type, which gives 12 for the fireball and
            // 14 for the heal, the ids that scrolls() is compared with below.
            scroll->id = 10 + static_cast<int32_t>(type);
            // The battle and the game data have separate enums for the spell type. The cast goes
            // by value, so the two must number these types alike.
            scroll->type = static_cast<gamedata::MagicSpell::Type>(type);
            scrolls.push_back(scroll);
            me->debugScrolls.push_back(scroll);
        }
        Oppose(me, them);
        // The round start gives the player its one spellcast, so without it no scroll could be
        // cast in the first round.
        me->StartRound(1);
    }
    // Five creatures of 10 hitpoints, 50 in all. The damage can be lowered for a squad that should
    // do little harm.
    SquadController* Melee(battle::BattleCommander* side, int32_t x, int32_t y, float damage = 2.0f)
    {
        auto c = MakeCreature(Creature::Kind::Peasant, 10.0f, damage);
        c->price = 5;
        return Put(side, c, x, y, 5);
    }
    SquadController* Shooter(battle::BattleCommander* side, int32_t x, int32_t y)
    {
        return Put(side, MakeCreature(Creature::Kind::Archer, 10.0f, 2.0f, Creature::AttackType::Range), x, y, 5);
    }
    // The player's squad takes its turn.
    void Turn(SquadController* squad)
    {
        GiveTurn(squad);
        // A failed ASSERT leaves just this helper and not the test that called it, so the lines
        // after a Turn still run.
        ASSERT_EQ(me->activeSquad(), squad);
        ASSERT_EQ(me->command(), Command::None);
    }
    // Steps time until a turn has ended and gives false if that takes longer than the limit. It
    // looks for a count above zero, so it tells the first ended turn and cannot be used to wait
    // for a second one.
    bool Ended(float seconds = 20.0f)
    {
        return StepUntil([this] { return turnsEnded > 0; }, seconds);
    }
    // A point inside the cell, off its centre.
    Vector3 In(int32_t x, int32_t y) { return Cell(x, y) + Vector3(0.2f, -0.1f, 0.0f); }

    battle::MagicController* magic = nullptr;
    PlayerBattleController* me = nullptr;
    ArmySide* them = nullptr;
    BattleCursor* cursor = nullptr;
    std::vector<std::shared_ptr<gamedata::MagicScroll>> scrolls;
};

TEST_F(PlayerBattleControllerTest, ATouchReleasedOnAReachableCellMovesThereAndAnyOtherReleaseDoesNothing)
{
    SquadController* squad = Melee(me, 0, 2);
    Melee(them, 6, 2);
    Turn(squad);
    EXPECT_EQ(std::find(me->movePoints().begin(), me->movePoints().end(), Point{0, 2}), me->movePoints().end())
        << "the squad's own cell is not offered";

    // Dragged from a reachable cell to one out of reach: nothing is selected, nothing happens.
    me->OnTouchBegan(In(1, 2));
    EXPECT_EQ(me->command(), Command::Move);
    EXPECT_EQ(me->selectedPoint(), (Point{1, 2}));
    // Leaving the reachable cells clears the selected point but not yet the command. The release
    // then finds no point, so it goes back to None without an order and the squad keeps its turn,
    // which the tap further down uses.
    me->OnTouchMoved(In(5, 2), {});
    EXPECT_FALSE(me->selectedPoint());
    me->OnTouchEnded(In(5, 2));
    EXPECT_EQ(me->command(), Command::None);
    StepFor(0.5f);
    EXPECT_EQ(squad->position(), Cell(0, 2));

    me->OnTouchBegan(In(2, 2));
    me->OnTouchEnded(In(2, 2));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(map->WorldToMapPoint(squad->position()), (Point{2, 2}));
}

// A person taps again while the squad walks or strikes, or while the other side acts: the cells the order was given
// from are not offered any more, so the squad stays out of it until its next turn.
TEST_F(PlayerBattleControllerTest, OnceOrderedTheSquadTakesNoFurtherOrderUntilItsNextTurn)
{
    enum class Order
    {
        Walk,
        Strike
    };
    const struct
    {
        const char* name;
        Order order;
        // True waits for the turn to end before the second tap, false taps 0.1 seconds after the
        // order, while the squad is still busy.
        bool turnOver;
    } cases[] = {
        {"a tap while the walk goes on", Order::Walk, false},
        {"a tap while the strike plays", Order::Strike, false},
        {"a tap after the turn ended", Order::Walk, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Sides();
        SquadController* squad = Melee(me, 1, 2);
        SquadController* target = Melee(them, 2, 2, 0.5f);
        Turn(squad);
        if (c.order == Order::Walk) {
            me->OnTouchBegan(In(1, 0));
            me->OnTouchEnded(In(1, 0));
        } else {
            me->OnElementTouch(target);
            me->OnElementTap(target);
        }
        if (c.turnOver)
            ASSERT_TRUE(Ended());
        else
            StepFor(0.1f);
        // Compared exactly only when the turn was over before the second tap. In the other cases
        // the squad may still be moving here, so just its final cell can be checked.
        const Vector3 standing = squad->position();
        me->OnTouchBegan(In(0, 3));
        me->OnTouchEnded(In(0, 3));
        me->OnElementTouch(target);
        me->OnElementTap(target);
        // Long enough for the first order to finish and for a wrongly accepted second one to show,
        // either as another ended turn or as a squad standing in a different cell.
        StepFor(3.0f);
        EXPECT_EQ(turnsEnded, 1);
        const Point expected = c.order == Order::Walk ? Point{1, 0} : Point{1, 2};
        EXPECT_EQ(map->WorldToMapPoint(squad->position()), expected);
        if (c.turnOver) {
            EXPECT_EQ(squad->position(), standing);
        }
        EXPECT_EQ(squad->state(), SquadController::State::Passive);
    }
}

// A flyer passes over the squads of both sides, but is never offered a cell one of them holds.
TEST_F(PlayerBattleControllerTest, AFlyerIsOfferedTheCellsBeyondSquadsButNeverTheirOwn)
{
    // The flyer starts at (0, 2) with a friend right beside it at (1, 2) and an enemy at (1, 3),
    // so both kinds of squad lie among the cells it could otherwise land on.
    SquadController* flyer =
        Put(me, MakeCreature(Creature::Kind::Peasant, 10.0f, 2.0f), 0, 2, 5, grid::Movement::Type::Air);
    Melee(me, 1, 2);
    Melee(them, 1, 3);
    Melee(them, 6, 0);
    Turn(flyer);
    const std::vector<Point>& offered = me->movePoints();
    auto has = [&](Point p) { return std::find(offered.begin(), offered.end(), p) != offered.end(); };
    EXPECT_FALSE(has(Point{1, 2})) << "its own side's squad";
    EXPECT_FALSE(has(Point{1, 3})) << "the enemy's squad";
    EXPECT_TRUE(has(Point{2, 2})) << "beyond the squads";
    EXPECT_TRUE(has(Point{0, 1}));
}

// The scene builds its side from a template: the clone's command machine and targeting must act for the clone, not
// for the side it was copied from, which is gone here.
TEST_F(PlayerBattleControllerTest, ASideClonedFromAnotherTakesTouchesForItself)
{
    auto* clone = platform::Instantiate(me, Vector3(0.0f), platform::kIdentity);
    ASSERT_NE(clone, nullptr);
    // With the original gone, a handler in the clone still bound to it could not pass unnoticed.
    // The fixture's pointer moves to the clone so that Melee, Turn and the checks use it, and the
    // sides are opposed again because the enemy still had the old one as its opponent.
    platform::Destroy(me->node());
    me = clone;
    Oppose(me, them);
    me->StartRound(1);
    SquadController* squad = Melee(me, 1, 2);
    SquadController* target = Melee(them, 2, 2);
    Turn(squad);
    EXPECT_FALSE(me->movePoints().empty());
    EXPECT_EQ(me->targets(), std::vector<SquadController*>{target});

    me->OnElementTouch(target);
    EXPECT_EQ(me->command(), Command::Attack);
    EXPECT_TRUE(cursor->shown());
    const float before = target->hitpoints;
    me->OnElementTap(target);
    ASSERT_TRUE(Ended());
    EXPECT_LT(target->hitpoints, before);
    EXPECT_EQ(me->command(), Command::None);
}

TEST_F(PlayerBattleControllerTest, TouchingATargetPicksItsNearestFreeNeighbourAndDraggingPicksAnother)
{
    SquadController* squad = Melee(me, 0, 2);
    SquadController* target = Melee(them, 3, 2);
    Turn(squad);
    ASSERT_EQ(me->targets(), std::vector<SquadController*>{target});

    me->OnElementTouch(target);
    EXPECT_EQ(me->command(), Command::Attack);
    ASSERT_TRUE(me->selectedPoint());
    EXPECT_EQ(*me->selectedPoint(), (Point{2, 2})) << "the neighbour nearest to the squad";
    EXPECT_TRUE(cursor->shown());
    EXPECT_EQ(cursor->type(), BattleCursor::Type::Sword);

    // Dragged onto another reachable neighbour of the target.
    const auto points =
        map->GetAttackPoints(squad->position(), target->position(), squad->speed(), squad->movementType());
    // A point off the map stands for none found. The loop keeps the last attack point other than
    // (2, 2), and the ASSERT after it makes sure the target has a second neighbour the squad can
    // reach, since the drag would otherwise test nothing.
    Point other{-1, -1};
    for (const Point& p : points)
        if (!(p == Point{2, 2}))
            other = p;
    ASSERT_NE(other.x, -1);
    me->OnElementMoved(target, In(other.x, other.y));
    EXPECT_EQ(me->selectedPoint(), other);
    const float before = target->hitpoints;
    // A swipe is the release after a drag: the squad walks to the point chosen last and strikes
    // from there, not from the neighbour picked by the first touch.
    me->OnElementSwipe(target, In(other.x, other.y));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(map->WorldToMapPoint(squad->position()), other);
    EXPECT_LT(target->hitpoints, before);
}

TEST_F(PlayerBattleControllerTest, ReleasingOnTheSquadsOwnCellStrikesOnlyANeighbour)
{
    // The squad stands at (2, 2) and the target at (3, 2) or (4, 2). Released on its own cell, the
    // squad can strike the first without a step. For the second there is no blow from that cell,
    // so the order is dropped and the turn stays open.
    for (const bool adjacent : {false, true}) {
        SCOPED_TRACE(adjacent ? "the target next to the squad" : "the target two cells away");
        Fresh();
        Sides();
        SquadController* squad = Melee(me, 2, 2);
        SquadController* target = Melee(them, adjacent ? 3 : 4, 2);
        Turn(squad);
        const float before = target->hitpoints;
        me->OnElementTouch(target);
        me->OnElementMoved(target, In(2, 2));
        me->OnElementSwipe(target, In(2, 2));
        if (adjacent) {
            ASSERT_TRUE(Ended());
            EXPECT_LT(target->hitpoints, before);
            EXPECT_EQ(squad->position(), Cell(2, 2));
        } else {
            EXPECT_EQ(me->command(), Command::None);
            EXPECT_FALSE(cursor->shown());
            StepFor(1.0f);
            EXPECT_EQ(turnsEnded, 0);
            EXPECT_EQ(target->hitpoints, before);
        }
    }
}

TEST_F(PlayerBattleControllerTest, AShotAimsTheArrowOrTheBrokenArrowAndATapShoots)
{
    SquadController* archer = Shooter(me, 0, 2);
    SquadController* target = Melee(them, 4, 2);
    Turn(archer);
    me->OnElementTouch(target);
    EXPECT_EQ(me->command(), Command::Attack);
    EXPECT_EQ(cursor->type(), BattleCursor::Type::Arrow);
    // Off the target's cell the cursor goes; back on it, it returns.
    me->OnElementMoved(target, In(2, 0));
    EXPECT_FALSE(cursor->shown());
    // Placed between the archer at (0, 2) and the target at (4, 2) while the cursor is hidden. The
    // cursor type therefore has to be worked out again when the finger returns, not remembered
    // from the first touch.
    Melee(them, 2, 2);
    me->OnElementMoved(target, In(4, 2));
    EXPECT_TRUE(cursor->shown());
    EXPECT_EQ(cursor->type(), BattleCursor::Type::BrokenArrow) << "a squad of the target's side in the way";
    const float before = target->hitpoints;
    me->OnElementTap(target);
    EXPECT_FALSE(cursor->shown());
    ASSERT_TRUE(Ended());
    EXPECT_LT(target->hitpoints, before);
}

TEST_F(PlayerBattleControllerTest, AShooterWithAnEnemyBesideItFightsInMeleeWithTheSword)
{
    SquadController* archer = Shooter(me, 0, 2);
    SquadController* beside = Melee(them, 1, 2);
    // Walled off from the archer's reach.
    Melee(them, 6, 0);
    // The squad at (6, 0) cannot be reached on foot, yet a shot needs no path. That targets()
    // leaves it out shows that a neighbour switches the archer's whole targeting to melee, not
    // just the cursor.
    for (const Point& p : std::vector<Point>{{5, 0}, {5, 1}, {6, 1}})
        map->SetStaticObstacle(p.x, p.y, true);
    Turn(archer);
    EXPECT_EQ(me->targets(), std::vector<SquadController*>{beside});
    me->OnElementTouch(beside);
    EXPECT_EQ(cursor->type(), BattleCursor::Type::Sword);
    const float before = beside->hitpoints;
    me->OnElementTap(beside);
    ASSERT_TRUE(Ended());
    EXPECT_LT(beside->hitpoints, before);
}

TEST_F(PlayerBattleControllerTest, AScrollIsCastOnceARoundAndOneWithoutTargetsIsRefused)
{
    SquadController* squad = Melee(me, 0, 2);
    SquadController* enemySquad = Melee(them, 6, 2);
    Turn(squad);
    ASSERT_EQ(me->scrolls(), (std::vector<int32_t>{12, 14}));

    // Refusing a scroll must leave no trace: the spellcast is not used up, so the fireball right
    // after it can still be chosen.
    me->OnMagicScrollSelected(scrolls[1]); // heal: nobody is hurt
    EXPECT_EQ(me->magicScroll(), nullptr);
    EXPECT_EQ(me->command(), Command::None);

    me->OnMagicScrollSelected(scrolls[0]); // fireball
    EXPECT_EQ(me->command(), Command::Cast);
    EXPECT_EQ(me->targets(), std::vector<SquadController*>{enemySquad});
    me->OnElementTouch(enemySquad);
    EXPECT_EQ(cursor->type(), BattleCursor::Type::Wand);
    const float before = enemySquad->hitpoints;
    // The cast uses up the round's spellcast and takes the scroll off the list at once, while the
    // damage comes later, which is why the hitpoints are checked after a second of stepping.
    me->OnElementTap(enemySquad);
    // The touch layer raises touch ended after the tap: it must not cancel anything now.
    me->OnTouchEnded(In(6, 2));
    EXPECT_EQ(me->spellcastsCount(), 0);
    EXPECT_EQ(me->scrolls(), std::vector<int32_t>{14});
    StepFor(1.0f);
    EXPECT_LT(enemySquad->hitpoints, before);
    EXPECT_EQ(turnsEnded, 0) << "a cast does not end the turn";
    EXPECT_EQ(me->activeSquad(), squad);
    EXPECT_EQ(me->command(), Command::None);
    // Defending ends the turn that the cast left open. The next round start then brings the
    // spellcast back.
    me->OnDefenceButtonClicked();
    EXPECT_EQ(turnsEnded, 1);
    me->StartRound(2);
    EXPECT_EQ(me->spellcastsCount(), 1);
}

TEST_F(PlayerBattleControllerTest, ALongTapShowsInformationUntilTheNextTouchEnds)
{
    SquadController* squad = Melee(me, 0, 2);
    SquadController* enemySquad = Melee(them, 6, 2);
    Turn(squad);
    me->OnElementLongTap(enemySquad, 0.5f);
    EXPECT_EQ(me->command(), Command::None);
    // The limit for showing information lies above 0.5 seconds and at or below 1, as the shorter
    // press before this one changes nothing.
    me->OnElementLongTap(enemySquad, 1.0f);
    EXPECT_EQ(me->command(), Command::Info);
    me->OnTouchBegan(In(3, 3));
    EXPECT_EQ(me->command(), Command::Info) << "a touch only hides the view";
    me->OnTouchEnded(In(3, 3));
    EXPECT_EQ(me->command(), Command::None);

    me->OnMagicScrollSelected(scrolls[0]);
    // Looking at a squad in the middle of choosing a spell target must not lose the scroll. After
    // the information is left, the command is Cast again, not None.
    me->OnElementLongTap(squad, 1.0f);
    me->OnElementLongTap(squad, 0.3f);
    EXPECT_EQ(me->command(), Command::Cast) << "back to the chosen scroll";
}

TEST_F(PlayerBattleControllerTest, AfterTheBattleHasEndedNoTouchOrButtonOrders)
{
    platform::Node* holder = platform::Node::Create("Scenario");
    // The node is inactive, so the scenario does not run by itself here. That is why both sides
    // are given it through Init by hand.
    holder->SetActive(false);
    auto* scenario = holder->AddComponent<battle::BattleScenario>();
    scenario->playerBattleCommander = me;
    scenario->enemyBattleCommander = them;
    me->Init(scenario);
    them->Init(scenario);
    SquadController* squad = Melee(me, 0, 2);
    Melee(them, 6, 2);
    Turn(squad);
    // This touch is still held when the battle ends, so its move is chosen but not ordered. The
    // release after the surrender must not send the squad off, and a fresh touch and the defence
    // button must do nothing either.
    me->OnTouchBegan(In(1, 2));
    scenario->Surrender();
    ASSERT_TRUE(scenario->finished());
    me->OnTouchEnded(In(1, 2));
    me->OnDefenceButtonClicked();
    me->OnTouchBegan(In(2, 2));
    me->OnTouchEnded(In(2, 2));
    StepFor(1.0f);
    EXPECT_EQ(turnsEnded, 0);
    EXPECT_EQ(squad->position(), Cell(0, 2));
}

TEST_F(PlayerBattleControllerTest, SurrenderPaysTheRansomOrTheTroopsPayTheRest)
{
    struct Case
    {
        std::string name;
        int32_t money;
        int32_t moneyAfter;
        float keptShare;
    };
    // Ransoms 0.5 x 5 x 3 = 7.5 -> 8 and 0.5 x 5 x 1 = 2.5 -> 2: 10 in all.
    const std::vector<Case> cases = {
        {"money exactly the ransom", 10, 0, 1.0f},
        {"more money", 25, 15, 1.0f},
        {"half the ransom", 5, 0, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Sides();
        platform::Node* held = platform::Node::Create("Records");
        auto* records = held->AddComponent<gamedata::ScenarioResources>();
        records->scenarioData.player.money = c.money;
        auto* provider = held->AddComponent<gamedata::PlayerDataProvider>();
        // The provider works on these records, so the money paid can be read back from them after
        // the surrender.
        provider->Init(records);
        me->dataProvider = provider;
        platform::Node* holder = platform::Node::Create("Scenario");
        holder->SetActive(false);
        auto* scenario = holder->AddComponent<battle::BattleScenario>();
        scenario->playerBattleCommander = me;
        scenario->enemyBattleCommander = them;
        me->Init(scenario);
        SquadController* three = Put(
            me,
            [] {
                auto k = MakeCreature(Creature::Kind::Peasant, 10.0f, 2.0f);
                k->price = 5;
                return k;
            }(),
            0, 1, 3);
        SquadController* one = Put(
            me,
            [] {
                auto k = MakeCreature(Creature::Kind::Archer, 10.0f, 2.0f);
                k->price = 5;
                return k;
            }(),
            0, 3, 1);
        EXPECT_EQ(me->CalculateRansom(), 10);
        me->OnSurrenderButtonClicked();
        me->ConfirmSurrender();
        EXPECT_TRUE(scenario->finished());
        EXPECT_EQ(records->scenarioData.player.money, c.moneyAfter);
        EXPECT_FLOAT_EQ(three->hitpoints, 30.0f * c.keptShare);
        EXPECT_FLOAT_EQ(one->hitpoints, 10.0f * c.keptShare);
    }
}

} // namespace

namespace {

// Surrender is switched off for the whole of a battle of the final act, through command and cast mode; in any other
// battle command mode turns it on.
TEST_F(PlayerBattleControllerTest, SurrenderStaysOffForTheWholeBattleOfTheFinalAct)
{
    using Phase = gamedata::ScenarioData::Phase;
    struct Case
    {
        Phase phase;
        bool surrender;
    };
    for (const Case c : {Case{Phase::Default, true}, Case{Phase::Final, false}}) {
        SCOPED_TRACE(static_cast<int>(c.phase));
        Fresh();
        Sides();
        // Nothing hands this node to the scenario. It carries the template's name and must exist
        // before the engine steps, so that the scenario can take its phase from it, which the
        // ASSERT below confirms.
        platform::Node* held = platform::Node::Create(gamedata::ScenarioResources::TEMPLATE_NAME);
        held->AddComponent<gamedata::ScenarioResources>()->scenarioData.phase = c.phase;
        platform::Node* bar = platform::Node::Create("PlayerBattleScreen");
        // The screen stays inactive until its three buttons are assigned, so that it does not
        // start up with empty button fields.
        bar->SetActive(false);
        auto* screen = bar->AddComponent<interfaces::PlayerBattleScreen>();
        for (auto* button : {&screen->defenceButton, &screen->magicButton, &screen->surrenderButton})
            *button = platform::Node::Create("Button", bar)->AddComponent<ui::UIButton>();
        bar->SetActive(true);
        me->playerScreen = screen;
        // The scenario's first frame sets both sides up with it.
        auto* scenario = platform::Node::Create("Scenario")->AddComponent<battle::BattleScenario>();
        scenario->playerBattleCommander = me;
        scenario->enemyBattleCommander = them;
        // Unlike the tests with an inactive scenario, this one lets a frame do the setup, so both
        // commanders have to be assigned before the step.
        platform::Engine::Step();
        ASSERT_EQ(scenario->phase(), c.phase);

        SquadController* squad = Melee(me, 0, 2);
        Melee(them, 6, 2);
        Turn(squad);
        EXPECT_EQ(screen->surrenderButton->disable(), !c.surrender) << "command mode";
        EXPECT_FALSE(screen->defenceButton->disable());
        me->OnMagicScrollSelected(scrolls[0]);
        ASSERT_EQ(me->command(), Command::Cast);
        EXPECT_TRUE(screen->surrenderButton->disable()) << "cast mode";
        // Closing the magic screen returns to command mode, which sets the buttons again. In the
        // final act this is where surrender could wrongly come back on, since cast mode switches
        // it off in both cases.
        me->OnMagicScreenClosed();
        EXPECT_EQ(screen->surrenderButton->disable(), !c.surrender) << "back in command mode";
    }
}

} // namespace
