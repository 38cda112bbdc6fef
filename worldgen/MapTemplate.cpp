/*
 * Turns authored JSON layouts into placed island blocks and refuses a layout that breaks a rule.
 * Load finds the file and hands its root to FromJson, which checks the world first and then block
 * by block, comparing each block with those already accepted; the first broken rule ends the read.
 * Results are built aside and handed over at the end, so callers get a whole template or keep
 * their old one.
 */
#include "worldgen/MapTemplate.h"

#include <algorithm>
#include <filesystem>

#include "platform/Json.h"
#include "platform/Numbers.h"
#include "platform/Resources.h"

namespace worldgen {

namespace {

constexpr int32_t kMinBlockSize = 4;
constexpr int32_t kMinBorder = 2;

// The template as authored.
struct BlockAsset
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t size = 0;
    int32_t border = 0;

    template <class V> void fields(V& v)
    {
        v("x", x);
        v("y", y);
        v("size", size);
        v("border", border);
    }
};

struct TemplateAsset
{
    int32_t size = 0;
    std::vector<BlockAsset> blocks;

    template <class V> void fields(V& v)
    {
        v("size", size);
        v("blocks", blocks);
    }
};

std::string Text(int64_t v)
{
    return platform::FormatInt(v);
}

bool IsPowerOfTwo(int32_t v)
{
    // Clearing the lowest set bit leaves 0 for a single bit: 8 & 7 is 0, 12 & 11 is 8. Testing v >
    // 0 first keeps out 0, which would pass, and the smallest int, where v - 1 would overflow.
    return v > 0 && (v & (v - 1)) == 0;
}

} // namespace

platform::Vector3 MapTemplate::Block::position() const
{
    // For x = 10, y = 5, size 32 and border 4, half is 20 and the centre is (30, -25).
    const int32_t half = (size + 2 * border) / 2;
    return {static_cast<float>(x + half), static_cast<float>(-y - half), 0.0f};
}

void MapTemplate::Block::SetPosition(platform::Vector3 point)
{
    // Inverse of position(): with the same half of 20, the point (30, -25) gives back x = 10 and y
    // = 5. z is ignored, and size and border must be set first because half depends on them.
    const int32_t half = (size + 2 * border) / 2;
    x = platform::RoundToEvenInt(point.x) - half;
    y = -half - platform::RoundToEvenInt(point.y);
}

platform::LoadResult MapTemplate::FromJson(const platform::json::Value& json, const std::string& source, int32_t& size,
                                           std::vector<Block>& blocks)
{
    TemplateAsset asset;
    if (platform::LoadResult read =
            platform::json::ReadValue(json, asset, source, platform::json::ReadOptions::Authored());
        !read)
        return read;
    auto fail = [&source](const std::string& field, const std::string& message) {
        return platform::LoadResult::Fail(source, field, message);
    };
    if (asset.size < 1 || asset.size > kMaxSize)
        return fail("size", Text(asset.size) + " is outside 1.." + Text(kMaxSize));
    if (asset.blocks.empty())
        return fail("blocks", "a template needs at least one block");
    if (asset.blocks.size() > kMaxBlocks)
        return fail("blocks", Text(static_cast<int64_t>(asset.blocks.size())) + " blocks, at most " +
                                  Text(static_cast<int64_t>(kMaxBlocks)));
    std::vector<Block> read;
    for (size_t i = 0; i < asset.blocks.size(); ++i) {
        const BlockAsset& b = asset.blocks[i];
        const std::string at = "blocks[" + Text(static_cast<int64_t>(i)) + "]";
        // Halving must divide the heightmap's side exactly, or the last squares overrun it.
        if (b.size < kMinBlockSize || !IsPowerOfTwo(b.size))
            return fail(at + ".size", Text(b.size) + " is not a power of two of at least " + Text(kMinBlockSize));
        if (b.size > asset.size)
            return fail(at + ".size", Text(b.size) + " is larger than the world of size " + Text(asset.size));
        // Structures reach two cells beyond their anchor; land must not reach the block's edge.
        if (b.border < kMinBorder)
            return fail(at + ".border", Text(b.border) + " is below " + Text(kMinBorder));
        if (b.border > asset.size)
            return fail(at + ".border", Text(b.border) + " is wider than the world of size " + Text(asset.size));
        // The sums are 64-bit because x and y have no upper bound yet: near the largest int, x +
        // side would overflow. size and border are already capped by the world's size here.
        const int64_t side = static_cast<int64_t>(b.size) + 2 * static_cast<int64_t>(b.border);
        if (b.x < 0 || b.x + side > asset.size)
            return fail(at + ".x", "the block spans columns " + Text(b.x) + " to " + Text(b.x + side - 1) +
                                       ", outside the world of size " + Text(asset.size));
        if (b.y < 0 || b.y + side > asset.size)
            return fail(at + ".y", "the block spans rows " + Text(b.y) + " to " + Text(b.y + side - 1) +
                                       ", outside the world of size " + Text(asset.size));
        // Each block's heightmap and layout cover its whole bordered square; two squares sharing cells would
        // overwrite each other's land.
        for (size_t k = 0; k < i; ++k) {
            const Block& o = read[k];
            const int64_t otherSide = static_cast<int64_t>(o.size) + 2 * static_cast<int64_t>(o.border);
            // Spans are half-open, so blocks may touch: with sides of 12, x = 0 and x = 12 do not
            // overlap, as 12 < 12 fails. Looking at earlier blocks alone still covers every pair
            // once.
            if (b.x < o.x + otherSide && o.x < b.x + side && b.y < o.y + otherSide && o.y < b.y + side)
                return fail(at, "overlaps blocks[" + Text(static_cast<int64_t>(k)) + "], borders included");
        }
        Block block;
        block.x = b.x;
        block.y = b.y;
        block.size = b.size;
        block.border = b.border;
        read.push_back(block);
    }
    size = asset.size;
    blocks = std::move(read);
    return {};
}

platform::LoadResult MapTemplate::Load(const std::string& name)
{
    const std::string source = "maps/" + name + ".json";
    std::shared_ptr<const platform::json::Document> table;
    if (platform::LoadResult loaded = platform::Resources::LoadJson("maps/" + name, table); !loaded) {
        // The first error is passed on with its source replaced, so a file that fails to load and
        // a broken rule are reported under the same path.
        platform::LoadError error = loaded.errors().front();
        error.source = source;
        return error;
    }
    return FromJson(table->root(), source, size, blocks);
}

std::vector<std::string> MapTemplate::Names()
{
    std::vector<std::string> names;
    std::error_code ec;
    const std::filesystem::path folder = platform::Resources::AssetPath("maps");
    // With the error code, a folder that cannot be opened gives an empty list rather than an
    // exception. The listing order is unspecified, hence the sort.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace worldgen
