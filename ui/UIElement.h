#pragma once

// The base of every interface element: visibility by render layer, depth from local z, and registration for touches
// with the source on the parent node.
//
// A shown element sits on render layer 30, which only the interface camera draws; a hidden one on layer 31, which no
// camera draws. Nothing is deactivated to hide it, so a hidden element keeps running and stays registered (it fails
// the hit tests instead). An element that is also a UIEventListener registers with the first UIEventSource on its
// parent node whenever it becomes enabled and leaves it when disabled or destroyed; only the direct parent counts.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/Node.h"

namespace ui {

using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

class UIEventSource;

class UIElement : public platform::Component
{
    PLATFORM_COMPONENT(UIElement)
public:
    static constexpr int32_t UI_LAYER = 30;
    static constexpr int32_t INVISIBLE_LAYER = 31;

    // Nullptr at the scene root. Writing it moves the registration to the router on the new parent; the world pose
    // is kept.
    platform::Node* parent() const { return node()->parent(); }
    void SetParent(platform::Node* value);
    Vector3 localPosition() const { return node()->localPosition(); }
    void SetLocalPosition(Vector3 value) { node()->SetLocalPosition(value); }
    Quaternion localRotation() const { return node()->localRotation(); }
    void SetLocalRotation(Quaternion value) { node()->SetLocalRotation(value); }
    Vector3 position() const { return node()->position(); }
    void SetPosition(Vector3 value) { node()->SetPosition(value); }
    Quaternion rotation() const { return node()->rotation(); }
    void SetRotation(Quaternion value) { node()->SetRotation(value); }
    Vector3 scale() const { return node()->localScale(); }
    void SetScale(Vector3 value) { node()->SetLocalScale(value); }

    // True unless the node is on layer 31: an element never shown through here (layer 0) reads as shown.
    virtual bool show() const;
    // Changes this node's layer only; containers carry the value down.
    virtual void SetShow(bool value);
    // Local z times 100, rounded half to even; relative to the parent, since only siblings are compared.
    virtual int32_t depth() const;
    virtual void SetDepth(int32_t value);
    // A fade factor from an animation; elements that draw nothing ignore it.
    virtual void SetAlphaParam(float value) {}
    // Drops the mesh of the node's mesh holder, if it has one.
    virtual void ClearMesh();

    void Register();
    void Unregister();
    // The element's whole node, through the engine.
    void Destroy();
    // A copy of the whole node at the scene root, at the given world pose; the copy's element.
    UIElement* Instantiate(Vector3 worldPosition, Quaternion worldRotation) const;

    PLATFORM_METHODS(platform::Component, PLATFORM_METHOD(HideElement) PLATFORM_METHOD(ShowElement)
                                              PLATFORM_METHOD(Destroy) PLATFORM_METHOD(ClearMeshes))

protected:
    platform::Node* uiTransform() const { return node(); }
    void HideElement() { SetShow(false); }
    void ShowElement() { SetShow(true); }
    // ClearMesh on every element of this node and its active subtree, then one log line with the count.
    virtual void ClearMeshes();

    // Subclasses that need these hooks must call them: they keep the registration.
    void OnEnable() override;
    void OnDisable() override;

private:
    UIEventSource* ParentSource() const;
};

} // namespace ui
