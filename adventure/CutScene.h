#pragma once

// Short scripted scenes on the world map. The villain's appearance opens a portal beside its target, brings the
// villain out of it (made on first use, shown again after), and after a moment walks it up to the target; the
// callback runs once, on arrival.

#include <functional>

#include "foundation/AObject.h"
#include "foundation/Effect.h"
#include "gamedata/InteractiveElement.h"
#include "grid/Movement.h"
#include "platform/Component.h"

namespace adventure {

class Morthane;
class Scenario;

class CutScene : public foundation::AObject
{
    PLATFORM_COMPONENT(CutScene)
public:
    using Callback = std::function<void(CutScene*)>;

    virtual void Play(Callback done);

protected:
    platform::NotCloned<Callback> callback;
};

class CSMorthaneAppear : public CutScene
{
    PLATFORM_COMPONENT(CSMorthaneAppear)
    PLATFORM_METHODS(CutScene, PLATFORM_METHOD(MoveToTarget))
public:
    // Seconds between the appearance and the walk.
    static constexpr float DELAY = 1.0f;

    platform::Ref<Scenario> scenario;
    platform::Ref<foundation::Effect> portalEffect;
    grid::Movement::Type movementType = grid::Movement::Type::Land;
    // How far from the target the villain may come out, in cells.
    int32_t optimalRange = 3;
    // The side of the target to come out on; zero for either side.
    platform::Vector3 direction{0.0f, 0.0f, 0.0f};

    platform::Ref<Morthane> morthane;
    platform::Ref<gamedata::InteractiveElement> target;

    using CutScene::Play;
    void Play(gamedata::InteractiveElement* walkTo, Callback arrived);
    // The candidate around pivot with the best score for direction among those whose way to the target is not
    // shorter than the best so far; pivot itself when none scores above 0.
    platform::Vector3 GetSpawnPoint(platform::Vector3 pivot);
    void MoveToTarget();

private:
    void Appear(platform::Vector3 spawn);
};

// The villain's strike as a scene of its own; the lines play it directly.
class CSMorthaneAttack : public CutScene
{
    PLATFORM_COMPONENT(CSMorthaneAttack)
};

} // namespace adventure
