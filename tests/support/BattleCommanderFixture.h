#pragma once
// The squads' field with the game's own commanders as its two sides.
#include <memory>
#include <vector>

#include "battle/BattleCommander.h"
#include "battle/EnemyBattleController.h"
#include "battle/MagicSpells.h"
#include "battle/PlayerBattleController.h"
#include "tests/support/BattleSquadFixture.h"

namespace battle_testing {

// How hard the spells of MakeSpells strike and heal; the other values are fixed.
struct SpellValues
{
    float fireball = 10.0f;
    float fireballPower = 0.0f;
    float heal = 10.0f;
    int32_t poisonTime = 2;
    float poison = 5.0f;
    float poisonHitTime = 0.0f;
};

// The eight spells in type order, with no effects.
inline battle::MagicController* MakeSpells(const SpellValues& values = {})
{
    platform::Node* holder = platform::Node::Create("Magic");
    auto* magic = holder->AddComponent<battle::MagicController>();
    using Target = battle::MagicSpell::Target;
    auto add = [&](battle::MagicSpell* s, Target target) {
        s->target = target;
        magic->spells.emplace_back(s);
    };
    auto* armor = holder->AddComponent<battle::MagicArmorSpell>();
    armor->defense = 0.2f;
    armor->time = 2;
    add(armor, Target::Ally);
    add(holder->AddComponent<battle::MagicDispelSpell>(), Target::Ally);
    auto* fireball = holder->AddComponent<battle::MagicDamageSpell>();
    fireball->basicDamage = values.fireball;
    fireball->powerDamage = values.fireballPower;
    add(fireball, Target::Enemy);
    auto* haste = holder->AddComponent<battle::MagicHasteSpell>();
    haste->speed = 1;
    haste->time = 2;
    add(haste, Target::Ally);
    auto* heal = holder->AddComponent<battle::MagicHealSpell>();
    heal->basicHeal = values.heal;
    add(heal, Target::Ally);
    auto* poison = holder->AddComponent<battle::MagicPosionSpell>();
    poison->time = values.poisonTime;
    poison->basicDamage = values.poison;
    poison->hitEffectTime = values.poisonHitTime;
    add(poison, Target::Enemy);
    auto* sleep = holder->AddComponent<battle::MagicSleepSpell>();
    sleep->time = 2;
    add(sleep, Target::Enemy);
    auto* slow = holder->AddComponent<battle::MagicSlowSpell>();
    slow->speed = 1;
    slow->time = 2;
    add(slow, Target::Enemy);
    return magic;
}

// A side whose army the test gives, for the losses.
class ArmySide final : public battle::BattleCommander
{
    PLATFORM_COMPONENT(ArmySide)
public:
    std::vector<gamedata::Squad> list;

protected:
    const std::vector<gamedata::Squad>* army() const override { return &list; }
};

class CommanderTest : public SquadTest
{
protected:
    template <class T> T* MakeSide(const char* name) { return platform::Node::Create(name)->AddComponent<T>(); }
    // Opposes the two and sets them up without a scenario, as in a debug battle.
    static void Oppose(battle::BattleCommander* a, battle::BattleCommander* b)
    {
        a->opponent = b;
        b->opponent = a;
        a->Init(nullptr);
        b->Init(nullptr);
    }
    SquadController* Put(battle::BattleCommander* side, std::shared_ptr<gamedata::Creature> creature, int32_t x,
                         int32_t y, int32_t amount, grid::Movement::Type type = grid::Movement::Type::Land)
    {
        const auto direction = x < 3 ? grid::Map::Direction::Right : grid::Map::Direction::Left;
        return Spawn(*side, std::move(creature), x, y, amount, type, direction);
    }

    // The eight spells in type order, each with plain values and no effect.
    static battle::MagicController* MakeMagic() { return MakeSpells(); }
};

} // namespace battle_testing
