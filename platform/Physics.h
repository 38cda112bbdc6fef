#pragma once

// Colliders and ray casts. Pure maths, identical in every backend.

#include "platform/Component.h"
#include "platform/Maths.h"

namespace platform {

class Collider : public Component
{
public:
    // Entry distance along the ray's unit direction, or false.
    virtual bool Raycast(const Ray& ray, float& distance) = 0;
};

// An oriented, scaled box: centre and size in the node's local space.
class BoxCollider final : public Collider
{
    PLATFORM_COMPONENT(BoxCollider)
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    bool Raycast(const Ray& ray, float& distance) override;
};

// A rectangle in the node's local x-y plane.
class RectCollider final : public Collider
{
    PLATFORM_COMPONENT(RectCollider)
public:
    Vector2 center{0.0f};
    Vector2 size{1.0f};
    bool Raycast(const Ray& ray, float& distance) override;
};

struct RaycastHit
{
    Vector3 point{0.0f};
    float distance = 0.0f;
    Node* node = nullptr;
    Collider* collider = nullptr;
};

class Physics
{
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    // The nearest enabled collider on an active node whose layer is in layerMask, within maxDistance.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, uint32_t layerMask = kAllLayers);
};

} // namespace platform
