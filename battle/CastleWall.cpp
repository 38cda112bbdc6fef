/*
 * Tracks one wall section from standing to ruin. Init blocks a destructible section's cells and
 * subscribes to the neighbours named in schemes; Hit frees the cells and raises onDestroyed, on
 * which standing neighbours swap to the mesh their scheme gives for the fallen section.
 */
#include "battle/CastleWall.h"

#include "battle/BattleMap.h"

namespace battle {

void CastleWall::Init(BattleMap* battleMap)
{
    map = battleMap;
    if (destructible)
        SetStaticObstacle(true);
    for (const Scheme& scheme : schemes)
        if (CastleWall* neighbour = scheme.wall.get())
            neighbour->onDestroyed.Add(this, &CastleWall::OnNeighbourDestroyed);
}

void CastleWall::OnDestroy()
{
    for (const Scheme& scheme : schemes)
        if (CastleWall* neighbour = scheme.wall.get())
            neighbour->onDestroyed.Remove(this, &CastleWall::OnNeighbourDestroyed);
}

void CastleWall::OnNeighbourDestroyed(CastleWall* neighbour)
{
    // A ruin keeps its own mesh.
    if (isDestroyed)
        return;
    if (const Scheme* scheme = GetSchemeByWall(neighbour); scheme && meshFilter)
        meshFilter->SetSharedMesh(scheme->mesh);
}

const CastleWall::Scheme* CastleWall::GetSchemeByWall(const CastleWall* wall) const
{
    for (const Scheme& scheme : schemes)
        if (scheme.wall.get() == wall)
            return &scheme;
    return nullptr;
}

// Applies the same value to each covered cell, so clearing undoes exactly what Init set as long as
// points and the position stay unchanged. Before Init there is no map, and the call does nothing.
void CastleWall::SetStaticObstacle(bool value)
{
    BattleMap* battleMap = map.get();
    if (!battleMap)
        return;
    if (points.empty()) {
        battleMap->SetStaticObstacle(position(), value);
        return;
    }
    for (const platform::Vector3 offset : points)
        battleMap->SetStaticObstacle(position() + offset, value);
}

void CastleWall::Hit()
{
    SetStaticObstacle(false);
    isDestroyed = true;
    if (meshFilter)
        meshFilter->SetSharedMesh(destructedMesh);
    // Raised last, so handlers find the cells freed, destroyed() true and the ruin's mesh in
    // place.
    onDestroyed(this);
}

} // namespace battle
