/*
 * Checks the player's money, upkeep, scrolls, ranks and the end of the day limit through the real
 * controller and HUD. The set-up builds a small catalogue with known fees, opens the adventure and
 * empties the five squad slots. A test then sets money, squads, skills or experience, moves the
 * clock or calls the controller, and reads both the player's data and the texts on screen. Random
 * draws for debts are scripted, and the script has to be in place before the clock moves.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "adventure/Gang.h"
#include "gamedata/ArmySystem.h"
#include "gamedata/ItemsManager.h"
#include "gamedata/PlayerProgressSystem.h"
#include "platform/Random.h"
#include "tests/adventure/PlayerControllerFixture.h"

using namespace adventure_testing;
using adventure::PlayerController;
using gamedata::Creature;
using gamedata::Squad;
using Slots = std::vector<Squad>;

namespace {

// Peasants cost 3 a week, archers 2, sprites nothing; the salary is the catalogue's default 100 + 50 per level.
class PlayerEconomyTest : public PlayerControllerTest
{
protected:
    // The catalogue and skills are attached before Start, because Start initialises and opens the
    // controller with whatever resources are set.
    void SetUp() override
    {
        PlayerControllerTest::SetUp();
        platform::Node* catalogue = platform::Node::Create("Catalogue");
        army = catalogue->AddComponent<gamedata::ArmySystem>();
        // Creatures are added in the order of their kind, so the index in the list equals the
        // kind's number. The test with the costly vampire relies on that to replace one entry.
        for (int32_t kind = 0; kind < Creature::KINDS_COUNT; ++kind) {
            auto creature = std::make_shared<Creature>();
            creature->kind = static_cast<Creature::Kind>(kind);
            creature->fees = {Fee(creature->kind)};
            army->creatures.push_back(creature);
        }
        items = catalogue->AddComponent<gamedata::ItemsManager>();
        resources->armySystem = army;
        resources->itemsManager = items;
        auto progress = std::make_shared<gamedata::PlayerProgressSystem>();
        // Eight skills are twice the four slots used in the promotion tests, so there are more
        // skills than a player can hold there.
        for (int32_t id = 0; id < 8; ++id)
            progress->skills.push_back({id, "Skill" + std::to_string(id), "", gamedata::PlayerBonus::Attack});
        playerController->dataProvider->playerProgressSystem = progress;
        Start({2, 2});
        // Done after Start so that the squads are known to be empty whatever opening put there;
        // the tests index these slots from 0 to 4.
        player().squads = Slots(5);
    }

    // Kinds not named cost nothing, so a test can add them without changing the upkeep.
    static int32_t Fee(Creature::Kind kind)
    {
        switch (kind) {
        case Creature::Kind::Peasant:
            return 3;
        case Creature::Kind::Archer:
            return 2;
        default:
            return 0;
        }
    }

    // Ids begin at 10 so that they cannot be mistaken for positions in the list: a player holding
    // 0 or 1 would have been given an index.
    void AddScrolls(int32_t count)
    {
        for (int32_t id = 0; id < count; ++id) {
            auto scroll = std::make_shared<gamedata::MagicScroll>();
            scroll->id = 10 + id;
            items->magicScrolls.push_back(scroll);
        }
    }

    std::string Report(const platform::Ref<ui::UIParamField>& row) { return TextOf(row->valueLabel); }
    // Reads the label instead of the player's data, so it also shows whether the bar was refreshed
    // and how it limits the number.
    std::string Money() { return TextOf(hud->controlBar->resourcesBar->textView); }

    gamedata::ArmySystem* army = nullptr;
    gamedata::ItemsManager* items = nullptr;
};

// One week's start and expected end. firstSlot is the scripted slot where paying in creatures
// begins, and total is the report's signed salary less upkeep, which leaves out the money already
// held.
struct WeekCase
{
    std::string name;
    int32_t money;
    Slots squads;
    int32_t firstSlot;
    int32_t moneyAfter;
    Slots squadsAfter;
    bool noMoney;
    std::string total;
};

const Squad Peasants(int32_t n)
{
    return {Creature::Kind::Peasant, n};
}
const Squad Archers(int32_t n)
{
    return {Creature::Kind::Archer, n};
}
const Squad Sprites(int32_t n)
{
    return {Creature::Kind::Sprite, n};
}
const Squad kEmpty{};

TEST_F(PlayerEconomyTest, TheWeekPaysTheSalaryLessTheUpkeepAndDebtsCostCreatures)
{
    // The player is at level 0, so the salary is 100. In the surplus row 10 peasants cost 30 and
    // 70 is left over, giving 40 + 70 = 110. When the money covers it, 30 + 120 = 150 is due, 50
    // more than the salary, and 60 falls to 10.
    const std::vector<WeekCase> cases = {
        {"even",
         40,
         {Archers(50), kEmpty, kEmpty, kEmpty, kEmpty},
         0,
         40,
         {Archers(50), kEmpty, kEmpty, kEmpty, kEmpty},
         false,
         "0"},
        {"surplus",
         40,
         {Peasants(10), kEmpty, kEmpty, kEmpty, kEmpty},
         0,
         110,
         {Peasants(10), kEmpty, kEmpty, kEmpty, kEmpty},
         false,
         "+70"},
        {"the money covers it",
         60,
         {Peasants(10), Archers(60), kEmpty, kEmpty, kEmpty},
         0,
         10,
         {Peasants(10), Archers(60), kEmpty, kEmpty, kEmpty},
         false,
         "-50"},
        // Upkeep 150, salary 100, money 30: 20 is paid in creatures, ceil(20 / 3) = 7 peasants.
        {"debts from the first slot",
         30,
         {Peasants(10), Archers(60), kEmpty, kEmpty, kEmpty},
         0,
         0,
         {Peasants(3), Archers(60), kEmpty, kEmpty, kEmpty},
         true,
         "-50"},
        // From slot 1 on: the archers cover 20 with 10 of them.
        {"debts from a later slot",
         30,
         {Peasants(10), Archers(60), kEmpty, kEmpty, kEmpty},
         1,
         0,
         {Peasants(10), Archers(50), kEmpty, kEmpty, kEmpty},
         true,
         "-50"},
        // A debt of exactly the squad's upkeep empties it and stops: 4 peasants cost 12.
        {"a debt equal to a squad's upkeep",
         0,
         {Archers(50), kEmpty, kEmpty, Peasants(4), kEmpty},
         3,
         0,
         {Archers(50), kEmpty, kEmpty, Peasants(0), kEmpty},
         true,
         "-12"},
        // Creatures without upkeep are passed over.
        {"free creatures stay",
         0,
         {Sprites(9), Peasants(40), kEmpty, kEmpty, kEmpty},
         0,
         0,
         {Sprites(9), Peasants(33), kEmpty, kEmpty, kEmpty},
         true,
         "-20"},
    };
    for (const WeekCase& c : cases) {
        SCOPED_TRACE(c.name);
        player().money = c.money;
        player().squads = c.squads;
        // Brings the HUD back after the previous case may have left a message up, and hides the
        // old report so that the check below can only see one shown by this week.
        hud->Show();
        hud->reportView->Hide();
        platform::ScriptedRandom random;
        // Scripted for every case, even those without debts; the count at the end of the loop then
        // shows whether the slot was drawn.
        random.PushInt(0, 5, c.firstSlot);
        platform::Random::ScopedSource scoped(random);
        clock->NextWeek();
        EXPECT_EQ(player().money, c.moneyAfter);
        EXPECT_EQ(player().squads, c.squadsAfter);
        EXPECT_EQ(Shown(hud->messageDialog.get()), c.noMoney);
        if (c.noMoney) {
            // Checked only with debts, as the dialog may still hold the text of an earlier case.
            EXPECT_EQ(TextOf(hud->messageDialog->dialogText), PlayerController::NO_MONEY_DIALOG);
        }
        EXPECT_FALSE(hud->reportView->hidden) << "the report follows every week";
        EXPECT_EQ(Report(hud->reportView->resultParam), c.total);
        EXPECT_EQ(Money(), std::to_string(c.moneyAfter));
        EXPECT_EQ(random.Remaining(), c.noMoney ? 0u : 1u) << "the slot is drawn only for debts";
    }
}

TEST_F(PlayerEconomyTest, TheDebtWalkDrawsItsFirstSlotEvenWithNothingDueAndForgetsWhatItCannotCover)
{
    // Free, paid and empty slots are mixed so that the walk must pass over some of them. It also
    // has to wrap: starting at slot 4, it can reach the peasants in slot 1 only by going on from
    // slot 0.
    player().squads = {Sprites(9), Peasants(10), kEmpty, Archers(5), kEmpty};
    platform::ScriptedRandom random;
    // One entry for each of the two calls below, taken in this order.
    random.PushInt(0, 5, 2);
    random.PushInt(0, 5, 4);
    platform::Random::ScopedSource scoped(random);
    playerController->DismissPlayerUnits(0);
    EXPECT_EQ(random.Remaining(), 1u) << "drawn with nothing due";
    EXPECT_EQ(player().squads, (Slots{Sprites(9), Peasants(10), kEmpty, Archers(5), kEmpty}));
    // From slot 4 on: the peasants (30), then the archers (10); the rest of 1000 is forgotten.
    playerController->DismissPlayerUnits(1000);
    // The two paid squads cover 30 + 10 = 40, so the walk ends after one round with 960 still
    // open. The sprites stay, since letting them go would pay nothing.
    EXPECT_EQ(player().squads, (Slots{Sprites(9), Peasants(0), kEmpty, Archers(0), kEmpty}));
}

TEST_F(PlayerEconomyTest, UpkeepAndDebtsAtTheTopOfTheRangeCostAsManyCreaturesAsTheyCover)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Two vampires at the largest fee there is: the upkeep saturates and one vampire pays the whole debt.
    auto dear = std::make_shared<Creature>();
    dear->kind = Creature::Kind::Vampire;
    dear->fees = {kMax};
    // The shared catalogue entry is replaced, not changed, at the index that equals the kind.
    army->creatures[static_cast<size_t>(Creature::Kind::Vampire)] = dear;
    player().money = 0;
    player().squads = {{Creature::Kind::Vampire, 2}, kEmpty, kEmpty, kEmpty, kEmpty};
    platform::ScriptedRandom random;
    random.PushInt(0, 5, 0);
    platform::Random::ScopedSource scoped(random);
    // Twice the largest fee does not fit int32_t, so the upkeep stops at 2147483647. Less the
    // salary of 100, the debt is 2147483547, still under one fee, and rounding up gives one
    // vampire. A sum that wrapped round could turn the cost into a gain.
    clock->NextWeek();
    EXPECT_EQ(player().money, 0);
    EXPECT_EQ(player().squads, (Slots{{Creature::Kind::Vampire, 1}, kEmpty, kEmpty, kEmpty, kEmpty}));
    EXPECT_TRUE(Shown(hud->messageDialog.get()));
}

TEST_F(PlayerEconomyTest, KnowledgeGivesOneScrollPerLevelUpToTheCatalogue)
{
    // A level of -1 means that the player lacks the skill. The expected count is the smaller of
    // level + 1 and the catalogue's size, so level 2 with two scrolls in the catalogue gives 2.
    struct Case
    {
        int32_t level;
        int32_t catalogue;
        size_t scrolls;
    };
    for (const Case c : {Case{-1, 4, 0}, Case{0, 4, 1}, Case{1, 4, 2}, Case{2, 4, 3}, Case{2, 2, 2}}) {
        SCOPED_TRACE(c.level);
        // Both lists are emptied for each case, or scrolls from the case before would be counted
        // too.
        items->magicScrolls.clear();
        AddScrolls(c.catalogue);
        player().scrolls.clear();
        // An id of -1 marks an empty skill slot. Its level is raised to 0, so the id alone says
        // that the skill is missing.
        player().skills = {{c.level < 0 ? -1 : PlayerController::KNOWLEDGE_SKILL, std::max(0, c.level)}};
        clock->NextWeek();
        EXPECT_EQ(player().scrolls.size(), c.scrolls);
        // An id from 10 up shows that the player was given a catalogue scroll's id.
        for (int32_t id : player().scrolls)
            EXPECT_GE(id, 10);
    }
}

TEST_F(PlayerEconomyTest, ANewWeekInTheFinalActChangesNothing)
{
    AddScrolls(3);
    // The state is chosen so that an ordinary week would show in every value: it would give
    // scrolls, and the upkeep of 150 against 100 + 30 would take all the money and some peasants.
    player().skills = {{PlayerController::KNOWLEDGE_SKILL, 2}};
    player().money = 30;
    player().squads = {Peasants(50), kEmpty, kEmpty, kEmpty, kEmpty};
    // Must come before the week, as it is the phase that turns the weekly steps off.
    scenario->InitFinalPhase();
    clock->NextWeek();
    EXPECT_EQ(player().money, 30);
    EXPECT_EQ(player().squads[0], Peasants(50));
    EXPECT_TRUE(player().scrolls.empty());
    EXPECT_TRUE(hud->reportView->hidden);
}

TEST_F(PlayerEconomyTest, PaymentsTakeOnlyWhatTheMoneyCoversAndTheBarShowsAtMost9999)
{
    player().money = 50;
    // One coin short, the plain payment refuses and takes nothing; there is no part payment in
    // this overload.
    EXPECT_FALSE(playerController->Payment(51));
    EXPECT_EQ(player().money, 50);
    EXPECT_TRUE(playerController->Payment(50));
    EXPECT_EQ(player().money, 0);
    EXPECT_EQ(Money(), "0");
    // Starts at a value that is no valid debt, so the 20 below must have been written by the call.
    int32_t debts = -1;
    player().money = 30;
    // This overload takes what there is and reports the rest: 50 - 30 = 20 stays due, and false
    // means it was not paid in full.
    EXPECT_FALSE(playerController->Payment(50, debts));
    EXPECT_EQ(debts, 20);
    EXPECT_EQ(player().money, 0);
    // Nothing due counts as paid even with no money, and it clears the earlier 20.
    EXPECT_TRUE(playerController->Payment(0, debts));
    EXPECT_EQ(debts, 0);
    // The limit of 9999 applies to the text alone; the player keeps the full 20000.
    playerController->Income(20000);
    EXPECT_EQ(player().money, 20000);
    EXPECT_EQ(Money(), "9999");
}

TEST_F(PlayerEconomyTest, PromotionsChainOneRankAtATimeThenRunTheCallbackOnce)
{
    // 60 experience reaches level 2 (Knight) from Novice.
    player().exp = 60;
    // Four empty slots, so each of the two promotions has room to add a skill.
    player().skills = {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}};
    std::vector<int32_t> ranks;
    playerController->onHeroNewRank.Add([&](foundation::HeroRankEvents*, int32_t rank) { ranks.push_back(rank); });
    int called = 0;
    // The callback is held until the last reachable rank is taken, not run after the first one.
    ASSERT_TRUE(playerController->CheckForNewRank([&] { ++called; }));
    ASSERT_TRUE(Shown(hud->promotionScreen.get()));
    // One click raises one rank. With experience for a further rank left over, the screen stays up
    // and the callback keeps waiting.
    Click(hud->promotionScreen->doneButton.get());
    EXPECT_EQ(player().level, 1);
    EXPECT_TRUE(Shown(hud->promotionScreen.get())) << "the next rank on the same screen";
    EXPECT_EQ(called, 0);
    Click(hud->promotionScreen->doneButton.get());
    EXPECT_EQ(player().level, 2);
    EXPECT_FALSE(Shown(hud->promotionScreen.get()));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(ranks, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(player().skillsCount(), 2) << "one skill per promotion";
    EXPECT_FALSE(playerController->CheckForNewRank([&] { ++called; })) << "nothing more to reach";
    EXPECT_EQ(called, 1) << "a callback without a promotion is neither kept nor run";
}

TEST_F(PlayerEconomyTest, APromotionWithNothingToOfferStillRaisesTheRank)
{
    player().exp = 20;
    // Four filled slots, each at level 2, are what leaves the screen with no skill to offer. The
    // promotion must still open and be closed with the button, or the player would be stuck at the
    // old rank.
    player().skills = {{0, 2}, {1, 2}, {2, 2}, {3, 2}};
    // Also shows that a promotion can end without a callback to run.
    ASSERT_TRUE(playerController->CheckForNewRank(nullptr));
    Click(hud->promotionScreen->doneButton.get());
    EXPECT_EQ(player().level, 1);
    EXPECT_FALSE(Shown(hud->promotionScreen.get()));
}

TEST_F(PlayerEconomyTest, LevelUpAddsJustTheExperienceTheNextLevelNeeds)
{
    player().exp = 5;
    playerController->LevelUp();
    // Level 1 needs 20, so 15 are added to the 5 the player had; adding a full 20 would give 25.
    EXPECT_EQ(player().exp, 20);
    EXPECT_TRUE(Shown(hud->promotionScreen.get()));
}

TEST_F(PlayerEconomyTest, TheLastDayEndsThePlayOnceAndStartsTheFailingActTwoSecondsLater)
{
    // Two days let the test see both sides: the first day's turns change nothing, and the second
    // day's end the play.
    scenario->SetDaysLimit(2);
    auto* gang = MakeElement<adventure::Bandit>("Bandit", {3, 2});
    for (int i = 0; i < worldmap::WorldTimeEngine::TURNS_PER_DAY; ++i)
        clock->NextTurn();
    EXPECT_FALSE(hud->disable()) << "one day is left";
    for (int i = 0; i < worldmap::WorldTimeEngine::TURNS_PER_DAY; ++i)
        clock->NextTurn();
    EXPECT_TRUE(hud->disable());
    EXPECT_EQ(ShortMessage(), PlayerController::TIME_IS_OVER);
    EXPECT_EQ(scenario->phase(), gamedata::ScenarioData::Phase::Final);
    EXPECT_TRUE(playerController->IsInvoking("InitFailedFinal"));
    // The gang attacks after the end. The hero staying available shows that the controller did not
    // begin to handle the attack.
    hero()->OnAttacked(gang);
    EXPECT_TRUE(heroController->availableForAttack()) << "attacks are no longer taken";
    // Thirty frames of 0.05 s make 1.5 s; the fifteen below bring it to 2.25 s, past the delay of
    // two seconds.
    Frames(30, 0.05f);
    EXPECT_TRUE(playerController->IsInvoking("InitFailedFinal")) << "not before 2 s";
    Frames(15, 0.05f);
    EXPECT_FALSE(playerController->IsInvoking("InitFailedFinal"));
    // A further day beyond the limit must not schedule the failing act again.
    for (int i = 0; i < worldmap::WorldTimeEngine::TURNS_PER_DAY; ++i)
        clock->NextTurn();
    EXPECT_FALSE(playerController->IsInvoking("InitFailedFinal")) << "once per visit";
}

} // namespace

namespace {

TEST_F(PlayerEconomyTest, ASkippedWeekThatCannotBePaidLeavesItsMessageUp)
{
    // Fifty peasants cost 150 against a salary of 100, so 50 is due and ceil(50 / 3) = 17 of them
    // leave, which makes 33.
    player().money = 0;
    player().squads = {Peasants(50), kEmpty, kEmpty, kEmpty, kEmpty};
    platform::ScriptedRandom random;
    random.PushInt(0, 5, 0);
    platform::Random::ScopedSource scoped(random);
    Click(BarButton(interfaces::ControlBar::DATE_BUTTON));
    // The answer both closes the question and runs the week, and the week opens the message.
    // Closing must not take the newly opened message down with it.
    Yes(hud->menuConfirmDialog.get());
    EXPECT_FALSE(Shown(hud->menuConfirmDialog.get()));
    EXPECT_TRUE(Shown(hud->messageDialog.get())) << "the player is told the creatures left";
    EXPECT_EQ(player().squads[0], Peasants(33));
    Ok(hud->messageDialog.get());
    // Confirming the message leads back to the HUD, so the player is not left without a screen.
    EXPECT_TRUE(Shown(hud));
}

} // namespace
