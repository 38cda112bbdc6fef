#pragma once

// An ambient sheep beside a village: it grazes among four spots of its cell, hides while the cell has creep, and
// runs to the safest spot when the hero's next cell comes near.

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/AObject.h"
#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioHost.h"
#include "grid/Map.h"
#include "platform/Animator.h"
#include "platform/Node.h"
#include "platform/Renderers.h"

namespace worldmap {

class MapTile;

class Sheep : public foundation::AObject
{
    PLATFORM_COMPONENT(Sheep)
public:
    enum class State : int32_t
    {
        Idle = 0,
        Moving = 1
    };

    static constexpr const char* MOVE = "Move";

    // Shown only while the cell has no creep.
    platform::Ref<platform::Renderer> sheepRenderer;
    // The model's other parts, shown and hidden with sheepRenderer.
    std::vector<platform::Ref<platform::Renderer>> renderers;
    // The animal, moved among the spots by local position.
    platform::Ref<platform::Node> model;
    platform::Ref<platform::Animator> animator;
    grid::Map::Direction modelDirection = grid::Map::Direction::Left;
    // How near the hero's next cell must come to scare it.
    float range = 2.0f;
    // Units per second.
    float speed = 1.0f;
    State state = State::Idle;
    // The spot it runs to (local position).
    platform::Vector3 destination{0.0f};
    std::array<platform::Vector3, 4> points{platform::Vector3(-0.5f, 0.5f, 0.05f), platform::Vector3(0.5f, 0.5f, 0.05f),
                                            platform::Vector3(0.5f, -0.5f, -0.05f),
                                            platform::Vector3(-0.5f, -0.5f, -0.05f)};

    // A clone at the world point with no rotation, named like the template, under root.
    static Sheep* Instantiate(const Sheep* original, platform::Vector3 position, platform::Node* root);

    // Follows the creep of its cell (hidden for good on a cell without a tile) and starts on a spot drawn at random.
    void Init(gamedata::ScenarioHost* scenario);
    void SetState(State value);
    platform::Vector3 GetScaleFromDirection(grid::Map::Direction direction) const;
    // The handler of the hero's step start; the village that made the sheep subscribes it once the hero is spawned.
    void OnHeroTurnStart(gamedata::Unit* hero);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnCreepSet(MapTile* tile, bool creeped);
    void SetShown(bool value);
    bool rendered() const;

    platform::Ref<MapTile> subscribedTile;
};

} // namespace worldmap
