/*
 * Plays the end of the scenario from the start of a final line until the battle data is handed
 * over. The fixture wires one cut scene into both the success and the failure line; it brings the
 * villain out near his target, and he walks up and reports his arrival. The failure line leads on
 * to a battle with him, while the success line asks the player first and the answer picks the
 * battle. Tests step the engine until a condition holds, within a limit of frames. Build() has to
 * follow SetUp() or Restart(), since it wires scenario, HUD and villain afresh.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "adventure/Capital.h"
#include "adventure/CutScene.h"
#include "adventure/FallenKnight.h"
#include "adventure/FinalActLines.h"
#include "adventure/Morthane.h"
#include "adventure/PersonsManager.h"
#include "foundation/Effect.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "tests/adventure/BuildingFixture.h"
#include "tests/adventure/PlayerControllerHud.h"
#include "worldmap/ElementsSpawner.h"

using namespace adventure_testing;
using gamedata::BattleData;

namespace {

// The final act on a 14 x 10 island: the capital near the top with its gate below it, the villain's template in the
// scene's spawner, a portal, the HUD's dialogs as stand-ins, and the villain's person in the persons catalogue.
class FinalActTest : public BuildingTest
{
protected:
    void SetUp() override
    {
        BuildingTest::SetUp();
        Build();
    }

    static std::vector<std::string> Island()
    {
        return {"..............", ".gggggggggggg.", ".gggggggggggg.", ".gggggggggggg.", ".gggggggggggg.",
                ".gggggggggggg.", ".gggggggggggg.", ".gggggggggggg.", ".gggggggggggg.", ".............."};
    }

    // Wires the act in order of need: templates are registered before Load asks for them, and the
    // cut scene exists before both lines point to it. A test that wants another world calls
    // Restart() first.
    void Build(const std::vector<std::string>& rows = Island())
    {
        MakeWorld(rows);
        MakeServices();
        platform::SceneManager::Register("Battle", [](platform::Scene&) {});

        resources->scenarioData.AddCapital(6, 2, "Capital");
        capital = Make<adventure::Capital>("Capital", {6, 2});
        capital->Init(resources->scenarioData.capital);
        map->AddMapElement(capital);

        auto* persons = platform::Node::Create("Persons")->AddComponent<adventure::PersonsManager>();
        persons->morthane.name = "Morthane";
        // Seven kinds, so that an allowance of seven squads is not cut short by a lack of kinds.
        // Kind 0 is left out and given to the hero's own army in one test, where the first squad's
        // kind then tells whose army the player leads.
        persons->morthane.troops = {gamedata::Creature::Kind(1), gamedata::Creature::Kind(2),
                                    gamedata::Creature::Kind(3), gamedata::Creature::Kind(4),
                                    gamedata::Creature::Kind(6), gamedata::Creature::Kind(7),
                                    gamedata::Creature::Kind(8)};
        persons->morthane.squadsCounts = 2;
        persons->morthane.startResources = 600;
        persons->morthane.endResources = 600;
        resources->personsManager = persons;

        // Builds the villain by hand: he and his view share one Movement, so both follow the same
        // walk, and the view gets a single renderer, whose enabled flag a test reads to see
        // whether he is hidden.
        platform::Resources::RegisterTemplate("TestMorthane", [] {
            platform::Node* root = platform::Node::Create("Morthane");
            auto* villain = root->AddComponent<adventure::Morthane>();
            villain->movement = root->AddComponent<grid::Movement>();
            villain->movement->speed = 4.0f;
            platform::Node* model = platform::Node::Create("View", root);
            auto* look = model->AddComponent<adventure::FallenKnightView>();
            look->movement = villain->movement;
            look->renderers.emplace_back(model->AddComponent<platform::MeshRenderer>());
            villain->view = look;
            return root;
        });
        platform::Resources::RegisterTemplate("TestPortal", [] {
            platform::Node* root = platform::Node::Create("Portal");
            auto* effect = root->AddComponent<foundation::PortalEffect>();
            effect->time = 1.0f;
            effect->openTime = 0.5f;
            return root;
        });
        auto* spawner = platform::Node::Create("Spawner")->AddComponent<worldmap::ElementsSpawner>();
        spawner->elements.push_back({platform::Resources::Load("TestMorthane")->GetComponent<adventure::Morthane>(),
                                     platform::Node::Create("Units")});
        scenario->elementsSpawner = spawner;

        platform::Node* act = platform::Node::Create("Final Act");
        appear = act->AddComponent<adventure::CSMorthaneAppear>();
        appear->scenario = scenario;
        appear->portalEffect = platform::Resources::Load("TestPortal")->GetComponent<foundation::PortalEffect>();
        appear->optimalRange = 3;
        succeed = act->AddComponent<adventure::SucceedScenarioLine>();
        // Both lines share the one cut scene, so villain() finds him whichever line was started.
        succeed->morthaneAppear = appear;
        failed = act->AddComponent<adventure::FailedScenarioLine>();
        failed->morthaneAppear = appear;
        scenario->successLine = succeed;
        scenario->failedLine = failed;

        hud = adventure_testing::BuildBareHud();
        playerController->hud = hud;
        message = hud->messageDialog.get();
        question = hud->confirmDialog.get();
        resources->scenarioData.initiated = true;
        resources->scenarioData.phase = gamedata::ScenarioData::Phase::Final;
        // This frame comes last, when scenario, HUD and phase are already set.
        platform::Engine::Step(0.02f);
    }

    // Null until the cut scene has brought him out, so tests wait for him before they use the
    // pointer.
    adventure::Morthane* villain() { return appear->morthane.get(); }

    // Frames until pred holds; the villain's strike ends as soon as it starts, as its animation's end event would.
    bool RunUntil(const std::function<bool()>& pred, int frames = 400)
    {
        // The condition is checked before each step, so no frame runs if it already holds, and
        // once more after the last one. A frame is 0.05 s: the default of 400 makes 20 s, and 40
        // make 2 s.
        for (int i = 0; i < frames; ++i) {
            if (pred())
                return true;
            platform::Engine::Step(0.05f);
            if (adventure::Morthane* m = villain(); m && m->view)
                m->view->OnActionComplete();
        }
        return pred();
    }
    bool BattleHandedOff()
    {
        return RunUntil([this] { return resources->battleData.result == BattleData::Result::InProcess; });
    }
    // Distance in steps where a diagonal one counts as one: (5, 2) to (6, 3) is 1. A limit of 1
    // therefore accepts the eight cells around and the same cell.
    static int32_t Steps(Point a, Point b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

    adventure::Capital* capital = nullptr;
    adventure::CSMorthaneAppear* appear = nullptr;
    adventure::SucceedScenarioLine* succeed = nullptr;
    adventure::FailedScenarioLine* failed = nullptr;
    interfaces::HUD* hud = nullptr;
    interfaces::MessageDialog* message = nullptr;
    interfaces::ConfirmDialog* question = nullptr;
};

TEST_F(FinalActTest, TheFailedLineSendsTheHeroHomeLetsTheKingSpeakAndEndsInTheVillainsBattle)
{
    SpawnHero({11, 7});
    scenario->InitFailedLine();
    EXPECT_EQ(CellOf(hero()->position()), (Point{6, 3})) << "the hero stands at the capital's gate";
    ASSERT_TRUE(adventure_testing::Shown(message));
    EXPECT_EQ(adventure_testing::TextOf(message->dialogText), "KingDialog");
    // These 40 frames are 2 s, far more than the 0.25 s delay tested below, so it is the open
    // dialog that holds him back.
    EXPECT_FALSE(RunUntil([this] { return villain() != nullptr; }, 40)) << "nothing comes before the king is heard";

    adventure_testing::Click(message->doneButton.get());
    EXPECT_FALSE(adventure_testing::Shown(message));
    EXPECT_TRUE(adventure_testing::Shown(hud));
    platform::Engine::Step(0.2f);
    EXPECT_EQ(villain(), nullptr) << "the villain comes 0.25 s after the dialog";
    ASSERT_TRUE(RunUntil([this] { return villain() != nullptr; }, 40));
    const Point arrival = CellOf(villain()->position());
    EXPECT_LE(Steps(arrival, {6, 3}), 3);
    EXPECT_NE(arrival, (Point{6, 3})) << "not on the hero's own cell";

    ASSERT_TRUE(BattleHandedOff());
    EXPECT_LE(Steps(CellOf(villain()->position()), CellOf(hero()->position())), 1) << "struck from beside the hero";
    const BattleData& battle = resources->battleData;
    EXPECT_EQ(battle.targetType, BattleData::TargetType::Morthane);
    EXPECT_EQ(battle.setting, BattleData::Setting::Forest);
    EXPECT_FALSE(battle.targetSquads.empty());
}

// The answer to the villain's offer decides the battle; a fight against him takes the creep under him into account.
TEST_F(FinalActTest, TheVillainsOfferDecidesTheLastBattle)
{
    struct Case
    {
        const char* name;
        bool confirm;
        bool creep;
        BattleData::TargetType type;
        BattleData::Setting setting;
    };
    const std::vector<Case> cases{
        {"storm the capital", true, false, BattleData::TargetType::Capital, BattleData::Setting::Castle},
        {"fight the villain", false, false, BattleData::TargetType::Morthane, BattleData::Setting::Forest},
        {"fight the villain on creep", false, true, BattleData::TargetType::Morthane, BattleData::Setting::Creep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before ended in a battle, so each one starts from a new world and a newly wired
        // act.
        Restart();
        Build();
        if (c.creep) {
            std::vector<Point> all;
            for (int32_t x = 0; x < 14; ++x)
                for (int32_t y = 0; y < 10; ++y)
                    all.push_back({x, y});
            // All 140 cells get creep, so the test need not know which one he will stand on.
            map->SetCreep(all, 7);
        }
        player().squads = {gamedata::Squad(gamedata::Creature::Kind(0), 30)};
        SpawnHero({10, 7});
        scenario->InitSucceedLine();
        ASSERT_TRUE(RunUntil([this] { return adventure_testing::Shown(question); }));
        EXPECT_EQ(adventure_testing::TextOf(question->headerText), "Dialog");
        EXPECT_EQ(adventure_testing::TextOf(question->textView), "MorthaneDialog");
        EXPECT_LE(Steps(CellOf(villain()->position()), {10, 7}), 1) << "the offer is made beside the hero";
        // The battle must not have started while the question is open; otherwise the wait below
        // would pass without the answer having done anything.
        EXPECT_NE(resources->battleData.result, BattleData::Result::InProcess);

        if (c.confirm)
            adventure_testing::Click(question->confirmButton.get());
        else
            adventure_testing::Click(question->cancelButton.get());
        EXPECT_FALSE(adventure_testing::Shown(question));
        EXPECT_TRUE(adventure_testing::Shown(hud));
        ASSERT_TRUE(BattleHandedOff());
        const BattleData& battle = resources->battleData;
        EXPECT_EQ(battle.targetType, c.type);
        EXPECT_EQ(battle.setting, c.setting);
        if (c.confirm) {
            EXPECT_TRUE(camera->disableControl);
            EXPECT_FALSE(hero()->view->renderers[0]->enabled()) << "the hero's view is hidden";
            // He started beside the hero at (10, 7); the gate at (6, 3) lies below the capital's
            // own cell (6, 2).
            EXPECT_LE(Steps(CellOf(villain()->position()), {6, 3}), 1) << "the villain walked to the capital's gate";
            // The player leads the villain's army now, in exactly five slots.
            const std::vector<gamedata::Squad>& squads = player().squads;
            ASSERT_EQ(squads.size(), 5u);
            EXPECT_NE(squads[0].kind, gamedata::Creature::Kind(0));
            EXPECT_GT(squads[0].amount, 0);
        } else {
            EXPECT_EQ(player().squads[0].amount, 30) << "the hero keeps his army";
            EXPECT_EQ(battle.targetSquads.size(), 2u) << "the villain's person allows two squads";
        }
    }
}

// However many squads the villain's person allows, the hero taking his army leads exactly five slots.
TEST_F(FinalActTest, TheArmyTakenOverFillsExactlyFiveSlots)
{
    for (int32_t allowed : {1, 5, 7}) {
        SCOPED_TRACE(allowed);
        Restart();
        Build();
        // The allowance is changed before the line starts, ahead of the army being made from it.
        // The cast is needed because resources holds the manager under another type.
        dynamic_cast<adventure::PersonsManager*>(resources->personsManager.get())->morthane.squadsCounts = allowed;
        SpawnHero({10, 7});
        scenario->InitSucceedLine();
        ASSERT_TRUE(RunUntil([this] { return adventure_testing::Shown(question); }));
        adventure_testing::Click(question->confirmButton.get());
        // The villain's view is hidden once the player leads his army, so that is the moment to
        // read the squads; it has to come within 20 frames, 1 s.
        ASSERT_TRUE(RunUntil([this] { return villain() && !villain()->view->renderers[0]->enabled(); }, 20));
        const std::vector<gamedata::Squad>& squads = player().squads;
        ASSERT_EQ(squads.size(), 5u);
        int32_t filled = 0;
        for (const gamedata::Squad& squad : squads)
            filled += squad.amount > 0 ? 1 : 0;
        // An allowance of 1 fills one slot and leaves four with amount 0, 5 fills them all, and 7
        // is capped at five. The length of the list alone does not tell how many squads there are.
        EXPECT_EQ(filled, std::min(allowed, 5));
    }
}

TEST_F(FinalActTest, TheArrivalIsReportedOnceAndAlsoWhenThereIsNoWayToTheTarget)
{
    SpawnHero({10, 7});
    int arrivals = 0;
    appear->Play(hero(), [&](adventure::CutScene*) { ++arrivals; });
    ASSERT_TRUE(RunUntil([&] { return arrivals > 0; }));
    // A condition that never holds makes this run all 40 frames, 2 s in which a second report
    // would show up.
    RunUntil([] { return false; }, 40);
    EXPECT_EQ(arrivals, 1);

    // A target out on the water cannot be walked to: the villain reports at once, standing where he came out.
    platform::Node* buoy = platform::Node::Create("Buoy");
    buoy->SetPosition(At(0, 0));
    auto* unreachable = buoy->AddComponent<adventure::Capital>();
    int reports = 0;
    villain()->MoveTo(unreachable, [&](adventure::Morthane*) { ++reports; });
    // No frame has run since MoveTo, so the callback came from inside the call. A caller has to be
    // ready for it before MoveTo returns.
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(villain()->movement->isMoving());
}

// The villain comes out on the side of its target that the cut scene asks for: below it when asked for down, to
// its left or right when either side will do; never farther than the search radius.
TEST_F(FinalActTest, TheSpawnPointLiesOnTheAskedSideOfTheTarget)
{
    SpawnHero({6, 5});
    // Set by hand because GetSpawnPoint() is called directly here, without Play() being given the
    // target.
    appear->target = hero();
    const Vector3 pivot = hero()->position();
    for (int32_t range : {1, 2, 3}) {
        SCOPED_TRACE(range);
        appear->optimalRange = range;
        // World y points up while rows are counted from the top, so -1 in y asks for a larger row:
        // from row 5 that is row 6 at range 1, and up to row 8 at range 3.
        appear->direction = Vector3(0.0f, -1.0f, 0.0f);
        const Point down = CellOf(appear->GetSpawnPoint(pivot));
        EXPECT_GT(down.y, 5) << "below the target";
        EXPECT_LE(Steps(down, {6, 5}), range);

        // A zero direction leaves the choice between left and right open, so any column but the
        // target's own 6 will do.
        appear->direction = Vector3(0.0f);
        const Point side = CellOf(appear->GetSpawnPoint(pivot));
        EXPECT_NE(side.x, 6) << "to the left or the right";
        EXPECT_LE(Steps(side, {6, 5}), range);
    }
    // Nothing around to stand on: the target's own position.
    appear->optimalRange = 0;
    EXPECT_EQ(appear->GetSpawnPoint(pivot), pivot);
}

// On a strip one cell high every candidate lies straight left or right of the target: the first one in the order
// the map lists them that scores above 0 wins, since a later one must score strictly more.
TEST_F(FinalActTest, OnAStripTheFirstCandidateOnTheAskedSideWinsAndNoneScoresForDown)
{
    Restart();
    Build({"..............", "..............", "........gg....", ".gggggggggggg.", "..............", "..............",
           "..............", "..............", "..............", ".............."});
    SpawnHero({6, 3});
    appear->target = hero();
    appear->optimalRange = 3;
    const Vector3 pivot = hero()->position();
    // Asked with the same range as optimalRange, so that the expected cells come from the
    // candidates GetSpawnPoint() chooses among.
    const std::vector<Vector3> candidates = map->GetPointsAround(pivot, grid::Movement::Type::Land, 3);
    // Gives the expected cell: the first candidate in row 3 on the side of sign. For sign -1,
    // column 4 gives (4 - 6) * -1 = 2 and matches, column 8 gives -2 and does not; the hero's own
    // column gives 0 for either sign. If none matches, (-1, -1) lies off the map and the
    // comparison fails.
    auto firstOn = [&](int32_t sign) {
        for (const Vector3& candidate : candidates) {
            const Point cell = CellOf(candidate);
            if (cell.y == 3 && (cell.x - 6) * sign > 0)
                return cell;
        }
        return Point{-1, -1};
    };
    struct Case
    {
        Vector3 direction;
        Point expected;
    };
    for (const Case& c : {Case{Vector3(1.0f, 0.0f, 0.0f), firstOn(1)}, Case{Vector3(-1.0f, 0.0f, 0.0f), firstOn(-1)}}) {
        appear->direction = c.direction;
        EXPECT_EQ(CellOf(appear->GetSpawnPoint(pivot)), c.expected) << c.direction.x;
    }
    appear->direction = Vector3(0.0f, -1.0f, 0.0f);
    // The two cells above the strip score for up only; nothing scores for down.
    EXPECT_EQ(appear->GetSpawnPoint(pivot), pivot);

    // Coming out where nothing scores, the villain still does not stand on the hero's cell.
    int arrivals = 0;
    appear->Play(hero(), [&](adventure::CutScene*) { ++arrivals; });
    ASSERT_TRUE(RunUntil([this] { return villain() != nullptr; }, 40));
    EXPECT_NE(CellOf(villain()->position()), (Point{6, 3}));
    ASSERT_TRUE(RunUntil([&] { return arrivals > 0; }));
}

} // namespace
