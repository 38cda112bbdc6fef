/*
 * Plays the villain's entrance as a chain of steps: choosing a spawn point, opening the portal,
 * showing or creating the villain, then walking it to the target. The scene keeps the target, the
 * villain and the callback between steps, because the walk starts only after a delay, when Play
 * has long returned. The callback runs at the end, on arrival or when there is no villain.
 */
#include "adventure/CutScene.h"

#include <cmath>
#include <utility>

#include "adventure/Gang.h"
#include "adventure/Morthane.h"
#include "adventure/Scenario.h"
#include "platform/Event.h"
#include "platform/Log.h"
#include "worldmap/ElementsSpawner.h"
#include "worldmap/WorldMap.h"

namespace adventure {

using platform::Vector3;

void CutScene::Play(Callback done)
{
    callback = std::move(done);
}

void CSMorthaneAppear::Play(gamedata::InteractiveElement* walkTo, Callback arrived)
{
    // Set first, because GetSpawnPoint reads target to measure its paths.
    target = walkTo;
    const Vector3 pivot = walkTo ? walkTo->position() : position();
    Vector3 spawn = GetSpawnPoint(pivot);
    // Not on the target itself: two actors on one cell would stand in each other's way.
    if (Scenario* owner = scenario.get(); spawn == pivot && owner && owner->worldMap())
        spawn = NearestFreePoint(*owner->worldMap(), pivot, movementType, morthane ? morthane->movement.get() : nullptr,
                                 optimalRange);
    CutScene::Play(std::move(arrived));
    // The effect may call back after this scene is gone, so the lambda holds a reference and
    // checks it. When Instantiate reports failure, Appear runs directly and the entrance goes on
    // without a portal.
    platform::Ref<CSMorthaneAppear> self(this);
    if (foundation::Effect* portal = portalEffect.get())
        if (portal->Instantiate(spawn, [self, spawn](foundation::Effect*) {
                if (CSMorthaneAppear* scene = self.get())
                    scene->Appear(spawn);
            }))
            return;
    Appear(spawn);
}

void CSMorthaneAppear::Appear(Vector3 spawn)
{
    if (Morthane* villain = morthane.get()) {
        villain->Respawn(spawn);
    } else if (Scenario* owner = scenario.get()) {
        if (worldmap::ElementsSpawner* spawner = owner->elementsSpawner.get())
            morthane = spawner->SpawnElement<Morthane>(spawn);
        if (Morthane* created = morthane.get())
            created->Init();
        else
            platform::Log("CSMorthaneAppear: the scene has no villain template");
    }
    Invoke("MoveToTarget", DELAY);
}

void CSMorthaneAppear::MoveToTarget()
{
    Morthane* villain = morthane.get();
    // With no villain to walk, the callback still runs, so whoever waits for the scene is not left
    // hanging.
    if (!villain) {
        platform::InvokeOnce(callback, static_cast<CutScene*>(this));
        return;
    }
    platform::Ref<CSMorthaneAppear> self(this);
    villain->MoveTo(target.get(), [self](Morthane*) {
        if (CSMorthaneAppear* scene = self.get())
            platform::InvokeOnce(scene->callback, static_cast<CutScene*>(scene));
    });
}

Vector3 CSMorthaneAppear::GetSpawnPoint(Vector3 pivot)
{
    Scenario* owner = scenario.get();
    worldmap::WorldMap* world = owner ? owner->worldMap() : nullptr;
    if (!world)
        return pivot;
    const std::vector<Vector3> candidates = world->GetPointsAround(pivot, movementType, optimalRange);
    const bool eitherSide = direction == Vector3(0.0f, 0.0f, 0.0f);
    gamedata::InteractiveElement* walkTo = target.get();
    Vector3 best = pivot;
    size_t bestLength = 0;
    float bestScore = 0.0f;
    for (const Vector3& candidate : candidates) {
        const grid::Movement::Path path =
            walkTo ? world->GetPath(candidate, walkTo, movementType) : world->GetPath(candidate, pivot, movementType);
        if (path.size() < bestLength)
            continue;
        // The offset is normalised, so only its side counts, not its distance. For direction (1,
        // 0, 0), an offset of (3, 0, 0) scores 1 and (2, 2, 0) about 0.71; with a zero direction,
        // (-3, 0, 0) scores 1 as well.
        const Vector3 offset = platform::maths::Normalize(candidate - pivot);
        const float score =
            eitherSide ? std::abs(offset.x) : direction.x * offset.x + direction.y * offset.y + direction.z * offset.z;
        if (score > bestScore) {
            best = candidate;
            bestLength = path.size();
            bestScore = score;
        }
    }
    return best;
}

} // namespace adventure
