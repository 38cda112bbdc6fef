/*
 * Keeps a sheep visible while its cell is free of creep and makes it run from an approaching hero.
 * The object itself stays put; its model moves between the local spots in points. OnHeroTurnStart
 * picks the spot and switches to Moving, then Update carries the model there and returns to Idle.
 * A sheep hidden by creep ignores the hero, since that check reads the renderer SetShown switches.
 */
#include "worldmap/Sheep.h"

#include <glm/geometric.hpp>

#include "foundation/Utils.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "worldmap/MapTile.h"
#include "worldmap/WorldMap.h"

namespace worldmap {

Sheep* Sheep::Instantiate(const Sheep* original, platform::Vector3 position, platform::Node* root)
{
    return platform::Instantiate(original, position, platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), root);
}

void Sheep::Init(gamedata::ScenarioHost* scenario)
{
    auto* map = dynamic_cast<WorldMap*>(scenario ? scenario->map.get() : nullptr);
    MapTile* tile = map ? map->GetMapTile(position()) : nullptr;
    // The old tile is released before the new one is kept, so a second Init does not leave two
    // subscriptions.
    if (MapTile* previous = subscribedTile.get())
        previous->onCreepSet.Remove(this, &Sheep::OnCreepSet);
    subscribedTile = tile;
    if (tile)
        tile->onCreepSet.Add(this, &Sheep::OnCreepSet);
    // With no tile the sheep stays hidden, and the test on tile also guards the use of map.
    SetShown(tile && !map->CheckCreep(position()));
    const platform::Vector3 spot = points[static_cast<size_t>(platform::Random::Range(0, 4))];
    destination = spot;
    if (platform::Node* animal = model.get())
        animal->SetLocalPosition(spot);
}

void Sheep::OnDestroy()
{
    if (MapTile* tile = subscribedTile.get())
        tile->onCreepSet.Remove(this, &Sheep::OnCreepSet);
}

void Sheep::OnCreepSet(MapTile*, bool creeped)
{
    SetShown(!creeped);
}

void Sheep::SetShown(bool value)
{
    if (platform::Renderer* renderer = sheepRenderer.get())
        renderer->SetEnabled(value);
    for (const platform::Ref<platform::Renderer>& part : renderers)
        if (platform::Renderer* renderer = part.get())
            renderer->SetEnabled(value);
}

bool Sheep::rendered() const
{
    const platform::Renderer* renderer = sheepRenderer.get();
    return renderer && renderer->enabled();
}

void Sheep::SetState(State value)
{
    state = value;
    if (platform::Animator* moves = animator.get())
        moves->SetBool(MOVE, value == State::Moving);
}

platform::Vector3 Sheep::GetScaleFromDirection(grid::Map::Direction direction) const
{
    return direction == modelDirection ? platform::Vector3(1.0f, 1.0f, 1.0f) : platform::Vector3(-1.0f, 1.0f, 1.0f);
}

void Sheep::OnHeroTurnStart(gamedata::Unit* hero)
{
    platform::Node* animal = model.get();
    if (!hero || !animal || !rendered())
        return;
    // The threat is where the hero is heading, not where it stands, so the sheep can start running
    // before the hero arrives.
    const platform::Vector3 threat = hero->destination();
    const platform::Vector3 here = position();
    if (!foundation::Utils::IsRangeLow(threat, here, range))
        return;
    const platform::Vector3 standing = animal->localPosition();
    float best = 0.0f;
    for (const platform::Vector3& spot : points) {
        // Far from the hero, short runs preferred.
        const float score = glm::distance(threat, here + spot) - 0.5f * glm::distance(spot, standing);
        if (score > best) {
            best = score;
            destination = spot;
        }
    }
    // Init and Update both place the model exactly on destination, which is why an exact
    // comparison can detect that no run is needed.
    if (destination == standing)
        return;
    const platform::Vector3 run = destination - standing;
    const float facing =
        grid::Map::GetHorizontalDirection(platform::Vector2(run.x, run.y)) == modelDirection ? 1.0f : -1.0f;
    const platform::Vector3 scale = animal->localScale();
    // Just x is replaced, so the model's own height and depth scale survive the turn.
    animal->SetLocalScale(platform::Vector3(facing, scale.y, scale.z));
    SetState(State::Moving);
}

void Sheep::Update()
{
    platform::Node* animal = model.get();
    if (state != State::Moving || !animal)
        return;
    const platform::Vector3 from = animal->localPosition();
    const float distance = glm::length(platform::Vector2(destination.x - from.x, destination.y - from.y));
    const float time = distance / speed;
    const float deltaTime = platform::Time::deltaTime();
    // A frame longer than the time left would overshoot, so the model lands exactly on the spot.
    if (deltaTime > time) {
        animal->SetLocalPosition(destination);
        SetState(State::Idle);
        return;
    }
    // The fraction is of the remaining way, which keeps the speed constant: with 2 left at speed
    // 4, time is 0.5, and a frame of 0.1 covers a fifth, or 0.4.
    animal->SetLocalPosition(from + (destination - from) * (deltaTime / time));
}

} // namespace worldmap
