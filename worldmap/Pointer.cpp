/*
 * Ties a signpost to the map cell it stands on and to the buildings it names. Init reads the cell
 * from the current position, so the signpost must be in place before the call. The tile's
 * onCreepSet event then keeps the two views in step with the creep until OnDestroy or another Init
 * unsubscribes.
 */
#include "worldmap/Pointer.h"

#include <algorithm>

#include "foundation/Localizator.h"
#include "worldmap/MapTile.h"

namespace worldmap {

namespace {

gamedata::Structure* Lookup(const std::optional<WorldMap::Registry<gamedata::Structure>>& registry, int32_t id)
{
    if (!registry)
        return nullptr;
    const auto found = registry->find(id);
    return found == registry->end() ? nullptr : found->second.get();
}

} // namespace

void Pointer::Init(const gamedata::ScenarioData::Pointer& record)
{
    SetId(record.id);
    elements = {};
    // A repeated Init would otherwise leave the handler on the tile of the earlier position.
    Unsubscribe();
    if (WorldMap* map = WorldMap::Find()) {
        if (MapTile* tile = map->GetMapTile(position())) {
            tile->onCreepSet.Add(this, &Pointer::OnCreepSet);
            subscribedTile = tile;
        }
        // The event reports later changes, so the present state has to be read once here.
        SetCreep(map->CheckCreep(position()));
        // The shortest list sets the limit: three types with two ids fill two slots, and the rest
        // stay empty.
        const size_t slots = std::min({elements.size(), record.elementsTypes.size(), record.elementsIds.size()});
        for (size_t i = 0; i < slots; ++i)
            elements[i] = Resolve(*map, record.elementsTypes[i], record.elementsIds[i]);
    }
    RegisterElement();
}

gamedata::Structure* Pointer::Resolve(WorldMap& map, uint8_t type, int32_t id)
{
    switch (type) {
    case worldgen::WorldGenerator::TOWN:
        return Lookup(map.towns, id);
    case worldgen::WorldGenerator::VILLAGE:
        return Lookup(map.villages, id);
    case worldgen::WorldGenerator::TAVERN:
        return Lookup(map.taverns, id);
    case worldgen::WorldGenerator::CASTLE: {
        gamedata::Structure* capital = map.capital.get();
        if (id == CAPITAL_ID)
            return capital;
        // Records written before the capital had its own id name it by its element id.
        if (gamedata::Structure* castle = Lookup(map.castles, id))
            return castle;
        return capital && capital->id() == id ? capital : nullptr;
    }
    default:
        return nullptr;
    }
}

void Pointer::SetCreep(bool value)
{
    if (platform::Node* view = defaultView.get())
        view->SetActive(!value);
    if (platform::Node* view = creepedView.get())
        view->SetActive(value);
}

void Pointer::Unsubscribe()
{
    if (MapTile* tile = subscribedTile.get())
        tile->onCreepSet.Remove(this, &Pointer::OnCreepSet);
    subscribedTile.reset();
}

void Pointer::OnDestroy()
{
    Unsubscribe();
}

void Pointer::OnCreepSet(MapTile*, bool creeped)
{
    SetCreep(creeped);
}

std::string Pointer::GetDescription()
{
    return foundation::Localizator::GetTextByTag(node()->name());
}

} // namespace worldmap
