// Fuzz target: every kind of authored table through its loader's checks.
//
// The first byte picks the table (modulo the count, in kTables order): one of the rules tables, replaced by the rest
// of the input while the others stay as shipped, a map template, or one of the other tables (persons, buildings,
// quests, rewards, news, tutorial, landscape, the localisation texts and resource). Parse errors and refusals are
// fine, as long as every refusal names the table; whatever a loader accepts must hold what the game then indexes
// without checking, and every number must lie in the range its loader gives it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "adventure/BuildingsTables.h"
#include "adventure/NewsController.h"
#include "adventure/PersonsManager.h"
#include "adventure/QuestsController.h"
#include "adventure/RewardController.h"
#include "adventure/TutorialController.h"
#include "foundation/Localizator.h"
#include "gamedata/RulesTables.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "worldgen/LandscapeGenerator.h"
#include "worldgen/MapTemplate.h"

namespace {

// Calls abort() and not assert(), so the check also works in builds that define NDEBUG; the fuzzer
// records the crash together with the input that caused it.
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// After the rules tables, in RulesTables::Names() order; tools/fuzz.sh seeds each with its shipped file.
const std::vector<std::string> kTables = {"maps",
                                          adventure::PersonsManager::ASSET,
                                          adventure::BuildingsTables::NAME,
                                          adventure::QuestsController::ASSET,
                                          adventure::RewardController::ASSET,
                                          adventure::NewsController::ASSET,
                                          adventure::TutorialController::ASSET,
                                          "data/landscape",
                                          "localization/LocalizatorData",
                                          "localization/Localizator"};
// The map loader is told its source name by the caller, so a refusal has to give back exactly this
// string and not the table's name "maps".
constexpr const char* kMapSource = "maps/fuzz.json";

// Loaded on the first call and kept for the life of the process. A shipped table that cannot be
// loaded aborts here, before any input is judged. Callers get a reference to the shared set and
// must copy it before replacing a table.
const gamedata::RulesTables::Assets& Shipped()
{
    static const gamedata::RulesTables::Assets assets = [] {
        gamedata::RulesTables::Assets loaded;
        for (const std::string& name : gamedata::RulesTables::Names()) {
            std::shared_ptr<const platform::json::Document> table;
            Require(platform::Resources::LoadJson(name, table).ok());
            loaded.emplace(name, std::move(table));
        }
        return loaded;
    }();
    return assets;
}

// Both ends belong to the range. NaN compares false with everything, so it fails here without a
// test of its own.
bool Within(float v, float lo, float hi)
{
    return v >= lo && v <= hi;
}

// Overloads of this name each take one loader's output, and the type of the object picks the
// check. This one covers the rules tables together, as they are loaded in one go.
void CheckAccepted(const gamedata::RulesTables& t)
{
    Require(t.creatures.size() == static_cast<size_t>(gamedata::Creature::KINDS_COUNT));
    for (size_t k = 0; k < t.creatures.size(); ++k) {
        const auto& c = *t.creatures[k];
        // A creature's position must equal its kind, so the entry at index 3 has kind 3. Together
        // with the size check above, this lets a kind be used directly as an index.
        Require(static_cast<size_t>(c.kind) == k && c.price > 0 && c.price <= 1000000 && c.fees.size() >= 3);
        for (int32_t fee : c.fees)
            Require(fee >= 0 && fee <= 10000);
        // The upper limit of minDamage is maxDamage, which is held to its own range next, so
        // together they give 0 <= min <= max <= 1e6.
        Require(Within(c.hitpoins, 1.0f, 1e6f) && Within(c.minDamage, 0.0f, c.maxDamage) &&
                Within(c.maxDamage, 0.0f, 1e6f) && Within(c.initiative, 0.0f, 1e6f));
    }
    Require(t.levels.size() >= 10);
    // maxTier counts from 1 and may equal the number of tiers; 0 is refused. The resource limits
    // are checked as a chain, from 0 up through min and max to the ceiling.
    for (const auto& level : t.levels)
        Require(level.maxSquadsCount >= 1 && level.maxSquadsCount <= 5 && level.maxTier >= 1 &&
                static_cast<size_t>(level.maxTier) <= t.tiers.size() && level.minResources >= 0 &&
                level.minResources <= level.maxResources && level.maxResources <= 1000000);
    Require(t.magicScrolls.size() >= 5);
    // Ids must run 0, 1, 2 and so on in table order, which rules out gaps and duplicates as well
    // as wrong values. The skills below follow the same rule.
    for (size_t i = 0; i < t.magicScrolls.size(); ++i)
        Require(t.magicScrolls[i]->id == static_cast<int32_t>(i) && t.magicScrolls[i]->price > 0 &&
                t.magicScrolls[i]->price <= 1000000);
    // Artifact ids only have to lie in a range; unlike the scrolls they are not tied to their
    // position.
    for (const auto& artifact : t.artifacts)
        Require(artifact->id >= 0 && artifact->id <= 9999);
    for (size_t i = 0; i < t.progress->skills.size(); ++i)
        Require(t.progress->skills[i].id == static_cast<int32_t>(i));
    Require(t.progress->defaultSalary >= 0 && t.progress->defaultSalary <= 1000000);
    Require(t.heroes->characters.size() == 2);
    const auto& c = *t.configuration;
    // These sizes are exact, so a longer list is refused just as a shorter one is.
    Require(c.daysLimits.size() == 3 && c.castlesIncomes.size() == 5 && c.multipliers.size() == 3);
    for (int32_t days : c.daysLimits)
        Require(days >= 1 && days <= 10000);
    for (float m : c.multipliers)
        Require(m > 0.0f && m <= 100.0f);
    Require(c.treasureRate.min <= c.treasureRate.max && c.dungeonResources.min <= c.dungeonResources.max &&
            c.castleResources.min <= c.castleResources.max && c.castleResources.max <= 1000000);
    Require(c.defaultReward >= 0 && c.defaultReward <= 1000000 && c.rewardPerLevel >= 0 && c.rewardPerLevel <= 100000);
    for (const auto* curve : {&c.treasureRate.curve, &c.dungeonResources.curve, &c.castleResources.curve}) {
        // The length is tested separately because the loop over the keys would pass an empty curve
        // without a word.
        Require(curve->length() > 0);
        for (const auto& key : curve->keys())
            Require(Within(key.time, 0.0f, 1.0f) && Within(key.value, 0.0f, 1.0f));
    }
    Require(t.population.multiplier >= 1 && t.population.multiplier <= 16 && t.population.maxUnitsCount >= 1);
}

void CheckAccepted(int32_t size, const std::vector<worldgen::MapTemplate::Block>& blocks)
{
    Require(size >= 1 && size <= worldgen::MapTemplate::kMaxSize);
    Require(!blocks.empty() && blocks.size() <= worldgen::MapTemplate::kMaxBlocks);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto& a = blocks[i];
        // The border lies on both sides of a block: size 10 with border 2 takes up 14 cells. The
        // sum is made in 64 bits, since 32-bit values near their limit would overflow, and this
        // also widens the position sums below.
        const int64_t side = int64_t{a.size} + 2 * int64_t{a.border};
        Require(a.x >= 0 && a.y >= 0 && a.x + side <= size && a.y + side <= size);
        // Compares each block with the earlier ones only, so every pair is tested once and no
        // block against itself.
        for (size_t k = 0; k < i; ++k) {
            const auto& b = blocks[k];
            const int64_t other = int64_t{b.size} + 2 * int64_t{b.border};
            // Two squares overlap only if they do so on both axes. The comparisons are strict, so
            // touching blocks are allowed: a block of side 14 at x = 0 and another at x = 14 give
            // 14 < 14, which is false.
            Require(!(a.x < b.x + other && b.x < a.x + side && a.y < b.y + other && b.y < a.y + side));
        }
    }
}

// Applied to the three single persons as well as to each entry of the three lists, so a limit
// changed here changes for all of them.
void CheckPerson(const adventure::Person& p)
{
    for (int32_t stat : {p.attack, p.defence, p.power, p.resistance, p.initiative, p.speed})
        Require(stat >= -100 && stat <= 100);
    Require(p.morale >= -2 && p.morale <= 2 && p.squadsCounts >= 1 && p.squadsCounts <= 5);
    // Ordered limits with a start of at least 1 are needed by the last check of this function,
    // which demands that blended amounts stay between the two.
    Require(p.startResources >= 1 && p.startResources <= p.endResources && p.endResources <= 1000000);
    Require(!p.troops.empty() && !p.name.empty());
    for (gamedata::Creature::Kind kind : p.troops)
        Require(gamedata::IsValid(kind));
    // The lower bound matters as much as the upper, because the spell is a signed number and a
    // negative one would otherwise pass.
    for (int32_t spell : p.spells)
        Require(spell >= 0 && spell < adventure::PersonsManager::SPELL_TYPES_COUNT);
    // Every scenario's progress blends the resources without leaving their range.
    for (float progress : {0.0f, 0.5f, 1.0f})
        Require(p.GetResources(progress) >= p.startResources && p.GetResources(progress) <= p.endResources);
}

void CheckAccepted(const adventure::PersonsManager& m)
{
    // The bandits have a required minimum, while for the warlocks and knights one entry is enough.
    Require(m.bandits.size() >= adventure::PersonsManager::MIN_BANDITS_COUNT && !m.warlocks.empty() &&
            !m.knights.empty());
    for (const adventure::Person* p : {&m.morthane, &m.kingdomKing, &m.pirate})
        CheckPerson(*p);
    for (const auto* list : {&m.bandits, &m.warlocks, &m.knights})
        for (const adventure::Person& p : *list)
            CheckPerson(p);
    // The gangs are held by name. Their number is checked here but the names are not, so a renamed
    // gang would still pass.
    Require(m.gangs.size() == 5);
    for (const auto& [name, gang] : m.gangs)
        Require(gang.aggressiveRate > 0.0f && gang.aggressiveRate <= 100.0f && gang.visibleRange > 0.0f &&
                gang.weeklyArmyGrowth >= 0 && gang.weeklyArmyGrowth <= 100000);
    Require(m.fallenKnight.siegePower > 0.0f && m.fallenKnight.visibleRange > 0.0f);
}

void CheckAccepted(const adventure::BuildingsTables& b)
{
    // The flag colours and the tavern tags must match their constants exactly. Changing a constant
    // therefore means changing the authored table with it.
    Require(b.castle.flagColors.size() == adventure::BuildingsTables::FLAG_COLORS_COUNT);
    Require(b.tavern.tags.size() == adventure::BuildingsTables::TAVERN_VIEWS_COUNT);
    Require(gamedata::IsValid(b.village.creatureKind) && b.town.shipPrice > 0 && b.town.catapultPrice > 0);
    Require(b.town.shipPrice <= 1000000 && b.castle.weeklyArmyGrowth >= 0 && b.castle.weeklyArmyGrowth <= 100000);
    Require(b.barrel.animationSpeed > 0.0f && b.barrel.animationSpeed <= 100.0f);
}

void CheckAccepted(const std::vector<adventure::Quest>& quests)
{
    // One quest for each type, at the position of that type, so a type can serve as an index into
    // the list.
    Require(quests.size() == static_cast<size_t>(gamedata::Quest::TYPES_COUNT));
    for (size_t i = 0; i < quests.size(); ++i) {
        const adventure::Quest& q = quests[i];
        Require(static_cast<size_t>(q.type) == i && q.levels.size() == 5 && q.exps.size() == 5);
        // Only the Gold quest may come without options; for the other types an empty list is an
        // error.
        Require(q.type == gamedata::Quest::Type::Gold || !q.options.empty());
        for (int32_t level : q.levels)
            Require(level >= 1 && level <= 1000000);
        for (int32_t exp : q.exps)
            Require(exp >= 0 && exp <= 1000000);
    }
}

void CheckAccepted(const adventure::RewardController& r)
{
    Require(Within(r.magicScrollsRate, 0.0f, 1.0f) && !r.goldsTable.empty() && !r.dungeonsGoldTable.empty());
    for (const auto* table : {&r.goldsTable, &r.dungeonsGoldTable})
        for (int32_t gold : *table)
            Require(gold >= 1 && gold <= 1000000);
    // The set drops duplicates and sorts the pieces, which is what the next check builds on.
    std::set<int32_t> pieces(r.treasureMapPieces.begin(), r.treasureMapPieces.end());
    // The pieces must be the numbers 0 to n - 1 in some order. 2, 0, 1 passes: three distinct
    // values, from 0 to 2. 0, 1, 3 fails, as its last value is 3 and not 2. The test for emptiness
    // has to come first, because an empty set has no first or last element to read.
    Require(!pieces.empty() && pieces.size() == r.treasureMapPieces.size() && *pieces.begin() == 0 &&
            *pieces.rbegin() == static_cast<int32_t>(pieces.size()) - 1);
}

void CheckAccepted(const foundation::LocalizatorData& data)
{
    // Declared outside both loops, so a tag must be unique across the categories and not just
    // within its own. insert() reports in its second value whether the tag was new.
    std::set<std::string> tags;
    for (const auto& category : data.categories)
        for (const auto& field : category.fields)
            Require(!field.tag.empty() && tags.insert(field.tag).second);
}

void CheckAccepted(const foundation::LocalizatorResource& resource)
{
    Require(!resource.data.empty() && !resource.languages.empty());
    // Ids must be distinct and not negative, but they may have gaps and come in any order.
    std::set<int32_t> ids;
    for (const auto& language : resource.languages)
        Require(!language.tag.empty() && language.id >= 0 && ids.insert(language.id).second);
}

// Every refusal names the table it read.
void CheckRefused(const platform::LoadResult& result, std::string_view source)
{
    Require(!result.ok());
    for (const platform::LoadError& e : result.errors())
        Require(e.source == source);
}

// The loader call is written as the argument for result, so it has finished before check runs, and
// the caller's lambda sees the filled object through its reference capture. After a refusal the
// object is not looked at, only the errors are.
template <class Check> void Answer(const platform::LoadResult& result, std::string_view source, Check&& check)
{
    if (result)
        check();
    else
        CheckRefused(result, source);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A static initialiser runs once per process, so logging to stderr is turned off before the
    // first input and not again for each one.
    static const bool quiet = [] {
        platform::SetLogToStderr(false);
        return true;
    }();
    (void)quiet;
    // An empty input has no first byte to choose a table with.
    if (size == 0)
        return 0;
    const std::vector<std::string>& names = gamedata::RulesTables::Names();
    // The rules tables take the lowest values and the other tables follow. With N rules names,
    // selector N is "maps", the first entry of kTables. Adding a name to either list shifts what
    // the saved inputs select.
    const size_t selector = data[0] % (names.size() + kTables.size());
    // A view into the fuzzer's own buffer, valid only during this call and not ended by a null
    // character. A single-byte input gives an empty text.
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    auto document = std::make_shared<platform::json::Document>();
    std::string error;
    if (!document->Parse(text, error))
        return 0;
    if (selector < names.size()) {
        // Works on a copy. Putting the table into the shared set would carry it over to later
        // inputs, and a failure could then not be repeated from its input alone.
        gamedata::RulesTables::Assets assets = Shipped();
        assets[names[selector]] = document;
        gamedata::RulesTables tables;
        const platform::LoadResult result = gamedata::RulesTables::FromJson(assets, tables);
        // A refusal may name any of the rules tables and not just the replaced one, because they
        // are loaded together; the errors are therefore looked up in the whole list.
        if (result)
            CheckAccepted(tables);
        else
            for (const platform::LoadError& e : result.errors())
                Require(std::find(names.begin(), names.end(), e.source) != names.end());
        return 0;
    }
    // The subtraction cannot wrap, since the branch above has returned for every smaller selector.
    const std::string& table = kTables[selector - names.size()];
    const platform::json::Value root = document->root();
    // The branches compare names, and the last else takes whatever is left. A new entry in kTables
    // needs its own branch here, or its input would go to the loader of the localisation resource.
    if (table == "maps") {
        int32_t worldSize = 0;
        std::vector<worldgen::MapTemplate::Block> blocks;
        // A refused template is held to exactly one error, which is stricter than what Answer asks
        // of the other tables.
        const platform::LoadResult result = worldgen::MapTemplate::FromJson(root, kMapSource, worldSize, blocks);
        if (result)
            CheckAccepted(worldSize, blocks);
        else
            Require(result.errors().size() == 1 && result.errors()[0].source == kMapSource);
    } else if (table == adventure::PersonsManager::ASSET) {
        adventure::PersonsManager persons;
        Answer(adventure::PersonsManager::FromJson(*document, persons), table, [&] { CheckAccepted(persons); });
    } else if (table == adventure::BuildingsTables::NAME) {
        adventure::BuildingsTables buildings;
        Answer(adventure::BuildingsTables::FromJson(root, buildings), table, [&] { CheckAccepted(buildings); });
    } else if (table == adventure::QuestsController::ASSET) {
        std::vector<adventure::Quest> quests;
        Answer(adventure::QuestsController::FromJson(*document, quests), table, [&] { CheckAccepted(quests); });
    } else if (table == adventure::RewardController::ASSET) {
        adventure::RewardController rewards;
        Answer(adventure::RewardController::FromJson(*document, rewards), table, [&] { CheckAccepted(rewards); });
    } else if (table == adventure::NewsController::ASSET) {
        std::vector<std::string> topics;
        // The check is written in place since it is a single condition: at least one topic, and
        // none of them an empty string.
        Answer(adventure::NewsController::FromJson(*document, topics), table, [&] {
            Require(!topics.empty() && std::none_of(topics.begin(), topics.end(), [](auto& t) { return t.empty(); }));
        });
    } else if (table == adventure::TutorialController::ASSET) {
        std::vector<adventure::TutorialController::StageEntry> stages;
        Answer(adventure::TutorialController::FromJson(*document, stages), table, [&] {
            Require(!stages.empty());
            for (const auto& stage : stages)
                Require(!stage.tag.empty());
        });
    } else if (table == "data/landscape") {
        worldgen::LandscapeGenerator landscape;
        // The table name is passed in as the source, so the errors can be compared with the same
        // string. The border curve may be empty here, as only the keys it has are checked.
        Answer(worldgen::LandscapeGenerator::FromJson(root, table, landscape), table, [&] {
            Require(Within(landscape.roughness, 0.0f, 10.0f));
            for (const auto& key : landscape.islandBordersCurve.keys())
                Require(Within(key.time, 0.0f, 1.0f) && Within(key.value, 0.0f, 1.0f));
        });
    } else if (table == "localization/LocalizatorData") {
        foundation::LocalizatorData texts;
        Answer(foundation::LocalizatorData::FromJson(root, table, texts), table, [&] { CheckAccepted(texts); });
    } else {
        foundation::LocalizatorResource resource;
        Answer(foundation::LocalizatorResource::FromJson(root, table, resource), table,
               [&] { CheckAccepted(resource); });
    }
    // libFuzzer expects 0 from a run that ended normally; a finding is reported by the abort and
    // not by the return value.
    return 0;
}
