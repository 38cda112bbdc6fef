/*
 * Runs a town on the world map: its port, its weekly scroll and news, and its creep look. Scroll
 * and news are drawn on first request, cached, and dropped when the clock announces the next week,
 * so repeated questions within a week get one answer. Init must come first, as it finds the port
 * and the clock and tile whose events drive these changes.
 */
#include "adventure/Town.h"

#include "adventure/Scenario.h"
#include "foundation/Localizator.h"
#include "gamedata/ItemsManager.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Numbers.h"
#include "worldmap/MapTile.h"

namespace adventure {

void Town::Init(const gamedata::ScenarioData::Town& record, Scenario* owner)
{
    scenario = owner;
    // Clears what an earlier Init left behind: its event handlers and the scroll and news drawn
    // for it.
    Unsubscribe();
    magicScroll.reset();
    news.reset();
    worldmap::WorldMap* map = owner ? owner->worldMap() : nullptr;
    portAvailable = map && map->GetPortPoint(interactPoint(), portPointReference);
    SetId(record.id);
    node()->SetName(record.name);
    if (gamedata::WorldClock* clock = owner ? owner->timeEngine.get() : nullptr) {
        clock->onNextWeek.Add(this, &Town::OnNextWeek);
        subscribedClock = clock;
    }
    if (map) {
        if (worldmap::MapTile* tile = map->GetMapTile(position())) {
            tile->onCreepSet.Add(this, &Town::OnCreepSet);
            subscribedTile = tile;
        }
        SetCreep(map->CheckCreep(position()));
    }
    RegisterElement();
}

// The port point means something only if Init found a port, so that flag is tested first. The
// point must also pass the map's check for water movement at this moment, so the answer can change
// between calls.
bool Town::isPortFree()
{
    Scenario* owner = scenario.get();
    worldmap::WorldMap* map = owner ? owner->worldMap() : nullptr;
    return portAvailable && map && map->CheckPoint(portPointReference, grid::Movement::Type::Water);
}

// When no scroll could be drawn, the cache stays empty and the next call tries again.
std::shared_ptr<const gamedata::MagicScroll> Town::GetMagicScroll()
{
    if (!magicScroll) {
        Scenario* owner = scenario.get();
        gamedata::ScenarioResources* records = owner ? owner->holder() : nullptr;
        if (const gamedata::ItemsManager* items = records ? records->itemsManager.get() : nullptr)
            magicScroll = items->GetRandomMagicScroll();
    }
    return magicScroll;
}

// The optional tells "not asked yet" from "asked, but there was no text": an empty text is cached
// as well and not drawn again until next week.
std::string Town::GetNews()
{
    if (!news)
        news = newsSource ? newsSource(this) : std::string();
    return *news;
}

// The node's name, set from the record by Init, serves as the localisation tag of the town's name.
std::string Town::GetDirectionTitle()
{
    return platform::Format(foundation::Localizator::GetTextByTag("TownFormat"),
                            {foundation::Localizator::GetTextByTag(node()->name())});
}

std::string Town::GetDescription()
{
    return GetDirectionTitle();
}

void Town::SetCreep(bool value)
{
    if (platform::Renderer* renderer = townRenderer.get())
        renderer->SetSharedMaterial(value ? creepedMaterial : defaultMaterial);
}

interfaces::TownModel* Town::screenModel()
{
    model.owner = this;
    return &model;
}

void Town::OnNextWeek(gamedata::WorldClock*)
{
    news.reset();
    magicScroll.reset();
}

void Town::OnCreepSet(worldmap::MapTile*, bool creeped)
{
    SetCreep(creeped);
}

void Town::Unsubscribe()
{
    if (gamedata::WorldClock* clock = subscribedClock.get())
        clock->onNextWeek.Remove(this, &Town::OnNextWeek);
    subscribedClock.reset();
    if (worldmap::MapTile* tile = subscribedTile.get())
        tile->onCreepSet.Remove(this, &Town::OnCreepSet);
    subscribedTile.reset();
}

void Town::OnDestroy()
{
    Unsubscribe();
}

} // namespace adventure
