/*
 * Start records the rest position of each point, and Update places the points at rest plus a
 * displacement, so nothing accumulates from frame to frame. The wave's clock stands still while
 * the renderer is not visible.
 */
#include "foundation/FlagAnimation.h"

#include <cmath>

#include "platform/Time.h"

namespace foundation {

void FlagAnimation::Start()
{
    defaultPositions.clear();
    // An unset point still gets an entry, so both lists share one index.
    for (const auto& point : points)
        defaultPositions.push_back(point ? point->localPosition() : platform::Vector3(0.0f));
}

void FlagAnimation::Update()
{
    platform::Renderer* r = flagRenderer.get();
    if (!r || !r->isVisible())
        return;
    const float dt = platform::Time::deltaTime();
    if (dt <= 0.0f)
        return;
    timer += dt * speed;
    const size_t n = std::min(points.size(), defaultPositions.size());
    for (size_t i = 0; i < n; ++i) {
        const float phase = timer + static_cast<float>(i) * delta;
        // Keeps the fraction of the period: timer 1.8, point 2 and delta 0.25 give phase 2.3, read
        // at 0.3.
        const float c = animationCurve.Evaluate(phase - std::trunc(phase));
        platform::Vector3 displacement = vector * c;
        // A single point has nothing to shrink towards (and would divide by zero).
        if (damping > 0.0f && n > 1)
            displacement *= 1.0f - damping * static_cast<float>(i) / static_cast<float>(n - 1);
        if (platform::Node* point = points[i].get())
            point->SetLocalPosition(defaultPositions[i] + displacement);
    }
}

} // namespace foundation
