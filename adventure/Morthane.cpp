/*
 * Drives a villain that walks to a target, strikes it and raises an army on demand. MoveTo stores
 * the caller's callback and starts the mover, whose path-completed event then reaches the callback
 * through OnPathCompleted, so Init must have subscribed before the first walk. A walk that cannot
 * start runs the same callback at once, so a caller that waits for the arrival is not left
 * hanging.
 */
#include "adventure/Morthane.h"

#include <utility>

#include "adventure/FallenKnight.h"
#include "adventure/PersonsManager.h"
#include "adventure/Scenario.h"
#include "gamedata/ArmySystem.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Event.h"
#include "platform/Numbers.h"
#include "worldmap/WorldMap.h"

namespace adventure {

void Morthane::Init()
{
    map = worldmap::WorldMap::Find();
    // The subscribed test keeps a repeated Init from adding the handler twice. The Ref also tells
    // OnDestroy which mover to detach from.
    if (grid::Movement* mover = movement.get(); mover && !subscribed) {
        mover->onPathCompleted.Add(this, &Morthane::OnPathCompleted);
        subscribed = mover;
    }
    Unit::Init();
}

void Morthane::OnDestroy()
{
    if (grid::Movement* mover = subscribed.get())
        mover->onPathCompleted.Remove(this, &Morthane::OnPathCompleted);
}

void Morthane::OnPathCompleted(grid::Movement*)
{
    platform::InvokeOnce(callback, this);
}

void Morthane::Respawn(platform::Vector3 position)
{
    if (FallenKnightView* model = view.get())
        model->SetVisible(true);
    if (grid::Movement* mover = movement.get())
        mover->SetLocation(position);
}

void Morthane::MoveTo(gamedata::InteractiveElement* target, Callback arrived)
{
    // Stored before Move, so that a path completing at once already finds it. A second MoveTo
    // replaces the callback of a walk still under way.
    callback = std::move(arrived);
    worldmap::WorldMap* world = map.get();
    grid::Movement* mover = movement.get();
    if (world && mover && target) {
        const platform::Vector3 from = position();
        auto* unit = dynamic_cast<gamedata::Unit*>(target);
        const grid::Movement::Path points =
            unit ? world->GetPath(from, unit, mover->type) : world->GetPath(from, target, mover->type);
        // The route is written straight into the mover's emptied path, and Move is tried only when
        // that succeeded. If either fails, control falls through to the callback below.
        if (worldmap::WorldMap::GetOptimizedPath(from, points, *mover->GetCleanedPath()) && mover->Move())
            return;
    }
    platform::InvokeOnce(callback, this);
}

void Morthane::Attack(gamedata::InteractiveElement* target, std::function<void()> done)
{
    // The target reacts even when there is no view to show the strike. In that case done runs at
    // once, so the caller's sequence goes on.
    if (target)
        target->Interact(this);
    FallenKnightView* model = view.get();
    if (!model || !target) {
        if (done)
            done();
        return;
    }
    model->Action(target->position(), std::move(done));
}

std::vector<gamedata::Squad>* Morthane::GetSquads()
{
    // Cleared first, so that missing army rules or persons give an empty list, not the previous
    // army. The same vector is reused, so an earlier caller's pointer sees the new contents.
    squads.clear();
    Scenario* scenario = Scenario::Find();
    gamedata::ScenarioResources* records = scenario ? scenario->holder() : nullptr;
    const gamedata::ArmySystem* army = records ? records->armySystem.get() : nullptr;
    const PersonsManager* persons = PersonsManager::Find();
    if (!army || !persons)
        return &squads;
    const Person& person = persons->morthane;
    const float multiplier =
        scenario->configuration ? scenario->configuration->GetMultiplier(Scenario::difficulty()) : 1.0f;
    // Resources at the current progress are scaled by difficulty before rounding: 1000 at a
    // multiplier of 1.25 asks for an army worth 1250. Without a configuration the multiplier is 1.
    const float worth = static_cast<float>(person.GetResources(scenario->progress())) * multiplier;
    squads = army->GenerateArmy(person.troops, person.squadsCounts, platform::RoundToEvenInt(worth));
    return &squads;
}

} // namespace adventure
