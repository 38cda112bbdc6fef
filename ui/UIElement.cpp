/*
 * Gives interface elements visibility, depth and touch registration on top of their scene node.
 * Visibility lives in the node's layer and depth in its local z, so neither has a copy that could
 * go stale. Registration looks up the source on the current parent each time, in the enable and
 * disable hooks and around a change of parent.
 */
#include "ui/UIElement.h"

#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Renderers.h"
#include "ui/UIEventListener.h"

namespace ui {

namespace {
constexpr float RATIO = 100.0f;
}

void UIElement::SetParent(platform::Node* value)
{
    // Must run before the move: ParentSource reads the current parent, so afterwards the old
    // source could no longer be found.
    Unregister();
    node()->SetParent(value, true);
    Register();
}

bool UIElement::show() const
{
    return node()->layer() != INVISIBLE_LAYER;
}

void UIElement::SetShow(bool value)
{
    node()->SetLayer(value ? UI_LAYER : INVISIBLE_LAYER);
}

int32_t UIElement::depth() const
{
    // Rounding absorbs the small float error left by the division in SetDepth. A z of 0.125 gives
    // 12.5 and so depth 12, while 0.375 gives 37.5 and so 38.
    return platform::RoundToEvenInt(node()->localPosition().z * RATIO);
}

void UIElement::SetDepth(int32_t value)
{
    Vector3 p = node()->localPosition();
    p.z = static_cast<float>(value) / RATIO;
    node()->SetLocalPosition(p);
}

void UIElement::ClearMesh()
{
    if (auto* filter = GetComponent<platform::MeshFilter>())
        filter->SetSharedMesh(nullptr);
}

void UIElement::ClearMeshes()
{
    const std::vector<UIElement*> elements = node()->GetComponentsInChildren<UIElement>();
    for (UIElement* element : elements)
        if (element->alive())
            element->ClearMesh();
    // The count is of elements found, including any skipped as no longer alive.
    platform::Log(platform::Format("{0} meshes cleaned.", {static_cast<int>(elements.size())}));
}

UIEventSource* UIElement::ParentSource() const
{
    platform::Node* up = node()->parent();
    if (!up)
        return nullptr;
    for (int i = 0; i < up->componentCount(); ++i) {
        platform::Component* c = up->component(i);
        if (!c->alive())
            continue;
        // The first living source in component order wins.
        if (auto* source = dynamic_cast<UIEventSource*>(c))
            return source;
    }
    return nullptr;
}

void UIElement::Register()
{
    // An element that is not a listener has nothing to register, so the call quietly does nothing.
    auto* listener = dynamic_cast<UIEventListener*>(this);
    if (!listener)
        return;
    if (UIEventSource* source = ParentSource())
        source->AddListener(listener);
}

void UIElement::Unregister()
{
    auto* listener = dynamic_cast<UIEventListener*>(this);
    if (!listener)
        return;
    if (UIEventSource* source = ParentSource())
        source->RemoveListener(listener);
}

void UIElement::Destroy()
{
    if (alive())
        platform::Destroy(node());
}

UIElement* UIElement::Instantiate(Vector3 worldPosition, Quaternion worldRotation) const
{
    return platform::Instantiate<UIElement>(this, worldPosition, worldRotation);
}

void UIElement::OnEnable()
{
    Register();
}

void UIElement::OnDisable()
{
    Unregister();
}

} // namespace ui
