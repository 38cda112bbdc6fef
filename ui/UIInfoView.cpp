/*
 * Keeps a pop-up's view in step with two conditions, the element's own show() and the hidden flag,
 * and lets at most one of its two animations go on at a time.
 */
#include "ui/UIInfoView.h"

namespace ui {

void UIInfoView::SetShow(bool value)
{
    UIElement::SetShow(value);
    if (UIElement* v = view.get())
        v->SetShow(value && !hidden);
}

void UIInfoView::Show()
{
    if (UIAnimation* a = disappearAnimation.get(); a && a->isPlaying())
        a->Abort();
    if (UIAnimation* a = appearAnimation.get())
        a->Play();
    hidden = false;
    if (UIElement* v = view.get())
        v->SetShow(show());
    onShowed.Raise(this);
}

void UIInfoView::Hide()
{
    if (hidden)
        return;
    hidden = true;
    if (UIAnimation* a = appearAnimation.get(); a && a->isPlaying())
        a->Abort();
    if (UIAnimation* a = disappearAnimation.get()) {
        // The callback holds a handle to the view and not this, so it does nothing if the view is
        // gone when the animation ends.
        platform::Ref<UIElement> target = view;
        a->Play([target] {
            if (UIElement* v = target.get())
                v->SetShow(false);
        });
    } else if (UIElement* v = view.get()) {
        v->SetShow(false);
    }
    onHide.Raise(this);
}

} // namespace ui
