#pragma once

// The shared half of the views of the world map's walking actors (gangs, fallen knights, the final villain): the
// walk animation follows the mover, the action animation is fired toward a target, and the model is mirrored to face
// the way it goes.

#include "foundation/AObject.h"
#include "grid/Map.h"
#include "grid/Movement.h"
#include "platform/Animator.h"
#include "platform/Maths.h"
#include "platform/Object.h"

namespace adventure {

class ActorView : public foundation::AObject
{
public:
    static constexpr const char* MOVE = "Move";
    static constexpr const char* ACTION = "Action";
    static constexpr const char* SPEED = "Speed";

    platform::Ref<grid::Movement> movement;
    // The way the model faces unmirrored.
    grid::Map::Direction modelDirection = grid::Map::Direction::Left;

    void SetSpeed(float value);
    // Faces the way of vector's x; x 0 keeps the facing.
    void Aim(platform::Vector3 vector);

protected:
    // The animator the view drives; none without one.
    virtual platform::Animator* viewAnimator() const = 0;
    // Faces the target and fires the action animation.
    void TriggerAction(platform::Vector3 target);
    // Faces the way the mover walks; false, changing nothing, while it stands.
    bool FaceMover();

    void Start() override;
    void OnDestroy() override;

private:
    void OnStateChanged(grid::Movement* mover, grid::Movement::State state);
    platform::NotCloned<platform::Ref<grid::Movement>> subscribed;
};

} // namespace adventure
