/*
 * Answers questions about the hero by joining the saved record with the skill, item and creature
 * catalogues. Init binds the holder of the records; player() and progress() then give the other
 * methods a record and a progress asset to read, with default ones standing in when nothing is
 * bound. Bonuses come from two sources, skill slots and worn artifacts, and are added with
 * saturation so that extreme values stop at the integer limits instead of wrapping. The checks
 * only read: paying, promoting or handing over units is left to the caller.
 */
#include "gamedata/PlayerDataProvider.h"

#include <algorithm>
#include <limits>

#include "foundation/Saturating.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Numbers.h"
#include "platform/Random.h"

namespace gamedata {

namespace {

using foundation::SaturatingAdd;
using foundation::SaturatingMul;

PlayerDataProvider::PlayerSkillInfo MakeInfo(const PlayerProgressSystem::Skill& skill, int32_t level)
{
    return {skill.id, skill.icon, skill.tag(), skill.bonus, level};
}

} // namespace

// Maps the bonus kind to one field through a pointer, so the saturating addition is written once.
// Kinds without a field return before the pointer is used, which is why a new case must set stat
// or return.
void PlayerDataProvider::PlayerStats::AddValueByBonus(PlayerBonus bonus, int32_t value)
{
    int32_t* stat = nullptr;
    switch (bonus) {
    case PlayerBonus::Attack:
        stat = &attack;
        break;
    case PlayerBonus::Defense:
        stat = &defence;
        break;
    case PlayerBonus::Power:
        stat = &power;
        break;
    case PlayerBonus::Resistance:
        stat = &resistance;
        break;
    case PlayerBonus::Initiative:
        stat = &initiative;
        break;
    case PlayerBonus::Morale:
        stat = &morale;
        break;
    case PlayerBonus::Speed:
        stat = &speed;
        break;
    default:
        return;
    }
    *stat = SaturatingAdd(*stat, value);
}

void PlayerDataProvider::Init(ScenarioResources* holder)
{
    resources = holder;
}

// Hands out the live record, so writes through the pointer change the saved data. Read-only code
// goes through player() instead, which needs no null check.
ScenarioData::Player* PlayerDataProvider::playerData() const
{
    ScenarioResources* holder = resources.get();
    return holder ? &holder->scenarioData.player : nullptr;
}

const ScenarioData::Player& PlayerDataProvider::player() const
{
    // Unbound, the provider answers for a new hero rather than failing.
    static const ScenarioData::Player none;
    const ScenarioData::Player* p = playerData();
    return p ? *p : none;
}

const PlayerProgressSystem& PlayerDataProvider::progress() const
{
    static const PlayerProgressSystem none;
    return playerProgressSystem ? *playerProgressSystem : none;
}

// This is the total experience needed, not the amount still missing: at level 2 it is 160,
// whatever the hero has already earned.
int32_t PlayerDataProvider::GetPlayerNextLevelExp() const
{
    return progress().GetNextLevelExp(player().level);
}

// Compares the stored level with the one the experience has earned, so it stays true until the
// caller raises the stored level.
bool PlayerDataProvider::CheckPlayerNewLevel() const
{
    return player().level < progress().GetLevel(player().exp);
}

// Several levels can be gained at once: a hero stored at level 0 with 60 experience gets 2 here,
// not 1.
int32_t PlayerDataProvider::GetPlayerNewTitle() const
{
    return progress().GetLevel(player().exp);
}

// Builds one pool of upgrades and new skills, then draws up to two from it. An empty result means
// there is nothing left to learn or improve.
std::vector<PlayerDataProvider::PlayerSkillInfo> PlayerDataProvider::GetPlayerNewSkills() const
{
    const ScenarioData::Player& p = player();
    const PlayerProgressSystem& ps = progress();
    std::vector<PlayerSkillInfo> candidates;
    // Slots with a negative id hold no skill. A slot at Advanced (1) is offered as Expert (2), and
    // one already at Expert is left out because there is no higher level.
    for (const auto& slot : p.skills)
        if (slot.id >= 0 && slot.level <= static_cast<int32_t>(SkillLevel::Advanced))
            if (const auto* skill = ps.GetSkill(slot.id))
                candidates.push_back(MakeInfo(*skill, slot.level + 1));
    // New skills join the pool only while a slot is free to take them. They start at level 0,
    // which is Basic.
    if (p.skillsCount() < static_cast<int32_t>(p.skills.size()))
        for (const auto& skill : ps.skills)
            if (!p.CheckSkill(skill.id))
                candidates.push_back(MakeInfo(skill, 0));
    std::vector<PlayerSkillInfo> offers;
    while (offers.size() < 2 && !candidates.empty()) {
        const int i = platform::Random::Range(0, static_cast<int>(candidates.size()));
        // The chosen entry is moved out and then erased at once, so the hollow element is never
        // drawn and an offer cannot repeat.
        offers.push_back(std::move(candidates[i]));
        candidates.erase(candidates.begin() + i);
    }
    return offers;
}

PlayerDataProvider::PlayerStats PlayerDataProvider::GetPlayerStats() const
{
    // Skill levels count from 0, so a slot is worth its level plus one: Basic gives 1 and Expert
    // 3. Slots or equipment ids that the catalogues do not know add nothing.
    PlayerStats stats;
    for (const auto& slot : player().skills)
        if (const auto* skill = progress().GetSkill(slot.id))
            stats.AddValueByBonus(skill->bonus, SaturatingAdd(slot.level, 1));
    for (int32_t id : player().equipments)
        if (auto artifact = GetArtifactById(id))
            for (const auto& effect : artifact->effects)
                stats.AddValueByBonus(effect.bonus, effect.value);
    return stats;
}

// Unlike GetPlayerStats, this also serves kinds that have no stat field, such as Income.
int32_t PlayerDataProvider::GetPlayerBonus(PlayerBonus bonus) const
{
    return SaturatingAdd(GetBonusFromSkills(player().skills, bonus),
                         GetBonusFromEquipments(player().equipments, bonus));
}

// Takes the slots as a parameter and so works on any skill list, not just the hero's. Two slots
// whose skills share a bonus kind add up.
int32_t PlayerDataProvider::GetBonusFromSkills(const std::vector<ScenarioData::Player::SkillData>& skills,
                                               PlayerBonus bonus) const
{
    int32_t sum = 0;
    for (const auto& slot : skills)
        if (const auto* skill = progress().GetSkill(slot.id); skill && skill->bonus == bonus)
            sum = SaturatingAdd(sum, SaturatingAdd(slot.level, 1));
    return sum;
}

int32_t PlayerDataProvider::GetBonusFromEquipments(const std::vector<int32_t>& equipments, PlayerBonus bonus) const
{
    int32_t sum = 0;
    for (int32_t id : equipments)
        if (auto artifact = GetArtifactById(id))
            sum = SaturatingAdd(sum, artifact->GetBonusValue(bonus));
    return sum;
}

// Gross income: upkeep from GetPlayerArmyExpenses is not subtracted. With the default settings, a
// level 3 hero with an Advanced income skill, one hero-held castle of income 200 and no artifacts
// gets 100 + 3 * 50 + 200 + 25 * 2 = 500.
int32_t PlayerDataProvider::GetPlayerIncome() const
{
    const PlayerProgressSystem& ps = progress();
    const ScenarioData::Player& p = player();
    int32_t income = SaturatingAdd(ps.defaultSalary, SaturatingMul(p.level, ps.levelBonus));
    if (ScenarioResources* holder = resources.get())
        for (const auto& castle : holder->scenarioData.castles)
            if (castle.faction == ScenarioData::Castle::Faction::Hero)
                income = SaturatingAdd(income, castle.income);
    income = SaturatingAdd(income, SaturatingMul(ps.commerceBonus, GetBonusFromSkills(p.skills, PlayerBonus::Income)));
    // Income from artifacts is added as it is, whereas skill points are first multiplied by
    // commerceBonus.
    return SaturatingAdd(income, GetBonusFromEquipments(p.equipments, PlayerBonus::Income));
}

int32_t PlayerDataProvider::GetPlayerArmyExpenses() const
{
    ScenarioResources* holder = resources.get();
    if (!holder || !holder->armySystem)
        return 0;
    return holder->armySystem->GetArmyExpenses(player().squads);
}

// The pointer leads into the saved record, so edits to the squads take effect directly. Callers
// must handle null.
std::vector<Squad>* PlayerDataProvider::GetPlayerSquads() const
{
    ScenarioData::Player* p = playerData();
    return p ? &p->squads : nullptr;
}

std::vector<int32_t>* PlayerDataProvider::GetPlayerScrolls() const
{
    ScenarioData::Player* p = playerData();
    return p ? &p->scrolls : nullptr;
}

// Points into the record's array, so it must not be kept across a change to the number of slots.
// With no holder bound it looks in the default record.
const Squad* PlayerDataProvider::GetPlayerSquad(int32_t index) const
{
    const auto& squads = player().squads;
    if (index < 0 || index >= static_cast<int32_t>(squads.size()))
        return nullptr;
    return &squads[index];
}

std::optional<SquadInfo> PlayerDataProvider::GetSquadInfo(int32_t index) const
{
    const Squad* s = GetPlayerSquad(index);
    ScenarioResources* holder = resources.get();
    if (!s || !holder || !holder->armySystem)
        return std::nullopt;
    const ArmySystem& army = *holder->armySystem;
    const Creature* c = army.GetCreatureByKind(s->kind);
    if (!c)
        return std::nullopt;
    SquadInfo info;
    info.tag = c->tag();
    info.kind = s->kind;
    info.ability = c->ability;
    // Summed in 64 bits so that a saturated bonus cannot overflow, then clamped to the range 0 to
    // 2 before the cast to the enum. A sum of -3 becomes 0 and a sum of 4 becomes 2.
    const int64_t morale =
        static_cast<int64_t>(army.CalculateMorale(*s, player().squads)) + GetPlayerBonus(PlayerBonus::Morale);
    info.morale = static_cast<Creature::Morale>(std::clamp<int64_t>(morale, 0, 2));
    // Halves round to the even neighbour, so 2.5 shows as 2 and 3.5 as 4.
    info.hitpoints = platform::RoundToEvenInt(c->hitpoins);
    info.minDamage = platform::RoundToEvenInt(c->minDamage);
    info.maxDamage = platform::RoundToEvenInt(c->maxDamage);
    info.amount = s->amount;
    // Speed includes the hero's bonus, while hit points and damage are the creature's own values.
    info.speed = SaturatingAdd(c->speed, GetPlayerBonus(PlayerBonus::Speed));
    info.fee = c->fee();
    // The last remaining squad cannot be dismissed, so the hero is not left without an army.
    info.dismissible = player().squadsCount() > 1;
    return info;
}

// A creature can join either an empty slot or a squad of its own kind, so a full army may still
// have room.
bool PlayerDataProvider::CheckPlayerSquadSlot(Creature::Kind kind) const
{
    return std::any_of(player().squads.begin(), player().squads.end(),
                       [kind](const Squad& s) { return s.isEmpty() || s.kind == kind; });
}

// The meaning of level and option depends on the type: level is the sum of gold or the number of
// units or scrolls, and option is the creature kind or scroll id. An unlisted type counts as not
// completable.
bool PlayerDataProvider::CheckIsQuestCompletable(const QuestInfo& questInfo) const
{
    switch (questInfo.type) {
    case Quest::Type::Gold:
        return player().money >= questInfo.level;
    case Quest::Type::Units:
        return CheckPlayerSquad(static_cast<Creature::Kind>(questInfo.option), questInfo.level);
    case Quest::Type::Scroll:
        return CheckPlayerScroll(questInfo.option, questInfo.level);
    }
    return false;
}

bool PlayerDataProvider::CheckPlayerSquad(Creature::Kind kind, int32_t count) const
{
    // With a single squad one more creature is required than is handed over: giving 5 needs 6. The
    // extra one is added in 64 bits so that a huge count cannot overflow. The amount must be in
    // one squad, since squads of the same kind are not added together.
    const int64_t needed = player().squadsCount() < 2 ? static_cast<int64_t>(count) + 1 : count;
    return std::any_of(player().squads.begin(), player().squads.end(),
                       [&](const Squad& s) { return s.kind == kind && s.amount >= needed; });
}

bool PlayerDataProvider::CheckPlayerScroll(int32_t scrollId, int32_t count) const
{
    return player().GetScrollsCount(scrollId) >= count;
}

// Works in two passes: the first collects the distinct known scrolls, the second counts each id in
// the whole list. The ids 3, 7, 3 give a pack of two and a pack of one, in that order.
std::vector<MagicScroll::Pack> PlayerDataProvider::GetScrollsPacks(const std::vector<int32_t>& list) const
{
    std::vector<MagicScroll::Pack> packs;
    for (int32_t id : list) {
        auto scroll = GetScrollById(id);
        if (!scroll)
            continue;
        const bool known = std::any_of(packs.begin(), packs.end(),
                                       [&](const MagicScroll::Pack& p) { return p.magicScroll == scroll; });
        if (!known)
            packs.push_back({scroll, 0});
    }
    for (auto& pack : packs)
        pack.count = static_cast<int32_t>(std::count(list.begin(), list.end(), pack.magicScroll->id));
    return packs;
}

std::vector<MagicScroll::Pack> PlayerDataProvider::GetPlayerScrollsPacks() const
{
    return GetScrollsPacks(player().scrolls);
}

std::shared_ptr<const MagicScroll> PlayerDataProvider::GetScrollById(int32_t id) const
{
    ScenarioResources* holder = resources.get();
    return holder && holder->itemsManager ? holder->itemsManager->GetMagicScrollById(id) : nullptr;
}

std::shared_ptr<const Artifact> PlayerDataProvider::GetArtifactById(int32_t id) const
{
    ScenarioResources* holder = resources.get();
    return holder && holder->itemsManager ? holder->itemsManager->GetArtifactById(id) : nullptr;
}

std::shared_ptr<const Artifact> PlayerDataProvider::GetHiddenArtifact() const
{
    ScenarioResources* holder = resources.get();
    return holder && holder->itemsManager ? holder->itemsManager->hiddenArtifact : nullptr;
}

const Creature* PlayerDataProvider::GetCreatureByKind(Creature::Kind kind) const
{
    ScenarioResources* holder = resources.get();
    return holder && holder->armySystem ? holder->armySystem->GetCreatureByKind(kind) : nullptr;
}

const std::array<Artifact::Type, 5>& PlayerDataProvider::GetPlayerEquipmentsScheme() const
{
    return ScenarioData::Player::EquipmentsScheme;
}

// Positions match the equipment slots: an empty slot or unknown id stays as a null entry. A record
// with fewer than five slots leaves the rest null.
std::array<std::shared_ptr<const Artifact>, 5> PlayerDataProvider::GetPlayerEquipments() const
{
    std::array<std::shared_ptr<const Artifact>, 5> worn;
    const auto& equipments = player().equipments;
    for (size_t i = 0; i < worn.size() && i < equipments.size(); ++i)
        worn[i] = GetArtifactById(equipments[i]);
    return worn;
}

// Unknown ids are dropped and the list closes up, so a position here need not match the position
// in the record's inventory.
std::vector<std::shared_ptr<const Artifact>> PlayerDataProvider::GetPlayerInventory() const
{
    std::vector<std::shared_ptr<const Artifact>> out;
    for (int32_t id : player().GetInventory())
        if (auto artifact = GetArtifactById(id))
            out.push_back(std::move(artifact));
    return out;
}

// The index is a slot position, not a skill id. Null means either an index out of range or a slot
// without a known skill.
const PlayerProgressSystem::Skill* PlayerDataProvider::GetPlayerSkillByIndex(int32_t index) const
{
    const auto& skills = player().skills;
    if (index < 0 || index >= static_cast<int32_t>(skills.size()))
        return nullptr;
    return progress().GetSkill(skills[index].id);
}

// Reports the level each skill has now, unlike the offers of GetPlayerNewSkills, which carry the
// level to be gained.
std::vector<PlayerDataProvider::PlayerSkillInfo> PlayerDataProvider::GetPlayerSkillsInfo() const
{
    std::vector<PlayerSkillInfo> out;
    for (const auto& slot : player().skills)
        if (const auto* skill = progress().GetSkill(slot.id))
            out.push_back(MakeInfo(*skill, slot.level));
    return out;
}

} // namespace gamedata
