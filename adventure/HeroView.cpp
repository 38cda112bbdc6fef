/*
 * Drives the hero's animator, facing and footstep sounds from its mover. Changes of state arrive
 * by event and switch the walking animation, while facing and steps are polled in LateUpdate as
 * long as the mover is moving. An action is an animator trigger plus a stored callback, which
 * OnActionComplete takes out and runs.
 */
#include "adventure/HeroView.h"

#include <utility>

#include "platform/Random.h"

namespace adventure {

void HeroView::Start()
{
    if (grid::Movement* mover = movement.get()) {
        mover->onStateChanged.Add(this, &HeroView::OnStateChanged);
        subscribed = mover;
    }
}

void HeroView::OnDestroy()
{
    // Unhooks from the mover Start subscribed to, even if movement has been pointed elsewhere
    // since.
    if (grid::Movement* mover = subscribed.get())
        mover->onStateChanged.Remove(this, &HeroView::OnStateChanged);
}

void HeroView::OnStateChanged(grid::Movement*, grid::Movement::State state)
{
    if (platform::Animator* animator = heroAnimator.get())
        animator->SetBool(MOVE, state == grid::Movement::State::Moving);
}

void HeroView::SetSpeed(float value)
{
    if (platform::Animator* animator = heroAnimator.get())
        animator->SetFloat(SPEED, value);
}

void HeroView::SetVisible(bool value)
{
    for (const platform::Ref<platform::Renderer>& renderer : renderers)
        if (platform::Renderer* r = renderer.get())
            r->SetEnabled(value);
}

void HeroView::Aim(platform::Vector3 vector)
{
    if (vector.x < 0.0f)
        SetLocalScale(GetScaleFromDirection(grid::Map::Direction::Left));
    else if (vector.x > 0.0f)
        SetLocalScale(GetScaleFromDirection(grid::Map::Direction::Right));
}

void HeroView::Action(std::function<void()> callback)
{
    actionCallback = std::move(callback);
    if (platform::Animator* animator = heroAnimator.get())
        animator->SetTrigger(ACTION);
}

void HeroView::OnActionComplete()
{
    // Emptied before the call, so the callback may start another Action without having its new
    // callback wiped, and a repeated event runs nothing.
    std::function<void()> callback = std::exchange(static_cast<std::function<void()>&>(actionCallback), nullptr);
    if (callback)
        callback();
}

platform::Vector3 HeroView::GetScaleFromDirection(grid::Map::Direction direction) const
{
    // For a model that faces Left, Right gives an x scale of -1 and mirrors it.
    return direction == modelDirection ? platform::Vector3(1.0f, 1.0f, 1.0f) : platform::Vector3(-1.0f, 1.0f, 1.0f);
}

void HeroView::LateUpdate()
{
    grid::Movement* mover = movement.get();
    if (!mover || !mover->isMoving())
        return;
    Aim(mover->direction());
    PlayStep();
}

void HeroView::PlayStep()
{
    platform::AudioSource* source = audioSource.get();
    if (!source || source->isPlaying() || steps.empty())
        return;
    const int32_t count = static_cast<int32_t>(steps.size());
    // Never the same clip twice running where there is another; a single clip always plays itself.
    const int32_t offset = count > 1 ? platform::Random::Looks::Range(1, count - 1) : 0;
    // With three clips and index 2, an offset of 1 gives 0 and an offset of 2 gives 1. The inner
    // remainder brings an index beyond the list back into range.
    audioClipIndex = (audioClipIndex % count + offset) % count;
    source->clip = steps[static_cast<size_t>(audioClipIndex)];
    source->Play();
}

} // namespace adventure
