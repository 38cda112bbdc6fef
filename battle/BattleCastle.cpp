/*
 * Sets up a siege castle on the battle map and follows the fall of its walls. Init reserves the
 * castle's cells in the generator and enters each destructible wall both in its own standing list
 * and in the map's obstacles; the wall's destroyed event then takes it out of both. SetDarkScheme
 * swaps the look and the fall effects, which are read only when a wall falls.
 */
#include "battle/BattleCastle.h"

#include <algorithm>

#include "battle/BattleMap.h"
#include "platform/Random.h"

namespace battle {

namespace {
// Position and size are cut to whole cells separately: x 2.7 with width 3.9 covers columns 2 to 4.
void AddArea(BattlefieldGenerator* generator, const platform::Rect& area)
{
    const auto x0 = static_cast<int32_t>(area.x);
    const auto y0 = static_cast<int32_t>(area.y);
    for (int32_t x = x0; x < x0 + static_cast<int32_t>(area.width); ++x)
        for (int32_t y = y0; y < y0 + static_cast<int32_t>(area.height); ++y)
            generator->AddLockedEnvironmentPoint(x, y);
}

template <class T> void Erase(std::vector<platform::Ref<T>>& list, const T* item)
{
    list.erase(std::remove_if(list.begin(), list.end(), [&](const platform::Ref<T>& r) { return r.get() == item; }),
               list.end());
}
} // namespace

void BattleCastle::Scheme::Set::Init()
{
    for (const auto& renderer : renderers)
        if (renderer)
            renderer->SetSharedMaterial(material);
}

void BattleCastle::Scheme::Setup()
{
    for (Set& set : sets)
        set.Init();
}

grid::Pathfinder::Point BattleCastle::catapultPoint() const
{
    return {static_cast<int32_t>(catapultArea.x) + 1, static_cast<int32_t>(catapultArea.y)};
}

void BattleCastle::Init(BattlefieldGenerator* generator, BattleMap* battleMap)
{
    map = battleMap;
    for (const auto& reference : walls) {
        CastleWall* wall = reference.get();
        if (!wall)
            continue;
        wall->Init(battleMap);
        if (!wall->destructible)
            continue;
        wall->onDestroyed.Add(this, &BattleCastle::OnWallDestroyed);
        standing.emplace_back(wall);
        // BattleMap::Init empties this list, so the castle has to be set up after the map.
        battleMap->obstacles().emplace_back(wall);
    }
    AddArea(generator, castleArea);
    AddArea(generator, catapultArea);
    battleMap->SetCastle(this);
}

void BattleCastle::OnDestroy()
{
    for (const auto& wall : standing)
        if (wall)
            wall->onDestroyed.Remove(this, &BattleCastle::OnWallDestroyed);
}

void BattleCastle::OnWallDestroyed(CastleWall* wall)
{
    foundation::Effect* effect = (wall->tower ? towerHitEffect : wallHitEffect).get();
    if (effect)
        effect->Instantiate(wall->position(), platform::maths::Euler(wall->effectAngle));
    Erase(standing, wall);
    // The template argument is named because the list and the wall would deduce different types.
    if (BattleMap* battleMap = map.get())
        Erase<MapObstacle>(battleMap->obstacles(), wall);
}

void BattleCastle::SetDarkScheme()
{
    darkScheme.Setup();
    // Copied even when empty: a dark scheme without an effect leaves the walls to fall without
    // one.
    wallHitEffect = darkScheme.wallHitEffect;
    towerHitEffect = darkScheme.towerHitEffect;
}

CastleWall* BattleCastle::GetRandomDestructibleWall()
{
    if (standing.empty())
        return nullptr;
    return standing[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(standing.size())))].get();
}

} // namespace battle
