#pragma once

// Scene nodes: name, activation, render layer, hierarchy and transform, and the components they carry.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Maths.h"
#include "platform/Object.h"

namespace platform {

class Component;
class Renderer;
class Scene;

enum class Space
{
    Self,
    World
};

class Node final : public Object
{
public:
    // A new active node at the origin, under parent, or at the root of the scene being built (during a scene or
    // template build) or of the loaded scene.
    static Node* Create(std::string name, Node* parent = nullptr);

    ~Node() override;
    Node(const Node&) = delete;

    const std::string& name() const { return nodeName; }
    void SetName(std::string name) { nodeName = std::move(name); }

    // Own flag, and the effective state: active when it and every ancestor are, in a live scene.
    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const { return hierarchyActive; }
    // Notifies disable/enable to every component whose effective state changes, before returning.
    void SetActive(bool active);

    // Render layer 0..31; a write changes this node only.
    int layer() const { return renderLayer; }
    void SetLayer(int layer);

    Scene* scene() const { return owner; }
    Node* parent() const { return parentNode; }
    // Re-parenting appends to the new parent's children; nullptr moves the node to its scene's root.
    void SetParent(Node* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(childNodes.size()); }
    Node* child(int index) const { return childNodes[index].get(); }
    int siblingIndex() const { return indexInParent; }
    // The first direct child of that name.
    Node* FindChild(std::string_view name) const;
    bool IsChildOf(const Node* ancestor) const;
    Node* root();

    // Local pose.
    Vector3 localPosition() const { return localPos; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRot; }
    void SetLocalRotation(Quaternion q);
    Vector3 localScale() const { return localScl; }
    void SetLocalScale(Vector3 s);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(Vector3 degrees);

    // World pose. World rotation is the parent's world rotation times the local one (scale signs ignored).
    Vector3 position();
    void SetPosition(Vector3 p);
    Quaternion rotation();
    void SetRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 eulerAngles();
    void SetEulerAngles(Vector3 degrees);
    Vector3 lossyScale();

    // World axes of the node's local +z, +x and +y. Writing forward looks along it with world up; writing right or
    // up turns by the shortest arc from that world axis.
    Vector3 forward();
    Vector3 right();
    Vector3 up();
    void SetForward(Vector3 v);
    void SetRight(Vector3 v);
    void SetUp(Vector3 v);
    void LookAt(Vector3 worldPoint);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);

    const Matrix4& localToWorldMatrix();
    Matrix4 worldToLocalMatrix();
    // Moves on each time the world matrix is recomputed, so caches built on it can tell it changed.
    uint32_t matrixVersion() const { return matrixStamp; }
    Vector3 TransformPoint(Vector3 p);
    Vector3 InverseTransformPoint(Vector3 p);
    Vector3 TransformDirection(Vector3 d);
    Vector3 InverseTransformDirection(Vector3 d);
    Vector3 TransformVector(Vector3 v);
    Vector3 InverseTransformVector(Vector3 v);

    // Components, in attach order.
    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    int componentCount() const { return static_cast<int>(componentList.size()); }
    Component* component(int index) const { return componentList[index].get(); }
    // The first component that is a T (or derives from it).
    template <class T>
    T* GetComponent() const
    {
        for (const auto& c : componentList)
            if (auto* t = dynamic_cast<T*>(c.get()); t && ComponentAlive(c.get()))
                return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& c : componentList)
            if (auto* t = dynamic_cast<T*>(c.get()); t && ComponentAlive(c.get()))
                out.push_back(t);
    }
    // This node and its subtree in pre-order; only effectively active nodes unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false)
    {
        T* found = nullptr;
        Visit([&](Node& n) {
            if (!found && (includeInactive || n.hierarchyActive))
                found = n.GetComponent<T>();
            return !found;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false)
    {
        std::vector<T*> out;
        Visit([&](Node& n) {
            if (includeInactive || n.hierarchyActive)
                n.GetComponents<T>(out);
            return true;
        });
        return out;
    }
    // The first component on the parent chain (this node first).
    template <class T>
    T* GetComponentInParent()
    {
        for (Node* n = this; n; n = n->parentNode)
            if (T* t = n->GetComponent<T>())
                return t;
        return nullptr;
    }

    // Pre-order walk; the visitor returns false to stop. The tree must not change during the walk.
    template <class F>
    bool Visit(F&& visitor)
    {
        if (!visitor(*this))
            return false;
        for (auto& c : childNodes)
            if (!c->Visit(visitor))
                return false;
        return true;
    }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    friend class Renderer;
    explicit Node(std::string name);

    void Attach(std::unique_ptr<Component> component);
    static bool ComponentAlive(const Component* c);
    void MarkDirty();
    void UpdateMatrix();
    void SetOwnerRecursive(Scene* scene);
    std::unique_ptr<Node> DetachFromOwner();
    void AdoptChild(std::unique_ptr<Node> child);
    void Renumber(size_t from);

    std::string nodeName;
    bool selfActive = true;
    bool hierarchyActive = false;
    bool destroyed = false;
    int renderLayer = 0;
    int indexInParent = 0;
    Scene* owner = nullptr;
    Node* parentNode = nullptr;
    std::vector<std::unique_ptr<Node>> childNodes;
    std::vector<std::unique_ptr<Component>> componentList;

    Vector3 localPos{0.0f};
    Quaternion localRot = kIdentity;
    Vector3 localScl{1.0f};
    Matrix4 worldMatrix{1.0f};
    bool matrixDirty = true;
    uint32_t matrixStamp = 0;
    // The renderers in the devices' lists, told when the matrix goes stale so that a camera need not look at every
    // node each frame; drawnBy is the first of them (nullptr once it leaves while others stay).
    Renderer* drawnBy = nullptr;
    int drawnByCount = 0;
};

} // namespace platform
