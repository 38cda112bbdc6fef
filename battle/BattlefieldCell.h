#pragma once
// One hex of the battle field: its highlight mesh, shown unless a static obstacle stands on the cell.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/AObject.h"
#include "grid/Pathfinder.h"
#include "platform/Renderers.h"

namespace battle {

class BattleMap;

class BattlefieldCell : public foundation::AObject
{
    PLATFORM_COMPONENT(BattlefieldCell)
public:
    enum class Highlight : int32_t
    {
        None = 0,
        Element = 1,
        Point = 2,
        Target = 3,
        Select = 4
    };

    // Nearer to the point first; equal distances compare equal.
    using DistanceComparer = foundation::AObject::DistanceComparer<BattlefieldCell>;

    platform::Ref<platform::MeshRenderer> cellRenderer;
    platform::Ref<platform::MeshFilter> meshFilter;
    // Indexed by Highlight.
    std::vector<std::shared_ptr<platform::Mesh>> schemes;

    // Called on the template.
    BattlefieldCell* Instantiate(platform::Vector3 position, platform::Quaternion rotation, platform::Vector3 scale,
                                 platform::Node* parent);
    void Init(BattleMap* battleMap, Highlight highlight);
    void SetHighlight(Highlight highlight);
    Highlight highlight() const { return current; }
    bool Contains(platform::Vector3 point);

    float radius() { return localScale().x * 0.5f; }
    bool disabled() const;
    void SetDisabled(bool value);

protected:
    void OnDestroy() override;

private:
    void OnStaticObstacleUpdated(BattleMap* battleMap, grid::Pathfinder::Point cell, bool obstacle);

    platform::Ref<BattleMap> map;
    Highlight current = Highlight::None;
};

} // namespace battle
