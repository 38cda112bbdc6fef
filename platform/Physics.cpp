/*
 * Casts a ray by testing the colliders one by one, each placed by its node's matrix, and keeping
 * the nearest hit.
 */
#include "platform/Physics.h"

#include "platform/Engine.h"

namespace platform {

bool BoxCollider::Raycast(const Ray& ray, float& distance)
{
    return maths::RaycastBox(ray, node()->localToWorldMatrix(), center, size, distance);
}

bool RectCollider::Raycast(const Ray& ray, float& distance)
{
    return maths::RaycastRect(ray, node()->localToWorldMatrix(), center, size, distance);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask)
{
    Ray unit{ray.origin, maths::Normalize(ray.direction)};
    bool found = false;
    for (Collider* c : FindAll<Collider>()) {
        if (!c->enabled() || !((layerMask >> c->node()->layer()) & 1u))
            continue;
        float d = 0.0f;
        // Until something is found, hit.distance is the caller's old value and must not be
        // compared. A miss leaves hit untouched; at equal distances the first collider stays.
        if (c->Raycast(unit, d) && d <= maxDistance && (!found || d < hit.distance)) {
            found = true;
            hit.distance = d;
            hit.point = unit.GetPoint(d);
            hit.node = c->node();
            hit.collider = c;
        }
    }
    return found;
}

} // namespace platform
