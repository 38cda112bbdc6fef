#pragma once

// The common base of the game's scene objects: a cached handle on the node's transform, pose accessors, a virtual
// visibility switch and a frame counter for work spread over frames.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Maths.h"

namespace foundation {

using platform::Quaternion;
using platform::Vector3;

class AObject : public platform::Component
{
public:
    enum class OrderType : int32_t
    {
        Ascending = 0,
        Descending = 1
    };

    // Orders objects by their squared distance to a point: Ascending nearest first, Descending farthest first.
    template <class T>
    class DistanceComparer
    {
    public:
        OrderType order = OrderType::Ascending;
        Vector3 point{0.0f};

        DistanceComparer() = default;
        explicit DistanceComparer(Vector3 p) : point(p) {}

        int Compare(T* a, T* b) const
        {
            const Vector3 pa = a->position() - point;
            const Vector3 pb = b->position() - point;
            const float da = glm::dot(pa, pa);
            const float db = glm::dot(pb, pb);
            if (da == db)
                return 0;
            return da < db ? direction() : -direction();
        }
        // For std::sort and friends.
        bool operator()(T* a, T* b) const { return Compare(a, b) < 0; }

    private:
        int direction() const { return order == OrderType::Ascending ? -1 : 1; }
    };

    Vector3 position() { return goTransform()->position(); }
    void SetPosition(Vector3 p) { goTransform()->SetPosition(p); }
    Vector3 localPosition() { return goTransform()->localPosition(); }
    void SetLocalPosition(Vector3 p) { goTransform()->SetLocalPosition(p); }
    Quaternion rotation() { return goTransform()->rotation(); }
    void SetRotation(Quaternion q) { goTransform()->SetRotation(q); }
    Quaternion localRotation() { return goTransform()->localRotation(); }
    void SetLocalRotation(Quaternion q) { goTransform()->SetLocalRotation(q); }
    Vector3 localScale() { return goTransform()->localScale(); }
    void SetLocalScale(Vector3 s) { goTransform()->SetLocalScale(s); }
    platform::Node* parent() { return goTransform()->parent(); }
    // nullptr detaches the node to the scene root.
    void SetParent(platform::Node* p) { goTransform()->SetParent(p); }
    Vector3 forward() { return goTransform()->forward(); }
    void SetForward(Vector3 v) { goTransform()->SetForward(v); }
    Vector3 right() { return goTransform()->right(); }
    void SetRight(Vector3 v) { goTransform()->SetRight(v); }
    Vector3 normal() { return goTransform()->up(); }
    void SetNormal(Vector3 v) { goTransform()->SetUp(v); }

    // Whether the node itself is marked active, regardless of its parents.
    virtual bool show();
    // Changes the node's own active flag only when the value differs from what show() reads.
    virtual void SetShow(bool value);

    void LookAt(Vector3 point) { goTransform()->LookAt(point); }
    void Rotate(Vector3 angles, platform::Space space) { goTransform()->Rotate(angles, space); }

protected:
    platform::Node* goTransform();

    // True on the first call and then on every n-th.
    bool GetTick(int n);
    bool CheckTick(int n) const;
    // A random start in [0, value), so objects with the same n fire in different frames.
    void RandomizeTick(int value);

    int32_t tick = 0;

private:
    platform::Ref<platform::Node> aObjectTransform;
};

} // namespace foundation
