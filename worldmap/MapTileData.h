#pragma once

// One picture of a land tile: the template to clone, its ground variants, the 3x3 pattern of land and water it fits,
// the land masks it serves and the colours of its block in the mini-map picture. Authored once, read-only at run
// time.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace platform {
class Node;
}

namespace worldmap {

class MapTile;

// Held by shared_ptr: the tiles made from a record keep it.
class MapTileData : public std::enable_shared_from_this<MapTileData>
{
public:
    enum class MaskType : int32_t
    {
        Water = 0,
        Ground = 1,
        Anything = 2
    };

    std::string name;
    // A dormant template.
    platform::Ref<MapTile> mapTile;
    platform::Color tileMiniMapColor{0.0f, 1.0f, 0.0f, 1.0f};
    platform::Color environmentMiniMapColor{0.0f, 1.0f, 0.0f, 1.0f};
    // Multiplies the colour of outlines.
    platform::Color borderMiniMapColor{0.5f, 0.5f, 0.5f, 1.0f};
    // Ground variants; may be empty.
    std::vector<std::shared_ptr<platform::Material>> materials;
    // Indexed like the land mask bits.
    std::array<MaskType, 9> maskScheme{};
    std::vector<int32_t> masks;

    bool customizable() const { return !materials.empty(); }

    // A clone of mapTile named after this record, under parent; nullptr without a template.
    MapTile* Instantiate(platform::Vector3 position, platform::Quaternion rotation, platform::Node* parent) const;
    // Uniform over the variants; 0 when there are none.
    int32_t GetRandomMaterialIndex() const;
    // nullptr for an index outside the variants.
    std::shared_ptr<platform::Material> GetMaterial(int32_t index) const;
    static bool CheckEnvironmentLayer(int32_t x, int32_t y, int32_t environmentMask);

    // n x n colours at [px + py * n], row 0 at the cell's south edge; n is at least 2.
    std::vector<platform::Color> GenerateTileMiniMap(int32_t n, const platform::Color& waterColor) const;
    std::vector<platform::Color> GenerateEnvironmentMiniMap(int32_t n, int32_t environmentMask) const;
    // Fills masks from maskScheme: the Ground bits, plus every combination of the Anything cells in counting order.
    void GenerateMasks();

    // The cell of the 3x3 scheme a block pixel belongs to.
    static int32_t SchemeIndex(int32_t px, int32_t py, int32_t n);
};

} // namespace worldmap
