/*
 * Switches a land tile's ground material between its variants, the creep look and the one it was
 * made with, places the element that stands on it, and produces its mini-map block. Customize and
 * SetCreep both go through SetMaterial, the one place that changes the renderer and raises
 * onMaterialChanged. MapTileData::Instantiate fills data and calls RememberMaterial before it
 * hands the tile out, and the way back from creep depends on both.
 */
#include "worldmap/MapTile.h"

#include <utility>

#include "platform/Node.h"
#include "platform/Random.h"
#include "worldmap/Environment.h"
#include "worldmap/MapTileData.h"

namespace worldmap {

bool MapTile::customizable() const
{
    return data && data->customizable();
}

void MapTile::Customize(int32_t index)
{
    if (!customizable())
        return;
    customization = index;
    SetMaterial(data->GetMaterial(index));
}

void MapTile::SetEnvironment(Environment* element, float depth, int32_t mask)
{
    environment = element;
    // Stored even when there is no element, because GetMiniMap picks the environment picture by
    // this mask alone.
    environmentMask = mask;
    if (!element)
        return;
    const float jx = platform::Random::Range(-DELTA_POSITION, DELTA_POSITION);
    const float jy = platform::Random::Range(-DELTA_POSITION, DELTA_POSITION);
    element->SetParent(node());
    element->SetLocalPosition(platform::Vector3(jx, jy, depth));
}

void MapTile::SetElement(Environment* element, float depth)
{
    environment = element;
    if (!element)
        return;
    element->SetParent(node());
    element->SetLocalPosition(platform::Vector3(0.0f, 0.0f, depth));
}

void MapTile::SetCreep(std::shared_ptr<platform::Material> material)
{
    // Set before the material is switched, so that a listener of onMaterialChanged already reads
    // the new creeped().
    isCreeped = material != nullptr;
    if (material)
        SetMaterial(std::move(material));
    else if (customizable())
        SetMaterial(data->GetMaterial(customization));
    else
        // Without variants the tile would otherwise keep the creep look after the creep has gone.
        SetMaterial(madeWith);
    if (Environment* element = environment.get())
        element->SetCreep(isCreeped);
    onCreepSet(this, isCreeped);
}

void MapTile::RememberMaterial()
{
    if (platform::Renderer* renderer = tileRendere.get())
        madeWith = renderer->sharedMaterial();
}

void MapTile::SetMaterial(std::shared_ptr<platform::Material> material)
{
    platform::Renderer* renderer = tileRendere.get();
    // A null material leaves the present look alone, and an equal one raises no event.
    if (!renderer || !material || renderer->sharedMaterial() == material)
        return;
    renderer->SetSharedMaterial(std::move(material));
    onMaterialChanged(this);
}

std::vector<platform::Color> MapTile::GetMiniMap(int32_t pixels, const platform::Color& waterColor) const
{
    if (!data)
        return std::vector<platform::Color>(static_cast<size_t>(pixels > 0 ? pixels * pixels : 0), {0, 1, 0, 1});
    if (environmentMask != 0)
        return data->GenerateEnvironmentMiniMap(pixels, environmentMask);
    return data->GenerateTileMiniMap(pixels, waterColor);
}

} // namespace worldmap
