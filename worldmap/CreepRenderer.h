#pragma once

// The creep material of a tile, by its creep mask (bit (dy + 1) * 3 + (dx + 1) set for every cell of its 3x3 block
// that has creep; the centre bit is always set in a mask that is not 0) and its ground variant.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/Render.h"

namespace worldmap {

class CreepRenderer : public platform::Component
{
    PLATFORM_COMPONENT(CreepRenderer)
public:
    struct CreepTile
    {
        enum class MaskType : int32_t
        {
            Creep = 0,
            Ground = 1,
            Anything = 2
        };
        // One per ground variant.
        std::vector<std::shared_ptr<platform::Material>> materials;
        std::vector<int32_t> masks;
        // An editing aid; the game reads masks only.
        std::array<MaskType, 9> maskScheme{};

        std::shared_ptr<platform::Material> mainMaterial() const { return materials.empty() ? nullptr : materials[0]; }
        // masks from maskScheme: the Ground bits, plus every combination of the Anything cells.
        void GenerateMasks();
    };

    std::shared_ptr<platform::Material> defaultCreepMaterial;
    std::vector<CreepTile> creepTiles;

    // Builds the lookup from creepTiles, which the first query does by itself; call again after changing them.
    void Build();
    // None for a mask of 0 or below (no creep on the tile), defaultCreepMaterial for a mask no creep tile lists, else
    // the listed tile's material of the variant, or its first when it has fewer.
    std::shared_ptr<platform::Material> GetCreepMaterial(int32_t mask, int32_t customization);

private:
    std::unordered_map<int32_t, size_t> materialsMap;
    bool built = false;
};

} // namespace worldmap
