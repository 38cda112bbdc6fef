/*
 * Opens and closes a notice whose life is held in the hidden flag and a countdown. Showing a text
 * sizes the frame and then opens; the countdown is set once the notice has appeared, and Update
 * calls Hide when it runs out.
 */
#include "ui/UIMessageDialog.h"

#include <algorithm>

#include "platform/Time.h"

namespace ui {

void UIMessageDialog::SetShow(bool value)
{
    UIElement::SetShow(value);
    if (UIElement* v = view.get())
        v->SetShow(!hidden && value);
}

void UIMessageDialog::Show(const std::string& text, bool autohideValue)
{
    autohide = autohideValue;
    // An interrupted scaling animation may have left the dialog at another scale.
    SetScale(Vector3(1.0f));
    if (UIText* t = textView.get()) {
        // The text is set before it is measured. With a border of 20 and a minimum width of 200, a
        // text 300 wide gives 340, and one 100 wide gives 200 rather than 140.
        t->SetText(text);
        const Vector2 area = t->GetTextArea();
        if (foundation::PlaneNineEditor* frame = backgroundEditor.get())
            frame->SetSize(Vector2(std::max(area.x + 2.0f * borderSize.x, minSize.x),
                                   std::max(area.y + 2.0f * borderSize.y, minSize.y)));
    }
    Show();
}

void UIMessageDialog::Show()
{
    if (UIAnimation* a = disappearAnimation.get(); a && a->isPlaying())
        a->Abort();
    if (UIAnimation* a = appearAnimation.get()) {
        // Stops a countdown left from an earlier show, which could otherwise close the notice
        // while it is still appearing.
        timer = 0.0f;
        platform::Ref<UIMessageDialog> self(this);
        a->Play([self] {
            if (UIMessageDialog* d = self.get(); d && d->autohide)
                d->timer = d->autoHideTime;
        });
    } else {
        timer = autohide ? autoHideTime : 0.0f;
    }
    hidden = false;
    if (UIElement* v = view.get())
        v->SetShow(show());
}

void UIMessageDialog::Hide()
{
    hidden = true;
    timer = 0.0f;
    if (UIAnimation* a = appearAnimation.get(); a && a->isPlaying())
        a->Abort();
    // The closing step may run after the dialog is destroyed, so it holds a handle and checks it.
    platform::Ref<UIMessageDialog> self(this);
    auto close = [self] {
        UIMessageDialog* d = self.get();
        if (!d)
            return;
        if (UIElement* v = d->view.get())
            v->SetShow(false);
        d->onHidden.Raise(d);
    };
    if (UIAnimation* a = disappearAnimation.get())
        a->Play(close);
    else
        close();
}

void UIMessageDialog::Update()
{
    if (timer <= 0.0f)
        return;
    timer -= platform::Time::unscaledDeltaTime();
    // Hide zeroes the timer, so the countdown fires once.
    if (timer <= 0.0f)
        Hide();
}

} // namespace ui
