/*
 * Deals out rewards from authored gold tables and from two pools, artifacts and map pieces, that
 * Init rebuilds from the player's record. Load fetches the asset and FromJson checks it in a
 * separate copy before the controller's own tables change. Dungeon rewards drain the artifact pool
 * and knight rewards drain the piece queue, so until Init has run with records the former can give
 * only gold and the latter nothing. Treasures use nothing up, and gold falls back to a formula
 * while its table is empty.
 */
#include "adventure/RewardController.h"

#include <algorithm>
#include <set>

#include "adventure/Scenario.h"
#include "foundation/Saturating.h"
#include "foundation/TableRanges.h"
#include "interfaces/QuestScreen.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Resources.h"

namespace adventure {

// The type crosses by its number, so both enums must keep the same numbering.
interfaces::Reward ToScreen(const Reward& reward)
{
    return {static_cast<interfaces::Reward::Type>(reward.type), reward.value};
}

namespace {

// Staging copy for FromJson: a document that fails halfway through reading or checking never
// touches the live controller.
struct Tables
{
    float magicScrollsRate = 0.0f;
    std::vector<int32_t> goldsTable;
    std::vector<int32_t> dungeonsGoldTable;
    std::vector<int32_t> treasureMapPieces;

    template <class V> void fields(V& v)
    {
        v("magicScrollsRate", magicScrollsRate);
        v("goldsTable", goldsTable);
        v("dungeonsGoldTable", dungeonsGoldTable);
        v("treasureMapPieces", treasureMapPieces);
    }
};

// The table must not be empty, as there would be no entry to clamp to. With five entries, level 7
// reads entry 4 and level -2 reads entry 0.
int32_t Clamped(const std::vector<int32_t>& table, int32_t level)
{
    return table[static_cast<size_t>(std::clamp(level, 0, static_cast<int32_t>(table.size()) - 1))];
}

// The rules tables' widest gold amount.
constexpr int32_t kMaxGold = 1000000;

void CheckGold(const std::vector<int32_t>& table, const char* field, platform::LoadResult& result)
{
    if (table.empty())
        result.Add({RewardController::ASSET, field, "must list at least one amount"});
    for (size_t i = 0; i < table.size(); ++i)
        foundation::CheckRange(result, RewardController::ASSET,
                               std::string(field) + "[" + platform::FormatInt(static_cast<int64_t>(i)) + "]", table[i],
                               1, kMaxGold);
}

// Without a table, the gold of a level: TREASURE_GOLD x (level + 1).
int32_t LevelGold(int32_t level)
{
    // Level 2 gives 100 x 3 = 300; the saturating steps keep a huge level from overflowing.
    return foundation::SaturatingMul(RewardController::TREASURE_GOLD, foundation::SaturatingIncrement(level));
}

} // namespace

void RewardController::Init(Scenario* scenario)
{
    // Set before the early returns below, so initiated() holds even without a scenario or its
    // records.
    bound = true;
    // One filled list is enough to skip the load, which would replace all of them. A failed load
    // is only logged, and gold then comes from LevelGold.
    if (goldsTable.empty() && dungeonsGoldTable.empty() && treasureMapPieces.empty())
        if (platform::LoadResult loaded = Load(); !loaded)
            platform::Log(loaded.ToString());
    gamedata::ScenarioResources* records = scenario ? scenario->holder() : nullptr;
    itemsManager = records ? records->itemsManager.get() : nullptr;
    // Emptied first so that a repeated Init rebuilds the pools instead of appending to them.
    artifacts.clear();
    mapPieces.clear();
    if (!records)
        return;
    const gamedata::ScenarioData::Player& player = records->scenarioData.player;
    if (gamedata::ItemsManager* items = itemsManager.get())
        for (const std::shared_ptr<const gamedata::Artifact>& artifact : items->artifacts)
            if (artifact &&
                std::find(player.artifacts.begin(), player.artifacts.end(), artifact->id) == player.artifacts.end())
                artifacts.push_back(artifact);

    // As many collected pieces as the table lists means a finished map, and the queue stays empty.
    if (treasureMapPieces.empty() || player.map.size() >= treasureMapPieces.size())
        return;
    auto collected = [&player](int32_t piece) {
        return std::find(player.map.begin(), player.map.end(), piece) != player.map.end();
    };
    std::vector<int32_t> pieces;
    // Stops one short of the end, because the last piece is queued separately after the shuffle.
    for (size_t i = 0; i + 1 < treasureMapPieces.size(); ++i)
        if (!collected(treasureMapPieces[i]))
            pieces.push_back(treasureMapPieces[i]);
    // Drawing without replacement shuffles the pieces. With a table of 0, 1, 2, 3 and piece 1
    // collected, the queue becomes 0, 2, 3 or 2, 0, 3.
    while (!pieces.empty()) {
        const size_t pick = static_cast<size_t>(platform::Random::Range(0, static_cast<int>(pieces.size())));
        mapPieces.push_back(pieces[pick]);
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    mapPieces.push_back(treasureMapPieces.back());
}

Reward RewardController::GetTreasure(int32_t level)
{
    if (goldsTable.empty())
        return {Reward::Type::Gold, LevelGold(level)};
    const float v = platform::Random::value();
    gamedata::ItemsManager* items = itemsManager.get();
    // Without an items manager there is no scroll to pick, so even a winning roll pays gold.
    if (v < magicScrollsRate && items)
        return {Reward::Type::Scroll, items->randomScrollIndex()};
    return {Reward::Type::Gold, Clamped(goldsTable, level)};
}

Reward RewardController::GetDungeonReward(int32_t level)
{
    if (!artifacts.empty()) {
        const size_t pick = static_cast<size_t>(platform::Random::Range(0, static_cast<int>(artifacts.size())));
        // The id is read before the erase, which shifts another artifact into this slot; erasing
        // keeps the same one from being dealt twice.
        const int32_t id = artifacts[pick]->id;
        artifacts.erase(artifacts.begin() + static_cast<std::ptrdiff_t>(pick));
        return {Reward::Type::Artifact, id};
    }
    if (dungeonsGoldTable.empty())
        return {Reward::Type::DungeonGold, LevelGold(level)};
    return {Reward::Type::DungeonGold, Clamped(dungeonsGoldTable, level)};
}

Reward RewardController::GetKnightReward()
{
    if (mapPieces.empty())
        return {Reward::Type::None, 0};
    const int32_t piece = mapPieces.front();
    mapPieces.pop_front();
    return {Reward::Type::Map, piece};
}

Reward RewardController::GetRandomGoldTreasure()
{
    if (goldsTable.empty())
        return {Reward::Type::Gold, TREASURE_GOLD};
    return {Reward::Type::Gold,
            goldsTable[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(goldsTable.size())))]};
}

platform::LoadResult RewardController::FromJson(const platform::json::Document& document, RewardController& out)
{
    Tables tables;
    if (platform::LoadResult read =
            platform::json::ReadValue(document.root(), tables, ASSET, platform::json::ReadOptions::Authored());
        !read)
        return read;
    platform::LoadResult result;
    foundation::CheckRange(result, ASSET, "magicScrollsRate", tables.magicScrollsRate, 0.0f, 1.0f, "a rate");
    CheckGold(tables.goldsTable, "goldsTable", result);
    CheckGold(tables.dungeonsGoldTable, "dungeonsGoldTable", result);
    if (tables.treasureMapPieces.empty())
        result.Add({ASSET, "treasureMapPieces", "must list the map's pieces"});
    const std::set<int32_t> distinct(tables.treasureMapPieces.begin(), tables.treasureMapPieces.end());
    if (distinct.size() != tables.treasureMapPieces.size())
        result.Add({ASSET, "treasureMapPieces", "a piece must not repeat"});
    // The map completes only when every piece 0 .. n - 1 is handed out.
    const bool numbered = std::all_of(tables.treasureMapPieces.begin(), tables.treasureMapPieces.end(), [&](int32_t p) {
        return p >= 0 && static_cast<size_t>(p) < tables.treasureMapPieces.size();
    });
    if (!numbered)
        result.Add({ASSET, "treasureMapPieces", "must number the pieces from 0 without gaps"});
    // Nothing is moved until every check has passed, and the checks above all run first so that
    // one load reports all the broken rules.
    if (result) {
        out.magicScrollsRate = tables.magicScrollsRate;
        out.goldsTable = std::move(tables.goldsTable);
        out.dungeonsGoldTable = std::move(tables.dungeonsGoldTable);
        out.treasureMapPieces = std::move(tables.treasureMapPieces);
    }
    return result;
}

platform::LoadResult RewardController::Load()
{
    std::shared_ptr<const platform::json::Document> document;
    if (platform::LoadResult loaded = platform::Resources::LoadJson(ASSET, document); !loaded)
        return loaded;
    return FromJson(*document, *this);
}

} // namespace adventure
