#include "worldgen/MapTemplate.h"

#include <algorithm>
#include <filesystem>

#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Resources.h"

namespace worldgen {

namespace {

constexpr int32_t kMinBlockSize = 4;
constexpr int32_t kMinBorder = 2;

bool ReadInt(const nlohmann::json& object, const char* key, const std::string& where, int32_t& value,
             std::string& error)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) {
        error = where + key + ": missing or not an integer";
        return false;
    }
    const int64_t v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) {
        error = where + key + ": out of range";
        return false;
    }
    value = static_cast<int32_t>(v);
    return true;
}

bool IsPowerOfTwo(int32_t v)
{
    return v > 0 && (v & (v - 1)) == 0;
}

} // namespace

platform::Vector3 MapTemplate::Block::position() const
{
    const int32_t half = (size + 2 * border) / 2;
    return {static_cast<float>(x + half), static_cast<float>(-y - half), 0.0f};
}

void MapTemplate::Block::SetPosition(platform::Vector3 point)
{
    const int32_t half = (size + 2 * border) / 2;
    x = platform::RoundToEvenInt(point.x) - half;
    y = -half - platform::RoundToEvenInt(point.y);
}

bool MapTemplate::FromJson(const nlohmann::json& json, const std::string& source, int32_t& size,
                           std::vector<Block>& blocks, std::string& error)
{
    const std::string file = source + ": ";
    if (!json.is_object()) {
        error = file + "not a JSON object";
        return false;
    }
    int32_t worldSize = 0;
    if (!ReadInt(json, "size", file, worldSize, error))
        return false;
    if (worldSize < 1) {
        error = file + "size: " + platform::FormatInt(worldSize) + " is not positive";
        return false;
    }
    auto list = json.find("blocks");
    if (list == json.end() || !list->is_array() || list->empty()) {
        error = file + "blocks: a template needs at least one block";
        return false;
    }
    std::vector<Block> read;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string where = file + "blocks[" + platform::FormatInt(static_cast<int64_t>(i)) + "].";
        if (!entry.is_object()) {
            error = file + "blocks[" + platform::FormatInt(static_cast<int64_t>(i)) + "]: not an object";
            return false;
        }
        Block block;
        if (!ReadInt(entry, "x", where, block.x, error) || !ReadInt(entry, "y", where, block.y, error) ||
            !ReadInt(entry, "size", where, block.size, error) || !ReadInt(entry, "border", where, block.border, error))
            return false;
        // Halving must divide the heightmap's side exactly, or the last squares overrun it.
        if (block.size < kMinBlockSize || !IsPowerOfTwo(block.size)) {
            error = where + "size: " + platform::FormatInt(block.size) + " is not a power of two of at least " +
                    platform::FormatInt(kMinBlockSize);
            return false;
        }
        // Structures reach two cells beyond their anchor; land must not reach the block's edge.
        if (block.border < kMinBorder) {
            error =
                where + "border: " + platform::FormatInt(block.border) + " is below " + platform::FormatInt(kMinBorder);
            return false;
        }
        const int64_t side = static_cast<int64_t>(block.size) + 2 * static_cast<int64_t>(block.border);
        if (block.x < 0 || block.x + side > worldSize) {
            error = where + "x: the block spans columns " + platform::FormatInt(block.x) + " to " +
                    platform::FormatInt(block.x + side - 1) + ", outside the world of size " +
                    platform::FormatInt(worldSize);
            return false;
        }
        if (block.y < 0 || block.y + side > worldSize) {
            error = where + "y: the block spans rows " + platform::FormatInt(block.y) + " to " +
                    platform::FormatInt(block.y + side - 1) + ", outside the world of size " +
                    platform::FormatInt(worldSize);
            return false;
        }
        read.push_back(block);
    }
    size = worldSize;
    blocks = std::move(read);
    return true;
}

bool MapTemplate::Load(const std::string& name, std::string* error)
{
    const std::string source = "maps/" + name + ".json";
    std::string message;
    auto json = platform::Resources::LoadJson("maps/" + name);
    bool ok = false;
    if (!json)
        message = source + ": missing or not valid JSON";
    else
        ok = FromJson(*json, source, size, blocks, message);
    if (!ok) {
        platform::Log("MapTemplate: " + message);
        if (error)
            *error = message;
    }
    return ok;
}

std::vector<std::string> MapTemplate::Names()
{
    std::vector<std::string> names;
    std::error_code ec;
    const std::filesystem::path folder = platform::Resources::AssetPath("maps");
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace worldgen
