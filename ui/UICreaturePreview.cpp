/*
 * Keeps at most one picture active by writing every entry again whenever the visibility or the
 * selection changes. Move and Reset act on the selected entry alone, then compare its position
 * with the faded copy's to decide whether that copy is drawn.
 */
#include "ui/UICreaturePreview.h"

namespace ui {

void UICreaturePreview::SetShow(bool value)
{
    UIElement::SetShow(value);
    SetPictures(value);
}

void UICreaturePreview::SetElement(int32_t index)
{
    // Stored even while hidden, so the next SetShow(true) brings up this picture.
    selected = index;
    SetPictures(show());
}

void UICreaturePreview::SetPictures(bool shown)
{
    // An index outside the list matches no entry: with three elements, both -1 and 3 turn every
    // picture off.
    for (size_t i = 0; i < elements.size(); ++i)
        if (platform::Node* picture = elements[i].pictureNode.get())
            picture->SetActive(shown && static_cast<int32_t>(i) == selected);
}

UICreaturePreview::PreviewElement* UICreaturePreview::selectedPreview()
{
    if (selected < 0 || static_cast<size_t>(selected) >= elements.size())
        return nullptr;
    return &elements[static_cast<size_t>(selected)];
}

void UICreaturePreview::UpdateFade(PreviewElement& element)
{
    platform::Node* view = element.viewTransform.get();
    platform::Node* fade = element.fadeTransform.get();
    platform::Renderer* renderer = element.fadeRenderer.get();
    if (!view || !fade || !renderer)
        return;
    // The squared distance is compared, so 1e-10 means a distance of 0.00001. An offset of 0.001
    // gives 1e-6 and shows the copy.
    const Vector3 d = view->position() - fade->position();
    // Nearly equal counts as equal: the picture put back at local zero lands on its node up to rounding.
    renderer->SetEnabled(glm::dot(d, d) >= 1e-10f);
}

void UICreaturePreview::Move(Vector3 point)
{
    PreviewElement* element = selectedPreview();
    if (!element)
        return;
    if (platform::Node* view = element->viewTransform.get())
        view->SetPosition(point);
    UpdateFade(*element);
}

void UICreaturePreview::Reset()
{
    PreviewElement* element = selectedPreview();
    if (!element)
        return;
    if (platform::Node* view = element->viewTransform.get())
        view->SetLocalPosition(Vector3(0.0f));
    UpdateFade(*element);
}

} // namespace ui
