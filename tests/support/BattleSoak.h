/*
 * Play builds a scene from nothing, seeds the random generator, wires map, clock, scenario and two
 * computer commanders together, and steps the engine until the scenario is finished or the step
 * limit is reached. The scenario's spawner turns army entries into squads. Spawner, commanders and
 * clock all report into one SoakResult through pointers, and the battle runs on for a while after
 * its end so that a second ending would show up in the counts.
 */
#pragma once
// Whole debug battles built in code and played to their end with the computer's commander on both sides: random
// armies from the rules tables, a random setting (castle walls included), random side values and spells. For the
// soak test and its benchmark.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "battle/BattleCastle.h"
#include "battle/BattleScenario.h"
#include "battle/BattleTimeEngine.h"
#include "battle/BattlefieldGenerator.h"
#include "battle/CastleWall.h"
#include "battle/Catapult.h"
#include "battle/EnemyBattleController.h"
#include "battle/MagicSpells.h"
#include "battle/Mount.h"
#include "foundation/SceneResources.h"
#include "gamedata/RulesTables.h"
#include "grid/Movement.h"
#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "tests/support/BattleCommanderFixture.h"

namespace battle_testing {

// What one battle came to. The counters go on rising during the frames played after the end, so a
// turn or finish reported late is included.
struct SoakResult
{
    // Stays false when the step limit ran out first.
    bool ended = false;
    // Ended past the round bound, on points.
    bool onPoints = false;
    // The round of the clock's turn when the run stopped, or 0 if the clock had no turn.
    int32_t rounds = 0;
    int32_t turnsEnded = 0;
    // Raised by the clock; at most once.
    int32_t clockFinishes = 0;
    // How often each side was told the battle had ended.
    int32_t playerFinishes = 0;
    int32_t enemyFinishes = 0;
};

// The computer's commander, counting the ends it is told of.
class SoakCommander final : public battle::EnemyBattleController
{
    PLATFORM_COMPONENT(SoakCommander)
public:
    // Points into the result held by Play and is not owned. Null means that nothing is counted.
    int32_t* finishes = nullptr;

    void OnBattleFinished(bool victory) override
    {
        // Victory and defeat count alike, and the call still goes on to the real commander.
        if (finishes)
            ++*finishes;
        EnemyBattleController::OnBattleFinished(victory);
    }
};

// Makes the squads of the soak: stand-in views, flyers in the air.
class SoakSpawner final : public platform::Component, public battle::BattleSquadSpawner
{
    PLATFORM_COMPONENT(SoakSpawner)
public:
    platform::Ref<platform::Node> arrowTemplate;
    // Indexed by creature kind, because a squad carries its kind and not the creature. The table
    // must therefore be in the order of the kinds.
    std::vector<gamedata::CreatureRef> creatures;
    SoakResult* result = nullptr;

    void SpawnSquad(battle::BattleScenarioCommander& commander, int32_t slot, const gamedata::Squad& squad,
                    platform::Vector3 position, grid::Map::Direction direction) override
    {
        // A kind beyond the table, or one with an empty entry, makes no squad.
        const auto kind = static_cast<size_t>(squad.kind);
        if (kind >= creatures.size() || !creatures[kind])
            return;
        // Each squad gets its own copy, so a change to its creature cannot reach the catalogue or
        // another squad.
        auto creature = std::make_shared<Creature>(*creatures[kind]);
        const bool flies = creature->kind == Creature::Kind::Griffin || creature->kind == Creature::Kind::Sprite ||
                           creature->kind == Creature::Kind::Ghost || creature->kind == Creature::Kind::Vampire;
        SquadController* made =
            MakeStandInSquad(std::move(creature), position,
                             flies ? grid::Movement::Type::Air : grid::Movement::Type::Land, arrowTemplate.get());
        // The slot is set before Init, so it is already there when the squad is set up for its
        // owner.
        made->slot = slot;
        if (auto* owner = dynamic_cast<battle::SquadOwner*>(&commander))
            made->Init(owner, squad.amount, direction);
        // The handler captures a copy of the pointer rather than the spawner, so it does not
        // depend on the spawner staying alive.
        SoakResult* counts = result;
        made->onTurnCompleted.Add([counts](battle::BattleSquad*) {
            if (counts)
                ++counts->turnsEnded;
        });
    }
};

// Holds no state of its own: each call of Play starts from a reset engine, so battles do not
// influence one another.
class SoakBattle
{
public:
    // Plays one battle in a fresh engine context; creatures are the rules tables' catalogue.
    // Armies given replace the random ones.
    static SoakResult Play(uint64_t seed, const std::vector<gamedata::CreatureRef>& creatures, int32_t maxSteps,
                           const std::vector<gamedata::Squad>* playerArmy = nullptr,
                           const std::vector<gamedata::Squad>* enemyArmy = nullptr)
    {
        using platform::Node;
        // The spawner, both commanders and the clock's handler are given addresses into this local
        // and write to it while Play runs.
        SoakResult result;
        platform::EngineContext::Reset();
        platform::SceneManager::Register("Test", [](platform::Scene&) {});
        platform::SceneManager::LoadScene("Test");
        platform::Engine::Step(0.0f);
        // Seeding comes before the first draw, and the draws below follow a fixed order: setting,
        // player's army, enemy's army, then each side's values. Adding or moving a draw changes
        // the battle that a seed stands for. Passing an army skips its draws, so the same seed
        // then gives the sides other values too.
        platform::Random::Seed(seed);
        using Setting = gamedata::BattleData::Setting;
        // The upper bound is excluded, so this gives 0 to 5, matching the six generator settings
        // made below. The two numbers must change together.
        const auto setting = static_cast<Setting>(platform::Random::Range(0, 6));

        Node* fieldNode = Node::Create("Battle");
        auto* map = fieldNode->AddComponent<battle::BattleMap>();
        auto* generator = fieldNode->AddComponent<battle::BattlefieldGenerator>();
        map->generator = generator;
        generator->landscapeRootTransform = Node::Create("Landscape", fieldNode);
        generator->gridRootTransform = Node::Create("Grid", fieldNode);
        Node* cellNode = Node::Create("Cell");
        // The cell only serves as a template and stays inactive, like the siege, arrow and
        // catapult nodes below.
        cellNode->SetActive(false);
        auto* cell = cellNode->AddComponent<battle::BattlefieldCell>();
        cell->meshFilter = cellNode->AddComponent<platform::MeshFilter>();
        cell->cellRenderer = cellNode->AddComponent<platform::MeshRenderer>();
        for (int i = 0; i < 5; ++i)
            cell->schemes.push_back(std::make_shared<platform::Mesh>());
        generator->cellTemplate = cell;
        generator->settings.resize(6);
        generator->environmentsRate = 0.0f;
        generator->propsRate = 0.0f;
        // Only the two castle settings get a construction, made of a catapult area and three
        // destructible walls at cells (4, 1), (5, 2) and (4, 3). It is stored under the setting
        // just drawn, as the others are not used in this battle.
        if (setting == Setting::Castle || setting == Setting::CastleCreep) {
            Node* siege = Node::Create("Siege");
            siege->SetActive(false);
            auto* castle = siege->AddComponent<battle::BattleCastle>();
            castle->catapultArea = {-3.0f, 2.0f, 2.0f, 1.0f};
            for (const auto& [x, y] : std::vector<std::pair<int, int>>{{4, 1}, {5, 2}, {4, 3}}) {
                Node* w = Node::Create("Wall", siege);
                w->SetLocalPosition(battle::BattleMap::MapToLocalPoint(x, y, true));
                auto* wall = w->AddComponent<battle::CastleWall>();
                wall->destructible = true;
                castle->walls.emplace_back(wall);
            }
            generator->settings[static_cast<size_t>(setting)].construction = castle;
        }

        Node::Create("SceneResources")->AddComponent<foundation::SceneResources>();
        Node* movers = Node::Create("Movers");
        // Inactive while the manager is added, so that it has its map before it first becomes
        // active.
        movers->SetActive(false);
        movers->AddComponent<grid::MovementManager>()->map = map;
        movers->SetActive(true);
        Node* arrow = Node::Create("ArrowTemplate");
        arrow->SetActive(false);
        arrow->AddComponent<battle::Arrow>()->speed = 10.0f;

        Node* root = Node::Create("Scenario");
        auto* clock = root->AddComponent<battle::BattleTimeEngine>();
        auto* scenario = root->AddComponent<battle::BattleScenario>();
        scenario->map = map;
        scenario->timeEngine = clock;
        scenario->debugSetting = setting;
        scenario->debugSquads = true;
        // The player's army is drawn before the enemy's. A given army is copied, so the caller's
        // list is left alone.
        scenario->debugPlayerSquads = playerArmy ? *playerArmy : Army(creatures);
        scenario->debugEnemySquads = enemyArmy ? *enemyArmy : Army(creatures);
        scenario->configuration.multipliers = {1.0f, 1.0f, 1.0f};
        Node* catapult = Node::Create("Catapult");
        catapult->SetActive(false);
        scenario->catapultTemplate = catapult->AddComponent<battle::CatapultContoller>();
        auto* spawner = root->AddComponent<SoakSpawner>();
        spawner->creatures = creatures;
        spawner->arrowTemplate = arrow;
        spawner->result = &result;
        scenario->creatureSpawner = spawner;

        // Stronger than the commanders' tests' spells, so that casts weigh in the battle.
        battle::MagicController* magic = MakeSpells({.fireball = 20.0f,
                                                     .fireballPower = 20.0f,
                                                     .heal = 20.0f,
                                                     .poisonTime = 3,
                                                     .poison = 10.0f,
                                                     .poisonHitTime = 0.5f});
        auto* player = Node::Create("Player")->AddComponent<SoakCommander>();
        auto* enemy = Node::Create("Enemy")->AddComponent<SoakCommander>();
        player->finishes = &result.playerFinishes;
        enemy->finishes = &result.enemyFinishes;
        // Both sides share one set of spells but draw their own strengths, player first.
        // Whole-number ranges leave out the upper bound, so speed is 0 or 1 and initiative 0, 1 or
        // 2.
        for (battle::EnemyBattleController* side : {player, enemy}) {
            side->magicController = magic;
            side->attack = platform::Random::Range(0.0f, 0.5f);
            side->defense = platform::Random::Range(0.0f, 0.3f);
            side->power = platform::Random::Range(0.0f, 0.5f);
            side->resistance = platform::Random::Range(0.0f, 0.3f);
            side->speed = platform::Random::Range(0, 2);
            side->initiative = static_cast<float>(platform::Random::Range(0, 3));
            // Each spell type is given with a chance of one in three, so a side may hold none of
            // them or all.
            for (int t = 0; t < battle::MagicSpell::TYPES_COUNT; ++t)
                if (platform::Random::Range(0, 3) == 0)
                    side->debugSpells.push_back(static_cast<battle::MagicSpell::Type>(t));
        }
        // Each side must know the other before the engine steps, since the battle starts running
        // in RunUntil.
        player->opponent = enemy;
        enemy->opponent = player;
        scenario->playerBattleCommander = player;
        scenario->enemyBattleCommander = enemy;
        clock->onBattleFinished.Add(
            [&result](battle::BattleTimeEngine*, battle::BattleSide*) { ++result.clockFinishes; });

        // The limit keeps a battle that never finishes from hanging the test. Such a battle comes
        // back with ended still false.
        platform::Engine::RunUntil([scenario] { return scenario->finished(); }, maxSteps);
        result.ended = scenario->finished();
        result.rounds = clock->turn() ? clock->turn()->round : 0;
        // Both conditions are needed: a battle cut off by the step limit is not counted as decided
        // on points, however many rounds it had.
        result.onPoints = result.ended && result.rounds > battle::BattleCommander::MAX_ROUNDS;
        // The last strike's animations play out: nothing may end a turn, or the battle, again.
        platform::Engine::StepFrames(120);
        return result;
    }

private:
    // Fills the first one to five of five slots and leaves the rest as default squads. The same
    // creature may be drawn more than once. The catalogue must not be empty, since an entry is
    // always picked from it.
    static std::vector<gamedata::Squad> Army(const std::vector<gamedata::CreatureRef>& creatures)
    {
        std::vector<gamedata::Squad> army(5);
        const int32_t count = platform::Random::Range(1, 6);
        for (int32_t i = 0; i < count; ++i) {
            const gamedata::CreatureRef& c =
                creatures[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(creatures.size())))];
            // A floor of 1 keeps the division below from blowing up for a creature with no or
            // hardly any hit points.
            const float hp = std::max(1.0f, c->hitpoins);
            // Draws the squad's total hit points and divides by those of one creature, so weak
            // creatures come in large numbers and strong ones in small. A total of 100 at 30 each
            // rounds to 3, while 200 at 500 each rounds to 0 and is raised to 1.
            army[static_cast<size_t>(i)] = gamedata::Squad(
                c->kind, std::max(1, static_cast<int32_t>(std::lround(platform::Random::Range(20.0f, 200.0f) / hp))));
        }
        return army;
    }
};

} // namespace battle_testing
