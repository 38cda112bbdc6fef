#pragma once

// The creature catalogue, creature tiers and army levels, and the army rules: generation, pricing, upgrade, upkeep
// and morale. Carried by the saved-records holder.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/Creature.h"
#include "gamedata/Squad.h"
#include "platform/Component.h"

namespace gamedata {

using CreatureRef = std::shared_ptr<const Creature>;

class ArmySystem final : public platform::Component
{
    PLATFORM_COMPONENT(ArmySystem)
public:
    struct Tier
    {
        std::string name;
        std::vector<CreatureRef> creatures;

        // Each creature once per matching entry of factions, in tier order.
        std::vector<CreatureRef> GetCreatures(const std::vector<Creature::Faction>& factions) const;
    };

    struct Level
    {
        int32_t minResources = 0;
        int32_t maxResources = 0;
        // Creatures come from tiers 0 .. maxTier - 1.
        int32_t maxTier = 0;
        int32_t maxSquadsCount = 0;

        // One draw: Easy from the lower half, Normal from the middle third, Hard from the upper half.
        int32_t GetResources(int32_t difficulty) const;

        template <class V> void fields(V& v)
        {
            v("minResources", minResources);
            v("maxResources", maxResources);
            v("maxTier", maxTier);
            v("maxSquadsCount", maxSquadsCount);
        }
    };

    // Entry i is kind i.
    std::vector<CreatureRef> creatures;
    std::vector<Tier> tiers;
    std::vector<Level> levels;

    // None for a kind outside the catalogue.
    const Creature* GetCreatureByKind(Creature::Kind kind) const;
    // None for a level outside the table.
    const Level* GetLevel(int32_t level) const;

    std::vector<CreatureRef> GetCreatures(int32_t maxTier) const;
    std::vector<CreatureRef> GetCreatures(int32_t maxTier, const std::vector<Creature::Faction>& factions) const;

    // The generators give an empty army for a level outside the table.
    std::vector<Squad> GenerateArmy(int32_t level, int32_t difficulty, int32_t bonusResources) const;
    std::vector<Squad> GenerateCustomArmy(int32_t level, int32_t difficulty, int32_t bonusResources,
                                          const std::vector<Creature::Faction>& factions) const;
    std::vector<Squad> GenerateVillageArmy(int32_t level, int32_t difficulty, int32_t bonusResources) const;
    std::vector<Squad> GenerateDungeonArmy(int32_t level, int32_t difficulty, int32_t bonusResources) const;
    std::vector<Squad> GenerateCastleUndeadArmy(int32_t level, int32_t difficulty, int32_t bonusResources) const;
    std::vector<Squad> GenerateCastleArmy(int32_t level, int32_t difficulty, int32_t bonusResources) const;
    // A person's army from a list of kinds; kinds outside the catalogue are skipped.
    std::vector<Squad> GenerateArmy(const std::vector<Creature::Kind>& troops, int32_t maxSquadsCount,
                                    int32_t resources) const;
    std::vector<Squad> GenerateBarbarianArmy(int32_t level, int32_t difficulty, int32_t bonusResources) const;
    std::vector<Squad> GenerateRangedArmy(int32_t level, int32_t difficulty, int32_t bonusResources) const;

    static std::vector<CreatureRef> SplitCreaturesByAttackType(std::vector<CreatureRef>& list,
                                                               Creature::AttackType attackType);

    void UpgradeArmy(std::vector<Squad>& squads, int32_t resources) const;
    int32_t GetArmyPrice(const std::vector<Squad>& squads) const;
    // 0 for a level outside the table.
    int32_t GetArmyPrice(int32_t level, int32_t difficulty, int32_t resources) const;
    int32_t GetArmyExpenses(const std::vector<Squad>& squads) const;
    float SimulateBattle(const std::vector<Squad>& armyA, const std::vector<Squad>& armyB) const;

    Creature::Morale CalculateMorale(Creature::Kind kind, const std::vector<Squad>& squads) const;
    Creature::Morale CalculateMorale(const Squad& squad, const std::vector<Squad>& squads) const;
    float GetMoraleByKinds(Creature::Kind kindA, Creature::Kind kindB) const;

protected:
    // A creature without a price would divide by zero in every generator: it leaves the catalogue here, once.
    void Awake() override;

private:
    static constexpr int32_t VILLAGE_LEVEL_OFFSET = 1;
    static constexpr int32_t DUNGEON_LEVEL_OFFSET = 3;
    static constexpr int32_t CASTLE_LEVEL_OFFSET = 5;
    static constexpr float RANGED_CREATURE_CHANCE = 0.7f;
    static constexpr float BARBARIAN_MIN_CHANCE = 0.75f;
    static constexpr float BARBARIAN_MAX_CHANCE = 1.5f;

    // Row: faction of another squad; column: faction of the squad asked about.
    static constexpr std::array<std::array<float, 4>, 4> moraleTable = {{
        {1, 1, 1, 0},
        {1, 1, 0, 0},
        {1, 0, 1, 1},
        {0, 0, 1, 1},
    }};

    std::vector<Squad> BuyArmy(std::vector<CreatureRef> candidates, int32_t maxSquadsCount, int64_t worth) const;
};

} // namespace gamedata
