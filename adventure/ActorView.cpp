/*
 * Turns a mover's state changes into the walk flag of the animator, and scales the model by plus
 * or minus 1 in x so that it faces left or right. Start and OnDestroy subscribe and unsubscribe as
 * a pair, so a derived view that overrides either must still call this one.
 */
#include "adventure/ActorView.h"

namespace adventure {

using platform::Vector3;

void ActorView::Start()
{
    if (grid::Movement* mover = movement.get()) {
        mover->onStateChanged.Add(this, &ActorView::OnStateChanged);
        // Remembered apart from movement so that OnDestroy takes the handler off the mover it was
        // added to, even if movement has been pointed elsewhere since.
        subscribed = mover;
    }
}

void ActorView::OnDestroy()
{
    if (grid::Movement* mover = subscribed.get())
        mover->onStateChanged.Remove(this, &ActorView::OnStateChanged);
}

void ActorView::OnStateChanged(grid::Movement*, grid::Movement::State value)
{
    if (platform::Animator* animator = viewAnimator())
        animator->SetBool(MOVE, value == grid::Movement::State::Moving);
}

void ActorView::SetSpeed(float value)
{
    if (platform::Animator* animator = viewAnimator())
        animator->SetFloat(SPEED, value);
}

void ActorView::TriggerAction(Vector3 target)
{
    Aim(target - position());
    if (platform::Animator* animator = viewAnimator())
        animator->SetTrigger(ACTION);
}

void ActorView::Aim(Vector3 vector)
{
    // The whole local scale is replaced, not only its sign.
    const Vector3 plain(1.0f, 1.0f, 1.0f);
    const Vector3 mirrored(-1.0f, 1.0f, 1.0f);
    if (vector.x < 0.0f)
        SetLocalScale(modelDirection == grid::Map::Direction::Left ? plain : mirrored);
    else if (vector.x > 0.0f)
        SetLocalScale(modelDirection == grid::Map::Direction::Right ? plain : mirrored);
}

bool ActorView::FaceMover()
{
    grid::Movement* mover = movement.get();
    if (!mover || !mover->isMoving())
        return false;
    Aim(mover->direction());
    return true;
}

} // namespace adventure
