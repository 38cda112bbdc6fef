/*
 * Tile decorations are cloned, switched between two looks, and in the case of trees swayed by
 * rotating a list of nodes between two angles. Start has to run before the first FixedUpdate,
 * because it converts the angles and draws the speed and strength that each step then lets drift.
 */
#include "worldmap/Environment.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace worldmap {

Environment* Environment::Instantiate(platform::Node* parent) const
{
    platform::Node* copy = platform::Instantiate(node(), parent);
    if (!copy)
        return nullptr;
    // The clone's counterpart is picked by component index, which relies on both nodes listing
    // their components in the same order. A search by type could return a different Environment on
    // the same node.
    for (int i = 0; i < node()->componentCount(); ++i)
        if (node()->component(i) == this)
            return dynamic_cast<Environment*>(copy->component(i));
    return nullptr;
}

Environment* Environment::Instantiate(platform::Vector3 position, platform::Quaternion rotation,
                                      platform::Node* parent) const
{
    return platform::Instantiate(this, position, rotation, parent);
}

void Environment::SetCreep(bool value)
{
    if (platform::Node* view = defaultView.get())
        view->SetActive(!value);
    if (platform::Node* view = creepedView.get())
        view->SetActive(value);
}

void AnimatedTree::Start()
{
    startRotation = platform::Quaternion(glm::radians(startAngle));
    endRotation = platform::Quaternion(glm::radians(endAngle));
    swaySpeed = platform::Random::Looks::Range(minSpeed, maxSpeed);
    swayRate = platform::Random::Looks::Range(minRate, maxRate);
}

void AnimatedTree::FixedUpdate()
{
    // Off screen the sway timer stands still as well, so a tree resumes from the pose it was left
    // in.
    const platform::Renderer* renderer = mainRenderer.get();
    if (!renderer || !renderer->isVisible())
        return;
    const float dt = platform::Time::fixedDeltaTime();
    swaySpeed = std::clamp(swaySpeed + dt * platform::Random::Looks::Range(-deltaSpeed, deltaSpeed), minSpeed, maxSpeed);
    swayRate = std::clamp(swayRate + dt * platform::Random::Looks::Range(-deltaRate, deltaRate), minRate, maxRate);
    swayTimer += dt * swaySpeed;
    // One subtraction is enough while a step adds no more than 1; a speed of 0.25 over 0.02 s adds
    // 0.005.
    if (swayTimer > 1.0f)
        swayTimer -= 1.0f;
    const float a = animationCurve.Evaluate(swayTimer) * swayRate;
    const float n = static_cast<float>(elements.size());
    for (size_t k = 0; k < elements.size(); ++k) {
        platform::Node* element = elements[k].get();
        if (!element)
            continue;
        // With four elements and a = 0.8 the shares are 0.2, 0.4, 0.6 and 0.8, so the first
        // element moves least.
        const float t = growing ? a * static_cast<float>(k + 1) / n : a;
        element->SetLocalRotation(glm::slerp(startRotation, endRotation, std::clamp(t, 0.0f, 1.0f)));
    }
}

} // namespace worldmap
