#pragma once

// Creature definitions and the damage rule every battle hit starts from.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace gamedata {

class Creature;

// One hit in battle; the source is the striking squad's battle controller (none for spell damage).
struct Damage
{
    enum class Type : int32_t
    {
        Physical = 0,
        Magical = 1
    };

    Type type = Type::Physical;
    float value = 0.0f;
    bool hidden = false;
    platform::Ref<platform::Component> source;
};

// An authored creature: one per kind, never written by the game.
class Creature
{
public:
    enum class Kind : int32_t
    {
        Peasant = 0,
        Archer = 1,
        Pikeman = 2,
        Griffin = 3,
        Paladin = 4,
        Sprite = 5,
        Dwarf = 6,
        Elf = 7,
        Druid = 8,
        Unicorn = 9,
        Rouge = 10,
        Goblin = 11,
        Pirate = 12,
        Minotaur = 13,
        Cyclops = 14,
        Skeleton = 15,
        Zombie = 16,
        Ghost = 17,
        Mummy = 18,
        Vampire = 19
    };
    static constexpr int KINDS_COUNT = 20;

    enum class Faction : int32_t
    {
        Human = 0,
        Nature = 1,
        Mercenaries = 2,
        Undead = 3
    };
    static constexpr int FACTIONS_COUNT = 4;

    enum class AttackType : int32_t
    {
        Melee = 0,
        Range = 1
    };

    enum class Ability : int32_t
    {
        NoAbility = 0,
        RangedAttack = 1,
        HiddenAttack = 2,
        LifeDrain = 3,
        MagicResistance = 4,
        SeaWolf = 5,
        Retaliation = 6,
        Regeneration = 7,
        HolyAttack = 8,
        NoMeleePenalty = 9
    };
    static constexpr int ABILITIES_COUNT = 10;

    enum class Morale : int32_t
    {
        Low = 0,
        Med = 1,
        High = 2
    };

    // The asset's own name; also the creature's localisation tag.
    std::string name;

    Kind kind = Kind::Peasant;
    Faction faction = Faction::Human;
    int32_t rank = 0;
    float hitpoins = 0.0f; // spelled so: the authored field name
    AttackType attackType = AttackType::Melee;
    Damage::Type damageType = Damage::Type::Physical;
    bool hiddenAttack = false;
    float minDamage = 0.0f;
    float maxDamage = 0.0f;
    int32_t speed = 1;
    float initiative = 0.0f;
    int32_t price = 0;
    std::vector<int32_t> fees;
    Ability ability = Ability::NoAbility;
    int32_t stamina = 1;
    int32_t population = 0;

    static inline const float defenseBonus = 0.1f;
    static inline const float lifeDrainRate = 0.5f;

    const std::string& tag() const { return name; }
    // Weekly upkeep of one creature at the current scenario's difficulty; the stored difficulty is clamped to the
    // authored entries, and no entries cost nothing.
    int32_t fee() const;
    float physicalResistance() const { return 0.0f; }
    float magicResistance() const { return ability == Ability::MagicResistance ? ABILITY_BONUS : 0.0f; }
    float rangeAttackPenalty() const { return RANGE_PENALTY; }
    float attackBonus() const { return ABILITY_BONUS; }

    // Damage of amount creatures against target before range penalty and defence; one draw from the random source.
    // A missing target counts as not Undead.
    float GetDamage(const Creature* target, float attackBonus, int32_t amount, Morale morale) const;
    float GetMinDamage(Morale morale) const;
    float GetMaxDamage(Morale morale) const;
    float GetMinDamage(Morale morale, float attackBonus) const;
    float GetMaxDamage(Morale morale, float attackBonus) const;

    template <class V> void fields(V& v)
    {
        v("name", name);
        v("kind", kind);
        v("faction", faction);
        v("rank", rank);
        v("hitpoins", hitpoins);
        v("attackType", attackType);
        v("damageType", damageType);
        v("hiddenAttack", hiddenAttack);
        v("minDamage", minDamage);
        v("maxDamage", maxDamage);
        v("speed", speed);
        v("initiative", initiative);
        v("price", price);
        v("fees", fees);
        v("ability", ability);
        v("stamina", stamina);
        v("population", population);
    }

private:
    static constexpr float RANGE_PENALTY = 0.5f;
    static constexpr float ABILITY_BONUS = 0.3f;
    static constexpr float HOLY_ATTACK_BONUS = 0.3f;
};

inline bool IsValid(Creature::Kind k)
{
    return static_cast<int32_t>(k) >= 0 && static_cast<int32_t>(k) < Creature::KINDS_COUNT;
}
inline bool IsValid(Creature::Faction f)
{
    return static_cast<int32_t>(f) >= 0 && static_cast<int32_t>(f) < Creature::FACTIONS_COUNT;
}

} // namespace gamedata
