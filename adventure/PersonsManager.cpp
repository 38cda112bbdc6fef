/*
 * Turns the authored table of named characters into checked templates and hands them out to the
 * rest of the game. Loading runs in two stages: the JSON is read into plain entry structs that
 * still hold names as text, then those are converted and range-checked, with the broken rules
 * gathered in one result. The manager's members are replaced only when that result is clean, so a
 * failed load leaves the earlier templates in place. Lookups return pointers into the manager's
 * own containers, which the next successful load invalidates. Random draws use the platform's
 * generator, and the knights' bag is the only state that a draw changes.
 */
#include "adventure/PersonsManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string_view>
#include <utility>

#include "adventure/NameGenerator.h"
#include "foundation/TableRanges.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Resources.h"

namespace adventure {

namespace {

// The names the asset uses for creature kinds and spell types, in enum order.
constexpr std::array<std::string_view, gamedata::Creature::KINDS_COUNT> CREATURE_NAMES = {
    "Peasant", "Archer", "Pikeman", "Griffin",  "Paladin", "Sprite",   "Dwarf",  "Elf",   "Druid", "Unicorn",
    "Rouge",   "Goblin", "Pirate",  "Minotaur", "Cyclops", "Skeleton", "Zombie", "Ghost", "Mummy", "Vampire"};
// The position is the number stored in Person::spells, so Heal is 4 and reordering the list would
// change the meaning of each authored spell.
constexpr std::array<std::string_view, PersonsManager::SPELL_TYPES_COUNT> SPELL_NAMES = {
    "Armor", "Dispel", "Fireball", "Haste", "Heal", "Poison", "Sleep", "Slow"};

// One character as authored, with creatures and spells still as text. Convert turns it into a
// Person.
struct PersonEntry
{
    std::string name;
    int32_t id = 0;
    int32_t attack = 0;
    int32_t defence = 0;
    int32_t power = 0;
    int32_t resistance = 0;
    int32_t initiative = 0;
    int32_t speed = 0;
    int32_t morale = 0;
    int32_t squadsCounts = 0;
    int32_t startResources = 0;
    int32_t endResources = 0;
    std::vector<std::string> troops;
    std::vector<std::string> spells;

    // These keys are the asset's field names. Convert repeats them by hand in its error paths, so
    // a renamed key has to change in both places.
    template <class V> void fields(V& v)
    {
        v("name", name);
        v("id", id);
        v("attack", attack);
        v("defence", defence);
        v("power", power);
        v("resistance", resistance);
        v("initiative", initiative);
        v("speed", speed);
        v("morale", morale);
        v("squadsCounts", squadsCounts);
        v("startResources", startResources);
        v("endResources", endResources);
        v("troops", troops);
        v("spells", spells);
    }
};

// One member per gang class, so that the reader refuses a table that leaves one out.
struct GangsEntry
{
    GangTunables Bandit;
    GangTunables Barbarian;
    GangTunables Brigand;
    GangTunables Pirate;
    GangTunables Warlock;

    template <class V> void fields(V& v)
    {
        v("Bandit", Bandit);
        v("Barbarian", Barbarian);
        v("Brigand", Brigand);
        v("Pirate", Pirate);
        v("Warlock", Warlock);
    }

    // Copies the fixed members into the map that GetGangTunables searches. The keys must equal the
    // gang class names that callers pass, letter for letter.
    std::map<std::string, GangTunables> ByName() const
    {
        return {{"Bandit", Bandit},
                {"Barbarian", Barbarian},
                {"Brigand", Brigand},
                {"Pirate", Pirate},
                {"Warlock", Warlock}};
    }
};

// The shape of the whole asset. Nothing in it is checked for range yet; FromJson does that after
// reading.
struct PersonsEntry
{
    PersonEntry morthane;
    PersonEntry kingdomKing;
    std::vector<PersonEntry> bandits;
    std::vector<PersonEntry> warlocks;
    PersonEntry pirate;
    std::vector<PersonEntry> knights;
    GangsEntry gangs;
    KnightTunables fallenKnight;

    template <class V> void fields(V& v)
    {
        v("morthane", morthane);
        v("kingdomKing", kingdomKing);
        v("bandits", bandits);
        v("warlocks", warlocks);
        v("pirate", pirate);
        v("knights", knights);
        v("gangs", gangs);
        v("fallenKnight", fallenKnight);
    }
};

// A leader's stats are read x 0.1 (attack, defence, power, resistance) or added whole (initiative, speed) to the
// creatures'; beyond 100 points a leader would be untouchable or unstoppable, and no sum of them comes near the 32-bit
// ends. Morale adds to the army's harmony (0 or 1) and is held to Low..High, so -2..2 spans every outcome.
constexpr int32_t kMaxStat = 100;
constexpr int32_t kMaxMorale = 2;
// The resources of a leader's army, the same bound as the rules tables' gold.
constexpr int32_t kMaxResources = 1000000;
// Knight ids are saved in the villains' roll.
constexpr int32_t kMaxId = 9999;
// Weekly growth of an army's resources.
constexpr int32_t kMaxGrowth = 100000;
// In cells, beyond the largest world's diagonal.
constexpr int32_t kMaxCells = 1000;
// The same bound for the ranges held as floats, so that both kinds follow one number.
constexpr float kMaxRange = static_cast<float>(kMaxCells);
// World turns a knight besieges, captures or rests.
constexpr int32_t kMaxTurns = 1000;

// Exact, case-sensitive search that gives the position or -1. With SPELL_NAMES, "Armor" gives 0
// and "armor" gives -1.
template <size_t N> int32_t IndexOf(const std::array<std::string_view, N>& names, const std::string& name)
{
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int32_t>(it - names.begin());
}

// Returns a Person even when rules are broken, with the faults only recorded in result. The caller
// must therefore look at result before using what it gets.
Person Convert(const PersonEntry& entry, const std::string& where, platform::LoadResult& result)
{
    // Builds the full path of the field, such as "bandits[1].troops", from the place the caller
    // passed in.
    auto fail = [&](const std::string& field, const std::string& message) {
        result.Add({PersonsManager::ASSET, where + "." + field, message});
    };
    Person person;
    person.name = entry.name;
    person.id = entry.id;
    person.attack = entry.attack;
    person.defence = entry.defence;
    person.power = entry.power;
    person.resistance = entry.resistance;
    person.initiative = entry.initiative;
    person.speed = entry.speed;
    person.morale = entry.morale;
    person.squadsCounts = entry.squadsCounts;
    person.startResources = entry.startResources;
    person.endResources = entry.endResources;
    // Reports a value outside min..max, both ends allowed, and tells whether it passed, so that
    // later checks can depend on it.
    auto range = [&](const std::string& field, int32_t value, int32_t min, int32_t max, std::string_view why = {}) {
        return foundation::CheckRange(result, PersonsManager::ASSET, where + "." + field, value, min, max, why);
    };
    if (entry.name.empty())
        fail("name", "must not be empty (it is the localisation tag)");
    range("id", entry.id, 0, kMaxId);
    // The six stats share one bound on both sides of zero, so a leader may also weaken its
    // creatures. Each value travels with its key for the message.
    for (const auto& [field, value] : {std::pair<const char*, int32_t>{"attack", entry.attack},
                                       {"defence", entry.defence},
                                       {"power", entry.power},
                                       {"resistance", entry.resistance},
                                       {"initiative", entry.initiative},
                                       {"speed", entry.speed}})
        range(field, value, -kMaxStat, kMaxStat);
    range("morale", entry.morale, -kMaxMorale, kMaxMorale);
    range("squadsCounts", entry.squadsCounts, 1, PersonsManager::MAX_SQUADS_COUNT);
    // An army bought with nothing leaves the battle without an enemy.
    const bool start = range("startResources", entry.startResources, 1, kMaxResources);
    // The end is always checked for range, but compared with the start only when both are in
    // range. A start of 500 with an end of 300 gives the ordering message; a start of 0 with an
    // end of 300 gives only the start's own.
    if (range("endResources", entry.endResources, 1, kMaxResources) && start &&
        entry.endResources < entry.startResources)
        fail("endResources", "must not be below startResources");
    if (entry.troops.empty())
        fail("troops", "must list at least one creature");
    // Unknown and repeated names are reported and skipped while the loop goes on, so one load
    // shows every bad name in the list.
    for (const std::string& troop : entry.troops) {
        const int32_t kind = IndexOf(CREATURE_NAMES, troop);
        if (kind < 0) {
            fail("troops", "unknown creature \"" + troop + "\"");
            continue;
        }
        // The cast relies on CREATURE_NAMES having the order of the enum: "Archer" is found at 1
        // and becomes the kind with value 1.
        const auto value = static_cast<gamedata::Creature::Kind>(kind);
        // Battle losses are matched by kind, so one kind may lead one squad only.
        if (std::find(person.troops.begin(), person.troops.end(), value) != person.troops.end())
            fail("troops", "creature \"" + troop + "\" is listed twice");
        else
            person.troops.push_back(value);
    }
    // Unlike troops, the list may be empty and a repeated spell is kept.
    for (const std::string& spell : entry.spells) {
        const int32_t type = IndexOf(SPELL_NAMES, spell);
        if (type < 0)
            fail("spells", "unknown spell \"" + spell + "\"");
        else
            person.spells.push_back(type);
    }
    return person;
}

// Keeps the authored order and yields one person for each entry, even a faulty one. Bandits and
// warlocks are later found by position, and the index in an error path must match the asset.
std::vector<Person> ConvertList(const std::vector<PersonEntry>& entries, const std::string& field,
                                platform::LoadResult& result)
{
    std::vector<Person> list;
    for (size_t i = 0; i < entries.size(); ++i)
        list.push_back(Convert(entries[i], field + "[" + platform::FormatInt(static_cast<int64_t>(i)) + "]", result));
    return list;
}

// Higher levels open more of the list. With three templates, level 0 gives 0, level 1 draws from 0
// and 1, and level 2 or above draws from all three.
int32_t PersonIdForLevel(int32_t level, size_t count)
{
    // Added in 64 bits, because level + 1 would overflow at the largest 32-bit level.
    const int32_t bound = std::min<int64_t>(static_cast<int64_t>(level) + 1, static_cast<int64_t>(count));
    // Also catches a negative level and an empty list. For an empty list the 0 is no valid index,
    // and GetBandit or GetWarlock answers it with null.
    if (bound <= 1)
        return 0;
    return platform::Random::Range(0, bound);
}

} // namespace

int32_t Person::GetResources(float progress) const
{
    // Progress outside 0..1 is held to the nearer end, so the result never leaves the range from
    // start to end.
    const double t = std::clamp(static_cast<double>(progress), 0.0, 1.0);
    // From 100 to 201 at progress 0.5 the value is 150.5, which rounds to the even 150 in the
    // default rounding mode.
    const double value = startResources + (static_cast<double>(endResources) - startResources) * t;
    return static_cast<int32_t>(std::nearbyint(value));
}

const GangTunables* PersonsManager::GetGangTunables(const std::string& name) const
{
    const auto it = gangs.find(name);
    return it == gangs.end() ? nullptr : &it->second;
}

// Searches by the authored id, which need not equal the position in the list. FromJson refuses
// repeated ids, so at most one loaded template matches.
const Person* PersonsManager::GetKnight(int32_t id) const
{
    for (const Person& knight : knights)
        if (knight.id == id)
            return &knight;
    return nullptr;
}

const Person* PersonsManager::GetBandit(int32_t index) const
{
    // The sign is tested before the cast to size_t, which would turn a negative index into a huge
    // one.
    return index >= 0 && index < static_cast<int32_t>(bandits.size()) ? &bandits[static_cast<size_t>(index)] : nullptr;
}

const Person* PersonsManager::GetWarlock(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(warlocks.size()) ? &warlocks[static_cast<size_t>(index)]
                                                                       : nullptr;
}

int32_t PersonsManager::GetBanditPersonId(int32_t level) const
{
    return PersonIdForLevel(level, bandits.size());
}

int32_t PersonsManager::GetWarlockPersonId(int32_t level) const
{
    return PersonIdForLevel(level, warlocks.size());
}

// The result points into knights and stays valid only until the templates are loaded again.
const Person* PersonsManager::GenerateKnight()
{
    if (knights.empty())
        return nullptr;
    // The bag holds positions in knights, not ids, and is filled only at the moment a draw finds
    // it empty.
    if (knightsList.empty())
        for (size_t i = 0; i < knights.size(); ++i)
            knightsList.push_back(static_cast<int32_t>(i));
    // The draw picks a place in the bag, not a template. From {0, 1, 2} a pick of 1 gives knight 1
    // and leaves {0, 2}, where the same pick then gives knight 2.
    const int32_t pick = platform::Random::Range(0, static_cast<int32_t>(knightsList.size()));
    const int32_t index = knightsList[static_cast<size_t>(pick)];
    knightsList.erase(knightsList.begin() + pick);
    return &knights[static_cast<size_t>(index)];
}

// False means that nothing was added: either the roll already had persons or there are no
// templates. A count of 0 on an empty roll gives true.
bool PersonsManager::DrawPersons(gamedata::ScenarioData::Villains& villains, int32_t count, NameGenerator& names)
{
    if (!villains.persons.empty())
        return false;
    for (int32_t i = 0; i < count; ++i) {
        const Person* knight = GenerateKnight();
        if (!knight)
            return false;
        // Only the template's id goes into the roll, so a saved knight finds its stats again
        // through GetKnight. With more draws than templates, ids repeat and the name tag is drawn
        // separately for each.
        villains.AddPerson(knight->id, names.GetNameTag());
    }
    return true;
}

platform::LoadResult PersonsManager::FromJson(const platform::json::Document& document, PersonsManager& out)
{
    PersonsEntry entry;
    // A document that does not fit the entry structs ends here, since the rules below need every
    // field to have been read.
    if (platform::LoadResult read =
            platform::json::ReadValue(document.root(), entry, ASSET, platform::json::ReadOptions::Authored());
        !read)
        return read;
    // From here on faults are collected rather than returned one at a time, so an author sees them
    // together.
    platform::LoadResult result;
    Person morthane = Convert(entry.morthane, "morthane", result);
    Person kingdomKing = Convert(entry.kingdomKing, "kingdomKing", result);
    Person pirate = Convert(entry.pirate, "pirate", result);
    std::vector<Person> bandits = ConvertList(entry.bandits, "bandits", result);
    std::vector<Person> warlocks = ConvertList(entry.warlocks, "warlocks", result);
    std::vector<Person> knights = ConvertList(entry.knights, "knights", result);
    if (bandits.size() < static_cast<size_t>(MIN_BANDITS_COUNT))
        result.Add(
            {ASSET, "bandits",
             "must list at least " + platform::FormatInt(MIN_BANDITS_COUNT) + " chiefs (1 barbarian, 2 brigand)"});
    if (warlocks.empty())
        result.Add({ASSET, "warlocks", "must list at least one warlock"});
    if (knights.empty())
        result.Add({ASSET, "knights", "must list at least one knight"});
    // Only knights need distinct ids, because they are looked up by id; the chiefs are looked up
    // by position.
    std::set<int32_t> ids;
    for (size_t i = 0; i < knights.size(); ++i)
        if (!ids.insert(knights[i].id).second)
            result.Add({ASSET, "knights[" + platform::FormatInt(static_cast<int64_t>(i)) + "].id",
                        "id " + platform::FormatInt(knights[i].id) + " is used twice"});
    std::map<std::string, GangTunables> gangs = entry.gangs.ByName();
    for (const auto& [name, gang] : gangs) {
        const std::string where = "gangs." + name;
        // A gang attacks a hero worth aggressiveRate times less than itself.
        constexpr float kMaxRate = 100.0f;
        // CheckRange lets its lower end pass, so zero is refused separately. The second test runs
        // only for a value in range, which keeps it to one message for a field.
        if (foundation::CheckRange(result, ASSET, where + ".aggressiveRate", gang.aggressiveRate, 0.0f, kMaxRate) &&
            !(gang.aggressiveRate > 0.0f))
            result.Add({ASSET, where + ".aggressiveRate", "must be above 0"});
        if (foundation::CheckRange(result, ASSET, where + ".visibleRange", gang.visibleRange, 0.0f, kMaxRange) &&
            !(gang.visibleRange > 0.0f))
            result.Add({ASSET, where + ".visibleRange", "must be above 0"});
        foundation::CheckRange(result, ASSET, where + ".activeRange", gang.activeRange, 0, kMaxCells);
        foundation::CheckRange(result, ASSET, where + ".weeklyArmyGrowth", gang.weeklyArmyGrowth, 0, kMaxGrowth);
    }
    const KnightTunables& knight = entry.fallenKnight;
    if (foundation::CheckRange(result, ASSET, "fallenKnight.visibleRange", knight.visibleRange, 0.0f, kMaxRange) &&
        !(knight.visibleRange > 0.0f))
        result.Add({ASSET, "fallenKnight.visibleRange", "must be above 0"});
    // A siege that takes nothing never ends; hit points are at most a million a creature.
    if (foundation::CheckRange(result, ASSET, "fallenKnight.siegePower", knight.siegePower, 0.0f, 1e9f) &&
        !(knight.siegePower > 0.0f))
        result.Add({ASSET, "fallenKnight.siegePower", "must be above 0"});
    for (const auto& [field, value] : {std::pair<const char*, int32_t>{"siegeTurns", knight.siegeTurns},
                                       {"captureTurns", knight.captureTurns},
                                       {"restTurns", knight.restTurns}})
        foundation::CheckRange(result, ASSET, std::string("fallenKnight.") + field, value, 0, kMaxTurns);
    foundation::CheckRange(result, ASSET, "fallenKnight.weeklyArmyGrowth", knight.weeklyArmyGrowth, 0, kMaxGrowth);
    // The last exit before out is touched. All the new values are in locals until here.
    if (!result)
        return result;
    out.gangs = std::move(gangs);
    out.fallenKnight = entry.fallenKnight;
    out.morthane = std::move(morthane);
    out.kingdomKing = std::move(kingdomKing);
    out.pirate = std::move(pirate);
    out.bandits = std::move(bandits);
    out.warlocks = std::move(warlocks);
    out.knights = std::move(knights);
    // The bag holds positions in the old knights list. Left as it was, it could point past the end
    // of a shorter new one.
    out.knightsList.clear();
    return result;
}

// The document is held here while FromJson reads it. A failure of either step leaves the manager
// unchanged.
platform::LoadResult PersonsManager::Load()
{
    std::shared_ptr<const platform::json::Document> document;
    if (platform::LoadResult loaded = platform::Resources::LoadJson(ASSET, document); !loaded)
        return loaded;
    return FromJson(*document, *this);
}

PersonsManager* PersonsManager::Find()
{
    gamedata::ScenarioResources* resources = gamedata::ScenarioResources::Find();
    // The holder keeps the manager under a more general type, so the cast gives null when the
    // component is missing or of another class.
    return resources ? dynamic_cast<PersonsManager*>(resources->personsManager.get()) : nullptr;
}

} // namespace adventure
