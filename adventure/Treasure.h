#pragma once

// Treasures on the world map: chests on land, supply barrels afloat. A treasure blocks its cell for path searches
// while it lies there; what it holds depends only on its level and is drawn when the hero takes it.

#include <cstdint>
#include <string>

#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioData.h"
#include "grid/Map.h"
#include "platform/Component.h"
#include "platform/Curve.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Renderers.h"
#include "worldmap/WorldMap.h"

namespace adventure {

class Scenario;

class Treasure : public gamedata::InteractiveElement
{
    PLATFORM_COMPONENT(Treasure)
public:
    int32_t level = 0;
    platform::Ref<grid::Map> map;

    // Binds the treasure to its saved record, makes it tappable and blocks its cell.
    void Init(const gamedata::ScenarioData::Treasure& record);
    // Frees the cell and takes the treasure off the map at once: cached references read it as gone. The caller
    // removes the saved record.
    void Remove();
};

// On land.
class Chest : public Treasure
{
    PLATFORM_COMPONENT(Chest)
public:
    std::string GetDescription() override;
};

// Afloat; bobs on the waves while it is on screen.
class Barrel : public Treasure
{
    PLATFORM_COMPONENT(Barrel)
public:
    platform::Ref<platform::Renderer> mainRenderer;
    platform::Ref<platform::Node> barrelTransform;
    platform::Ref<platform::Node> shadowTransform;
    platform::AnimationCurve floatingCurve;
    platform::AnimationCurve scalingCurve;
    platform::Vector3 floatingVector{0.0f, -1.0f, 0.0f};
    // Float cycles per second.
    float animationSpeed = 1.0f;

    std::string GetDescription() override;
    // Where the float cycle stands, 0..1.
    float timer() const { return cycle; }

protected:
    void Update() override;

private:
    float cycle = 0.0f;
};

} // namespace adventure
