/*
 * Derives visibility from the view and the two animations instead of storing a flag. Appear
 * switches the view on at once, while Disappear leaves it on until its animation calls back.
 */
#include "ui/UIController.h"

namespace ui {

bool UIController::Playing(const platform::Ref<UIAnimation>& animation)
{
    const UIAnimation* a = animation.get();
    return a && a->isPlaying();
}

bool UIController::show() const
{
    const UIElement* v = view.get();
    return v && v->show();
}

void UIController::SetShow(bool value)
{
    if (UIElement* v = view.get())
        v->SetShow(value);
}

bool UIController::showed() const
{
    return show() && !Playing(appearAnimation) && !Playing(disappearAnimation);
}

bool UIController::shownToStates() const
{
    return show() && !Playing(disappearAnimation);
}

void UIController::Appear()
{
    if (Playing(disappearAnimation))
        disappearAnimation->Abort();
    if (UIAnimation* a = appearAnimation.get())
        a->Play();
    // Comes last, so a hide triggered by the abort above would be overridden.
    SetShow(true);
}

void UIController::Disappear()
{
    UIAnimation* a = disappearAnimation.get();
    if (!a) {
        SetShow(false);
        return;
    }
    // The controller may be gone when the animation ends, so the callback checks a reference
    // instead of using this.
    platform::Ref<UIController> self(this);
    a->Play([self] {
        if (UIController* c = self.get())
            c->SetShow(false);
    });
}

} // namespace ui
