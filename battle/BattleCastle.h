#pragma once
// The siege castle: its wall sections, the cells it and the catapult's place keep free of scenery, the fall effects
// and the dark look of a castle held by the creep.
#include <memory>
#include <vector>

#include "battle/BattlefieldGenerator.h"
#include "battle/CastleWall.h"
#include "foundation/Effect.h"

namespace battle {

class BattleCastle : public BattleElement
{
    PLATFORM_COMPONENT(BattleCastle)
public:
    struct Scheme
    {
        struct Set
        {
            std::vector<platform::Ref<platform::MeshRenderer>> renderers;
            std::shared_ptr<platform::Material> material;

            void Init();
        };

        platform::Ref<foundation::Effect> wallHitEffect;
        platform::Ref<foundation::Effect> towerHitEffect;
        std::vector<Set> sets;

        void Setup();
    };

    // Cell rectangles, truncated to whole cells.
    platform::Rect castleArea;
    platform::Rect catapultArea;
    std::vector<platform::Ref<CastleWall>> walls;
    platform::Ref<foundation::Effect> wallHitEffect;
    platform::Ref<foundation::Effect> towerHitEffect;
    Scheme darkScheme;

    // The destructible sections still standing.
    const std::vector<platform::Ref<CastleWall>>& destructibleWalls() const { return standing; }
    grid::Pathfinder::Point catapultPoint() const;

    void Init(BattlefieldGenerator* generator, BattleMap* map) override;
    void SetDarkScheme();
    // None when every destructible section is down.
    CastleWall* GetRandomDestructibleWall();

protected:
    void OnDestroy() override;

private:
    void OnWallDestroyed(CastleWall* wall);

    std::vector<platform::Ref<CastleWall>> standing;
    platform::Ref<BattleMap> map;
};

} // namespace battle
