#include <gtest/gtest.h>

#include <string>

#include "adventure/Castle.h"
#include "adventure/Gang.h"
#include "adventure/Town.h"
#include "adventure/Treasure.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "tests/adventure/AdventureFixture.h"
#include "ui/UITouch.h"
#include "worldmap/InteractiveElementController.h"

using namespace adventure_testing;
using adventure::PlayerController;
using gamedata::BattleData;

namespace {

// The player controller on a hand-built world, with the map's touch layer reading taps through the world camera
// and the HUD's dialogs as stand-ins.
class PlayerControllerTest : public AdventureTest
{
protected:
    void SetUp() override
    {
        AdventureTest::SetUp();
        MakeWorld({"..........", ".gggggggg.", ".gggggggg.", ".gggggggg.", ".gggggggg.", ".........."});
        auto* ground = platform::Node::Create("Ground")->AddComponent<platform::RectCollider>();
        ground->size = platform::Vector2(200.0f);
        ground->node()->SetLocalPosition(Vector3(0.0f, 0.0f, 1.0f));
        layer = platform::Node::Create("Touch Layer")->AddComponent<worldmap::InteractiveElementController>();
        layer->size = platform::Vector2(4096.0f);
        layer->gameCamera = camera->gameCamera;
        playerController->elementsController = layer;
        playerController->hud = platform::Node::Create("HUD")->AddComponent<adventure::HudStandIn>();
        playerController->messageDialog = Dialog<adventure::MessageDialogStandIn>("Message");
        playerController->capitalScreen = Dialog<adventure::MessageDialogStandIn>("Capital");
        playerController->messageView = Dialog<adventure::MessageDialogStandIn>("Short");
        playerController->confirmDialog = Dialog<adventure::ConfirmDialogStandIn>("Confirm");
        playerController->menuConfirmDialog = Dialog<adventure::ConfirmDialogStandIn>("Menu");
        playerController->treasureScreen = Dialog<adventure::ScreenStandIn>("Treasure");
        playerController->rewardScreen = Dialog<adventure::ScreenStandIn>("Reward");
        playerController->locationScreen = Dialog<adventure::ScreenStandIn>("Location");
        scenario->rewardController = platform::Node::Create("Rewards")->AddComponent<adventure::RewardController>();
        resources->scenarioData.initiated = true;
        platform::Engine::Step(0.02f);
    }

    template <class T> static T* Dialog(const std::string& name)
    {
        return platform::Node::Create(name)->AddComponent<T>();
    }

    adventure::Hero* Start(Point cell, BattleData::Result result = BattleData::Result::None)
    {
        player().SetMapLocation(cell);
        playerController->Init(scenario, result);
        platform::Engine::Step(0.02f);
        return hero();
    }

    // A finger down and up on a world point, a frame apart, through the touch layer.
    void Tap(Vector3 point)
    {
        const Vector3 screen = camera->gameCamera->WorldToScreenPoint(point);
        const platform::Vector2 at(screen.x, screen.y);
        layer->SetEvent(
            ui::UITouch(0, platform::Ray(), platform::TouchPhase::Began, at, platform::Vector2(0.0f), 0.0f, 1.0f));
        platform::Engine::Step(0.02f);
        layer->SetEvent(
            ui::UITouch(0, platform::Ray(), platform::TouchPhase::Ended, at, platform::Vector2(0.0f), 0.0f, 1.0f));
    }

    template <class T> T* MakeElement(const std::string& name, Point cell)
    {
        platform::Node* node = platform::Node::Create(name);
        node->SetPosition(At(cell));
        T* element = node->AddComponent<T>();
        if constexpr (std::is_base_of_v<gamedata::Unit, T>) {
            element->movement = node->AddComponent<grid::Movement>();
            element->Unit::Init();
        } else {
            element->RegisterElement();
        }
        return element;
    }

    worldmap::InteractiveElementController* layer = nullptr;
};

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
    playerController->OnElementLongTap(sign, 1.0f);
    EXPECT_EQ(inspected, 1);
    EXPECT_EQ(playerController->mode, PlayerController::Mode::Info);
    int set = 0;
    playerController->onHeroPathSet.Add([&](PlayerController*, adventure::Hero*) { ++set; });
    Tap(At(4, 1));
    EXPECT_EQ(set, 0);
    EXPECT_EQ(playerController->mode, PlayerController::Mode::Action) << "the touch's end returns to Action";
}

TEST_F(PlayerControllerTest, AChestIsCreditedAndRemovedBeforeItsScreenShows)
{
    Start({1, 1});
    auto* chest = MakeElement<adventure::Chest>("Chest", {3, 1});
    gamedata::ScenarioData::Treasure& record = resources->scenarioData.AddNewTreasure(3, 1, 0);
    chest->Init(record);
    const int32_t money = player().money;
    Tap(At(3, 1));
    Tap(At(3, 1));
    WalkToEnd();
    ASSERT_TRUE(playerController->treasureScreen->shown);
    EXPECT_EQ(playerController->treasureScreen->tag, "Chest");
    EXPECT_EQ(player().money, money + adventure::RewardController::TREASURE_GOLD) << "before the screen is closed";
    EXPECT_TRUE(resources->scenarioData.treasures.empty());
    EXPECT_EQ(platform::FindFirst<adventure::Chest>(), nullptr);
    playerController->treasureScreen->Take();
    EXPECT_EQ(player().money, money + adventure::RewardController::TREASURE_GOLD);
    EXPECT_FALSE(playerController->treasureScreen->shown);
}

TEST_F(PlayerControllerTest, ACastleOfTheVillainsWithoutACatapultOnlyTellsSo)
{
    // Standing at the castle's gate, the cell below it.
    Start({3, 3});
    auto* castle = MakeElement<adventure::Castle>("Castle", {3, 2});
    gamedata::ScenarioData::Castle& record = resources->scenarioData.AddNewCastle(3, 2, "Croft", 1, 0, 0);
    castle->Init(record, scenario);
    Tap(At(3, 2));
    EXPECT_TRUE(playerController->messageDialog->shown);
    EXPECT_EQ(playerController->messageDialog->text, "CastleNoCatapult");
    EXPECT_FALSE(playerController->confirmDialog->shown);

    player().catapult = true;
    playerController->messageDialog->Close();
    Tap(At(3, 2));
    ASSERT_TRUE(playerController->confirmDialog->shown);
    playerController->confirmDialog->Confirm();
    EXPECT_FALSE(heroController->availableForAttack()) << "the hero attacks";
    EXPECT_TRUE(playerController->hud->disable);
}

TEST_F(PlayerControllerTest, AGangThatAttacksWhileAScreenIsUpIsFoughtWhenTheHudComesBack)
{
    Start({2, 2});
    auto* gang = MakeElement<adventure::Bandit>("Bandit", {3, 2});
    playerController->hud->Cover();
    hero()->OnAttacked(gang);
    EXPECT_TRUE(heroController->availableForAttack());
    playerController->hud->Show();
    EXPECT_FALSE(heroController->availableForAttack());
}

TEST_F(PlayerControllerTest, InTheFinalActARememberedGangIsForgottenAndNotFought)
{
    Start({2, 2});
    auto* gang = MakeElement<adventure::Bandit>("Bandit", {3, 2});
    playerController->hud->Cover();
    hero()->OnAttacked(gang);
    scenario->InitFinalPhase();
    playerController->hud->Show();
    EXPECT_TRUE(heroController->availableForAttack());
    EXPECT_FALSE(playerController->attacker);
    hero()->OnAttacked(gang);
    EXPECT_TRUE(heroController->availableForAttack());
}

TEST_F(PlayerControllerTest, DiggingNothingCostsAWeekAndTheSameCellCannotBeDugTwice)
{
    Start({2, 2});
    const int32_t turn = resources->scenarioData.turn;
    platform::ScriptedRandom random;
    random.PushValue(1.0f);
    platform::Random::ScopedSource scoped(random);
    playerController->OnDigButtonClicked();
    ASSERT_TRUE(playerController->menuConfirmDialog->shown);
    EXPECT_EQ(playerController->menuConfirmDialog->text, "DiggingDialog");
    playerController->menuConfirmDialog->Confirm();
    EXPECT_EQ(playerController->messageView->text, "FoundNothingHere");
    EXPECT_EQ(resources->scenarioData.turn, turn + 70);
    playerController->menuConfirmDialog->Close();
    playerController->OnDigButtonClicked();
    EXPECT_FALSE(playerController->menuConfirmDialog->shown);
    EXPECT_EQ(playerController->messageView->text, "AlreadyDugHere");
}

TEST_F(PlayerControllerTest, ADugTreasureIsCreditedAtOnceAndTheWeekPassesOnceItsScreenCloses)
{
    Start({2, 2});
    const int32_t money = player().money;
    const int32_t turn = resources->scenarioData.turn;
    platform::ScriptedRandom random;
    random.PushValue(0.0f);
    platform::Random::ScopedSource scoped(random);
    playerController->OnDigButtonClicked();
    playerController->menuConfirmDialog->Confirm();
    ASSERT_TRUE(playerController->treasureScreen->shown);
    EXPECT_EQ(playerController->treasureScreen->tag, "Chest");
    EXPECT_EQ(player().money, money + adventure::RewardController::TREASURE_GOLD);
    EXPECT_EQ(resources->scenarioData.turn, turn) << "the week waits for the screen";
    playerController->treasureScreen->Take();
    platform::Engine::Step(0.02f);
    EXPECT_EQ(resources->scenarioData.turn, turn + 70);
    EXPECT_EQ(player().money, money + adventure::RewardController::TREASURE_GOLD);
}

TEST_F(PlayerControllerTest, DiggingTheArtifactsCellStartsTheFinalPhase)
{
    Start({2, 2});
    resources->scenarioData.SetArtifact(2, 2);
    playerController->OnDigButtonClicked();
    playerController->menuConfirmDialog->Confirm();
    EXPECT_TRUE(player().artifact);
    EXPECT_EQ(scenario->phase(), gamedata::ScenarioData::Phase::Final);
    EXPECT_TRUE(playerController->rewardScreen->shown);
}

TEST_F(PlayerControllerTest, DiggingWhileWalkingDigsTheCellBeingEntered)
{
    Start({1, 2});
    heroController->OnTap(At(6, 2));
    heroController->OnTap(At(6, 2));
    Frames(3);
    ASSERT_TRUE(hero()->isMoving());
    const Point entering = CellOf(hero()->destination());
    {
        platform::ScriptedRandom random;
        random.PushValue(1.0f);
        platform::Random::ScopedSource scoped(random);
        playerController->OnDigButtonClicked();
        playerController->menuConfirmDialog->Confirm();
    }
    WalkToEnd();
    EXPECT_EQ(CellOf(hero()->position()), entering);
    EXPECT_TRUE(map->CheckDiggingPoint(At(entering)));
}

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

struct TransferCase
{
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

TEST_P(TransferSquadTest, MovesMergesAndSendsTheDisplacedSquadBack)
{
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

TEST_F(PlayerControllerTest, TheHerosOnlySquadStaysUnlessItTradesPlacesWithAnotherKind)
{
    Start({2, 2});
    auto* castle = MakeElement<adventure::Castle>("Castle", {4, 2});
    gamedata::ScenarioData::Castle& record = resources->scenarioData.AddNewCastle(4, 2, "Croft", 1, 0, 0);
    castle->Init(record, scenario);
    record.squads = {kNone, kArchers4};
    player().squads = {kPeasants5, kNone, kNone, kNone, kNone};
    playerController->OnCastleSendUnits(castle, 0, 0);
    EXPECT_EQ(player().squads[0], kPeasants5) << "into an empty slot: refused";
    playerController->OnCastleSendUnits(castle, 0, 1);
    EXPECT_EQ(player().squads[0], kArchers4) << "traded for the castle's archers";
    EXPECT_EQ(resources->scenarioData.GetCastle(record.id)->squads[1], kPeasants5);
    playerController->OnCastleTakeUnits(castle, 1, 1);
    EXPECT_EQ(player().squads[1], kPeasants5) << "taking is never refused";
}

} // namespace
