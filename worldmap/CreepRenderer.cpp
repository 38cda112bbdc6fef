#include "worldmap/CreepRenderer.h"

#include <algorithm>

namespace worldmap {

void CreepRenderer::CreepTile::GenerateMasks()
{
    masks.clear();
    int32_t base = 0;
    std::vector<int32_t> free;
    for (int32_t bit = 0; bit < 9; ++bit) {
        if (maskScheme[static_cast<size_t>(bit)] == MaskType::Ground)
            base |= 1 << bit;
        else if (maskScheme[static_cast<size_t>(bit)] == MaskType::Anything)
            free.push_back(bit);
    }
    for (int32_t combination = 0; combination < (1 << free.size()); ++combination) {
        int32_t mask = base;
        for (size_t k = 0; k < free.size(); ++k)
            if ((combination >> k) & 1)
                mask |= 1 << free[k];
        if (std::find(masks.begin(), masks.end(), mask) == masks.end())
            masks.push_back(mask);
    }
}

void CreepRenderer::Build()
{
    materialsMap.clear();
    for (size_t i = 0; i < creepTiles.size(); ++i)
        for (int32_t mask : creepTiles[i].masks)
            materialsMap[mask] = i;
    built = true;
}

std::shared_ptr<platform::Material> CreepRenderer::GetCreepMaterial(int32_t mask, int32_t customization)
{
    if (mask <= 0)
        return nullptr;
    if (!built)
        Build();
    const auto found = materialsMap.find(mask);
    if (found == materialsMap.end())
        return defaultCreepMaterial;
    const CreepTile& tile = creepTiles[found->second];
    if (customization >= 0 && static_cast<size_t>(customization) < tile.materials.size())
        return tile.materials[static_cast<size_t>(customization)];
    return tile.mainMaterial();
}

} // namespace worldmap
