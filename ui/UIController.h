#pragma once

// A controller owns one view element, an optional appear and disappear animation, and four notification hooks
// around showing and hiding. Its visibility is its view's: a controller without a view reads as hidden and ignores
// writes; a missing animation means an immediate switch.

#include "platform/Component.h"
#include "platform/Engine.h"
#include "ui/UIAnimation.h"
#include "ui/UIElement.h"

namespace ui {

class UIController : public platform::Component
{
    PLATFORM_COMPONENT(UIController)
public:
    platform::Ref<UIElement> view;
    // The controller that last showed this one. Spelled so in the design.
    platform::Ref<UIController> rootControler;
    platform::Ref<UIAnimation> appearAnimation;
    platform::Ref<UIAnimation> disappearAnimation;

    bool show() const;
    void SetShow(bool value);
    // Shown, and neither animation playing.
    bool showed() const;
    // Shown and not on its way out: a controller whose disappear animation runs counts as hidden to the states
    // controller, which shows it again (cutting the animation short) if the new state lists it.
    bool shownToStates() const;

    // The first controller of type T on an active node, looked up on each call; nullptr when there is none.
    template <class T> static T* Find() { return platform::FindFirst<T>(); }

    virtual void ViewWillAppear() {}
    virtual void ViewDidAppear() {}
    virtual void ViewWillDisappear() {}
    virtual void ViewDidDisappear() {}
    // Cuts a running disappear animation short, plays the appear animation (without a callback), and shows.
    virtual void Appear();
    // Hides at once without a disappear animation; with one, hides when it finishes.
    virtual void Disappear();

protected:
    static bool Playing(const platform::Ref<UIAnimation>& animation);
};

} // namespace ui
