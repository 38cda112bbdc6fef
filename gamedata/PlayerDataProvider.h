#pragma once

// The hero's derived data, computed afresh on every call from the holder's records and the progress asset: battle
// stats, weekly income and upkeep, squad summaries, promotions, quest checks, scroll packs and equipment.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/Artifact.h"
#include "gamedata/Creature.h"
#include "gamedata/MagicScroll.h"
#include "gamedata/PlayerProgressSystem.h"
#include "gamedata/QuestInfo.h"
#include "gamedata/ScenarioData.h"
#include "gamedata/SquadInfo.h"
#include "platform/Component.h"

namespace gamedata {

class ScenarioResources;

class PlayerDataProvider final : public platform::Component
{
    PLATFORM_COMPONENT(PlayerDataProvider)
public:
    struct PlayerStats
    {
        int32_t attack = 0;
        int32_t defence = 0;
        int32_t power = 0;
        int32_t resistance = 0;
        int32_t initiative = 0;
        int32_t morale = 0;
        int32_t speed = 0;

        // Income, Knowledge and Necromancy change no stat.
        void AddValueByBonus(PlayerBonus bonus, int32_t value);
        friend bool operator==(const PlayerStats&, const PlayerStats&) = default;
    };

    struct PlayerSkillInfo
    {
        int32_t id = 0;
        std::string icon;
        std::string tag;
        PlayerBonus bonus = PlayerBonus::Attack;
        // For an offer, the level the skill would have.
        int32_t level = 0;
    };

    std::shared_ptr<const PlayerProgressSystem> playerProgressSystem;

    void Init(ScenarioResources* resources);

    // None while no holder is bound.
    ScenarioData::Player* playerData() const;

    int32_t GetHeroKind() const { return player().kind; }
    int32_t GetPlayerExp() const { return player().exp; }
    int32_t GetPlayerScore() const { return player().score; }
    bool CheckPlayerCatapult() const { return player().catapult; }
    PlayerTitle GetPlayerTitle() const { return static_cast<PlayerTitle>(player().level); }
    int32_t GetPlayerNextLevelExp() const;
    bool CheckPlayerNewLevel() const;
    int32_t GetPlayerNewTitle() const;
    int32_t GetPlayerNewLevel() const { return GetPlayerNewTitle(); }
    // Up to two offers, in draw order.
    std::vector<PlayerSkillInfo> GetPlayerNewSkills() const;

    PlayerStats GetPlayerStats() const;
    int32_t GetPlayerBonus(PlayerBonus bonus) const;
    int32_t GetBonusFromSkills(const std::vector<ScenarioData::Player::SkillData>& skills, PlayerBonus bonus) const;
    int32_t GetBonusFromEquipments(const std::vector<int32_t>& equipments, PlayerBonus bonus) const;
    int32_t GetPlayerIncome() const;
    int32_t GetPlayerArmyExpenses() const;
    bool CheckPlayerPayment(int32_t value) const { return player().money >= value; }

    // The record's own arrays; none while no holder is bound.
    std::vector<Squad>* GetPlayerSquads() const;
    std::vector<int32_t>* GetPlayerScrolls() const;
    // None for an index outside the slots.
    const Squad* GetPlayerSquad(int32_t index) const;
    // None for an index outside the slots or a creature the catalogue does not know.
    std::optional<SquadInfo> GetSquadInfo(int32_t index) const;
    bool CheckPlayerSquadSlot(Creature::Kind kind) const;
    bool CheckIsQuestCompletable(const QuestInfo& questInfo) const;
    // The hero's last squad must keep a creature.
    bool CheckPlayerSquad(Creature::Kind kind, int32_t count) const;
    bool CheckPlayerScroll(int32_t scrollId, int32_t count) const;

    // In order of each scroll's first appearance; unknown ids are left out.
    std::vector<MagicScroll::Pack> GetScrollsPacks(const std::vector<int32_t>& list) const;
    std::vector<MagicScroll::Pack> GetPlayerScrollsPacks() const;
    std::shared_ptr<const MagicScroll> GetScrollById(int32_t id) const;
    std::shared_ptr<const Artifact> GetArtifactById(int32_t id) const;
    std::shared_ptr<const Artifact> GetHiddenArtifact() const;
    const Creature* GetCreatureByKind(Creature::Kind kind) const;
    const Creature* GetCreatureById(int32_t id) const { return GetCreatureByKind(static_cast<Creature::Kind>(id)); }

    const std::array<Artifact::Type, 5>& GetPlayerEquipmentsScheme() const;
    std::array<std::shared_ptr<const Artifact>, 5> GetPlayerEquipments() const;
    std::vector<std::shared_ptr<const Artifact>> GetPlayerInventory() const;
    const PlayerProgressSystem::Skill* GetPlayerSkillByIndex(int32_t index) const;
    std::vector<PlayerSkillInfo> GetPlayerSkillsInfo() const;

private:
    const ScenarioData::Player& player() const;
    const PlayerProgressSystem& progress() const;

    platform::Ref<ScenarioResources> resources;
};

} // namespace gamedata
