#pragma once

// The ambient life of the sea: now and then a fish effect in open water near the hero, never within
// EFFECTS_MIN_DISTANCE of one still running.

#include <cstdint>
#include <vector>

#include "foundation/Effect.h"
#include "foundation/Utils.h"
#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/Object.h"

namespace platform {
class Node;
}

namespace worldmap {

class WorldMap;

class EnvironmentController : public platform::Component
{
    PLATFORM_COMPONENT(EnvironmentController)
public:
    static constexpr float EFFECTS_MIN_DISTANCE = 4.0f;

    // Templates; an empty list shows no fish.
    std::vector<platform::Ref<foundation::Effect>> fishEffects;
    // Seconds between fish effects.
    foundation::Interval fishDelay;
    // Cells around the hero.
    int32_t fishRange = 0;

    // Draws the first delay; the timer counts once a hero is known.
    void Init(WorldMap* worldMap);
    // The hero as it spawns (the player controller tells).
    void SetHero(platform::Node* heroNode) { hero = heroNode; }
    bool IsFishPlace(int32_t x, int32_t y) const;
    // One fish effect around the hero, when there is a place for it.
    void SpawnFish();

    size_t runningEffects() const { return effects.size(); }
    float timer() const { return delayTimer; }

protected:
    void FixedUpdate() override;

private:
    std::vector<platform::Ref<foundation::Effect>> effects;
    std::vector<platform::Vector3> points;
    platform::Ref<platform::Node> hero;
    platform::Ref<WorldMap> map;
    float delayTimer = 0.0f;
};

} // namespace worldmap
