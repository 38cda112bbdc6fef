/*
 * Ties a tavern to its saved record and to the world around it, and answers recruiting questions
 * through the nomad helpers. Init picks a view by faction and subscribes to the week change and to
 * the creep event of the tile the tavern stands on. Those events later release the nomad or swap
 * the view's material. Both subscriptions are remembered, so a repeated Init or the destruction of
 * the tavern can undo them.
 */
#include "adventure/Tavern.h"

#include "adventure/Scenario.h"
#include "foundation/Localizator.h"
#include "worldmap/MapTile.h"

namespace adventure {

void Tavern::Init(const gamedata::ScenarioData::Tavern& record, Scenario* owner)
{
    // Old subscriptions go before new ones are added, so a second Init leaves one handler per
    // event.
    scenario = owner;
    Unsubscribe();
    if (gamedata::WorldClock* clock = owner ? owner->timeEngine.get() : nullptr) {
        clock->onNextWeek.Add(this, &Tavern::OnNextWeek);
        subscribedClock = clock;
    }
    SetId(record.id);
    tavernLevel = record.level;
    tavernFaction = record.faction;
    FindNomad(owner, tavernFaction);
    // The remainder keeps the index in range when there are fewer views than factions: faction 5
    // with 4 views gives view 1.
    if (!views.empty())
        SetView(static_cast<size_t>(record.faction) % views.size());
    if (worldmap::WorldMap* map = owner ? owner->worldMap() : nullptr) {
        if (worldmap::MapTile* tile = map->GetMapTile(position())) {
            tile->onCreepSet.Add(this, &Tavern::OnCreepSet);
            subscribedTile = tile;
        }
        // Comes after SetView, because SetCreep paints only the chosen view. The event reports
        // later changes, so the present state is read here.
        SetCreep(map->CheckCreep(position()));
    }
    RegisterElement();
}

int32_t Tavern::maxLevel() const
{
    Scenario* owner = scenario.get();
    return MaxLevel(tavernLevel, owner ? owner->progress() : 0.0f);
}

const Tavern::View* Tavern::view() const
{
    return viewIndex >= 0 && static_cast<size_t>(viewIndex) < views.size() ? &views[static_cast<size_t>(viewIndex)]
                                                                           : nullptr;
}

// An index past the end stores -1 and deactivates every view.
void Tavern::SetView(size_t index)
{
    viewIndex = index < views.size() ? static_cast<int32_t>(index) : -1;
    for (size_t i = 0; i < views.size(); ++i)
        if (platform::Node* object = views[i].object.get())
            object->SetActive(i == index);
}

void Tavern::SetCreep(bool value)
{
    const View* chosen = view();
    if (platform::Renderer* renderer = chosen ? chosen->renderer.get() : nullptr)
        renderer->SetSharedMaterial(value ? chosen->creepedMaterial : chosen->defaultMaterial);
}

std::string Tavern::GetTag()
{
    const View* chosen = view();
    return chosen ? chosen->tag : Barrack::GetTag();
}

std::string Tavern::GetDirectionTitle()
{
    return foundation::Localizator::GetTextByTag(GetTag());
}

const gamedata::Creature* Tavern::GetCreature()
{
    Scenario* owner = scenario.get();
    return CreatureOf(owner, DrawNomad(owner, tavernFaction, maxLevel()));
}

// Goes through the same draw as GetCreature, so asking for the amount can settle a nomad too.
int32_t Tavern::GetCreatureAmount()
{
    const Nomad* nomad = DrawNomad(scenario.get(), tavernFaction, maxLevel());
    return nomad ? nomad->amount : 0;
}

void Tavern::Recruit(int32_t count)
{
    RecruitNomad(scenario.get(), count);
}

void Tavern::OnNextWeek(gamedata::WorldClock*)
{
    ReleaseNomad(scenario.get(), RELEASE_CHANCE);
}

void Tavern::OnCreepSet(worldmap::MapTile*, bool creeped)
{
    SetCreep(creeped);
}

void Tavern::Unsubscribe()
{
    if (gamedata::WorldClock* clock = subscribedClock.get())
        clock->onNextWeek.Remove(this, &Tavern::OnNextWeek);
    subscribedClock.reset();
    if (worldmap::MapTile* tile = subscribedTile.get())
        tile->onCreepSet.Remove(this, &Tavern::OnCreepSet);
    subscribedTile.reset();
}

void Tavern::OnDestroy()
{
    Unsubscribe();
}

} // namespace adventure
