/*
 * A countdown in fixed steps starts fish effects on suitable water cells around the hero. When it
 * runs out, SpawnFish gathers the cells IsFishPlace accepts, picks one at random and keeps the
 * started effect in a list. That list feeds back into IsFishPlace to hold new effects apart, and
 * each effect's completion callback takes it out again. Init must supply the map first, or no cell
 * qualifies.
 */
#include "worldmap/EnvironmentController.h"

#include "grid/Movement.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/WorldMap.h"

namespace worldmap {

void EnvironmentController::Init(WorldMap* worldMap)
{
    map = worldMap;
    delayTimer = platform::Random::Looks::Range(fishDelay.min, fishDelay.max);
}

bool EnvironmentController::IsFishPlace(int32_t x, int32_t y) const
{
    WorldMap* world = map.get();
    if (!world || !world->Contains(x, y))
        return false;
    const platform::Vector3 point = world->MapToWorldPoint(x, y, true);
    if (!world->CheckPoint(point, grid::Movement::Type::Water))
        return false;
    // Both horizontal neighbours must be water too; the cells above and below are not tested.
    if (!world->CheckTileType(x - 1, y, worldgen::WorldGenerator::WATER) ||
        !world->CheckTileType(x + 1, y, worldgen::WorldGenerator::WATER))
        return false;
    for (const platform::Ref<foundation::Effect>& running : effects) {
        foundation::Effect* effect = running.get();
        if (!effect)
            continue;
        const platform::Vector3 d = effect->position() - point;
        // Squared distances save a root, and depth is ignored: an offset of (3, 2) gives 13, below
        // 16, and is refused, while (3, 3) gives 18 and passes.
        if (d.x * d.x + d.y * d.y < EFFECTS_MIN_DISTANCE * EFFECTS_MIN_DISTANCE)
            return false;
    }
    return true;
}

void EnvironmentController::SpawnFish()
{
    WorldMap* world = map.get();
    platform::Node* heroNode = hero.get();
    if (!world || !heroNode)
        return;
    const WorldMap::Point c = world->WorldToMapPoint(heroNode->position());
    points.clear();
    // The search covers a square, not a circle: a range of 2 tests 25 cells.
    for (int32_t dx = -fishRange; dx <= fishRange; ++dx)
        for (int32_t dy = -fishRange; dy <= fishRange; ++dy)
            if (IsFishPlace(c.x + dx, c.y + dy))
                points.push_back(world->MapToWorldPoint(c.x + dx, c.y + dy, true));
    // An empty list of effects shows nothing rather than picking from it.
    if (points.empty() || fishEffects.empty())
        return;
    foundation::Effect* fish =
        fishEffects[static_cast<size_t>(platform::Random::Looks::Range(0, static_cast<int>(fishEffects.size())))].get();
    const platform::Vector3 place =
        points[static_cast<size_t>(platform::Random::Looks::Range(0, static_cast<int>(points.size())))];
    if (!fish)
        return;
    // The callback may run after this controller is gone, so it goes through a Ref and tests it
    // instead of using this.
    platform::Ref<EnvironmentController> self(this);
    foundation::Effect* started = fish->Instantiate(place, [self](foundation::Effect* done) {
        EnvironmentController* controller = self.get();
        if (!controller)
            return;
        std::erase_if(controller->effects,
                      [done](const platform::Ref<foundation::Effect>& e) { return !e || e.get() == done; });
    });
    if (started)
        effects.emplace_back(started);
}

void EnvironmentController::FixedUpdate()
{
    if (!hero)
        return;
    delayTimer -= platform::Time::fixedDeltaTime();
    if (delayTimer > 0.0f)
        return;
    // The next delay is drawn before the attempt, so an attempt that finds no place also waits a
    // full delay.
    delayTimer = platform::Random::Looks::Range(fishDelay.min, fishDelay.max);
    SpawnFish();
}

} // namespace worldmap
