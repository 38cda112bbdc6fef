#include "gamedata/RulesTables.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "foundation/TableRanges.h"
#include "gamedata/ItemsManager.h"
#include "gamedata/PopulationController.h"
#include "gamedata/ScenarioData.h"
#include "gamedata/ScenarioResources.h"
#include "platform/EngineContext.h"
#include "platform/Json.h"
#include "platform/Numbers.h"
#include "platform/Resources.h"

namespace gamedata {

namespace {

// The tables as authored: catalogue records, and references to creatures by asset name.
struct CreaturesTable
{
    std::vector<Creature> creatures;
    template <class V> void fields(V& v) { v("creatures", creatures); }
};

struct TierTable
{
    std::string name;
    std::vector<std::string> creatures;
    template <class V> void fields(V& v)
    {
        v("name", name);
        v("creatures", creatures);
    }
};

struct ArmyTable
{
    std::vector<std::string> creatures;
    std::vector<TierTable> tiers;
    std::vector<ArmySystem::Level> levels;
    template <class V> void fields(V& v)
    {
        v("creatures", creatures);
        v("tiers", tiers);
        v("levels", levels);
    }
};

struct ArtifactsTable
{
    std::vector<Artifact> artifacts;
    Artifact hiddenArtifact;
    template <class V> void fields(V& v)
    {
        v("artifacts", artifacts);
        v("hiddenArtifact", hiddenArtifact);
    }
};

struct ScrollsTable
{
    std::vector<MagicScroll> magicScrolls;
    template <class V> void fields(V& v) { v("magicScrolls", magicScrolls); }
};

struct PopulationTable
{
    std::vector<std::string> creatures;
    std::vector<Creature::Faction> tavernsFactions;
    int32_t maxUnitsCount = 99;
    int32_t multiplier = 2;
    bool active = true;
    template <class V> void fields(V& v)
    {
        v("creatures", creatures);
        v("tavernsFactions", tavernsFactions);
        v("maxUnitsCount", maxUnitsCount);
        v("multiplier", multiplier);
        v("active", active);
    }
};

std::string Index(const std::string& list, size_t i)
{
    return list + "[" + platform::FormatInt(static_cast<int64_t>(i)) + "]";
}

std::string Text(int64_t v)
{
    return platform::FormatInt(v);
}

// The widest gold amounts a table may give: a price, a salary or bonus, an army's resources, a reward. Far above
// any tuning, and low enough that a sum of them over a scenario stays well inside 32 bits.
constexpr int32_t kMaxGold = 1000000;
// A creature's weekly fee, a hundredth of the dearest price.
constexpr int32_t kMaxFee = 10000;

class Problems
{
public:
    void Add(const char* asset, const std::string& field, const std::string& message)
    {
        result.Add(platform::LoadError{asset, field, message});
    }
    template <class T, class B>
    bool Range(const char* asset, const std::string& field, T value, B min, B max, std::string_view why = {})
    {
        return foundation::CheckRange(result, asset, field, value, min, max, why);
    }
    void Add(const platform::LoadResult& other) { result.Add(other); }
    bool empty() const { return result.ok(); }
    const platform::LoadResult& Result() const { return result; }

private:
    platform::LoadResult result;
};

// Every member of an authored table must be given, but those named here.
template <class T>
bool Bind(const RulesTables::Assets& assets, const char* name, T& record, Problems& problems,
          std::initializer_list<std::string_view> optional = {})
{
    auto it = assets.find(name);
    if (it == assets.end() || !it->second) {
        problems.Add(name, {}, "missing or not valid JSON");
        return false;
    }
    const platform::LoadResult read =
        platform::json::ReadValue(it->second->root(), record, name, platform::json::ReadOptions::Authored(optional));
    problems.Add(read);
    return read.ok();
}

template <class E> bool InRange(E value, int32_t count)
{
    const auto raw = static_cast<int32_t>(value);
    return raw >= 0 && raw < count;
}

// Creatures. Worth per gold is kept flat across ranks (hit points about 0.3 and average damage about 0.08 per gold
// of price), so an army bought with R is about as strong whichever creatures the draw picks; speed, range and the
// abilities are the differences that matter. Weekly fees run at roughly 2, 4 and 6 per cent of the price by
// difficulty, so the hero's starting army eats 15, 40 or 60 of the 100 gold salary.
void CheckCreatures(const CreaturesTable& table, Problems& p)
{
    const char* a = RulesTables::CREATURES;
    // Beyond these an army's totals (amount x hit points or damage, in 32-bit floats) stop being finite, and a turn
    // would walk or strike back more often than any battlefield allows.
    constexpr float kMaxStat = 1e6f;
    constexpr int32_t kMaxSteps = 100;
    // A nomad group's size and weekly growth.
    constexpr int32_t kMaxPopulation = 10000;
    std::set<std::string> names;
    std::set<Creature::Kind> kinds;
    for (size_t i = 0; i < table.creatures.size(); ++i) {
        const Creature& c = table.creatures[i];
        const std::string at = Index("creatures", i);
        if (c.name.empty())
            p.Add(a, at + ".name", "must be set: it is the creature's tag");
        else if (!names.insert(c.name).second)
            p.Add(a, at + ".name", "\"" + c.name + "\" is used twice");
        if (!IsValid(c.kind))
            p.Add(a, at + ".kind", "unknown kind " + Text(static_cast<int32_t>(c.kind)));
        else if (!kinds.insert(c.kind).second)
            p.Add(a, at + ".kind", "kind " + Text(static_cast<int32_t>(c.kind)) + " is used twice");
        if (!IsValid(c.faction))
            p.Add(a, at + ".faction", "unknown faction " + Text(static_cast<int32_t>(c.faction)));
        if (c.rank < 0 || c.rank > 4)
            p.Add(a, at + ".rank", "must be 0..4, the building levels");
        if (!(c.hitpoins >= 1.0f && c.hitpoins <= kMaxStat) || std::floor(c.hitpoins) != c.hitpoins)
            p.Add(a, at + ".hitpoins", "must be a whole number in 1.." + Text(static_cast<int64_t>(kMaxStat)));
        if (!InRange(c.attackType, 2))
            p.Add(a, at + ".attackType", "must be 0 (Melee) or 1 (Range)");
        if (!InRange(c.damageType, 2))
            p.Add(a, at + ".damageType", "must be 0 (Physical) or 1 (Magical)");
        if (!InRange(c.ability, Creature::ABILITIES_COUNT))
            p.Add(a, at + ".ability", "unknown ability " + Text(static_cast<int32_t>(c.ability)));
        if (c.hiddenAttack != (c.ability == Creature::Ability::HiddenAttack))
            p.Add(a, at + ".hiddenAttack", "must be true exactly for the HiddenAttack ability");
        p.Range(a, at + ".minDamage", c.minDamage, 0.0f, kMaxStat);
        if (!(c.minDamage >= 0.0f) || !(c.maxDamage >= c.minDamage) || !(c.maxDamage <= kMaxStat))
            p.Add(a, at + ".maxDamage",
                  "damage must satisfy 0 <= minDamage <= maxDamage <= " + Text(static_cast<int64_t>(kMaxStat)));
        if (c.speed < 1 || c.speed > kMaxSteps)
            p.Add(a, at + ".speed", "must be 1.." + Text(kMaxSteps));
        if (!(c.initiative >= 0.0f && c.initiative <= kMaxStat))
            p.Add(a, at + ".initiative", "must be in 0.." + Text(static_cast<int64_t>(kMaxStat)));
        p.Range(a, at + ".price", c.price, 1, kMaxGold, "armies are bought by dividing by it");
        if (c.fees.size() < 3)
            p.Add(a, at + ".fees", "needs one entry per difficulty (3)");
        for (size_t f = 0; f < c.fees.size(); ++f)
            p.Range(a, at + "." + Index("fees", f), c.fees[f], 0, kMaxFee);
        if (c.stamina < 0 || c.stamina > kMaxSteps)
            p.Add(a, at + ".stamina", "must be 0.." + Text(kMaxSteps));
        p.Range(a, at + ".population", c.population, 0, kMaxPopulation);
    }
}

const Creature* Resolve(const std::vector<Creature>& catalogue, const std::string& name)
{
    for (const Creature& c : catalogue)
        if (c.name == name)
            return &c;
    return nullptr;
}

// Army levels. Every squad of an army is bought with the level's whole draw R, so a level's worth is
// maxSquadsCount x R. Villages use levels 1..5, dungeons 3..7 and castles 5..9, so the ranges rise steeply: a new
// hero's army (worth about 800 gold) beats an Easy level-0 village (2 squads of under 210) and cannot touch an Easy
// level-4 castle (5 squads of at least 3000). minResources covers the dearest candidate, so no squad is empty.
void CheckArmy(const ArmyTable& table, const CreaturesTable& creatures, Problems& p)
{
    const char* a = RulesTables::ARMY;
    if (table.creatures.size() != static_cast<size_t>(Creature::KINDS_COUNT))
        p.Add(a, "creatures", "must list all " + Text(Creature::KINDS_COUNT) + " kinds, in kind order");
    for (size_t i = 0; i < table.creatures.size(); ++i) {
        const Creature* c = Resolve(creatures.creatures, table.creatures[i]);
        if (!c)
            p.Add(a, Index("creatures", i), "unknown creature \"" + table.creatures[i] + "\"");
        else if (static_cast<size_t>(c->kind) != i)
            p.Add(a, Index("creatures", i),
                  "\"" + c->name + "\" has kind " + Text(static_cast<int32_t>(c->kind)) + ": entry i must be kind i");
    }
    if (table.creatures.size() > static_cast<size_t>(Creature::Kind::Skeleton)) {
        const Creature* skeleton = Resolve(creatures.creatures, table.creatures[15]);
        if (skeleton && skeleton->faction != Creature::Faction::Undead)
            p.Add(a, "creatures[15]", "the creature raised by necromancy must be Undead");
    }
    if (table.tiers.empty())
        p.Add(a, "tiers", "must not be empty");
    for (size_t t = 0; t < table.tiers.size(); ++t)
        for (size_t i = 0; i < table.tiers[t].creatures.size(); ++i)
            if (!Resolve(creatures.creatures, table.tiers[t].creatures[i]))
                p.Add(a, Index("tiers", t) + "." + Index("creatures", i),
                      "unknown creature \"" + table.tiers[t].creatures[i] + "\"");

    constexpr size_t kLevels = 10; // buildings 0..4 plus the offsets, gangs 0..9
    if (table.levels.size() < kLevels)
        p.Add(a, "levels", "needs " + Text(kLevels) + " entries (army levels 0..9)");
    for (size_t l = 0; l < table.levels.size(); ++l) {
        const ArmySystem::Level& level = table.levels[l];
        const std::string at = Index("levels", l);
        if (level.maxSquadsCount < 1 || level.maxSquadsCount > ScenarioData::MAX_SQUADS_COUNT)
            p.Add(a, at + ".maxSquadsCount", "must be 1..5: an army has five slots");
        if (level.maxTier < 1 || level.maxTier > static_cast<int32_t>(table.tiers.size()))
            p.Add(a, at + ".maxTier", "must be 1.." + Text(static_cast<int64_t>(table.tiers.size())));
        p.Range(a, at + ".minResources", level.minResources, 0, kMaxGold);
        if (p.Range(a, at + ".maxResources", level.maxResources, 0, kMaxGold) &&
            level.minResources > level.maxResources)
            p.Add(a, at + ".maxResources", "must not be below minResources");
        int32_t all = 0;
        int32_t villains = 0;
        int32_t dearest = 0;
        for (int32_t t = 0; t < std::min<int32_t>(level.maxTier, static_cast<int32_t>(table.tiers.size())); ++t) {
            for (const std::string& name : table.tiers[t].creatures) {
                if (const Creature* c = Resolve(creatures.creatures, name)) {
                    ++all;
                    if (c->faction == Creature::Faction::Undead || c->faction == Creature::Faction::Mercenaries)
                        ++villains;
                    dearest = std::max(dearest, c->price);
                }
            }
        }
        if (all < level.maxSquadsCount)
            p.Add(a, at + ".maxSquadsCount",
                  "only " + Text(all) + " candidates in tiers 0.." + Text(int64_t{level.maxTier} - 1));
        // Villages, dungeons and villain castles draw only Undead and Mercenaries.
        if (l >= 1 && villains < level.maxSquadsCount)
            p.Add(a, at + ".maxTier",
                  "only " + Text(villains) + " Undead and Mercenaries candidates for " + Text(level.maxSquadsCount) +
                      " squads");
        if (level.minResources < dearest)
            p.Add(a, at + ".minResources",
                  "must buy the dearest candidate (price " + Text(dearest) + "): a squad of amount 0 is empty");
    }
}

// The ids of artifacts, as the player's record keeps them.
constexpr int32_t kMaxItemId = 9999;

// Artifacts: small steps (+1 or +2 to a stat, or 50 to 75 gold a week) so that a worn set matters over a
// scenario without deciding single battles; the hidden artifact stays out of the catalogue that dungeons draw from.
void CheckArtifacts(const ArtifactsTable& table, Problems& p)
{
    const char* a = RulesTables::ARTIFACTS;
    std::set<int32_t> ids;
    std::set<std::string> names;
    auto check = [&](const Artifact& artifact, const std::string& at) {
        if (artifact.name.empty())
            p.Add(a, at + ".name", "must be set: it is the artifact's tag");
        else if (!names.insert(artifact.name).second)
            p.Add(a, at + ".name", "\"" + artifact.name + "\" is used twice");
        // -1 marks an empty equipment slot.
        if (p.Range(a, at + ".id", artifact.id, 0, kMaxItemId) && !ids.insert(artifact.id).second)
            p.Add(a, at + ".id", Text(artifact.id) + " is used twice");
        if (!InRange(artifact.type, Artifact::TYPES_COUNT))
            p.Add(a, at + ".type", "unknown type " + Text(static_cast<int32_t>(artifact.type)));
        // Far above any stat or weekly income, and small enough that a worn set never overflows a sum.
        constexpr int32_t kMaxEffect = 10000;
        for (size_t e = 0; e < artifact.effects.size(); ++e) {
            const PlayerBonus bonus = artifact.effects[e].bonus;
            const std::string field = at + "." + Index("effects", e) + ".bonus";
            if (!IsValid(bonus))
                p.Add(a, field, "unknown bonus " + Text(static_cast<int32_t>(bonus)));
            else if (bonus == PlayerBonus::Knowledge || bonus == PlayerBonus::Necromancy)
                p.Add(a, field, "Knowledge and Necromancy come from skills only; on an artifact they do nothing");
            const int32_t value = artifact.effects[e].value;
            if (value < -kMaxEffect || value > kMaxEffect)
                p.Add(a, at + "." + Index("effects", e) + ".value",
                      "must be within -" + Text(kMaxEffect) + ".." + Text(kMaxEffect));
        }
    };
    if (table.artifacts.empty())
        p.Add(a, "artifacts", "must not be empty: dungeons reward from it");
    for (size_t i = 0; i < table.artifacts.size(); ++i)
        check(table.artifacts[i], Index("artifacts", i));
    if (table.hiddenArtifact.name.empty())
        p.Add(a, "hiddenArtifact", "must be set: the treasure map leads to it");
    else
        check(table.hiddenArtifact, "hiddenArtifact");
}

// Scrolls: a town sells one a week; prices of 30 to 60 gold put a scroll at about a third of a week's salary.
void CheckScrolls(const ScrollsTable& table, Problems& p)
{
    const char* a = RulesTables::SCROLLS;
    constexpr size_t kWizardScrolls = 5;
    if (table.magicScrolls.size() < kWizardScrolls)
        p.Add(a, "magicScrolls", "needs ids 0..4 at least: the wizard starts with them");
    std::set<std::string> names;
    for (size_t i = 0; i < table.magicScrolls.size(); ++i) {
        const MagicScroll& s = table.magicScrolls[i];
        const std::string at = Index("magicScrolls", i);
        if (s.name.empty())
            p.Add(a, at + ".name", "must be set: it is the scroll's tag");
        else if (!names.insert(s.name).second)
            p.Add(a, at + ".name", "\"" + s.name + "\" is used twice");
        if (s.id != static_cast<int32_t>(i))
            p.Add(a, at + ".id", "must equal its index: treasures hand out an index as the id");
        if (!InRange(s.type, MagicSpell::TYPES_COUNT))
            p.Add(a, at + ".type", "unknown spell " + Text(static_cast<int32_t>(s.type)));
        p.Range(a, at + ".price", s.price, 1, kMaxGold);
        const std::pair<float, const char*> channels[] = {
            {s.highlight.r, "r"}, {s.highlight.g, "g"}, {s.highlight.b, "b"}, {s.highlight.a, "a"}};
        for (const auto& [value, channel] : channels)
            if (!(value >= 0.0f && value <= 1.0f))
                p.Add(a, at + ".highlight." + channel, "must be in [0, 1]");
    }
}

// Skills: a slot adds its level + 1 to one stat; Commerce adds commerceBonus gold a week per point, a quarter of the
// salary at Basic.
void CheckProgress(const PlayerProgressSystem& table, Problems& p)
{
    const char* a = RulesTables::PROGRESS;
    constexpr size_t kMinSkills = 8;
    if (table.skills.size() < kMinSkills)
        p.Add(a, "skills", "needs at least " + Text(kMinSkills) + " skills");
    std::set<std::string> names;
    bool income = false;
    for (size_t i = 0; i < table.skills.size(); ++i) {
        const auto& s = table.skills[i];
        const std::string at = Index("skills", i);
        if (s.id != static_cast<int32_t>(i))
            p.Add(a, at + ".id", "must equal its index");
        if (s.name.empty())
            p.Add(a, at + ".name", "must be set: the skill's tags are made from it");
        else if (!names.insert(s.name).second)
            p.Add(a, at + ".name", "\"" + s.name + "\" is used twice");
        if (!IsValid(s.bonus))
            p.Add(a, at + ".bonus", "unknown bonus " + Text(static_cast<int32_t>(s.bonus)));
        income = income || s.bonus == PlayerBonus::Income;
    }
    auto require = [&](int32_t id, PlayerBonus bonus, const char* what) {
        if (const auto* s = table.GetSkill(id); s && s->bonus != bonus)
            p.Add(a, Index("skills", static_cast<size_t>(id)) + ".bonus", std::string("must be ") + what);
    };
    require(PlayerProgressSystem::KNOWLEDGE_SKILL, PlayerBonus::Knowledge, "Knowledge (8): weekly scrolls");
    require(PlayerProgressSystem::NECROMANCY_SKILL, PlayerBonus::Necromancy, "Necromancy (9): raised Skeletons");
    if (!income)
        p.Add(a, "skills", "needs a skill with the Income bonus for commerceBonus");
    p.Range(a, "defaultSalary", table.defaultSalary, 0, kMaxGold);
    p.Range(a, "levelBonus", table.levelBonus, 0, kMaxGold);
    p.Range(a, "commerceBonus", table.commerceBonus, 0, kMaxGold);
}

void CheckHeroes(const PlayerHeroesSystem& table, const PlayerProgressSystem& progress, Problems& p)
{
    const char* a = RulesTables::HEROES;
    // The new hero's record has its own table of starting skills; the start screen shows these.
    const std::vector<std::vector<int32_t>> builtIn = {{0, 1}, {2, 5}};
    if (table.characters.size() != builtIn.size())
        p.Add(a, "characters", "must hold exactly 2 characters, the knight and the wizard");
    for (size_t i = 0; i < table.characters.size() && i < builtIn.size(); ++i) {
        const auto& c = table.characters[i];
        const std::string at = Index("characters", i);
        if (c.name.empty())
            p.Add(a, at + ".name", "must be set: it is the character's tag");
        p.Range(a, at + ".previewIndex", c.previewIndex, int64_t{0}, static_cast<int64_t>(builtIn.size()) - 1,
                "one picture per character");
        if (c.defaultSkills != builtIn[i])
            p.Add(a, at + ".defaultSkills", i == 0 ? "must be [0, 1]" : "must be [2, 5]");
        for (int32_t id : c.defaultSkills)
            if (!progress.GetSkill(id))
                p.Add(a, at + ".defaultSkills", "skill " + Text(id) + " is not in " + RulesTables::PROGRESS);
    }
}

// Difficulty: Easy gives more days, more treasure and weaker knights; garrisons start with bonus resources only
// from Normal on. Castle incomes of 100 to 400 a week make taking castles the way to pay for a bigger army.
void CheckDifficulty(const ScenarioConfiguration& table, Problems& p)
{
    const char* a = RulesTables::DIFFICULTY;
    // A scenario of more days than this would outlast any player; ten turns a day keep its turns far inside 32 bits.
    constexpr int32_t kMaxDays = 10000;
    // Strength and score multipliers.
    constexpr float kMaxMultiplier = 100.0f;
    // In cells, beyond the largest world's diagonal.
    constexpr float kMaxRange = 1000.0f;
    if (table.daysLimits.size() != 3)
        p.Add(a, "daysLimits", "needs one entry per difficulty (3)");
    for (size_t i = 0; i < table.daysLimits.size(); ++i)
        p.Range(a, Index("daysLimits", i), table.daysLimits[i], 1, kMaxDays);
    if (table.castlesIncomes.size() != 5)
        p.Add(a, "castlesIncomes", "needs one entry per castle level 0..4 (5)");
    for (size_t i = 0; i < table.castlesIncomes.size(); ++i)
        p.Range(a, Index("castlesIncomes", i), table.castlesIncomes[i], 0, kMaxGold);
    if (table.multipliers.size() != 3)
        p.Add(a, "multipliers", "needs one entry per difficulty (3)");
    for (size_t i = 0; i < table.multipliers.size(); ++i)
        if (p.Range(a, Index("multipliers", i), table.multipliers[i], 0.0f, kMaxMultiplier) &&
            !(table.multipliers[i] > 0.0f))
            p.Add(a, Index("multipliers", i), "must be above 0");
    auto rate = [&](float value, const char* field) { p.Range(a, field, value, 0.0f, 1.0f, "a rate"); };
    rate(table.gangsSpotsRate, "gangsSpotsRate");
    rate(table.warlocksRate, "warlocksRate");
    rate(table.treasureRate.min, "treasureRate.min");
    rate(table.treasureRate.max, "treasureRate.max");
    p.Range(a, "warlocksMinRange", table.warlocksMinRange, 0.0f, kMaxRange);
    // Each curve is read at the difficulty's point, 0 to 1, and its value taken as a share of the range, 0 to 1.
    for (const auto& [curve, name] : {std::pair{&table.treasureRate.curve, "treasureRate.curve"},
                                      std::pair{&table.dungeonResources.curve, "dungeonResources.curve"},
                                      std::pair{&table.castleResources.curve, "castleResources.curve"}}) {
        if (curve->length() == 0)
            p.Add(a, name, "must have keys");
        for (const platform::Keyframe& key : curve->keys())
            if (!p.Range(a, name, key.time, 0.0f, 1.0f, "a key's time") ||
                !p.Range(a, name, key.value, 0.0f, 1.0f, "a key's value"))
                break;
    }
    if (table.treasureRate.max < table.treasureRate.min)
        p.Add(a, "treasureRate.max", "must not be below min");
    for (const auto& [param, name] : {std::pair{&table.dungeonResources, "dungeonResources"},
                                      std::pair{&table.castleResources, "castleResources"}}) {
        const bool min = p.Range(a, std::string(name) + ".min", param->min, 0, kMaxGold, "starting resources");
        if (p.Range(a, std::string(name) + ".max", param->max, 0, kMaxGold) && min && param->max < param->min)
            p.Add(a, std::string(name) + ".max", "must not be below min");
    }
    p.Range(a, "defaultReward", table.defaultReward, 0, kMaxGold);
    p.Range(a, "rewardPerLevel", table.rewardPerLevel, 0, kMaxGold / 10, "gangs reach level 9");
}

// Population: every creature roams in two groups; a group grows by its creature's population each week, so the
// cheap ranks refill a tavern in a week or two while rank-4 groups take months to reach a useful size.
void CheckPopulation(const PopulationTable& table, const CreaturesTable& creatures, Problems& p)
{
    const char* a = RulesTables::POPULATION;
    // A tavern's or dungeon's group of one creature. A bound out of range is told alone: nothing is judged by it.
    constexpr int32_t kMaxUnits = 10000;
    const bool bounded = p.Range(a, "maxUnitsCount", table.maxUnitsCount, 1, kMaxUnits);
    std::set<Creature::Faction> nomadFactions;
    for (size_t i = 0; i < table.creatures.size(); ++i) {
        const Creature* c = Resolve(creatures.creatures, table.creatures[i]);
        if (!c) {
            p.Add(a, Index("creatures", i), "unknown creature \"" + table.creatures[i] + "\"");
            continue;
        }
        nomadFactions.insert(c->faction);
        if (bounded && (c->population <= 0 || c->population > table.maxUnitsCount))
            p.Add(RulesTables::CREATURES,
                  Index("creatures", static_cast<size_t>(c - creatures.creatures.data())) + ".population",
                  "a nomad's group size must be 1.." + Text(table.maxUnitsCount));
    }
    if (table.tavernsFactions.empty())
        p.Add(a, "tavernsFactions", "must not be empty: every tavern draws a faction");
    for (size_t i = 0; i < table.tavernsFactions.size(); ++i) {
        const Creature::Faction f = table.tavernsFactions[i];
        const std::string at = Index("tavernsFactions", i);
        if (!IsValid(f))
            p.Add(a, at, "unknown faction " + Text(static_cast<int32_t>(f)));
        else if (f == Creature::Faction::Undead)
            p.Add(a, at, "Undead taverns would share their groups with dungeons of the same id");
        else if (!nomadFactions.count(f))
            p.Add(a, at, "no nomad creature of that faction");
    }
    if (!nomadFactions.count(Creature::Faction::Undead))
        p.Add(a, "creatures", "needs Undead nomads: cleared dungeons hire them");
    // Every creature roams in multiplier groups, each a saved record and a weekly update.
    constexpr int32_t kMaxMultiplier = 16;
    p.Range(a, "multiplier", table.multiplier, 1, kMaxMultiplier);
}

std::vector<CreatureRef> ResolveAll(const std::vector<std::string>& names, const std::vector<CreatureRef>& catalogue)
{
    std::vector<CreatureRef> out;
    for (const std::string& name : names)
        for (const auto& c : catalogue)
            if (c->name == name)
                out.push_back(c);
    return out;
}

std::shared_ptr<const RulesTables>& Current()
{
    static platform::ContextSlot<std::shared_ptr<const RulesTables>> tables;
    return *tables;
}

} // namespace

const std::vector<std::string>& RulesTables::Names()
{
    static const std::vector<std::string> names = {CREATURES, ARMY,   ARTIFACTS,  SCROLLS,
                                                   PROGRESS,  HEROES, DIFFICULTY, POPULATION};
    return names;
}

platform::LoadResult RulesTables::FromJson(const Assets& assets, RulesTables& out)
{
    Problems p;
    CreaturesTable creatures;
    ArmyTable army;
    ArtifactsTable artifacts;
    ScrollsTable scrolls;
    PlayerProgressSystem progress;
    PlayerHeroesSystem heroes;
    ScenarioConfiguration difficulty;
    PopulationTable population;

    const bool creaturesRead = Bind(assets, CREATURES, creatures, p);
    const bool armyRead = Bind(assets, ARMY, army, p);
    const bool artifactsRead = Bind(assets, ARTIFACTS, artifacts, p);
    const bool scrollsRead = Bind(assets, SCROLLS, scrolls, p);
    const bool progressRead = Bind(assets, PROGRESS, progress, p);
    const bool heroesRead = Bind(assets, HEROES, heroes, p);
    const bool difficultyRead = Bind(assets, DIFFICULTY, difficulty, p);
    const bool populationRead = Bind(assets, POPULATION, population, p);

    if (creaturesRead)
        CheckCreatures(creatures, p);
    if (creaturesRead && armyRead)
        CheckArmy(army, creatures, p);
    if (artifactsRead)
        CheckArtifacts(artifacts, p);
    if (scrollsRead)
        CheckScrolls(scrolls, p);
    if (progressRead)
        CheckProgress(progress, p);
    if (progressRead && heroesRead)
        CheckHeroes(heroes, progress, p);
    if (difficultyRead)
        CheckDifficulty(difficulty, p);
    if (creaturesRead && populationRead)
        CheckPopulation(population, creatures, p);

    if (!p.empty())
        return p.Result();

    RulesTables tables;
    std::vector<CreatureRef> catalogue;
    for (Creature& c : creatures.creatures)
        catalogue.push_back(std::make_shared<const Creature>(std::move(c)));
    tables.creatures = ResolveAll(army.creatures, catalogue);
    for (const TierTable& t : army.tiers)
        tables.tiers.push_back({t.name, ResolveAll(t.creatures, catalogue)});
    tables.levels = army.levels;
    for (Artifact& artifact : artifacts.artifacts)
        tables.artifacts.push_back(std::make_shared<const Artifact>(std::move(artifact)));
    tables.hiddenArtifact = std::make_shared<const Artifact>(std::move(artifacts.hiddenArtifact));
    for (MagicScroll& s : scrolls.magicScrolls)
        tables.magicScrolls.push_back(std::make_shared<const MagicScroll>(std::move(s)));
    tables.progress = std::make_shared<const PlayerProgressSystem>(std::move(progress));
    tables.heroes = std::make_shared<const PlayerHeroesSystem>(std::move(heroes));
    tables.configuration = std::make_shared<const ScenarioConfiguration>(std::move(difficulty));
    tables.population = {ResolveAll(population.creatures, catalogue), population.tavernsFactions,
                         population.maxUnitsCount, population.multiplier, population.active};
    out = std::move(tables);
    return {};
}

platform::LoadResult RulesTables::Load()
{
    Assets assets;
    platform::LoadResult unread;
    for (const std::string& name : Names()) {
        std::shared_ptr<const platform::json::Document> table;
        if (platform::LoadResult loaded = platform::Resources::LoadJson(name, table); loaded)
            assets.emplace(name, std::move(table));
        else
            unread.Add(loaded);
    }
    auto tables = std::make_shared<RulesTables>();
    const platform::LoadResult built = FromJson(assets, *tables);
    if (!unread.ok() || !built.ok()) {
        // An unreadable table has already said why; the checks only add that it is missing.
        platform::LoadResult result = unread;
        for (const platform::LoadError& error : built.errors())
            if (!error.field.empty() || assets.count(error.source))
                result.Add(error);
        return result;
    }
    Current() = std::move(tables);
    return {};
}

const RulesTables* RulesTables::current()
{
    return Current().get();
}

void RulesTables::Apply(ArmySystem& armySystem) const
{
    armySystem.creatures = creatures;
    armySystem.tiers = tiers;
    armySystem.levels = levels;
}

void RulesTables::Apply(ItemsManager& itemsManager) const
{
    itemsManager.artifacts = artifacts;
    itemsManager.magicScrolls = magicScrolls;
    itemsManager.hiddenArtifact = hiddenArtifact;
}

void RulesTables::Apply(PopulationController& populationController) const
{
    populationController.creatures = population.creatures;
    populationController.tavernsFactions = population.tavernsFactions;
    populationController.maxUnitsCount = population.maxUnitsCount;
    populationController.multiplier = population.multiplier;
    populationController.active = population.active;
}

platform::Node* RulesTables::BuildScenarioResources() const
{
    platform::Node* root = platform::Node::Create(ScenarioResources::TEMPLATE_NAME);
    auto* army = root->AddComponent<ArmySystem>();
    Apply(*army);
    auto* items = root->AddComponent<ItemsManager>();
    Apply(*items);
    auto* holder = root->AddComponent<ScenarioResources>();
    holder->armySystem = army;
    holder->itemsManager = items;
    return root;
}

void RulesTables::RegisterScenarioResourcesTemplate()
{
    platform::Resources::RegisterTemplate(ScenarioResources::TEMPLATE_NAME, [] {
        const RulesTables* tables = current();
        return tables ? tables->BuildScenarioResources() : nullptr;
    });
}

} // namespace gamedata
