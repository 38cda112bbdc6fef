/*
 * Checks how a castle's wall sections block cells, fall and change their look, and how a catapult
 * brings them down round by round. The fixture registers factories for the effects, the stone, the
 * castle and the catapult; Siege() generates a battlefield holding the castle, and sections are
 * looked up by node name. Some tests strike sections directly, others let the catapult fire while
 * the engine steps through time. Results are read from the map, from meshes and materials compared
 * by pointer, and from effect nodes in the active scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleCastle.h"
#include "battle/BattleTimeEngine.h"
#include "battle/Catapult.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "tests/battle/BattlefieldFixture.h"

using battle::BattleCastle;
using battle::CastleWall;
using battle::CatapultContoller;
using platform::Engine;
using platform::Node;
using platform::Vector3;

namespace {

// Lands after flight seconds.
class StandInStone final : public battle::Mount
{
    PLATFORM_COMPONENT(StandInStone)
public:
    // Longer than the 1.1 s of firing left after the release (1.6 - 0.5), so by default a round
    // ends while the stone is still in the air and a test can tell the two moments apart.
    float flight = 2.0f;
    void Launch(Vector3 target, Callback arrived) override
    {
        Mount::Launch(target, std::move(arrived));
        Invoke([this] { Hit(); }, flight);
    }
};

class BattleCastleTest : public testing_support::BattlefieldTest
{
protected:
    void SetUp() override
    {
        BattlefieldTest::SetUp();
        // Each effect node bears its template's name, because Effects() tells played effects apart
        // by it.
        for (const char* name : {"WallHit", "TowerHit", "DarkWallHit", "DarkTowerHit"})
            platform::Resources::RegisterTemplate(name, [name] {
                Node* n = Node::Create(name);
                n->AddComponent<foundation::Effect>();
                return n;
            });
        // Captures the fixture because MakeCastle() uses its meshes and dark material, so this
        // factory may run only while the fixture is alive.
        platform::Resources::RegisterTemplate("Castle", [this] { return MakeCastle(); });
        platform::Resources::RegisterTemplate("Stone", [] {
            Node* n = Node::Create("Stone");
            n->AddComponent<StandInStone>();
            return n;
        });
        platform::Resources::RegisterTemplate("Catapult", [] { return MakeCatapult(); });
    }

    static Vector3 Cell(int32_t x, int32_t y) { return battle::BattleMap::MapToLocalPoint(x, y, true); }

    // A tower at (5, 0) that changes its mesh when the wall below it falls; destructible sections at (5, 1), at
    // (5, 2) covering (5, 3) and (4, 2) as well, and at (5, 4), whose fall the first one's scheme names.
    Node* MakeCastle()
    {
        Node* root = Node::Create("Castle");
        auto* castle = root->AddComponent<BattleCastle>();
        // Read as x, y, width, height: columns 5 and 6, rows 0 to 4. So the first test expects (6,
        // 4) to be refused as an environment point and (4, 4), one column to the left, to be
        // accepted.
        castle->castleArea = {5.0f, 0.0f, 2.0f, 5.0f};
        castle->catapultArea = {-3.0f, 2.0f, 2.0f, 1.0f};
        castle->wallHitEffect = platform::Resources::Load("WallHit")->GetComponent<foundation::Effect>();
        castle->towerHitEffect = platform::Resources::Load("TowerHit")->GetComponent<foundation::Effect>();
        castle->darkScheme.wallHitEffect = platform::Resources::Load("DarkWallHit")->GetComponent<foundation::Effect>();
        castle->darkScheme.towerHitEffect =
            platform::Resources::Load("DarkTowerHit")->GetComponent<foundation::Effect>();
        // Enters each section both in the castle's walls and in the dark scheme's renderer set.
        // The sections share the fixture's meshes, so a mesh pointer shows whether one stands, is
        // ruined or was opened by a neighbour's fall.
        auto section = [&](const char* name, Vector3 at, bool destructible) {
            Node* n = Node::Create(name, root);
            n->SetLocalPosition(at);
            auto* wall = n->AddComponent<CastleWall>();
            wall->meshFilter = n->AddComponent<platform::MeshFilter>();
            wall->meshFilter->SetSharedMesh(standing);
            auto* renderer = n->AddComponent<platform::MeshRenderer>();
            wall->destructible = destructible;
            wall->destructedMesh = ruin;
            castle->walls.emplace_back(wall);
            // After the first section the size is already 1, so repeating this keeps the renderers
            // gathered so far.
            castle->darkScheme.sets.resize(1);
            castle->darkScheme.sets[0].renderers.emplace_back(renderer);
            castle->darkScheme.sets[0].material = dark;
            return wall;
        };
        CastleWall* tower = section("Tower", Cell(5, 0), false);
        tower->tower = true;
        CastleWall* top = section("Top", Cell(5, 1), true);
        CastleWall* gate = section("Gate", Cell(5, 2), true);
        // Offsets from the section's own position, not absolute points: the zero vector is (5, 2)
        // itself, and the differences lead to (5, 3) and (4, 2).
        gate->points = {Vector3(0.0f), Cell(5, 3) - Cell(5, 2), Cell(4, 2) - Cell(5, 2)};
        gate->effectAngle = {0.0f, 0.0f, 90.0f};
        CastleWall* bottom = section("Bottom", Cell(5, 4), true);
        // A scheme pairs the neighbour whose fall is awaited with the mesh to show afterwards:
        // when Top falls, the tower shows the opened mesh. Top waits for Bottom in the same way.
        tower->schemes.push_back({top, opened});
        top->schemes.push_back({bottom, opened});
        return root;
    }

    static Node* MakeCatapult()
    {
        Node* n = Node::Create("Catapult");
        auto* animator = n->AddComponent<platform::Animator>();
        auto controller = std::make_shared<platform::AnimatorController>();
        controller->defaultClip = "idle";
        platform::AnimationClip idle;
        idle.name = "idle";
        idle.loop = true;
        platform::AnimationClip fire;
        fire.name = "fire";
        // The catapult tests count on this length and the event times below: release at 0.5 s,
        // completion 1.1 s later at the very end. Changing them shifts the frame counts and the
        // expected gaps between rounds.
        fire.length = 1.6f;
        fire.trigger = "Fire";
        fire.events = {{0.5f, "OnFire"}, {1.6f, "OnFireComplete"}};
        controller->clips = {idle, fire};
        animator->controller = controller;
        auto* view = n->AddComponent<battle::CatapultView>();
        view->viewAnimator = animator;
        view->mountTemplate = platform::Resources::Load("Stone")->GetComponent<battle::Mount>();
        n->AddComponent<CatapultContoller>()->view = view;
        return n;
    }

    BattleCastle* Siege()
    {
        Generate(
            [](battle::BattlefieldGenerator::Setting& s) {
                s.construction = Template("Castle")->GetComponent<battle::BattleElement>();
            },
            Setting::Castle);
        return map->castle();
    }

    static CastleWall* Wall(BattleCastle* castle, const char* name)
    {
        for (const auto& wall : castle->walls)
            if (wall->node()->name() == name)
                return wall.get();
        return nullptr;
    }

    // The effects played so far, by template name.
    static std::vector<Node*> Effects(const char* name)
    {
        // Loaded templates must not turn up in this walk over the scene: the dark scheme test
        // expects no WallHit although MakeCastle() has loaded that template.
        std::vector<Node*> found;
        platform::Scene* scene = platform::SceneManager::activeScene();
        for (int i = 0; i < scene->rootCount(); ++i)
            for (foundation::Effect* e : scene->root(i)->GetComponentsInChildren<foundation::Effect>())
                if (e->node()->name() == name)
                    found.push_back(e->node());
        return found;
    }

    std::shared_ptr<platform::Mesh> standing = std::make_shared<platform::Mesh>();
    std::shared_ptr<platform::Mesh> ruin = std::make_shared<platform::Mesh>();
    std::shared_ptr<platform::Mesh> opened = std::make_shared<platform::Mesh>();
    std::shared_ptr<platform::Material> dark = std::make_shared<platform::Material>("Unlit/Texture");
};

TEST_F(BattleCastleTest, DestructibleSectionsBlockTheirCellsAndStandAsObstacles)
{
    BattleCastle* castle = Siege();
    ASSERT_NE(castle, nullptr);
    for (const Point p : {Point(5, 1), Point(5, 2), Point(5, 3), Point(4, 2), Point(5, 4)}) {
        EXPECT_TRUE(map->IsBlocked(p.x, p.y)) << p.x << ", " << p.y;
        EXPECT_TRUE(map->GetCell(p)->disabled()) << p.x << ", " << p.y;
    }
    EXPECT_FALSE(map->IsBlocked(5, 0)) << "a standing tower that cannot fall blocks nothing";
    EXPECT_EQ(castle->destructibleWalls().size(), 3u);
    EXPECT_EQ(map->obstacles().size(), 3u);
    EXPECT_EQ(castle->catapultPoint(), Point(-2, 2));
    EXPECT_FALSE(generator->CheckEnvironmentPoint(6, 4));
    EXPECT_FALSE(generator->CheckEnvironmentPoint(-2, 2));
    EXPECT_TRUE(generator->CheckEnvironmentPoint(4, 4));
}

TEST_F(BattleCastleTest, AFallenSectionFreesEveryCellItCoveredAndPlaysItsEffect)
{
    BattleCastle* castle = Siege();
    CastleWall* gate = Wall(castle, "Gate");
    bool raised = false;
    gate->onDestroyed.Add([&](CastleWall* w) { raised = w == gate; });
    // One hit brings a section down. Mesh, cells, obstacles and effect are checked with no frame
    // stepped in between, so the whole change has to happen inside this call.
    gate->Hit();
    EXPECT_TRUE(raised);
    EXPECT_TRUE(gate->destroyed());
    EXPECT_EQ(gate->meshFilter->sharedMesh(), ruin);
    for (const Point p : {Point(5, 2), Point(5, 3), Point(4, 2)}) {
        EXPECT_FALSE(map->IsBlocked(p.x, p.y)) << p.x << ", " << p.y;
        EXPECT_FALSE(map->GetCell(p)->disabled()) << "its hex is drawn again";
    }
    EXPECT_TRUE(map->IsBlocked(5, 1));
    EXPECT_EQ(castle->destructibleWalls().size(), 2u);
    EXPECT_EQ(map->obstacles().size(), 2u);
    // A count of 2 would also fit if the wrong obstacle had been dropped, so the gate is looked
    // for by identity.
    for (const auto& o : map->obstacles())
        EXPECT_NE(o.get(), gate);
    const std::vector<Node*> played = Effects("WallHit");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_LT(glm::length(played[0]->position() - gate->position()), 1e-5f);
    EXPECT_NEAR(played[0]->eulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(BattleCastleTest, ANeighboursFallSwapsTheMeshOfAStandingSectionOnly)
{
    BattleCastle* castle = Siege();
    CastleWall* tower = Wall(castle, "Tower");
    CastleWall* top = Wall(castle, "Top");
    // The order matters: Top must be a ruin before Bottom falls. Top's own scheme then matches,
    // and the test shows that the opened mesh does not replace the ruined one.
    top->Hit();
    EXPECT_EQ(tower->meshFilter->sharedMesh(), opened);
    EXPECT_EQ(top->meshFilter->sharedMesh(), ruin);
    Wall(castle, "Bottom")->Hit();
    EXPECT_EQ(top->meshFilter->sharedMesh(), ruin) << "a ruin keeps its mesh";
}

TEST_F(BattleCastleTest, DarkSchemeRecoloursTheCastleAndPlaysItsOwnEffects)
{
    BattleCastle* castle = Siege();
    castle->SetDarkScheme();
    // MakeCastle() put the renderers of all four sections in set 0, so the indestructible tower
    // has to change too.
    for (const auto& wall : castle->walls)
        EXPECT_EQ(wall->GetComponent<platform::MeshRenderer>()->sharedMaterial(), dark);
    Wall(castle, "Top")->Hit();
    EXPECT_EQ(Effects("DarkWallHit").size(), 1u);
    EXPECT_TRUE(Effects("WallHit").empty());
}

TEST_F(BattleCastleTest, CatapultTakesOneSectionARoundAndGoesOnWhenItsFiringEnds)
{
    BattleCastle* castle = Siege();
    auto* catapult =
        Template("Catapult")->GetComponent<CatapultContoller>()->Instantiate(Vector3(-3, -2, 0), platform::kIdentity);
    catapult->Init(map);
    int rounds = 0;
    // One round for each destructible section. The callback is due at 2.1 s (0.5 + 1.6), and the
    // stone, released at 1.0 s, lands at 3.0 s. At 60 frames a second the checks fall at 2.0, 2.15
    // and 3.15 s: before the callback, between callback and landing, and after the landing.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const size_t before = castle->destructibleWalls().size();
        bool done = false;
        catapult->StartRound([&] { done = true; });
        EXPECT_FALSE(done);
        // 0.5 s before the shot, then 1.6 s of firing with the release at 0.5 s.
        Engine::StepFrames(120);
        EXPECT_FALSE(done) << "still firing";
        Engine::StepFrames(9);
        EXPECT_TRUE(done) << "the firing has ended";
        EXPECT_EQ(castle->destructibleWalls().size(), before) << "the stone is still in the air";
        Engine::StepFrames(60);
        EXPECT_EQ(castle->destructibleWalls().size(), before - 1);
        ++rounds;
    }
    EXPECT_TRUE(castle->destructibleWalls().empty());
    bool done = false;
    catapult->StartRound([&] { done = true; });
    EXPECT_TRUE(done) << "nothing left to shoot: the round goes on at once";
    EXPECT_EQ(rounds, 3);
}

// Ends its turn on the spot, noting when and in which round.
class QuickSquad final : public battle::BattleSquad
{
public:
    explicit QuickSquad(std::vector<std::pair<int32_t, float>>* log) : starts(log) {}
    int32_t initiative() const override { return 5; }
    void StartRound(int32_t, float&) override {}
    void StartTurn(battle::BattleTurn& turn) override
    {
        // Logged before the turn is given up, so the entry is there whatever the completion sets
        // off. Ending the turn within StartTurn() adds no time of its own to the measured gaps.
        starts->emplace_back(turn.round, platform::Time::time());
        onTurnCompleted(this);
    }
    std::vector<std::pair<int32_t, float>>* starts;
};

// With a flight of 1 s the stone lands 2.0 s into the round (0.5 + 0.5 + 1.0), just before the
// firing ends at 2.1 s. With the default 2 s it would land at 3.0 s, when the next round has
// already begun.
TEST_F(BattleCastleTest, EachRoundWaitsForTheShotUntilTheLastSectionIsDown)
{
    BattleCastle* castle = Siege();
    // Landed before the next round picks its target.
    Template("Stone")->GetComponent<StandInStone>()->flight = 1.0f;
    auto* catapult =
        Template("Catapult")->GetComponent<CatapultContoller>()->Instantiate(Vector3(-3, -2, 0), platform::kIdentity);
    catapult->Init(map);
    std::vector<std::pair<int32_t, float>> starts;
    QuickSquad a(&starts);
    QuickSquad b(&starts);
    battle::BattleSide player;
    battle::BattleSide enemy;
    player.squads = {&a};
    enemy.squads = {&b};
    player.enemy = &enemy;
    enemy.enemy = &player;
    auto* clock = Node::Create("Clock")->AddComponent<battle::BattleTimeEngine>();
    clock->AddCommander(&player);
    clock->AddCommander(&enemy);
    clock->AddCatapult(catapult);
    clock->StartBattle();
    // Stops at the first turn of round 5, the last one needed below. Should the limit be reached
    // first, round 5 has no entry and its gap comes out negative, which fails the comparison.
    Engine::RunUntil([&] { return !starts.empty() && starts.back().first == 5; }, 2000);
    ASSERT_FALSE(starts.empty());
    EXPECT_TRUE(castle->destructibleWalls().empty());
    // From the last turn of a round to the first of the next: the turn delay, plus the shot while a section stands.
    for (int32_t round = 2; round <= 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // -1 marks a turn not found yet. The value of last is overwritten up to the round's final
        // entry, while first keeps the earliest.
        float last = -1.0f;
        float first = -1.0f;
        for (const auto& [r, t] : starts) {
            if (r == round - 1)
                last = t;
            if (r == round && first < 0.0f)
                first = t;
        }
        // Rounds 2 and 3 still have a section to shoot: 0.25 + 0.5 + 1.6 = 2.35 s. The third shot
        // leaves nothing standing, so rounds 4 and 5 follow after the turn delay alone.
        const float expected = round <= 3 ? 0.25f + 0.5f + 1.6f : 0.25f;
        EXPECT_NEAR(first - last, expected, 0.05f);
    }
    // The clock was handed pointers to sides on this stack, so its destruction is requested before
    // they go out of scope.
    Destroy(clock->node());
}

TEST_F(BattleCastleTest, CatapultWithoutACastleCallsBackAtOnce)
{
    Generate([](battle::BattlefieldGenerator::Setting&) {});
    auto* catapult =
        Template("Catapult")->GetComponent<CatapultContoller>()->Instantiate(Vector3(0.0f), platform::kIdentity);
    catapult->Init(map);
    bool done = false;
    // No frame is stepped afterwards, so the callback has to come from inside StartRound().
    catapult->StartRound([&] { done = true; });
    EXPECT_TRUE(done);
}

} // namespace
