/*
 * Finds a creep material through a lookup from mask to creep tile, built on the first query for a
 * positive mask and kept until Build runs again.
 */
#include "worldmap/CreepRenderer.h"

#include "worldmap/SchemeMasks.h"

namespace worldmap {

void CreepRenderer::CreepTile::GenerateMasks()
{
    masks = SchemeMasks(maskScheme, MaskType::Ground, MaskType::Anything);
}

void CreepRenderer::Build()
{
    // The map holds indices into creepTiles, so reordering that list makes it stale; a mask listed
    // by two tiles goes to the later one.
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
