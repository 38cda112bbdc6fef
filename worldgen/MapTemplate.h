#pragma once

// A world layout: a square world and the island blocks laid into it. Authored as JSON under assets/maps/ and checked
// where it is loaded.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/Maths.h"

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

    // The world's side in cells.
    int32_t size = 0;
    std::vector<Block> blocks;

    // Reads "maps/<name>" from the assets. A template that is missing or breaks a rule (at least one block; block
    // sizes a power of two of at least 4; borders of at least 2; every block inside the world) is refused with one
    // log line naming the file and the field, and leaves this template unchanged.
    bool Load(const std::string& name, std::string* error = nullptr);
    // The same checks on parsed JSON; source names the file in the message.
    static bool FromJson(const nlohmann::json& json, const std::string& source, int32_t& size,
                         std::vector<Block>& blocks, std::string& error);
    // The names of the templates in the assets, sorted.
    static std::vector<std::string> Names();
};

} // namespace worldgen
