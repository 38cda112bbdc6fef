#pragma once

// A signpost: names up to four buildings, one per direction, and shows its creeped look while its cell has creep.

#include <array>
#include <string>

#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioData.h"
#include "platform/Node.h"
#include "worldmap/WorldMap.h"

namespace worldmap {

class MapTile;

class Pointer : public gamedata::InteractiveElement
{
    PLATFORM_COMPONENT(Pointer)
public:
    static constexpr WorldMap::Kind kMapRegistry = WorldMap::Kind::Pointer;

    // Slot numbers.
    static constexpr size_t TOP = 0;
    static constexpr size_t RIGHT = 1;
    static constexpr size_t LEFT = 2;
    static constexpr size_t DOWN = 3;
    // The signpost record's id for the capital in a slot of type CASTLE; castle ids start at 0.
    static constexpr int32_t CAPITAL_ID = -1;

    // The named building per slot; empty slots allowed.
    std::array<platform::Ref<gamedata::Structure>, 4> elements;
    platform::Ref<platform::Node> defaultView;
    platform::Ref<platform::Node> creepedView;

    // Takes the saved record's id and resolves its slots through the scene's world map registries, follows the
    // creep of its cell, and registers with the touch layer.
    void Init(const gamedata::ScenarioData::Pointer& record);
    void SetCreep(bool value);
    // The localised text tagged with the signpost's name.
    std::string GetDescription() override;

protected:
    void OnDestroy() override;

private:
    void OnCreepSet(MapTile* tile, bool creeped);
    void Unsubscribe();
    static gamedata::Structure* Resolve(WorldMap& map, uint8_t type, int32_t id);

    platform::Ref<MapTile> subscribedTile;
};

} // namespace worldmap
