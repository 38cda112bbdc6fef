/*
 * Animates the ship each frame from rest poses that Start captures, and drives its sounds from the
 * mover's state. Update advances the flag and the hull, then the step sounds, while LateUpdate
 * mirrors the model to match the sailing direction. Both animations add an offset to the stored
 * rest pose instead of the current one, so the motion never drifts. The start-of-move clip and the
 * step clips share one audio source.
 */
#include "worldmap/ShipView.h"

#include <algorithm>
#include <cmath>

#include "platform/Random.h"
#include "platform/Time.h"

namespace worldmap {

void ShipView::FlagAnimation::Init()
{
    defaultPositions.clear();
    // A missing point still gets an entry, so that both lists keep the same indexes.
    for (const platform::Ref<platform::Node>& point : points)
        defaultPositions.push_back(point ? point->localPosition() : platform::Vector3(0.0f));
}

void ShipView::FlagAnimation::Update(float deltaTime)
{
    if (deltaTime > 0.0f)
        timer += speed * deltaTime;
    // Covers only points with a captured rest position, in case the list has changed since Init.
    const size_t count = std::min(points.size(), defaultPositions.size());
    for (size_t i = 0; i < count; ++i) {
        platform::Node* point = points[i].get();
        if (!point)
            continue;
        // Each point runs delta further along the curve than the one before, and only the fraction
        // of the phase is used: timer 2.5 with delta 0.25 puts point 1 at 2.75, read as 0.75. With
        // a delta of 1 all points wave together.
        const float phase = timer + static_cast<float>(i) * delta;
        platform::Vector3 offset = vector * animationCurve.Evaluate(phase - std::floor(phase));
        // One point has no length to shrink along.
        if (damping > 0.0f && count > 1)
            offset *= 1.0f - damping * static_cast<float>(i) / static_cast<float>(count - 1);
        point->SetLocalPosition(defaultPositions[i] + offset);
    }
}

void ShipView::BoardAnimation::Init()
{
    if (platform::Node* board = boardTransform.get())
        boardDefaultPosition = board->localPosition();
    if (platform::Node* sails = sailsTransform.get())
        sailsDefaultPosition = sails->localPosition();
    if (platform::Node* ship = shipTransform.get())
        lastShipPosition = ship->position();
}

void ShipView::BoardAnimation::Update(float deltaTime)
{
    platform::Node* ship = shipTransform.get();
    const platform::Vector3 position = ship ? ship->position() : lastShipPosition;
    const float change = accelerationSpeed * deltaTime;
    // Movement is detected by comparing positions between updates, not by asking the mover.
    // Acceleration rises while the ship moves and falls while it rests; at accelerationSpeed 1 a
    // full change takes one second.
    acceleration = std::clamp(position != lastShipPosition ? acceleration + change : acceleration - change, 0.0f, 1.0f);
    lastShipPosition = position;
    timer += speed() * deltaTime;
    if (timer > 1.0f)
        timer -= 1.0f;
    const float f = animationCurve.Evaluate(timer);
    if (platform::Node* board = boardTransform.get())
        board->SetLocalPosition(boardDefaultPosition + wavingVector * f);
    if (platform::Node* shadow = shadowTransform.get())
        shadow->SetLocalScale(platform::Vector3(1.0f) + shadowVector * f);
    if (platform::Node* sails = sailsTransform.get())
        sails->SetLocalPosition(sailsDefaultPosition + sailsOffset + sailsVector * f);
}

platform::Vector3 ShipView::GetScaleFromDirection(grid::Map::Direction direction) const
{
    return direction == modelDirection ? platform::Vector3(1.0f, 1.0f, 1.0f) : platform::Vector3(-1.0f, 1.0f, 1.0f);
}

void ShipView::Start()
{
    flagAnimation.Init();
    boardAnimation.Init();
    // Without a source or a start clip there is nothing to play on a state change, so no listener
    // is added and OnDestroy finds subscribed empty.
    if (audioSource && startMoveClip)
        if (grid::Movement* mover = movement.get()) {
            mover->onStateChanged.Add(this, &ShipView::OnStateChanged);
            subscribed = mover;
        }
}

void ShipView::OnDestroy()
{
    if (grid::Movement* mover = subscribed.get())
        mover->onStateChanged.Remove(this, &ShipView::OnStateChanged);
}

void ShipView::OnStateChanged(grid::Movement*, grid::Movement::State state)
{
    platform::AudioSource* source = audioSource.get();
    if (state != grid::Movement::State::Moving || !source)
        return;
    // Cuts off a step clip still playing on the same source. This happens whether or not audible
    // is set.
    source->Stop();
    source->clip = startMoveClip;
    source->Play();
}

void ShipView::Update()
{
    const platform::Renderer* hull = shipRenderer.get();
    // Leaving here also stops the step sounds and freezes acceleration while the hull is out of
    // view.
    if (!hull || !hull->isVisible())
        return;
    const float deltaTime = platform::Time::deltaTime();
    flagAnimation.Update(deltaTime);
    boardAnimation.Update(deltaTime);
    if (audible)
        PlayStep();
}

void ShipView::PlayStep()
{
    platform::AudioSource* source = audioSource.get();
    // Waits for the current clip to end, including the start-of-move clip, so sounds follow one
    // another without overlapping.
    if (!source || source->isPlaying())
        return;
    const grid::Movement* mover = movement.get();
    const auto& clips = mover && mover->isMoving() ? activeSteps : passiveSteps;
    if (clips.empty())
        return;
    const int32_t count = static_cast<int32_t>(clips.size());
    // Never the same clip twice running where there is another; one clip always plays itself.
    const int32_t step = count > 1 ? platform::Random::Looks::Range(1, count - 1) : 0;
    // The index is shared by both clip lists, which may differ in length, so it is first brought
    // into range: index 4 left from a list of five becomes 1 in a list of three, and a step of 1
    // then gives 2.
    audioClipIndex = (audioClipIndex % count + step) % count;
    source->clip = clips[static_cast<size_t>(audioClipIndex)];
    source->Play();
}

void ShipView::LateUpdate()
{
    grid::Movement* mover = movement.get();
    if (!mover || !mover->isMoving())
        return;
    const platform::Vector3 direction = mover->direction();
    // Sailing straight up or down has no x part and keeps the last facing.
    if (direction.x < 0.0f)
        SetLocalScale(GetScaleFromDirection(grid::Map::Direction::Left));
    else if (direction.x > 0.0f)
        SetLocalScale(GetScaleFromDirection(grid::Map::Direction::Right));
}

} // namespace worldmap
