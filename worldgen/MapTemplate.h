#pragma once

// A world layout: a square world and the island blocks laid into it. Authored as JSON under assets/maps/ and checked
// where it is loaded.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/LoadResult.h"
#include "platform/Maths.h"

namespace platform::json {
class Value;
}

namespace worldgen {

class MapTemplate : public platform::Component
{
    PLATFORM_COMPONENT(MapTemplate)
public:
    struct Block
    {
        // World cell of the top-left corner of the bordered block.
        int32_t x = 0;
        int32_t y = 0;
        // Side of the island area; the block covers size + 2 * border cells per side.
        int32_t size = 0;
        int32_t border = 0;
        platform::Color gizmosColor = platform::Color::White();

        // The block's centre in the template's local space, world cell (x, y) lying at local (x, -y).
        platform::Vector3 position() const;
        void SetPosition(platform::Vector3 point);
    };

    // The largest world and the most blocks a template may ask for: the generator's memory and time grow with the
    // area and the block count, and the largest shipped template needs 256 and 9.
    static constexpr int32_t kMaxSize = 512;
    static constexpr size_t kMaxBlocks = 64;

    // The world's side in cells.
    int32_t size = 0;
    std::vector<Block> blocks;

    // Reads "maps/<name>" from the assets. A template that is missing or breaks a rule (every member given; a size
    // of at most kMaxSize; 1 to kMaxBlocks blocks; block sizes a power of two of at least 4; borders of at least
    // 2; every block inside the world and none overlapping another, borders included) is refused naming the file
    // and the field, and leaves this template unchanged.
    platform::LoadResult Load(const std::string& name);
    // The same checks on parsed JSON; source names the file in the errors.
    static platform::LoadResult FromJson(const platform::json::Value& json, const std::string& source, int32_t& size,
                                         std::vector<Block>& blocks);
    // The names of the templates in the assets, sorted.
    static std::vector<std::string> Names();
};

} // namespace worldgen
