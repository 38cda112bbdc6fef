#pragma once
// A wall section or tower of the siege castle. Only a destructible section blocks its cells and lines of fire; it
// falls once, to the catapult, and stays as a ruin.
#include <memory>
#include <vector>

#include "battle/BattlefieldGenerator.h"
#include "platform/Event.h"
#include "platform/Renderers.h"

namespace battle {

class BattleMap;

class CastleWall : public MapObstacle
{
    PLATFORM_COMPONENT(CastleWall)
public:
    // The mesh this section shows once a neighbouring section has fallen.
    struct Scheme
    {
        platform::Ref<CastleWall> wall;
        std::shared_ptr<platform::Mesh> mesh;
    };

    platform::Event<CastleWall*> onDestroyed;
    platform::Ref<platform::MeshFilter> meshFilter;
    bool destructible = false;
    std::shared_ptr<platform::Mesh> destructedMesh;
    // Euler angles, degrees, of the fall effect.
    platform::Vector3 effectAngle{0.0f};
    bool tower = false;
    // Offsets from the section's position of the cells it covers; empty means its own cell.
    std::vector<platform::Vector3> points;
    std::vector<Scheme> schemes;

    bool destroyed() const { return isDestroyed; }

    void Init(BattleMap* battleMap);
    void SetStaticObstacle(bool value);
    void Hit();
    const Scheme* GetSchemeByWall(const CastleWall* wall) const;

protected:
    void OnDestroy() override;

private:
    void OnNeighbourDestroyed(CastleWall* neighbour);

    platform::Ref<BattleMap> map;
    bool isDestroyed = false;
};

} // namespace battle
