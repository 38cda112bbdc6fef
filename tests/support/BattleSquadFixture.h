#pragma once
// A 7 x 5 battle field with squads on it, their views driven by stand-in animators that raise every event a turn
// waits for on time, and sides that give whatever orders the test scripts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleMap.h"
#include "battle/BattleSquadOwner.h"
#include "battle/BattleTimeEngine.h"
#include "battle/CreatureView.h"
#include "battle/MagicSpells.h"
#include "battle/Mount.h"
#include "battle/SquadController.h"
#include "foundation/SceneResources.h"
#include "grid/Movement.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "tests/support/EngineFixture.h"

namespace battle_testing {

using battle::SquadController;
using gamedata::Creature;
using platform::Vector3;

// The clip shapes of the committed creature models: a melee strike lands at 0.5 s, a shot leaves at 0.6 s, a damage
// reaction ends at 0.5 s and a death at 1.0 s.
inline std::shared_ptr<const platform::AnimatorController> StandInController(bool shooter)
{
    auto c = std::make_shared<platform::AnimatorController>();
    c->name = shooter ? "StandInShooter" : "StandInMelee";
    c->defaultClip = "idle";
    auto clip = [&](std::string name, float length, bool loop, std::string trigger, std::string whileBool,
                    std::vector<platform::AnimationEvent> events, bool hold = false) {
        platform::AnimationClip k;
        k.name = std::move(name);
        k.length = length;
        k.loop = loop;
        k.trigger = std::move(trigger);
        k.whileBool = std::move(whileBool);
        k.events = std::move(events);
        k.hold = hold;
        c->clips.push_back(std::move(k));
    };
    clip("idle", 1.6f, true, "", "", {});
    clip("move", 0.6f, true, "", "Move", {{0.3f, "OnStepAnimation"}});
    if (shooter)
        clip("fire", 0.9f, false, "Attack", "", {{0.6f, "OnFireAnimationComplete"}});
    else
        clip("attack", 0.8f, false, "Attack", "",
             {{0.3833f, "OnAttackAnimation"}, {0.5f, "OnHitAnimationComplete"}, {0.8f, "OnAttackAnimationComplete"}});
    clip("damage", 0.5f, false, "Damage", "", {{0.5f, "OnDamageAnimationComplete"}});
    clip("die", 1.0f, false, "Die", "", {{1.0f, "OnDieAnimationComplete"}}, true);
    return c;
}

inline std::shared_ptr<Creature> MakeCreature(Creature::Kind kind, float hitpoins, float damage,
                                              Creature::AttackType attackType = Creature::AttackType::Melee)
{
    auto c = std::make_shared<Creature>();
    c->name = "Creature" + std::to_string(static_cast<int>(kind));
    c->kind = kind;
    c->hitpoins = hitpoins;
    c->minDamage = damage;
    c->maxDamage = damage;
    c->attackType = attackType;
    c->speed = 3;
    c->initiative = 5;
    c->stamina = 1;
    return c;
}

// A squad object with a stand-in view standing at position, not yet set up with a side; a shooter shoots copies of
// arrowTemplate when there is one.
inline SquadController* MakeStandInSquad(std::shared_ptr<Creature> creature, Vector3 position,
                                         grid::Movement::Type type, platform::Node* arrowTemplate)
{
    platform::Node* node = platform::Node::Create(creature->name);
    node->SetPosition(position);
    auto* movement = node->AddComponent<grid::Movement>();
    movement->speed = 4.0f;
    movement->type = type;
    auto* squad = node->AddComponent<SquadController>();
    platform::Node* viewNode = platform::Node::Create("View", node);
    auto* animator = viewNode->AddComponent<platform::Animator>();
    const bool shooter = creature->attackType == Creature::AttackType::Range;
    animator->controller = StandInController(shooter);
    auto* view = viewNode->AddComponent<battle::CreatureView>();
    view->creatureAnimator = animator;
    view->movement = movement;
    if (shooter && arrowTemplate)
        view->mountTemplate = arrowTemplate->GetComponent<battle::Mount>();
    squad->creature = std::move(creature);
    squad->movement = movement;
    squad->view = view;
    return squad;
}

// A side whose orders come from a script; the line of fire is blocked exactly when the test says so.
class ScriptedSide : public battle::BattleSide, public battle::SquadOwner
{
public:
    std::function<void(SquadController*)> script;
    bool blocked = false;
    gamedata::BattleData::Setting setting = gamedata::BattleData::Setting::Forest;
    Creature::Morale squadMorale = Creature::Morale::Med;
    std::vector<SquadController*> removed;

    void Reset()
    {
        onSquadRemoved.Clear();
        squads.clear();
        removed.clear();
        script = nullptr;
        blocked = false;
        setting = gamedata::BattleData::Setting::Forest;
        squadMorale = Creature::Morale::Med;
        initiative = attack = defense = power = resistance = 0.0f;
        speed = morale = labelTheme = 0;
    }

    gamedata::BattleData::Setting battleSetting() const override { return setting; }
    Creature::Morale GetMorale(const Creature&) override { return squadMorale; }
    void AddSquad(SquadController* squad) override
    {
        squad->onDestroyed.Add([this](SquadController* s) {
            std::erase(squads, static_cast<battle::BattleSquad*>(s));
            removed.push_back(s);
            onSquadRemoved(this, s);
        });
        squads.push_back(squad);
    }
    void StartTurn(battle::BattleTurn& turn) override
    {
        if (script)
            script(static_cast<SquadController*>(turn.element));
    }
    bool IsAvailableRangeAttack(SquadController* squad) override
    {
        grid::Map* map = grid::Map::Find();
        for (battle::BattleSquad* s : enemy->squads)
            if (map->IsPointsConnected(squad->position(), static_cast<SquadController*>(s)->position()))
                return false;
        return true;
    }
    bool CheckObstacles(SquadController*, SquadController*) override { return blocked; }
};

class SquadTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        SetUpField();
    }
    // A new engine and field, for the next case of a table.
    void Fresh()
    {
        Restart();
        player.Reset();
        enemy.Reset();
        SetUpField();
    }
    void SetUpField()
    {
        platform::Random::Seed(7);
        map = platform::Node::Create("BattleMap")->AddComponent<battle::BattleMap>();
        // The manager follows the map from its Awake, so it wakes with the map set.
        platform::Node* movers = platform::Node::Create("Movers");
        movers->SetActive(false);
        manager = movers->AddComponent<grid::MovementManager>();
        manager->map = map;
        movers->SetActive(true);
        map->Build(7, 5);
        platform::Node::Create("SceneResources")->AddComponent<foundation::SceneResources>();
        player.enemy = &enemy;
        enemy.enemy = &player;
        arrowTemplate = platform::Node::Create("ArrowTemplate");
        arrowTemplate->SetActive(false);
        auto* arrow = arrowTemplate->AddComponent<battle::Arrow>();
        arrow->speed = 10.0f;
    }

    Vector3 Cell(int32_t x, int32_t y) { return map->MapToWorldPoint(x, y, true); }

    SquadController* Spawn(ScriptedSide& side, std::shared_ptr<Creature> creature, int32_t x, int32_t y, int32_t amount,
                           grid::Movement::Type type = grid::Movement::Type::Land)
    {
        return Spawn(static_cast<battle::SquadOwner&>(side), std::move(creature), x, y, amount, type,
                     &side == &player ? grid::Map::Direction::Right : grid::Map::Direction::Left);
    }
    // For any side, the commanders among them.
    SquadController* Spawn(battle::SquadOwner& side, std::shared_ptr<Creature> creature, int32_t x, int32_t y,
                           int32_t amount, grid::Movement::Type type, grid::Map::Direction direction)
    {
        SquadController* squad = MakeStandInSquad(std::move(creature), Cell(x, y), type, arrowTemplate);
        squad->Init(&side, amount, direction);
        return squad;
    }

    // Steps until pred holds, at most seconds of game time; true when it held.
    static bool StepUntil(const std::function<bool()>& pred, float seconds = 30.0f)
    {
        return platform::Engine::RunUntil(pred, static_cast<int>(seconds * 60.0f));
    }
    static void StepFor(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
            platform::Engine::Step();
    }

    // Gives squad a turn of its own, outside any clock, counting how often it ends.
    void GiveTurn(SquadController* squad)
    {
        turn = std::make_unique<battle::BattleTurn>();
        turnsEnded = 0;
        turn->onFinished.Add([this](battle::BattleTurn*) { ++turnsEnded; });
        turn->Start(squad);
    }

    battle::BattleMap* map = nullptr;
    grid::MovementManager* manager = nullptr;
    ScriptedSide player;
    ScriptedSide enemy;
    platform::Node* arrowTemplate = nullptr;
    std::unique_ptr<battle::BattleTurn> turn;
    int turnsEnded = 0;
};

} // namespace battle_testing
