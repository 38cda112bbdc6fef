#pragma once

// The Final scene: the capital in a small piece of the world under the world camera, the final screen in the skin,
// the fireworks over a victory. Started alone (no records in memory, none saved) it shows a made-up victory on a
// small island of its own, so that the scene can be seen without playing a game to its end.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Object.h"

namespace platform {
class Scene;
class Node;
} // namespace platform
namespace gamedata {
class ScenarioResources;
}
namespace interfaces {
class FinalScreen;
}

namespace content {

void BuildFinalScene(platform::Scene& scene);

// The made-up world of the scene started alone: an island with the capital, a town, a castle, a tavern, a village and
// a signpost around it, and a battle record of a beaten villain.
void FillFinalDebugRecords(gamedata::ScenarioResources& records);

// Makes the made-up records when the scene starts with none, and takes them away with the scene.
class FinalDebugOutcome final : public platform::Component
{
    PLATFORM_COMPONENT(FinalDebugOutcome)
public:
    bool active() const { return static_cast<bool>(debugRecords); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    platform::Ref<gamedata::ScenarioResources> debugRecords;
};

// Lets the fireworks go once the final screen shows a victory.
class FinalFireworks final : public platform::Component
{
    PLATFORM_COMPONENT(FinalFireworks)
public:
    platform::Ref<interfaces::FinalScreen> finalScreen;
    platform::Ref<platform::Node> fireworks;

protected:
    void Update() override;
};

} // namespace content
