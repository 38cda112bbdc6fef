#pragma once

// The final villain on the world map. It appears only in the final act: it walks up to its target, strikes, and its
// army is raised afresh from its person's troops whenever it is asked for, worth more the later the act comes.

#include <functional>
#include <vector>

#include "gamedata/InteractiveElement.h"
#include "gamedata/Squad.h"
#include "grid/Movement.h"
#include "platform/Component.h"

namespace worldmap {
class WorldMap;
}

namespace adventure {

class FallenKnightView;
class Scenario;

class Morthane : public gamedata::Unit
{
    PLATFORM_COMPONENT(Morthane)
public:
    using Callback = std::function<void(Morthane*)>;

    platform::Ref<FallenKnightView> view;
    platform::Ref<worldmap::WorldMap> map;

    void Init() override;
    // Shown again at the position, standing.
    void Respawn(platform::Vector3 position);
    // Walks to the target; callback runs once on arrival, or at once when there is no way there.
    void MoveTo(gamedata::InteractiveElement* target, Callback arrived);
    // The target reacts to the villain, then the view strikes toward it; done runs when the strike ends.
    void Attack(gamedata::InteractiveElement* target, std::function<void()> done);
    // A new army on every call, kept until the next one.
    std::vector<gamedata::Squad>* GetSquads() override;

protected:
    void OnDestroy() override;

private:
    void OnPathCompleted(grid::Movement* mover);

    std::vector<gamedata::Squad> squads;
    platform::NotCloned<Callback> callback;
    platform::NotCloned<platform::Ref<grid::Movement>> subscribed;
};

} // namespace adventure
