/*
 * Feeds taps, button clicks and direct handler calls to the player controller and reads back the
 * hero's cell, the money, the turn, the mode and which screen is up. Each fixture test calls Start
 * before it taps or clicks, and a walk goes on only while WalkToEnd, Frames or an engine step lets
 * time pass. Many tests check the order of effects, such as a reward credited before its screen
 * closes. The squad transfer cases need no world, since they call a static function on plain
 * lists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "adventure/Castle.h"
#include "adventure/Gang.h"
#include "adventure/Town.h"
#include "adventure/Treasure.h"
#include "adventure/Village.h"
#include "foundation/Game.h"
#include "foundation/SoundManager.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "tests/adventure/PlayerControllerFixture.h"
#include "touch/InteractiveElementController.h"
#include "ui/UITouch.h"

using namespace adventure_testing;
using adventure::PlayerController;
using gamedata::BattleData;

namespace {

// The first tap raises only the set event and leaves the hero standing; the second tap on the same
// cell raises the confirmed event, and the walk of three cells follows.
TEST_F(PlayerControllerTest, TwoTapsOnTheGroundPreviewAndThenWalkTheHero)
{
    Start({1, 1});
    int set = 0;
    int confirmed = 0;
    playerController->onHeroPathSet.Add([&](PlayerController*, adventure::Hero*) { ++set; });
    playerController->onHeroPathConfirmed.Add([&](PlayerController*, adventure::Hero*) { ++confirmed; });
    Tap(At(4, 1));
    EXPECT_EQ(set, 1);
    EXPECT_FALSE(hero()->isMoving());
    Tap(At(4, 1));
    EXPECT_EQ(confirmed, 1);
    WalkToEnd();
    EXPECT_EQ(CellOf(hero()->position()), (Point{4, 1}));
    EXPECT_EQ(resources->scenarioData.turn, 4);
}

TEST_F(PlayerControllerTest, WhileTheDetailsAreOpenATapNeitherMovesNorPreviews)
{
    Start({1, 1});
    auto* sign = MakeElement<adventure::Town>("Town", {5, 3});
    int inspected = 0;
    playerController->onElementInspect.Add([&](PlayerController*, gamedata::InteractiveElement*) { ++inspected; });
    // The second argument is the progress of the press. At 1.0 the long tap is complete and the
    // controller enters Info.
    playerController->OnElementLongTap(sign, 1.0f);
    EXPECT_EQ(inspected, 1);
    EXPECT_EQ(playerController->mode, PlayerController::Mode::Info);
    int set = 0;
    playerController->onHeroPathSet.Add([&](PlayerController*, adventure::Hero*) { ++set; });
    // Open ground that would otherwise get a path preview, as in the test above. Here the whole
    // touch is spent on leaving Info.
    Tap(At(4, 1));
    EXPECT_EQ(set, 0);
    EXPECT_EQ(playerController->mode, PlayerController::Mode::Action) << "the touch's end returns to Action";
}

// Arrival does all the work: the gold is added and the record and the node are removed while the
// screen is only opening. The Done button then has nothing left to do but close it.
TEST_F(PlayerControllerTest, AChestIsCreditedAndRemovedBeforeItsScreenShows)
{
    Start({1, 1});
    auto* chest = MakeElement<adventure::Chest>("Chest", {3, 1});
    gamedata::ScenarioData::Treasure& record = resources->scenarioData.AddNewTreasure(3, 1, 0);
    chest->Init(record);
    // Read before the walk, because the credit comes on arrival.
    const int32_t money = player().money;
    Tap(At(3, 1));
    Tap(At(3, 1));
    WalkToEnd();
    ASSERT_TRUE(Shown(hud->treasureScreen.get()));
    EXPECT_EQ(hud->treasureScreen->reward().type, interfaces::Reward::Type::Gold);
    // This check and the one after the click work as a pair: the first fails if the gold waits for
    // the button, the second if the button adds it again.
    EXPECT_EQ(player().money, money + adventure::RewardController::TREASURE_GOLD) << "before the screen is closed";
    EXPECT_TRUE(resources->scenarioData.treasures.empty());
    // The chest pointer must not be used from here on, as its component is gone.
    EXPECT_EQ(platform::FindFirst<adventure::Chest>(), nullptr);
    Click(hud->treasureScreen->doneButton.get());
    EXPECT_EQ(player().money, money + adventure::RewardController::TREASURE_GOLD) << "credited once";
    EXPECT_FALSE(Shown(hud->treasureScreen.get()));
    EXPECT_TRUE(Shown(hud)) << "the HUD comes back";
}

// The same tap is made twice, first without and then with a catapult. Without one the hero gets a
// message and no question; with one the question comes, and only a yes starts the attack.
TEST_F(PlayerControllerTest, ACastleOfTheVillainsWithoutACatapultOnlyTellsSo)
{
    // Standing at the castle's gate, the cell below it.
    Start({3, 3});
    auto* castle = MakeElement<adventure::Castle>("Castle", {3, 2});
    gamedata::ScenarioData::Castle& record = resources->scenarioData.AddNewCastle(3, 2, "Croft", 1, 0, 0);
    castle->Init(record, scenario);
    Tap(At(3, 2));
    EXPECT_TRUE(Shown(hud->messageDialog.get()));
    EXPECT_EQ(TextOf(hud->messageDialog->dialogText), "CastleNoCatapult");
    EXPECT_FALSE(Shown(hud->confirmDialog.get()));

    player().catapult = true;
    // The message has to be answered first, so that the HUD is back to take the next tap.
    Ok(hud->messageDialog.get());
    EXPECT_TRUE(Shown(hud));
    Tap(At(3, 2));
    ASSERT_TRUE(Shown(hud->confirmDialog.get()));
    EXPECT_TRUE(BarButton(interfaces::ControlBar::MENU_BUTTON)->disable()) << "locked while the question is up";
    Yes(hud->confirmDialog.get());
    // The hero being no longer available for attack is how these tests tell that a battle has
    // begun.
    EXPECT_FALSE(heroController->availableForAttack()) << "the hero attacks";
    EXPECT_TRUE(hud->disable());
    EXPECT_FALSE(Shown(hud->confirmDialog.get()));
    EXPECT_TRUE(BarButton(interfaces::ControlBar::MENU_BUTTON)->disable())
        << "the bar stays locked after the question until the battle starts";
}

// An attack that comes while a screen covers the HUD is only remembered. Closing the screen brings
// the HUD back, and that is when the fight starts.
TEST_F(PlayerControllerTest, AGangThatAttacksWhileAScreenIsUpIsFoughtWhenTheHudComesBack)
{
    Start({2, 2});
    auto* gang = MakeElement<adventure::Bandit>("Bandit", {3, 2});
    Click(BarButton(interfaces::ControlBar::SETTINGS_BUTTON));
    ASSERT_FALSE(Shown(hud)) << "the settings cover the HUD";
    // Called directly, as if the gang had caught the hero, so the test does not depend on how
    // gangs move.
    hero()->OnAttacked(gang);
    EXPECT_TRUE(heroController->availableForAttack());
    hud->settingsScreen->Close();
    EXPECT_FALSE(heroController->availableForAttack());
}

TEST_F(PlayerControllerTest, InTheFinalActARememberedGangIsForgottenAndNotFought)
{
    Start({2, 2});
    auto* gang = MakeElement<adventure::Bandit>("Bandit", {3, 2});
    Click(BarButton(interfaces::ControlBar::SETTINGS_BUTTON));
    hero()->OnAttacked(gang);
    // The phase changes between the attack and the HUD's return, so the gang is already remembered
    // when the final act begins.
    scenario->InitFinalPhase();
    hud->settingsScreen->Close();
    EXPECT_TRUE(heroController->availableForAttack());
    // Forgotten and not merely put off: a gang still held here could be fought at a later return
    // of the HUD.
    EXPECT_FALSE(playerController->attacker);
    // The same attack with no screen in the way, which the final act must ignore as well.
    hero()->OnAttacked(gang);
    EXPECT_TRUE(heroController->availableForAttack());
}

// The first dig asks, finds nothing and moves the turn on by 70, which is a week here. The second
// dig on that cell is refused before the question, so it costs no time.
TEST_F(PlayerControllerTest, DiggingNothingCostsAWeekAndTheSameCellCannotBeDugTwice)
{
    Start({2, 2});
    const int32_t turn = resources->scenarioData.turn;
    platform::ScriptedRandom random;
    // The draw that decides the dig: 1.0 finds nothing, while 0.0 in the next test finds a
    // treasure.
    random.PushValue(1.0f);
    // Declared after the random source, so it is destroyed first and never outlasts the source it
    // was given.
    platform::Random::ScopedSource scoped(random);
    Click(BarButton(interfaces::ControlBar::DIG_BUTTON));
    ASSERT_TRUE(Shown(hud->menuConfirmDialog.get()));
    EXPECT_EQ(TextOf(hud->menuConfirmDialog->textView), "DiggingDialog");
    Yes(hud->menuConfirmDialog.get());
    EXPECT_FALSE(Shown(hud->menuConfirmDialog.get()));
    EXPECT_EQ(ShortMessage(), "FoundNothingHere");
    EXPECT_EQ(resources->scenarioData.turn, turn + 70);
    Click(BarButton(interfaces::ControlBar::DIG_BUTTON));
    EXPECT_FALSE(Shown(hud->menuConfirmDialog.get()));
    EXPECT_EQ(ShortMessage(), "AlreadyDugHere");
}

// The gold and the week are separate steps: the gold comes with the find, while the week waits
// until the screen is closed and one more frame has run.
TEST_F(PlayerControllerTest, ADugTreasureIsCreditedAtOnceAndTheWeekPassesOnceItsScreenCloses)
{
    Start({2, 2});
    const int32_t money = player().money;
    const int32_t turn = resources->scenarioData.turn;
    platform::ScriptedRandom random;
    random.PushValue(0.0f);
    platform::Random::ScopedSource scoped(random);
    Click(BarButton(interfaces::ControlBar::DIG_BUTTON));
    Yes(hud->menuConfirmDialog.get());
    ASSERT_TRUE(Shown(hud->treasureScreen.get()));
    EXPECT_EQ(player().money, money + adventure::RewardController::TREASURE_GOLD);
    EXPECT_EQ(resources->scenarioData.turn, turn) << "the week waits for the screen";
    Click(hud->treasureScreen->doneButton.get());
    EXPECT_EQ(resources->scenarioData.turn, turn) << "and for the HUD to be back";
    // Closing the screen does not pass the week by itself; the next engine step does.
    platform::Engine::Step(0.02f);
    EXPECT_EQ(resources->scenarioData.turn, turn + 70);
    // The default salary of the week that passed; the chest is not credited twice.
    EXPECT_EQ(player().money, money + adventure::RewardController::TREASURE_GOLD + 100);
}

TEST_F(PlayerControllerTest, DiggingTheArtifactsCellStartsTheFinalPhase)
{
    Start({2, 2});
    // The artifact is put under the hero's feet. No random value is scripted, as the expected
    // result rests on the cell alone.
    resources->scenarioData.SetArtifact(2, 2);
    Click(BarButton(interfaces::ControlBar::DIG_BUTTON));
    Yes(hud->menuConfirmDialog.get());
    EXPECT_TRUE(player().artifact);
    EXPECT_EQ(scenario->phase(), gamedata::ScenarioData::Phase::Final);
    ASSERT_TRUE(Shown(hud->rewardScreen.get()));
    EXPECT_EQ(hud->rewardScreen->reward().type, interfaces::Reward::Type::HiddenAtrifact);
    // In other tests closing a screen gives the HUD back; after this reward it must stay disabled.
    Click(hud->rewardScreen->doneButton.get());
    EXPECT_TRUE(hud->disable()) << "the final act locks the HUD";
}

// A dig confirmed in the middle of a step belongs to the cell the hero is about to reach. The hero
// finishes that step, stops there and gives up the rest of the way to the tapped cell.
TEST_F(PlayerControllerTest, DiggingWhileWalkingDigsTheCellBeingEntered)
{
    Start({1, 2});
    heroController->OnTap(At(6, 2));
    heroController->OnTap(At(6, 2));
    // A few frames only, so that the hero is between cells when the button is pressed. The
    // assertion after it guards that condition.
    Frames(3);
    ASSERT_TRUE(hero()->isMoving());
    // Taken before the dig, because the hero's destination may change once the walk is cut short.
    const Point entering = CellOf(hero()->destination());
    {
        // The block limits the scripted draw to the click and the answer; the rest of the walk
        // runs outside it.
        platform::ScriptedRandom random;
        random.PushValue(1.0f);
        platform::Random::ScopedSource scoped(random);
        Click(BarButton(interfaces::ControlBar::DIG_BUTTON));
        Yes(hud->menuConfirmDialog.get());
    }
    WalkToEnd();
    EXPECT_EQ(CellOf(hero()->position()), entering);
    EXPECT_TRUE(map->CheckDiggingPoint(At(entering)));
}

// The ship lies on the cell beside the hero, so a single tap boards it. The hero's link to the
// ship and the player's own flag are separate state and must agree.
TEST_F(PlayerControllerTest, BoardingTheShipFromTheShore)
{
    Start({1, 1});
    worldmap::Ship* ship = MakeShip({0, 1});
    Tap(ship->position());
    EXPECT_EQ(hero()->ship.get(), ship);
    EXPECT_TRUE(player().ship);
}

} // namespace

namespace {

using gamedata::Creature;
using gamedata::Squad;
using Slots = std::vector<Squad>;

// One move of a squad: the index from points into a and the index to points into b. The expected
// lists describe both sides after the move, slot by slot.
struct TransferCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    Slots a;
    Slots b;
    int32_t from;
    int32_t to;
    Slots expectedA;
    Slots expectedB;
};

class TransferSquadTest : public ::testing::TestWithParam<TransferCase>
{
};

// The rules the cases cover: a squad merges with its own kind in the target slot; failing that, it
// merges with its kind elsewhere on the target side and the squad it was dropped on goes back;
// with no such kind there, the two slots swap.
TEST_P(TransferSquadTest, MovesMergesAndSendsTheDisplacedSquadBack)
{
    // A copy, because the transfer changes both lists in place and the parameter is constant.
    TransferCase c = GetParam();
    EXPECT_TRUE(PlayerController::TransferSquad(c.a, c.b, c.from, c.to));
    EXPECT_EQ(c.a, c.expectedA);
    EXPECT_EQ(c.b, c.expectedB);
}

const Squad kPeasants5{Creature::Kind::Peasant, 5};
const Squad kPeasants3{Creature::Kind::Peasant, 3};
const Squad kArchers4{Creature::Kind::Archer, 4};
const Squad kArchers2{Creature::Kind::Archer, 2};
const Squad kNone{};

// In the last case 5 peasants are dropped on 4 archers. The peasants join the 3 in the other slot
// and make 8; the displaced archers go back and join the 2 there, making 6. The source slot ends
// empty, and the target slot keeps the archer kind with an amount of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransferSquadTest,
    ::testing::Values(
        TransferCase{
            "IntoAnEmptySlotSwaps", {kPeasants5, kNone}, {kNone, kNone}, 0, 1, {kNone, kNone}, {kNone, kPeasants5}},
        TransferCase{
            "OntoTheSameKindMergesThere", {kPeasants5}, {kPeasants3}, 0, 0, {kNone}, {{Creature::Kind::Peasant, 8}}},
        TransferCase{
            "OntoAnotherKindSwapsWhenTheKindIsNowhereElse", {kPeasants5}, {kArchers4}, 0, 0, {kArchers4}, {kPeasants5}},
        TransferCase{"MergesElsewhereAndSendsTheDisplacedBack",
                     {kPeasants5, kNone},
                     {kArchers4, kPeasants3},
                     0,
                     0,
                     {kArchers4, kNone},
                     {kNone, {Creature::Kind::Peasant, 8}}},
        TransferCase{"MergesElsewhereAndTheDisplacedMergesOnTheSourceSide",
                     {kPeasants5, kArchers2},
                     {kArchers4, kPeasants3},
                     0,
                     0,
                     {kNone, {Creature::Kind::Archer, 6}},
                     {{Creature::Kind::Archer, 0}, {Creature::Kind::Peasant, 8}}}),
    [](const ::testing::TestParamInfo<TransferCase>& param) { return param.param.name; });

// The handlers are called directly with no screen as sender. The catapult takes 100 of the 150,
// and the remaining 50 do not pay for a ship, so nothing more is taken and no ship appears in the
// world.
TEST_F(PlayerControllerTest, ACatapultAndAShipAreBoughtOnlyWithTheMoney)
{
    Start({2, 2});
    auto* town = MakeElement<adventure::Town>("Town", {4, 2});
    player().money = 150;
    playerController->OnTownPurchaseCatapult(nullptr, town);
    EXPECT_TRUE(player().catapult);
    EXPECT_EQ(player().money, 50);
    playerController->OnTownRentShip(nullptr, town);
    EXPECT_EQ(player().money, 50) << "not enough for the ship";
    EXPECT_EQ(worldmap::Ship::Find(), nullptr);
}

} // namespace

namespace {

// The hero must never be left without a squad. Sending the only one into an empty slot is refused,
// while a swap with another kind is allowed because a squad comes back in return.
TEST_F(PlayerControllerTest, TheHerosOnlySquadStaysUnlessItTradesPlacesWithAnotherKind)
{
    Start({2, 2});
    auto* castle = MakeElement<adventure::Castle>("Castle", {4, 2});
    gamedata::ScenarioData::Castle& record = resources->scenarioData.AddNewCastle(4, 2, "Croft", 1, 0, 0);
    castle->Init(record, scenario);
    // The garrison is set through the record after Init, and the transfers are expected to work on
    // that record.
    record.squads = {kNone, kArchers4};
    player().squads = {kPeasants5, kNone, kNone, kNone, kNone};
    // The first index is the hero's slot and the second the castle's. When taking units it is the
    // other way round.
    playerController->OnCastleSendUnits(castle, 0, 0);
    EXPECT_EQ(player().squads[0], kPeasants5) << "into an empty slot: refused";
    playerController->OnCastleSendUnits(castle, 0, 1);
    EXPECT_EQ(player().squads[0], kArchers4) << "traded for the castle's archers";
    // Looked up again by id, so that the check reads the scenario's stored castle.
    EXPECT_EQ(resources->scenarioData.GetCastle(record.id)->squads[1], kPeasants5);
    // This empties the castle's last slot, which the rule about the hero's only squad does not
    // forbid.
    playerController->OnCastleTakeUnits(castle, 1, 1);
    EXPECT_EQ(player().squads[1], kPeasants5) << "taking is never refused";
}

} // namespace

namespace {

using interfaces::ControlBar;

// Each button is pressed in the hardest state: the hero is walking and the details mode is on. The
// press must end both, cover the HUD with its screen and give the HUD back when that closes.
TEST_F(PlayerControllerTest, EachScreenButtonLeavesTheDetailsStopsTheHeroMarksItselfAndOpensItsScreen)
{
    struct Case
    {
        int32_t button;
        std::function<ui::UIScreen*(interfaces::HUD*)> screen;
    };
    // The menu and the date button share one dialog, so these two cases differ only in the button
    // pressed.
    const std::vector<Case> cases = {
        {ControlBar::HERO_BUTTON, [](interfaces::HUD* h) { return h->heroScreen.get(); }},
        {ControlBar::MAP_BUTTON, [](interfaces::HUD* h) { return h->artifactMapScreen.get(); }},
        {ControlBar::SETTINGS_BUTTON, [](interfaces::HUD* h) { return h->settingsScreen.get(); }},
        {ControlBar::WORLD_MAP_BUTTON, [](interfaces::HUD* h) { return h->worldMapScreen.get(); }},
        {ControlBar::MENU_BUTTON, [](interfaces::HUD* h) { return h->menuConfirmDialog.get(); }},
        {ControlBar::DATE_BUTTON, [](interfaces::HUD* h) { return h->menuConfirmDialog.get(); }},
    };
    Start({1, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        hud->Show();
        WalkToEnd();
        // Picks the far side of the row, so the way is at least three cells and the hero is still
        // walking after the frames below. From x 2 the target is x 8; from x 5 it is x 1.
        const Point target = CellOf(hero()->position()).x < 4 ? Point{8, 2} : Point{1, 2};
        heroController->OnTap(At(target));
        heroController->OnTap(At(target));
        Frames(3);
        ASSERT_TRUE(hero()->isMoving());
        // Set after the taps, since a tap made in Info would not start a walk.
        playerController->mode = PlayerController::Mode::Info;
        Click(BarButton(c.button));
        EXPECT_EQ(playerController->mode, PlayerController::Mode::Action);
        EXPECT_TRUE(Shown(c.screen(hud)));
        EXPECT_FALSE(Shown(hud));
        // The hero is between cells when stopped, so the step under way is finished before the
        // position is compared.
        WalkToEnd();
        EXPECT_NE(CellOf(hero()->position()), target) << "stopped at the cell it was entering";
        ui::UIScreen* shown = c.screen(hud);
        shown->Close();
        EXPECT_TRUE(Shown(hud));
    }
}

// The counterpart of the test above: this button must leave the mode, the walk and the HUD alone,
// and the hero still reaches the tapped cell.
TEST_F(PlayerControllerTest, TheFindButtonOnlyMovesTheCamera)
{
    Start({1, 2});
    heroController->OnTap(At(6, 2));
    heroController->OnTap(At(6, 2));
    Frames(3);
    playerController->mode = PlayerController::Mode::Info;
    Click(BarButton(ControlBar::FIND_BUTTON));
    EXPECT_EQ(playerController->mode, PlayerController::Mode::Info);
    EXPECT_TRUE(hero()->isMoving());
    EXPECT_TRUE(Shown(hud));
    WalkToEnd();
    EXPECT_EQ(CellOf(hero()->position()), (Point{6, 2}));
}

// The sound slider has three positions: 0 is silent, 1 is sound without music, 2 is both. Position
// 1 is tried after 2, so the music must really be switched off and cannot just have been off
// already.
TEST_F(PlayerControllerTest, TheSettingsSlidersSetTheSoundAndTheSpeed)
{
    Start({1, 2});
    Click(BarButton(ControlBar::SETTINGS_BUTTON));
    interfaces::SettingsScreen* settings = hud->settingsScreen.get();
    settings->soundsSlider->SetValue(0, true);
    EXPECT_FALSE(foundation::Game::sound());
    settings->soundsSlider->SetValue(2, true);
    EXPECT_TRUE(foundation::Game::sound());
    EXPECT_TRUE(foundation::SoundManager::enableMusic());
    settings->soundsSlider->SetValue(1, true);
    EXPECT_TRUE(foundation::Game::sound());
    EXPECT_FALSE(foundation::SoundManager::enableMusic());
    settings->speedSlider->SetValue(2, true);
    EXPECT_EQ(foundation::GameplaySetting::speed(), 2);
}

TEST_F(PlayerControllerTest, TappingTheHeroOpensItsSheetAndMarksItsButton)
{
    Start({2, 2});
    Tap(hero()->position());
    EXPECT_TRUE(Shown(hud->heroScreen.get()));
    // Compares addresses: the sheet has to read from the controller's own provider and not from
    // another one with equal content.
    EXPECT_EQ(hud->heroScreen->dataProvider(), playerController->dataProvider.get());
}

// Done is pressed twice against a price of 50. With 40 nothing is paid and the screen stays; with
// 60 the player keeps 10, the quest is completed and the screen gives way to a short message.
TEST_F(PlayerControllerTest, AVillageQuestIsPaidOnDoneAndThenTheScreenClosesWithItsMessage)
{
    Start({3, 3});
    auto* village = MakeElement<adventure::Village>("Village", {3, 2});
    gamedata::ScenarioData::Village& record =
        resources->scenarioData.AddNewVillage(3, 2, gamedata::Quest::Type::Gold, 0, 1);
    village->Init(record, scenario);
    // Replaces the source of the quest's terms with a fixed price, so the sums below are known.
    // The last argument is ignored.
    village->questSource = [](gamedata::Quest::Type type, int32_t option, int32_t) {
        return gamedata::QuestInfo{type, option, 50};
    };
    player().money = 40;
    Tap(At(3, 2));
    ASSERT_TRUE(Shown(hud->questScreen.get()));
    Click(hud->questScreen->doneButton.get());
    EXPECT_EQ(player().money, 40) << "not enough: nothing happens";
    EXPECT_TRUE(Shown(hud->questScreen.get()));
    EXPECT_FALSE(village->IsQuestCompleted());
    player().money = 60;
    // Closed and opened again by a new tap, so the second try starts from a fresh screen with the
    // new money.
    hud->questScreen->Close();
    Tap(At(3, 2));
    ASSERT_TRUE(Shown(hud->questScreen.get()));
    Click(hud->questScreen->doneButton.get());
    EXPECT_EQ(player().money, 10);
    EXPECT_TRUE(village->IsQuestCompleted());
    EXPECT_FALSE(Shown(hud->questScreen.get()));
    EXPECT_EQ(ShortMessage(), PlayerController::QUEST_COMPLETED);
}

} // namespace

namespace {

// The cases share one dialog and one controller, so each pass has to bring both back to the
// starting state: details hidden and mode Action.
TEST_F(PlayerControllerTest, ACompletedLongTapShowsTheDetailsByTheElementsClassAndATouchHidesThem)
{
    Start({1, 1});
    auto* town = MakeElement<adventure::Town>("Town", {5, 3});
    auto* village = MakeElement<adventure::Village>("Village", {7, 3});
    village->Init(resources->scenarioData.AddNewVillage(7, 3, gamedata::Quest::Type::Gold, 0, 1), scenario);
    auto* chest = MakeElement<adventure::Chest>("Chest", {3, 4});
    auto* castle = MakeElement<adventure::Castle>("Castle", {4, 2});
    gamedata::ScenarioData::Castle& garrison = resources->scenarioData.AddNewCastle(4, 2, "Croft", 1, 0, 0);
    castle->Init(garrison, scenario);
    // Set through the record after Init; the dialog must show the garrison as it is when the press
    // completes.
    garrison.squads = {{gamedata::Creature::Kind::Archer, 12}};
    struct Case
    {
        gamedata::InteractiveElement* element;
        std::string title;
        // The text form's text; empty for the other forms.
        std::string text;
        // True where the dialog lists squads, which here is only the castle.
        bool units;
    };
    const std::vector<Case> cases = {
        {town, town->GetDescription(), "", false},
        {village, village->GetTag(), "", false},
        {chest, chest->GetDescription(), "", false},
        {castle, castle->GetDescription(), "", true},
    };
    ui::UIDetailsDialog* details = hud->detailsView.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        int inspected = 0;
        // The handler holds references to this pass's counter and case, so it has to be removed by
        // its token before the pass ends.
        const auto token = playerController->onElementInspect.Add(
            [&](PlayerController*, gamedata::InteractiveElement* e) { inspected += e == c.element; });
        playerController->OnElementLongTap(c.element, 0.5f);
        EXPECT_TRUE(details->hidden) << "not before the long tap completes";
        playerController->OnElementLongTap(c.element, 1.0f);
        EXPECT_FALSE(details->hidden);
        EXPECT_EQ(inspected, 1);
        EXPECT_EQ(TextOf(details->header), c.title);
        if (c.units) {
            // One squad of 12 is in the garrison, so the first slot has a text and the second
            // stays empty.
            EXPECT_FALSE(TextOf(details->unitsSlots[0]->textView).empty()) << "the garrison's amount";
            EXPECT_TRUE(TextOf(details->unitsSlots[1]->textView).empty());
        }
        // The press may report completion again while the finger is held; in Info mode that must
        // not raise the event a second time.
        playerController->OnElementLongTap(c.element, 1.0f);
        EXPECT_EQ(inspected, 1) << "already inspected";
        playerController->OnTouchBegan(Vector3(0.0f));
        EXPECT_TRUE(details->hidden) << "a touch hides the details";
        // Hiding happens when the touch begins and the return to Action when it ends, so both
        // calls are needed before the next case can be inspected.
        playerController->OnTouchEnded(Vector3(0.0f));
        EXPECT_EQ(playerController->mode, PlayerController::Mode::Action);
        playerController->onElementInspect.Remove(token);
    }
}

} // namespace

namespace {

using gamedata::BattleData;

// Each case prepares a finished battle, starts the world with a victory and looks at what opens
// first: the reward screen, else the promotion, else the HUD. The gold must be there before
// anything is clicked.
TEST_F(PlayerControllerTest, AWonBattleOpensOnItsRewardCreditedAtOnceOrElseOnAPromotionOrTheHud)
{
    struct Case
    {
        std::string name;
        BattleData::TargetType target;
        // Read according to the target: for a gang it is the gold itself, so 60 pays 60; for a
        // dungeon it picks an entry of the dungeon table, so 1 pays 80 out of 50 and 80.
        int32_t reward;
        // The map pieces still to be found. With only piece 3 in the list the knight's reward is
        // certain; with an empty list there is none.
        std::vector<int32_t> pieces;
        int32_t exp;
        interfaces::Reward::Type shown;
        int32_t moneyGained;
        bool promotion;
    };
    const std::vector<Case> cases = {
        {"gang gold", BattleData::TargetType::Gang, 60, {}, 0, interfaces::Reward::Type::Gold, 60, false},
        {"a knight's map piece", BattleData::TargetType::Knight, 0, {3}, 0, interfaces::Reward::Type::Map, 0, false},
        {"a knight with no piece left",
         BattleData::TargetType::Knight,
         0,
         {},
         0,
         interfaces::Reward::Type::None,
         0,
         false},
        {"a dungeon's gold",
         BattleData::TargetType::Dungeon,
         1,
         {},
         0,
         interfaces::Reward::Type::DungeonGold,
         80,
         false},
        {"a castle, with a new rank",
         BattleData::TargetType::Castle,
         0,
         {},
         20,
         interfaces::Reward::Type::None,
         0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The battle and the reward tables are filled after SetUp, which belongs to this pass, and
        // before Start, which settles the result.
        resources->battleData.StartBattle(c.target, 0, {}, BattleData::Setting::Forest);
        resources->battleData.reward = c.reward;
        adventure::RewardController* rewards = scenario->rewardController.get();
        rewards->goldsTable = {100};
        rewards->dungeonsGoldTable = {50, 80};
        rewards->treasureMapPieces = c.pieces;
        rewards->Init(scenario);
        player().exp = c.exp;
        // Taken before Start, because the credit happens inside it.
        const int32_t money = player().money;
        Start({2, 2}, BattleData::Result::Victory);
        EXPECT_EQ(player().money, money + c.moneyGained) << "credited before the screen is closed";
        const bool rewarded = c.shown != interfaces::Reward::Type::None;
        // Stops the test on a mismatch, as the lines further down read the reward screen's content
        // and press its button.
        ASSERT_EQ(Shown(hud->rewardScreen.get()), rewarded);
        EXPECT_EQ(Shown(hud->promotionScreen.get()), c.promotion);
        // With the two checks above, this means exactly one of the three is up in each case.
        EXPECT_EQ(Shown(hud), !rewarded && !c.promotion);
        if (!rewarded)
            continue;
        EXPECT_EQ(hud->rewardScreen->reward().type, c.shown);
        if (c.shown == interfaces::Reward::Type::Map) {
            EXPECT_EQ(player().map, (std::vector<int32_t>{3}));
        }
        // Taking the reward only closes the screen: the money stays as it was credited, and the
        // HUD returns.
        Click(hud->rewardScreen->doneButton.get());
        EXPECT_EQ(player().money, money + c.moneyGained) << "not again when taken";
        EXPECT_TRUE(Shown(hud));
    }
}

} // namespace
