/*
 * Runs a village as a front for its scenario record: the capture, quest, squads and population
 * live there, looked up by id on each use, so the methods that need the record first cope with its
 * absence. Init ties the village to the clock and its map tile, sets out the sheep and takes the
 * first creep look. After that the weekly event adds resources and villagers, the tile event swaps
 * materials, and each frame turns the fan. Completing the quest sets the population that Recruit
 * draws from.
 */
#include "adventure/Village.h"

#include <algorithm>
#include <array>
#include <functional>

#include "adventure/Hero.h"
#include "adventure/PlayerController.h"
#include "adventure/Scenario.h"
#include "foundation/Localizator.h"
#include "gamedata/ArmySystem.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Time.h"
#include "worldmap/MapTile.h"

namespace adventure {

namespace {

// Indexed by the numeric value of Quest::Type, so the order must follow the enum. A type counted
// there but not named here would leave a null pointer for GetQuestTag to join to a string.
constexpr std::array<const char*, gamedata::Quest::TYPES_COUNT> kQuestTypeNames = {"Gold", "Units", "Scroll"};

const gamedata::ArmySystem* ArmyOf(Scenario* scenario)
{
    gamedata::ScenarioResources* records = scenario ? scenario->holder() : nullptr;
    return records ? records->armySystem.get() : nullptr;
}

// The sheep runs from the hero's steps; the hero comes into the world after the buildings, so the sheep waits for it.
// Both subscriptions end with the sheep.
void ScareWithHeroSteps(worldmap::Sheep* sheep, PlayerController* player)
{
    if (!sheep || !player)
        return;
    // The handlers hold a Ref and ask it at every call, so a turn that starts after the sheep is
    // gone does nothing.
    const platform::Ref<worldmap::Sheep> flock(sheep);
    const auto follow = [flock](Hero* hero) {
        if (worldmap::Sheep* scared = flock.get(); scared && hero)
            hero->onTurnStart.Add(scared, std::function<void(Hero*)>([flock](Hero* walker) {
                                      if (worldmap::Sheep* animal = flock.get())
                                          animal->OnHeroTurnStart(walker);
                                  }));
    };
    // A hero already in the world is followed at once, since waiting for the spawn event would
    // miss it.
    if (Hero* spawned = player->hero())
        follow(spawned);
    else
        player->onHeroSpawned.Add(sheep, std::function<void(PlayerController*, Hero*)>(
                                             [follow](PlayerController*, Hero* hero) { follow(hero); }));
}

} // namespace

void Village::Init(const gamedata::ScenarioData::Village& record, Scenario* owner)
{
    scenario = owner;
    SetId(record.id);
    // A repeated Init must first leave the old clock and tile, or one week could be counted twice.
    Unsubscribe();
    if (gamedata::WorldClock* clock = owner ? owner->timeEngine.get() : nullptr) {
        clock->onNextWeek.Add(this, &Village::OnNextWeek);
        subscribedClock = clock;
    }
    worldmap::WorldMap* map = owner ? owner->worldMap() : nullptr;
    if (record.sheep && map)
        if (const worldmap::Sheep* original = sheepTemplate.get()) {
            const platform::Vector3 at = map->MapToWorldPoint(record.sheepLocation.x, record.sheepLocation.y, true);
            if (worldmap::Sheep* sheep = worldmap::Sheep::Instantiate(original, at, node()->parent())) {
                sheep->Init(owner);
                ScareWithHeroSteps(sheep, owner->playerController.get());
            }
        }
    if (map) {
        if (worldmap::MapTile* tile = map->GetMapTile(position())) {
            tile->onCreepSet.Add(this, &Village::OnCreepSet);
            subscribedTile = tile;
        }
        // The tile event reports what happens after the subscription, so the present state is read
        // once here; any amount above zero counts as creep.
        SetCreep(map->GetCreep(position()) > 0);
    }
    RegisterElement();
}

gamedata::ScenarioData::Village* Village::data() const
{
    Scenario* owner = scenario.get();
    gamedata::ScenarioResources* records = owner ? owner->holder() : nullptr;
    return records ? records->scenarioData.GetVillage(id()) : nullptr;
}

bool Village::captured()
{
    const gamedata::ScenarioData::Village* record = data();
    return record && record->captured;
}

void Village::SetCaptured(bool value)
{
    gamedata::ScenarioData::Village* record = data();
    if (!value || !record)
        return;
    record->captured = true;
    record->ResetSquads();
}

bool Village::IsQuestCompleted()
{
    const gamedata::ScenarioData::Village* record = data();
    return record && record->questCompleted;
}

void Village::CompleteQuest()
{
    gamedata::ScenarioData::Village* record = data();
    if (!record)
        return;
    // No cap here: the weekly growth brings an overfull village back to the limit.
    const gamedata::Creature* creature = GetCreature();
    // A creature population of 5 at level 1 gives 5 * 2 * 2 = 20. The product is taken in 64 bits
    // and cut to INT32_MAX before the cast, and it replaces the old population instead of adding
    // to it. Without a creature it is zero.
    const int64_t population =
        static_cast<int64_t>(creature ? creature->population : 0) * (record->level + 1) * INIT_POPULATION_RATE;
    record->population = static_cast<int32_t>(std::min<int64_t>(population, INT32_MAX));
    record->questCompleted = true;
}

std::vector<gamedata::Squad> Village::GetSquads()
{
    gamedata::ScenarioData::Village* record = data();
    const gamedata::ArmySystem* army = ArmyOf(scenario.get());
    if (!record)
        return {};
    if (!army)
        return record->squads;
    // An empty garrison is generated from the level, the difficulty and the resources; an existing
    // one is upgraded only while the record holds resources. The squads stay in the record, and
    // the caller gets a copy.
    if (record->squads.empty())
        record->InitSquads(army->GenerateVillageArmy(record->level, Scenario::difficulty(), record->GetResources()));
    else if (record->resources > 0)
        army->UpgradeArmy(record->squads, record->GetResources());
    return record->squads;
}

std::string Village::GetDirectionTitle()
{
    return foundation::Localizator::GetTextByTag(node()->name());
}

const gamedata::Creature* Village::GetCreature()
{
    const gamedata::ArmySystem* army = ArmyOf(scenario.get());
    return army ? army->GetCreatureByKind(creatureKind) : nullptr;
}

int32_t Village::GetCreatureAmount()
{
    const gamedata::ScenarioData::Village* record = data();
    return record ? record->population : 0;
}

void Village::Recruit(int32_t count)
{
    // Asking for more than live here empties the village instead of going negative: 3 villagers
    // less 5 recruits leaves 0.
    if (gamedata::ScenarioData::Village* record = data())
        record->population = std::max(0, record->population - count);
}

gamedata::QuestInfo Village::GetQuestInfo()
{
    const gamedata::ScenarioData::Village* record = data();
    if (!record)
        return {};
    if (questSource)
        return questSource(record->questType, record->questOption, record->level);
    return {record->questType, record->questOption, 0};
}

std::string Village::GetQuestTag()
{
    const gamedata::ScenarioData::Village* record = data();
    // A missing record counts as Gold. A value outside the table falls back to the first name, and
    // a negative one becomes a huge size_t that the same test catches. Index 2 gives
    // "QuestScroll".
    const auto type = static_cast<size_t>(record ? record->questType : gamedata::Quest::Type::Gold);
    return std::string("Quest") + (type < kQuestTypeNames.size() ? kQuestTypeNames[type] : kQuestTypeNames[0]);
}

void Village::SetCreep(bool value)
{
    for (const RendererElement& element : elements)
        for (const platform::Ref<platform::Renderer>& renderer : element.renderers)
            if (platform::Renderer* r = renderer.get())
                r->SetSharedMaterial(value ? element.creepedMaterial : element.defaultMaterial);
}

void Village::Update()
{
    const float dt = platform::Time::deltaTime();
    platform::Renderer* view = mainRenderer.get();
    platform::Node* fan = fanTransform.get();
    if (!view || !fan || !view->isVisible() || dt <= 0.0f)
        return;
    // The speed is per second, so 90 degrees over a frame of 0.02 s turns the fan by 1.8. The
    // shadow copies the finished rotation, which keeps both in step within the frame.
    fan->Rotate(fanRotation * dt);
    if (platform::Node* shadow = fanShadowTransform.get())
        shadow->SetRotation(fan->rotation());
}

void Village::OnNextWeek(gamedata::WorldClock*)
{
    gamedata::ScenarioData::Village* record = data();
    if (!record)
        return;
    if (record->captured)
        record->AddResources(weeklyArmyGrowth);
    if (record->questCompleted) {
        const gamedata::Creature* creature = GetCreature();
        // The cap comes after the growth: 95 villagers plus 10 stop at 99, and a larger number
        // left by CompleteQuest falls to 99 too, even when no creature is found.
        const int64_t grown = static_cast<int64_t>(record->population) + (creature ? creature->population : 0);
        record->population = static_cast<int32_t>(std::min<int64_t>(grown, MAX_POPULATION));
    }
}

void Village::OnCreepSet(worldmap::MapTile*, bool creeped)
{
    SetCreep(creeped);
}

void Village::Unsubscribe()
{
    // The clock or the tile may be gone before the village, so each is checked; clearing both refs
    // makes a second call do nothing.
    if (gamedata::WorldClock* clock = subscribedClock.get())
        clock->onNextWeek.Remove(this, &Village::OnNextWeek);
    subscribedClock.reset();
    if (worldmap::MapTile* tile = subscribedTile.get())
        tile->onCreepSet.Remove(this, &Village::OnCreepSet);
    subscribedTile.reset();
}

void Village::OnDestroy()
{
    Unsubscribe();
}

} // namespace adventure
