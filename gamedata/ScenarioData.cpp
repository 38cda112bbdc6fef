/*
 * Keeps the state of one scenario, from the hero to the lists of map records, and moves it to and
 * from JSON. Load parses the text and hands the record to CheckLoaded, which mends it through the
 * local Repairs class, so that later code meets lists of the right length and numbers in range.
 * Records refer to one another by id, not by pointer, and are looked up by a linear search. A new
 * record takes its id from its list's length or from a saved counter. Sums of gold, creatures and
 * points saturate, so a long game cannot wrap them.
 */
#include "gamedata/ScenarioData.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <unordered_set>

#include "foundation/Saturating.h"
#include "foundation/Utils.h"
#include "gamedata/PlayerProgressSystem.h"
#include "gamedata/SavedLimits.h"
#include "gamedata/ScenarioSettings.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "worldgen/WorldMapData.h"

namespace gamedata {

namespace {

using foundation::SaturatingAdd;
using foundation::SaturatingSub;

// The row is the character and the column the skill slot, with -1 for an empty slot. The row count
// also bounds player.kind on load, so a third row would let kind 2 through.
const std::array<std::array<int32_t, 4>, 2> kDefaultSkills = {{{0, 1, -1, -1}, {2, 5, -1, -1}}};
constexpr int32_t kCharactersCount = static_cast<int32_t>(kDefaultSkills.size());
constexpr int32_t kMaxBuildingLevel = saved::kMaxBuildingLevel;
constexpr int32_t kMaxArmyLevel = saved::kMaxArmyLevel;
constexpr int32_t kNoId = -1;
const std::array<int32_t, 5> kWizardScrolls = {0, 1, 2, 3, 4};
const std::array<Squad, 3> kDefaultSquads = {Squad(Creature::Kind::Peasant, 20), Squad(Creature::Kind::Archer, 10),
                                             Squad(Creature::Kind::Pikeman, 5)};

// Returns the first match, or null when no record has the id. The pointer goes into the vector
// itself, so adding to or removing from that list can leave it dangling.
template <class T> T* FindById(std::vector<T>& list, int32_t id)
{
    for (T& item : list)
        if (item.id == id)
            return &item;
    return nullptr;
}

// Erases one record at most; an unknown id changes nothing. Records behind it move down a place,
// so pointers to them no longer mean the same record.
template <class T> void RemoveById(std::vector<T>& list, int32_t id)
{
    auto it = std::find_if(list.begin(), list.end(), [id](const T& item) { return item.id == id; });
    if (it != list.end())
        list.erase(it);
}

// The id equals the index the new record gets: with three towns in the list the next one is 3. The
// length therefore has to be read before the record is appended.
template <class T> int32_t NextId(const std::vector<T>& list)
{
    return static_cast<int32_t>(list.size());
}

// Mends a freshly parsed record so that every consumer can index it without checks and no later sum can leave the
// 32-bit range; each repair goes into the load result once, naming the field.
class Repairs
{
public:
    Repairs(std::string_view source, platform::LoadResult& result) : source(source), result(result) {}

    // Cuts the tail of a long list or pads a short one: for a length of five, three squads gain
    // two empty ones and seven lose the last two. It runs before the slots are checked, so that
    // those checks see the final list.
    template <class T> void Length(std::vector<T>& list, size_t length, const T& filler, const std::string& path)
    {
        if (list.size() == length)
            return;
        Report(path, platform::FormatInt(static_cast<int64_t>(list.size())) + " entries, made " +
                         platform::FormatInt(static_cast<int64_t>(length)));
        list.resize(length, filler);
    }

    // Valid values run from 0 to count - 1, so an enum checked here must number its values from 0
    // without gaps, and count must grow with it. Plain int32_t fields such as player.kind pass
    // through as well.
    template <class E> void Enum(E& value, int32_t count, E fallback, const std::string& path)
    {
        const auto raw = static_cast<int32_t>(value);
        if (raw >= 0 && raw < count)
            return;
        Report(path, "value " + platform::FormatInt(raw) + " out of range, reset");
        value = fallback;
    }

    // A number outside what the game can hold goes to the nearest bound.
    void Range(int32_t& value, int32_t lo, int32_t hi, const std::string& path)
    {
        if (value >= lo && value <= hi)
            return;
        const int32_t mended = std::clamp(value, lo, hi);
        Report(path, "value " + platform::FormatInt(value) + " out of range " + platform::FormatInt(lo) + ".." +
                         platform::FormatInt(hi) + ", made " + platform::FormatInt(mended));
        value = mended;
    }

    // Ids that name nothing (negative, or beyond any id ever issued) leave the list; so do repeats when each id may
    // stand once.
    void Ids(std::vector<int32_t>& ids, const std::string& path, bool unique = false)
    {
        // The set is captured by reference because the predicate may be copied inside erase_if,
        // and the copies must share what was seen. With unique, {4, 4, 9} becomes {4, 9}; without
        // it both 4s stay.
        std::unordered_set<int32_t> seen;
        const auto dropped = std::erase_if(ids, [&](int32_t id) {
            if (id < 0 || id > saved::kMaxRecordId)
                return true;
            return unique && !seen.insert(id).second;
        });
        if (dropped > 0)
            Report(path, platform::FormatInt(static_cast<int64_t>(dropped)) +
                             (unique ? " ids repeated or out of range dropped" : " ids out of range dropped"));
    }

    // Records of a list that the game finds by id: one that names no id it could have been issued, or repeats an
    // id met before, leaves the list (the first keeps the id).
    template <class T> void Records(std::vector<T>& list, int32_t lo, int32_t hi, const std::string& path)
    {
        // A hostile list of a hundred thousand records is judged in one pass, and told in a few lines.
        constexpr size_t kToldOneByOne = 5;
        std::unordered_set<int32_t> seen;
        size_t dropped = 0;
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            const int32_t id = list[i].id;
            // An id is tested for range before it enters the set, so a bad id met twice is still
            // told as out of range. With ids 2, 5, 2, -1 and lo 0, the first two stay and the
            // others are dropped.
            const bool repeated = !(id < lo || id > hi) && !seen.insert(id).second;
            if (id < lo || id > hi || repeated) {
                if (++dropped <= kToldOneByOne)
                    Report(Item(path, kept), "id " + platform::FormatInt(id) +
                                                 (repeated ? " held by an earlier record" : " out of range") +
                                                 ", dropped");
                continue;
            }
            // Survivors slide down over the dropped records and the tail is erased once at the
            // end, which keeps the pass linear and the order intact. The test avoids moving a
            // record onto itself, which could empty its strings and vectors.
            if (kept != i)
                list[kept] = std::move(list[i]);
            ++kept;
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
        if (dropped > kToldOneByOne)
            Report(path, "and " + platform::FormatInt(static_cast<int64_t>(dropped - kToldOneByOne)) +
                             " more records with ids out of range or held before, dropped");
    }

    // An unknown creature kind makes the slot empty: no catalogue entry could give it stats. A negative amount is
    // an empty slot too, and is stored as one so that no sum over the army goes below zero.
    void Squads(std::vector<Squad>& squads, const std::string& path)
    {
        for (size_t i = 0; i < squads.size(); ++i) {
            if (!IsValid(squads[i].kind)) {
                Report(Item(path, i) + ".kind",
                       "unknown kind " + platform::FormatInt(static_cast<int32_t>(squads[i].kind)) + ", slot emptied");
                squads[i] = Squad();
            }
            Range(squads[i].amount, 0, saved::kMaxSquadAmount, Item(path, i) + ".amount");
        }
    }

    // An army is either not generated (no slots) or has all its slots.
    void Army(ScenarioData::MilitantMapElementData& record, const std::string& path)
    {
        if (!record.squads.empty())
            Length(record.squads, ScenarioData::MAX_SQUADS_COUNT, Squad(), path + ".squads");
        Squads(record.squads, path + ".squads");
        Range(record.resources, 0, saved::kMaxResources, path + ".resources");
        Range(record.reward, 0, saved::kMaxResources, path + ".reward");
    }

    // Each skill once, at Basic to Expert; a slot naming no skill is empty.
    void Skills(std::vector<ScenarioData::Player::SkillData>& skills, const std::string& path)
    {
        for (size_t i = 0; i < skills.size(); ++i) {
            ScenarioData::Player::SkillData& slot = skills[i];
            const std::string at = Item(path, i);
            // Empty slots share the id -1, so repeats are looked for among ids from 0 up.
            // Searching the slots before this one leaves the skill to its first holder: in {2, 5,
            // 2, -1} the third slot is emptied.
            const bool repeated =
                slot.id >= 0 && std::any_of(skills.begin(), skills.begin() + static_cast<std::ptrdiff_t>(i),
                                            [&](const auto& earlier) { return earlier.id == slot.id; });
            if (slot.id < kNoId || slot.id > saved::kMaxRecordId || repeated) {
                Report(at + ".id", (repeated ? "skill " : "id ") + platform::FormatInt(slot.id) +
                                       (repeated ? " held twice" : " names no skill") + ", slot emptied");
                slot = {};
            }
            Range(slot.level, static_cast<int32_t>(SkillLevel::Basic), static_cast<int32_t>(SkillLevel::Expert),
                  at + ".level");
        }
    }

    // An artifact is worn in one slot at most: a second slot holding it is emptied.
    void Equipments(std::vector<int32_t>& equipments, const std::string& path)
    {
        for (size_t i = 0; i < equipments.size(); ++i) {
            int32_t& id = equipments[i];
            if (id < kNoId || id > saved::kMaxRecordId) {
                Report(Item(path, i), "id " + platform::FormatInt(id) + " names no artifact, slot emptied");
                id = kNoId;
            }
            // The first slot to hold an artifact keeps it: {7, 3, 7, -1, -1} becomes {7, 3, -1,
            // -1, -1}. Empty slots are left out, or those after the first would be told as
            // repeats.
            if (id != kNoId && std::find(equipments.begin(), equipments.begin() + static_cast<std::ptrdiff_t>(i), id) !=
                                   equipments.begin() + static_cast<std::ptrdiff_t>(i)) {
                Report(Item(path, i), "artifact " + platform::FormatInt(id) + " worn twice, slot emptied");
                id = kNoId;
            }
        }
    }

    static std::string Item(const std::string& list, size_t index)
    {
        return list + "[" + platform::FormatInt(static_cast<int64_t>(index)) + "]";
    }

    void Report(const std::string& path, const std::string& detail)
    {
        result.Repaired(std::string(source), path, detail);
    }

private:
    std::string_view source;
    platform::LoadResult& result;
};

} // namespace

// The index is the equipment slot. Hand stands at 1 and 3, so two different hand artifacts can be
// worn at once, while the other types have one slot.
const std::array<Artifact::Type, 5> ScenarioData::Player::EquipmentsScheme = {
    Artifact::Type::Head, Artifact::Type::Hand, Artifact::Type::Body, Artifact::Type::Hand, Artifact::Type::Boots};

// --- Militant records ------------------------------------------------------------------------------------------------

bool ScenarioData::MilitantMapElementData::isSquadsEmpty() const
{
    // Also true for an army that was never generated, since none_of over an empty list holds.
    return std::none_of(squads.begin(), squads.end(), [](const Squad& s) { return s.amount > 0; });
}

void ScenarioData::MilitantMapElementData::InitSquads(const std::vector<Squad>& list)
{
    // The old army is replaced, not merged. Three squads fill slots 0 to 2 and leave the rest
    // empty; squads past the last slot are ignored. Even an empty list gives a full set of empty
    // slots, which then counts as a generated army.
    squads.assign(MAX_SQUADS_COUNT, Squad());
    for (size_t i = 0; i < list.size() && i < squads.size(); ++i)
        squads[i] = list[i];
}

void ScenarioData::MilitantMapElementData::AddResources(int32_t value)
{
    // Both grow by the same amount, so an army holding 100 with a reward of 50 has 130 and 80
    // after 30 more.
    resources = SaturatingAdd(resources, value);
    reward = SaturatingAdd(reward, value);
}

int32_t ScenarioData::MilitantMapElementData::GetResources()
{
    // Hands over the whole stock and empties it, so a second call returns 0. The reward is left as
    // it is.
    const int32_t value = resources;
    resources = 0;
    return value;
}

void ScenarioData::MilitantMapElementData::DismissSquads()
{
    for (Squad& s : squads)
        s.Dismiss();
}

ScenarioData::Castle::Castle(int32_t id, int32_t x, int32_t y, std::string name, int32_t level, int32_t resources,
                             int32_t income)
    : MilitantMapElementData(id, x, y), name(std::move(name)), level(level), income(income)
{
    // The stock belongs to the base class, so it cannot stand in the initialiser list above, and
    // this-> is needed because the parameter hides the member. The reward keeps its default.
    this->resources = resources;
}

ScenarioData::Dungeon::Dungeon(int32_t id, int32_t x, int32_t y, int32_t level, int32_t resources, int32_t reward)
    : MilitantMapElementData(id, x, y), level(level)
{
    this->resources = resources;
    this->reward = reward;
}

ScenarioData::Gang::Gang(int32_t id, int32_t x, int32_t y, int32_t level, int32_t reward, Kind kind, int32_t person)
    : MilitantMapElementData(id, x, y), person(person), level(level), kind(kind)
{
    this->reward = reward;
}

// --- Player ----------------------------------------------------------------------------------------------------------

ScenarioData::Player::Player(int32_t character) : kind(character)
{
    squads.assign(kDefaultSquads.begin(), kDefaultSquads.end());
    squads.resize(MAX_SQUADS_COUNT);
    skills.resize(MAX_SKILLS_COUNT);
    // A character outside the table starts without these skills. A row of the table must be at
    // least MAX_SKILLS_COUNT long, or the loop reads past it.
    if (character >= 0 && character < static_cast<int32_t>(kDefaultSkills.size()))
        for (int32_t i = 0; i < MAX_SKILLS_COUNT; ++i)
            skills[i].id = kDefaultSkills[character][i];
    equipments.assign(EQUIPMENTS_COUNT, -1);
    if (character == WIZARD_CHARACTER)
        scrolls.assign(kWizardScrolls.begin(), kWizardScrolls.end());
}

int32_t ScenarioData::Player::squadsCount() const
{
    // Empty slots may stand between full ones: with squads in slots 0 and 3 the answer is 2, so it
    // is no bound for an index.
    return static_cast<int32_t>(
        std::count_if(squads.begin(), squads.end(), [](const Squad& s) { return s.amount > 0; }));
}

int32_t ScenarioData::Player::skillsCount() const
{
    return static_cast<int32_t>(
        std::count_if(skills.begin(), skills.end(), [](const SkillData& s) { return s.id >= 0; }));
}

// Looks for the kind in all slots before using an empty one, so that a squad is not split: with
// slot 0 empty and 10 archers in slot 1, 5 more make 15 there. With no such squad and no empty
// slot it returns false and nothing changes.
bool ScenarioData::Player::AddUnits(Creature::Kind unitKind, int32_t count)
{
    Squad* firstEmpty = nullptr;
    for (Squad& s : squads) {
        if (!s.isEmpty() && s.kind == unitKind) {
            s.amount = SaturatingAdd(s.amount, count);
            return true;
        }
        if (s.isEmpty() && !firstEmpty)
            firstEmpty = &s;
    }
    if (!firstEmpty)
        return false;
    *firstEmpty = Squad(unitKind, count);
    return true;
}

// The whole count must come from one squad: two squads of 5 cannot give 8, and then nothing is
// taken. Unlike DismissSquad, this can take the hero's last creatures, and an emptied slot keeps
// its kind.
bool ScenarioData::Player::RemoveUnits(Creature::Kind unitKind, int32_t count)
{
    for (Squad& s : squads) {
        if (s.kind == unitKind && s.amount >= count) {
            s.amount = SaturatingSub(s.amount, count);
            return true;
        }
    }
    return false;
}

bool ScenarioData::Player::DismissSquad(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(squads.size()))
        return false;
    // The hero keeps at least one squad, so the last one cannot be dismissed. An empty slot is
    // refused too, so true means that a squad really left.
    if (squadsCount() <= 1 || squads[index].isEmpty())
        return false;
    squads[index].Dismiss();
    return true;
}

void ScenarioData::Player::Income(int32_t value)
{
    money = SaturatingAdd(money, value);
}

bool ScenarioData::Player::Payment(int32_t value)
{
    if (money < value)
        return false;
    money = SaturatingSub(money, value);
    return true;
}

bool ScenarioData::Player::Payment(int32_t value, int32_t& debts)
{
    // Pays what there is and returns the rest as debt: 40 in hand against 100 leaves 0 and a debt
    // of 60. The debt is worked out before the money is cleared, and it overwrites what debts
    // held.
    if (money < value) {
        debts = SaturatingSub(value, money);
        money = 0;
        return false;
    }
    money = SaturatingSub(money, value);
    debts = 0;
    return true;
}

void ScenarioData::Player::AddExp(int32_t value)
{
    exp = SaturatingAdd(exp, value);
}

void ScenarioData::Player::AddScore(int32_t value)
{
    score = SaturatingAdd(score, value);
}

int32_t ScenarioData::Player::GetScrollsCount(int32_t id) const
{
    return static_cast<int32_t>(std::count(scrolls.begin(), scrolls.end(), id));
}

bool ScenarioData::Player::RemoveScroll(int32_t id, int32_t count)
{
    if (scrolls.empty() || count <= 0)
        return count == 0;
    // Goes backwards, so that an erase shifts only entries already passed. True means that count
    // reached 0; with one copy held and 2 asked, that copy goes and the answer is false.
    for (size_t i = scrolls.size(); i-- > 0 && count > 0;) {
        if (scrolls[i] == id) {
            scrolls.erase(scrolls.begin() + static_cast<std::ptrdiff_t>(i));
            --count;
        }
    }
    return count == 0;
}

void ScenarioData::Player::AddArtifact(const Artifact& item)
{
    // The artifact must be owned first, because EquipArtifact refuses one that is not in
    // artifacts. It is then worn at once if a slot of its type is free: with slot 1 taken, a hand
    // artifact goes to slot 3. Otherwise it stays in the inventory.
    artifacts.push_back(item.id);
    const auto slots = static_cast<int32_t>(std::min(EquipmentsScheme.size(), equipments.size()));
    for (int32_t slot = 0; slot < slots; ++slot) {
        if (EquipmentsScheme[slot] == item.type && equipments[slot] == -1) {
            EquipArtifact(item, slot);
            return;
        }
    }
}

// A worn artifact stays in artifacts as well; equipments marks where it is worn. The slot must fit
// the type and the artifact must be owned, or nothing changes.
bool ScenarioData::Player::EquipArtifact(const Artifact& item, int32_t slotIndex)
{
    if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(std::min(EquipmentsScheme.size(), equipments.size())))
        return false;
    const auto owned = std::find(artifacts.begin(), artifacts.end(), item.id);
    if (owned == artifacts.end() || item.type != EquipmentsScheme[slotIndex])
        return false;
    // The screens never offer an artifact that is worn elsewhere.
    assert(!IsArtifactEquipped(item.id) || equipments[slotIndex] == item.id);
    // The artifact taken off changes places with the new one, so that it appears in the inventory
    // where the new one stood. With artifacts {3, 7, 9} and 3 worn, wearing 9 gives {9, 7, 3}, and
    // the inventory goes from {7, 9} to {7, 3}.
    const int32_t old = equipments[slotIndex];
    if (old != -1 && old != item.id) {
        const auto held = std::find(artifacts.begin(), artifacts.end(), old);
        if (held != artifacts.end())
            std::iter_swap(held, owned);
    }
    equipments[slotIndex] = item.id;
    return true;
}

bool ScenarioData::Player::UnequipArtifact(int32_t slotIndex)
{
    if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(equipments.size()) || equipments[slotIndex] == -1)
        return false;
    // The id moves to the end of artifacts, so the artifact shows up last in the inventory: {3, 7,
    // 9} becomes {7, 9, 3} when 3 is taken off. An id worn but missing from artifacts is added by
    // the same step.
    const int32_t id = equipments[slotIndex];
    if (auto it = std::find(artifacts.begin(), artifacts.end(), id); it != artifacts.end())
        artifacts.erase(it);
    artifacts.push_back(id);
    equipments[slotIndex] = -1;
    return true;
}

std::vector<int32_t> ScenarioData::Player::GetInventory() const
{
    std::vector<int32_t> out;
    for (int32_t id : artifacts)
        if (!IsArtifactEquipped(id))
            out.push_back(id);
    return out;
}

bool ScenarioData::Player::IsArtifactEquipped(int32_t id) const
{
    return std::find(equipments.begin(), equipments.end(), id) != equipments.end();
}

void ScenarioData::Player::Respawn(MapPoint point)
{
    // The catapult is lost, while gold, skills and surviving squads are kept. Peasants come in
    // when no squad is left, so the hero does not go on without an army.
    catapult = false;
    SetMapLocation(point);
    if (squadsCount() == 0)
        AddUnits(Creature::Kind::Peasant, RESPAWN_PEASANTS);
}

void ScenarioData::Player::AddSkill(int32_t id)
{
    // The whole list is searched for the skill before an empty slot is taken; in a single pass, a
    // free slot ahead of it would make the hero learn it twice. With no free slot a new skill is
    // not learned.
    for (SkillData& s : skills) {
        if (s.id == id) {
            // Promotions offer upgrades only below Expert.
            assert(s.level < 2);
            ++s.level;
            return;
        }
    }
    for (SkillData& s : skills) {
        if (s.id < 0) {
            s = {id, 0};
            return;
        }
    }
}

int32_t ScenarioData::Player::GetSkillLevel(int32_t skillId) const
{
    for (const SkillData& s : skills)
        if (s.id == skillId)
            return s.level;
    // 0 is a real level, Basic, so a skill not held has to answer -1.
    return -1;
}

bool ScenarioData::Player::CheckSkill(int32_t skillId) const
{
    return std::any_of(skills.begin(), skills.end(), [skillId](const SkillData& s) { return s.id == skillId; });
}

// --- Villains --------------------------------------------------------------------------------------------------------

int32_t ScenarioData::VillainsSpot::randomDungeon() const
{
    if (dungeons.empty())
        return -1;
    // The index relies on Range leaving out its upper bound: with three dungeons it must give 0 to
    // 2.
    return dungeons[platform::Random::Range(0, static_cast<int>(dungeons.size()))];
}

int32_t ScenarioData::Villains::availableKnighs() const
{
    return static_cast<int32_t>(persons.size()) - personIndex;
}

ScenarioData::VillainsSpot& ScenarioData::Villains::AddSpot(int32_t island, std::vector<int32_t> dungeonIds)
{
    VillainsSpot spot;
    spot.id = NextId(spots);
    spot.island = island;
    spot.dungeons = std::move(dungeonIds);
    spots.push_back(std::move(spot));
    // The reference points into the vector, so another AddSpot can make it dangle. The same holds
    // for the other methods here that return a record they have just added.
    return spots.back();
}

void ScenarioData::Villains::AddPerson(int32_t id, std::string name)
{
    persons.push_back({id, std::move(name)});
}

const ScenarioData::Villains::Person* ScenarioData::Villains::GetPerson(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(persons.size()))
        return nullptr;
    return &persons[index];
}

// Draws a person at random and takes it out of the list, so that entry cannot come up twice.
// Persons behind it move down, so an index used with the other GetPerson may then mean someone
// else.
std::optional<ScenarioData::Villains::Person> ScenarioData::Villains::GetPerson()
{
    if (persons.empty())
        return std::nullopt;
    const int i = platform::Random::Range(0, static_cast<int>(persons.size()));
    Person person = std::move(persons[i]);
    persons.erase(persons.begin() + i);
    return person;
}

ScenarioData::FallenKnight& ScenarioData::Villains::AddKnight(int32_t x, int32_t y, int32_t spot)
{
    // personIndex is the id about to be issued, so it is used first and raised after: at 4 the
    // knight gets 4 and the counter becomes 5. Unlike the list's length, it does not go back when
    // a knight is removed.
    knights.emplace_back(personIndex, x, y, spot);
    personIndex = foundation::SaturatingIncrement(personIndex);
    return knights.back();
}

ScenarioData::FallenKnight* ScenarioData::Villains::GetKnight(int32_t id)
{
    return FindById(knights, id);
}

ScenarioData::VillainsSpot* ScenarioData::Villains::GetFreeSpot()
{
    for (VillainsSpot& spot : spots)
        if (IsSpotFree(spot))
            return &spot;
    return nullptr;
}

bool ScenarioData::Villains::IsSpotFree(const VillainsSpot& spot) const
{
    // A spot is taken while a knight in the list names its id; removing that knight frees it, with
    // no flag to keep up to date.
    return std::none_of(knights.begin(), knights.end(), [&](const FallenKnight& k) { return k.spot == spot.id; });
}

// Here the counter holds the last id issued, so it is raised before use, the other way round from
// AddKnight: from 0 the first tumour gets 1, which leaves 0 for cells without creep.
ScenarioData::CreepTumor& ScenarioData::Villains::AddTumor(int32_t x, int32_t y)
{
    // A tumour's id is the creep value of its cells, so the counter stops below the permanent dungeon creep.
    tumorIndex = foundation::SaturatingIncrement(tumorIndex, worldgen::WorldMapData::DUNGEON_CREEP - 1);
    tumors.emplace_back(tumorIndex, x, y);
    return tumors.back();
}

void ScenarioData::Villains::RemoveTumor(const CreepTumor& tumor)
{
    // Compares addresses, so the argument must refer to an element of tumors; a copy with the same
    // id removes nothing. After the erase the caller's reference no longer stands for that tumour.
    auto it = std::find_if(tumors.begin(), tumors.end(), [&](const CreepTumor& t) { return &t == &tumor; });
    if (it != tumors.end())
        tumors.erase(it);
}

// --- Root ------------------------------------------------------------------------------------------------------------

ScenarioData::ScenarioData() : player(ScenarioSettings::character()) {}

ScenarioData::ScenarioData(ScenarioHost*) : ScenarioData() {}

platform::LoadResult ScenarioData::Load(std::string_view text, ScenarioData& record, std::string_view what)
{
    std::vector<std::string> absent;
    // A failed read returns before the checks, so a caller must look at the result before using
    // the record.
    platform::LoadResult result = platform::json::Read(text, record, what, platform::json::ReadOptions::Saved(&absent));
    if (!result)
        return result;
    // Saves written before records carried their save's number lack it, and match any world.
    std::erase(absent, "generation");
    platform::json::ReportAbsent(absent, what, result);
    record.CheckLoaded(what, result);
    return result;
}

std::string ScenarioData::Save() const
{
    return platform::json::Write(*this);
}

// The order matters. Lists get their length before their slots are checked, records with bad ids
// leave before the loops that go through them, and the id counters are compared with the knights
// and tumours that remain.
void ScenarioData::CheckLoaded(std::string_view what, platform::LoadResult& result)
{
    Repairs r(what, result);
    r.Enum(phase, 2, Phase::Default, "phase");
    r.Range(turn, 0, saved::kMaxTurn, "turn");
    r.Range(generation, 0, std::numeric_limits<int32_t>::max(), "generation");

    r.Enum(player.kind, kCharactersCount, 0, "player.kind");
    r.Range(player.exp, 0, saved::kMaxExperience, "player.exp");
    r.Range(player.money, 0, saved::kMaxGold, "player.money");
    r.Range(player.level, 0, PlayerProgressSystem::MAX_LEVEL, "player.level");
    r.Range(player.score, 0, saved::kMaxScore, "player.score");
    r.Length(player.squads, MAX_SQUADS_COUNT, Squad(), "player.squads");
    r.Squads(player.squads, "player.squads");
    r.Length(player.skills, Player::MAX_SKILLS_COUNT, Player::SkillData(), "player.skills");
    r.Skills(player.skills, "player.skills");
    r.Length(player.equipments, Player::EQUIPMENTS_COUNT, kNoId, "player.equipments");
    r.Equipments(player.equipments, "player.equipments");
    // Scrolls may repeat, as an entry is one copy; the ids in artifacts and map may not.
    r.Ids(player.artifacts, "player.artifacts", true);
    r.Ids(player.scrolls, "player.scrolls");
    r.Ids(player.map, "player.map", true);

    for (size_t i = 0; i < villains.spots.size(); ++i) {
        r.Range(villains.spots[i].island, 0, saved::kMaxRecordId, Repairs::Item("villains.spots", i) + ".island");
        r.Ids(villains.spots[i].dungeons, Repairs::Item("villains.spots", i) + ".dungeons");
    }
    r.Records(villains.knights, 0, saved::kMaxRecordId, "villains.knights");
    for (size_t i = 0; i < villains.knights.size(); ++i) {
        r.Army(villains.knights[i], Repairs::Item("villains.knights", i));
        r.Range(villains.knights[i].spot, 0, saved::kMaxRecordId, Repairs::Item("villains.knights", i) + ".spot");
    }
    // Tumour ids start at 1: a creep cell of 0 is no creep.
    r.Records(villains.tumors, 1, saved::kMaxTumorId, "villains.tumors");
    for (size_t i = 0; i < villains.tumors.size(); ++i) {
        r.Enum(villains.tumors[i].stage, 3, CreepTumor::Stage::Expand, Repairs::Item("villains.tumors", i) + ".stage");
        r.Range(villains.tumors[i].turn, 0, saved::kMaxTurn, Repairs::Item("villains.tumors", i) + ".turn");
    }
    for (size_t i = 0; i < villains.persons.size(); ++i)
        r.Range(villains.persons[i].id, 0, saved::kMaxRecordId, Repairs::Item("villains.persons", i) + ".id");
    r.Range(villains.personIndex, 0, saved::kMaxRecordId, "villains.personIndex");
    r.Range(villains.weekIndex, 0, saved::kMaxWeeks, "villains.weekIndex");
    // The next id issued must not be one a living knight or tumour holds. A last tumour id out of range is taken
    // from the living tumours rather than the bound, so that the ids issued next stay below it.
    int32_t lastKnight = -1;
    for (const FallenKnight& knight : villains.knights)
        lastKnight = std::max(lastKnight, knight.id);
    // The counter is the next id, so being equal is already too low: with knight 7 in the list, 5
    // or 7 becomes 8. Without knights the -1 never reaches it, as the counter was just held to 0
    // or more.
    if (lastKnight >= villains.personIndex) {
        r.Report("villains.personIndex", "value " + platform::FormatInt(villains.personIndex) + " is not past knight " +
                                             platform::FormatInt(lastKnight) + ", made " +
                                             platform::FormatInt(lastKnight + 1));
        villains.personIndex = lastKnight + 1;
    }
    int32_t lastTumor = 0;
    for (const CreepTumor& tumor : villains.tumors)
        lastTumor = std::max(lastTumor, tumor.id);
    // Range is not used here, because its clamp would put too large a number at the bound. This
    // counter is the last id issued, so it may equal the highest tumour: with tumours 3 and 9, -5
    // or 6 becomes 9, and 9 stays. Without tumours an out-of-range value becomes 0.
    if (villains.tumorIndex < 0 || villains.tumorIndex > saved::kMaxTumorId) {
        r.Report("villains.tumorIndex", "value " + platform::FormatInt(villains.tumorIndex) + " out of range 0.." +
                                            platform::FormatInt(saved::kMaxTumorId) + ", made " +
                                            platform::FormatInt(lastTumor) + ", the last tumour's");
        villains.tumorIndex = lastTumor;
    } else if (lastTumor > villains.tumorIndex) {
        r.Report("villains.tumorIndex", "value " + platform::FormatInt(villains.tumorIndex) + " is below tumour " +
                                            platform::FormatInt(lastTumor) + ", made " +
                                            platform::FormatInt(lastTumor));
        villains.tumorIndex = lastTumor;
    }

    for (size_t i = 0; i < population.nomads.size(); ++i) {
        Population::Nomad& nomad = population.nomads[i];
        const std::string at = Repairs::Item("population.nomads", i);
        r.Enum(nomad.kind, Creature::KINDS_COUNT, Creature::Kind::Peasant, at + ".kind");
        r.Range(nomad.amount, 0, saved::kMaxSquadAmount, at + ".amount");
        r.Range(nomad.structure, kNoId, saved::kMaxRecordId, at + ".structure");
        r.Range(nomad.counter, 0, saved::kMaxWeeks, at + ".counter");
    }
    // Building lists do not go through Records: CheckScenarioAgainstWorld refuses the whole
    // scenario over a bad or repeated id among them, and a record dropped here would never reach
    // that check.
    for (size_t i = 0; i < towns.size(); ++i) {
        r.Range(towns[i].news, 0, saved::kMaxRecordId, Repairs::Item("towns", i) + ".news");
        r.Ids(towns[i].scrolls, Repairs::Item("towns", i) + ".scrolls");
    }
    // Treasures and gangs, unlike buildings, may go one at a time, so a bad id costs the record
    // and not the scenario.
    r.Records(treasures, 0, saved::kMaxRecordId, "treasures");
    for (size_t i = 0; i < treasures.size(); ++i)
        r.Range(treasures[i].level, 0, kMaxArmyLevel, Repairs::Item("treasures", i) + ".level");
    r.Records(gangs, 0, saved::kMaxRecordId, "gangs");
    for (size_t i = 0; i < gangs.size(); ++i) {
        const std::string at = Repairs::Item("gangs", i);
        r.Army(gangs[i], at);
        r.Enum(gangs[i].kind, 3, Gang::Kind::Bandit, at + ".kind");
        r.Range(gangs[i].level, 0, kMaxArmyLevel, at + ".level");
        r.Range(gangs[i].person, 0, saved::kMaxRecordId, at + ".person");
    }
    for (size_t i = 0; i < castles.size(); ++i) {
        const std::string at = Repairs::Item("castles", i);
        r.Army(castles[i], at);
        r.Enum(castles[i].faction, 3, Castle::Faction::None, at + ".faction");
        r.Range(castles[i].level, 0, kMaxBuildingLevel, at + ".level");
        r.Range(castles[i].income, 0, saved::kMaxIncome, at + ".income");
    }
    for (size_t i = 0; i < taverns.size(); ++i) {
        r.Enum(taverns[i].faction, Creature::FACTIONS_COUNT, Creature::Faction::Human,
               Repairs::Item("taverns", i) + ".faction");
        r.Range(taverns[i].level, 0, kMaxBuildingLevel, Repairs::Item("taverns", i) + ".level");
    }
    for (size_t i = 0; i < villages.size(); ++i) {
        Village& village = villages[i];
        const std::string at = Repairs::Item("villages", i);
        r.Army(village, at);
        // The type is mended before the option is looked at, because it decides what the option
        // means. A type out of range becomes Gold, and for Gold the option stays as it was read.
        r.Enum(village.questType, Quest::TYPES_COUNT, Quest::Type::Gold, at + ".questType");
        r.Range(village.level, 0, kMaxBuildingLevel, at + ".level");
        r.Range(village.population, 0, saved::kMaxSquadAmount, at + ".population");
        // The option is a creature kind for a units quest, a scroll id for a scroll quest.
        if (village.questType == Quest::Type::Units)
            r.Enum(village.questOption, Creature::KINDS_COUNT, 0, at + ".questOption");
        else if (village.questType == Quest::Type::Scroll)
            r.Range(village.questOption, 0, saved::kMaxRecordId, at + ".questOption");
    }
    for (size_t i = 0; i < dungeons.size(); ++i) {
        const std::string at = Repairs::Item("dungeons", i);
        r.Army(dungeons[i], at);
        r.Range(dungeons[i].level, 0, kMaxBuildingLevel, at + ".level");
        r.Range(dungeons[i].cooldown, 0, saved::kMaxWeeks, at + ".cooldown");
    }
    for (size_t i = 0; i < pointers.size(); ++i) {
        const std::string at = Repairs::Item("pointers", i);
        // Types and ids run in parallel, one entry for a direction, so both lists need the same
        // length; missing entries are filled with 0.
        r.Length(pointers[i].elementsTypes, Pointer::DIRECTIONS_COUNT, uint8_t{0}, at + ".elementsTypes");
        r.Length(pointers[i].elementsIds, Pointer::DIRECTIONS_COUNT, 0, at + ".elementsIds");
    }
}

void ScenarioData::AddCapital(int32_t x, int32_t y, std::string name)
{
    capital = Capital(x, y, std::move(name));
}

ScenarioData::Town& ScenarioData::AddNewTown(int32_t x, int32_t y, std::string name)
{
    towns.emplace_back(NextId(towns), x, y, std::move(name));
    return towns.back();
}

ScenarioData::Tavern& ScenarioData::AddNewTavern(int32_t x, int32_t y, Creature::Faction faction, int32_t level)
{
    taverns.emplace_back(NextId(taverns), x, y, faction, level);
    return taverns.back();
}

ScenarioData::Village& ScenarioData::AddNewVillage(int32_t x, int32_t y, Quest::Type questType, int32_t questOption,
                                                   int32_t level)
{
    villages.emplace_back(NextId(villages), x, y, questType, questOption, level);
    return villages.back();
}

ScenarioData::Castle& ScenarioData::AddNewCastle(int32_t x, int32_t y, std::string name, int32_t level,
                                                 int32_t resources, int32_t income)
{
    castles.emplace_back(NextId(castles), x, y, std::move(name), level, resources, income);
    return castles.back();
}

ScenarioData::Dungeon& ScenarioData::AddNewDungeon(int32_t x, int32_t y, int32_t level, int32_t resources,
                                                   int32_t reward)
{
    dungeons.emplace_back(NextId(dungeons), x, y, level, resources, reward);
    return dungeons.back();
}

void ScenarioData::SetArtifact(int32_t x, int32_t y)
{
    // One artifact is kept, so its id is a fixed 0 and a later call replaces the cell set before.
    artifact = MapElementData(0, x, y);
}

ScenarioData::Treasure& ScenarioData::AddNewTreasure(int32_t x, int32_t y, int32_t level)
{
    treasures.emplace_back(NextId(treasures), x, y, level);
    return treasures.back();
}

ScenarioData::Pointer& ScenarioData::AddNewPointer(int32_t x, int32_t y)
{
    pointers.emplace_back(NextId(pointers), x, y);
    return pointers.back();
}

ScenarioData::Gang& ScenarioData::AddNewGang(int32_t x, int32_t y, int32_t level, int32_t reward, Gang::Kind kind,
                                             int32_t person)
{
    gangs.emplace_back(NextId(gangs), x, y, level, reward, kind, person);
    return gangs.back();
}

bool ScenarioData::CheckGangRange(int32_t x, int32_t y, Gang::Kind kind, float range) const
{
    // Gangs of other kinds do not count: a bandit gang near the point does not make the answer
    // true for pirates.
    return std::any_of(gangs.begin(), gangs.end(), [&](const Gang& g) {
        return g.kind == kind && foundation::Utils::IsRangeLow(g.x, g.y, x, y, range);
    });
}

ScenarioData::Gang* ScenarioData::GetGang(int32_t id)
{
    return FindById(gangs, id);
}
ScenarioData::Castle* ScenarioData::GetCastle(int32_t id)
{
    return FindById(castles, id);
}
ScenarioData::Village* ScenarioData::GetVillage(int32_t id)
{
    return FindById(villages, id);
}
ScenarioData::Dungeon* ScenarioData::GetDungeon(int32_t id)
{
    return FindById(dungeons, id);
}
ScenarioData::Town* ScenarioData::GetTownDataById(int32_t id)
{
    return FindById(towns, id);
}
ScenarioData::FallenKnight* ScenarioData::GetFallenKnight(int32_t id)
{
    return FindById(villains.knights, id);
}

void ScenarioData::RemoveGang(int32_t id)
{
    RemoveById(gangs, id);
}
void ScenarioData::RemoveTreasure(int32_t id)
{
    RemoveById(treasures, id);
}
void ScenarioData::RemoveFallenKnight(int32_t id)
{
    RemoveById(villains.knights, id);
}

void ScenarioData::SetCastleCaptured(int32_t id)
{
    // The record stays in the list with its stock, level and income; the squads and the faction
    // are what changes. An unknown id is ignored.
    if (Castle* c = GetCastle(id)) {
        c->DismissSquads();
        c->faction = Castle::Faction::Hero;
    }
}

void ScenarioData::SetVillageCaptured(int32_t id)
{
    if (Village* v = GetVillage(id)) {
        v->DismissSquads();
        v->captured = false;
    }
}

void ScenarioData::SetDungenCaptured(int32_t id)
{
    // The squads go and the flag is set together; stock, reward and cooldown are left as they
    // were.
    if (Dungeon* d = GetDungeon(id)) {
        d->DismissSquads();
        d->captured = true;
    }
}

void ScenarioData::SetVillageReleased(int32_t id)
{
    // Changes the flag and nothing else; the garrison's squads stay as they are.
    if (Village* v = GetVillage(id))
        v->captured = false;
}

} // namespace gamedata
