#pragma once

// A town on the world map: rents a ship from its port, sells a catapult and one magic scroll a week, and tells one
// piece of news a week. The scroll and the news are held for the rest of the week and not saved.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gamedata/InteractiveElement.h"
#include "gamedata/MagicScroll.h"
#include "gamedata/ScenarioData.h"
#include "interfaces/ScreenModels.h"
#include "platform/Component.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "worldmap/WorldMap.h"

namespace worldmap {
class MapTile;
}

namespace gamedata {
class WorldClock;
}

namespace adventure {

class Scenario;

class Town : public gamedata::Structure
{
    PLATFORM_COMPONENT(Town)
public:
    static constexpr worldmap::WorldMap::Kind kMapRegistry = worldmap::WorldMap::Kind::Town;

    int32_t shipPrice = 100;
    int32_t catapultPrice = 100;
    platform::Ref<platform::Renderer> townRenderer;
    std::shared_ptr<platform::Material> defaultMaterial;
    std::shared_ptr<platform::Material> creepedMaterial;
    // Draws this week's news for the town (already localised); set by the scene's wiring to the news service. No
    // source, or an empty pool, gives an empty text.
    platform::NotCloned<std::function<std::string(Town*)>> newsSource;

    void Init(const gamedata::ScenarioData::Town& record, Scenario* scenario);

    platform::Vector3 portPoint() const { return portPointReference; }
    bool isPortAvailable() const { return portAvailable; }
    // A port that the ship can be placed on now.
    bool isPortFree();
    // The same scroll all week, bought or not; none when the catalogue is empty.
    std::shared_ptr<const gamedata::MagicScroll> GetMagicScroll();
    std::string GetNews();
    std::string GetDirectionTitle() override;
    std::string GetDescription() override;
    void SetCreep(bool value);

    // What the town screen reads; lives as long as the town.
    interfaces::TownModel* screenModel();

protected:
    void OnDestroy() override;

private:
    class ScreenModel final : public interfaces::TownModel
    {
    public:
        // The town, set each time it hands the model out; the model is a member of it and never outlives it.
        Town* owner = nullptr;
        std::string GetTag() override { return owner->GetTag(); }
        std::string GetNews() override { return owner->GetNews(); }
        bool isPortFree() override { return owner->isPortFree(); }
        int32_t shipPrice() override { return owner->shipPrice; }
        int32_t catapultPrice() override { return owner->catapultPrice; }
        std::shared_ptr<const gamedata::MagicScroll> GetMagicScroll() override { return owner->GetMagicScroll(); }
    };

    void OnNextWeek(gamedata::WorldClock* clock);
    void OnCreepSet(worldmap::MapTile* tile, bool creeped);
    void Unsubscribe();

    platform::Ref<Scenario> scenario;
    platform::Vector3 portPointReference{};
    bool portAvailable = false;
    std::shared_ptr<const gamedata::MagicScroll> magicScroll;
    std::optional<std::string> news;
    platform::Ref<gamedata::WorldClock> subscribedClock;
    platform::Ref<worldmap::MapTile> subscribedTile;
    ScreenModel model;
};

} // namespace adventure
