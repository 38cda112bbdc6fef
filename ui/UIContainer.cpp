/*
 * Passes a visibility change to direct children, whose own SetShow carries it further when they
 * are containers.
 */
#include "ui/UIContainer.h"

namespace ui {

void UIContainer::SetShow(bool value)
{
    UIElement::SetShow(value);
    platform::Node* self = node();
    for (int i = 0; i < self->childCount(); ++i)
        if (auto* element = self->child(i)->GetComponent<UIElement>())
            element->SetShow(value);
}

} // namespace ui
