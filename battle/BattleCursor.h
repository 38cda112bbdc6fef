#pragma once
// The marker on the rim of a cell that shows the player which way a strike, a shot or a spell goes. Its picture
// always points at the target and is never drawn upside down.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/BattleMap.h"
#include "foundation/AObject.h"
#include "platform/Renderers.h"

namespace battle {

class BattleCursor : public foundation::AObject
{
    PLATFORM_COMPONENT(BattleCursor)
public:
    enum class Type : int32_t
    {
        Sword = 0,
        Arrow = 1,
        BrokenArrow = 2,
        Wand = 3
    };

    static constexpr float RADIUS_RATE = 0.8f;

    // The visible part, moved and turned inside the cursor's node.
    platform::Ref<platform::Node> viewTransform;
    platform::Ref<platform::MeshRenderer> cursorRenderer;
    platform::Ref<platform::MeshFilter> meshFilter;
    // Indexed by Type.
    std::vector<std::shared_ptr<platform::Mesh>> meshes;

    void Show(BattleMap::Point point, BattleMap::Point target, Type type);
    void Show(BattleMap::Point point, platform::Vector3 direction, Type type);
    void SetType(Type type);
    void Hide();

    bool shown() const;
    Type type() const { return current; }

protected:
    void Start() override;

private:
    BattleMap* field();

    platform::Ref<BattleMap> map;
    Type current = Type::Sword;
};

} // namespace battle
