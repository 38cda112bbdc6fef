// Fuzz target: authored tables through their loaders' checks.
//
// The first byte picks the table (modulo the count): one of the rules tables, replaced by the rest of the input
// while the others stay as shipped, or a map template. Parse errors and refusals are fine; whatever a loader accepts
// must hold what the game then indexes without checking.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/RulesTables.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "worldgen/MapTemplate.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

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

void CheckAccepted(const gamedata::RulesTables& t)
{
    Require(t.creatures.size() == static_cast<size_t>(gamedata::Creature::KINDS_COUNT));
    for (size_t k = 0; k < t.creatures.size(); ++k)
        Require(static_cast<size_t>(t.creatures[k]->kind) == k && t.creatures[k]->price > 0);
    Require(t.levels.size() >= 10);
    for (const auto& level : t.levels)
        Require(level.maxSquadsCount >= 1 && level.maxSquadsCount <= 5 && level.maxTier >= 1 &&
                static_cast<size_t>(level.maxTier) <= t.tiers.size() && level.minResources <= level.maxResources);
    Require(t.magicScrolls.size() >= 5);
    for (size_t i = 0; i < t.magicScrolls.size(); ++i)
        Require(t.magicScrolls[i]->id == static_cast<int32_t>(i));
    for (size_t i = 0; i < t.progress->skills.size(); ++i)
        Require(t.progress->skills[i].id == static_cast<int32_t>(i));
    Require(t.heroes->characters.size() == 2);
    const auto& c = *t.configuration;
    Require(c.daysLimits.size() == 3 && c.castlesIncomes.size() == 5 && c.multipliers.size() == 3);
    Require(c.treasureRate.min <= c.treasureRate.max && c.dungeonResources.min <= c.dungeonResources.max &&
            c.castleResources.min <= c.castleResources.max);
    Require(t.population.multiplier >= 1 && t.population.multiplier <= 16 && t.population.maxUnitsCount >= 1);
}

void CheckAccepted(int32_t size, const std::vector<worldgen::MapTemplate::Block>& blocks)
{
    Require(size >= 1 && size <= worldgen::MapTemplate::kMaxSize);
    Require(!blocks.empty() && blocks.size() <= worldgen::MapTemplate::kMaxBlocks);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto& a = blocks[i];
        const int64_t side = int64_t{a.size} + 2 * int64_t{a.border};
        Require(a.x >= 0 && a.y >= 0 && a.x + side <= size && a.y + side <= size);
        for (size_t k = 0; k < i; ++k) {
            const auto& b = blocks[k];
            const int64_t other = int64_t{b.size} + 2 * int64_t{b.border};
            Require(!(a.x < b.x + other && b.x < a.x + side && a.y < b.y + other && b.y < a.y + side));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        platform::SetLogToStderr(false);
        return true;
    }();
    (void)quiet;
    if (size == 0)
        return 0;
    const std::vector<std::string>& names = gamedata::RulesTables::Names();
    const size_t selector = data[0] % (names.size() + 1);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    auto document = std::make_shared<platform::json::Document>();
    std::string error;
    if (!document->Parse(text, error))
        return 0;
    if (selector < names.size()) {
        gamedata::RulesTables::Assets assets = Shipped();
        assets[names[selector]] = document;
        gamedata::RulesTables tables;
        const platform::LoadResult result = gamedata::RulesTables::FromJson(assets, tables);
        if (result)
            CheckAccepted(tables);
        else
            for (const platform::LoadError& e : result.errors())
                Require(std::find(names.begin(), names.end(), e.source) != names.end());
    } else {
        int32_t worldSize = 0;
        std::vector<worldgen::MapTemplate::Block> blocks;
        const platform::LoadResult result =
            worldgen::MapTemplate::FromJson(document->root(), "maps/fuzz.json", worldSize, blocks);
        if (result)
            CheckAccepted(worldSize, blocks);
        else
            Require(result.errors().size() == 1 && result.errors()[0].source == "maps/fuzz.json");
    }
    return 0;
}
