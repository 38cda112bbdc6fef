#pragma once

// A short notice in a frame that grows with its text. A notice with auto-hide closes itself autoHideTime real seconds
// after it has finished appearing (paused games included); one without stays until Hide. onHidden is raised when a
// Hide has run to its end: a Show during the disappear animation cancels it.
//
// While closed, showing the owning screen keeps the view hidden; while open, the view follows the screen.

#include <string>

#include "foundation/MeshEditor.h"
#include "platform/Event.h"
#include "ui/UIAnimation.h"
#include "ui/UIElement.h"
#include "ui/UIText.h"

namespace ui {

class UIMessageDialog : public UIElement
{
    PLATFORM_COMPONENT(UIMessageDialog)
public:
    platform::Event<UIMessageDialog*> onHidden;
    platform::Ref<UIElement> view;
    // Either may be empty: the change is then instant.
    platform::Ref<UIAnimation> appearAnimation;
    platform::Ref<UIAnimation> disappearAnimation;
    platform::Ref<UIText> textView;
    platform::Ref<foundation::PlaneNineEditor> backgroundEditor;
    // The smallest frame, and the margin between the text and the frame's edge on each side.
    Vector2 minSize{0.0f};
    Vector2 borderSize{0.0f};
    float autoHideTime = 3.0f;

    template <class V> void fields(V& v)
    {
        v("view", view);
        v("textView", textView);
        v("backgroundEditor", backgroundEditor);
        v("minSize", minSize);
        v("borderSize", borderSize);
        v.Optional("autoHideTime", autoHideTime);
    }

    // Logically closed; closed until the first Show.
    bool hidden = true;

    void SetShow(bool value) override;
    // A new text, the frame sized to it, then Show().
    void Show(const std::string& text, bool autohide);
    // Opens again with the current text and frame, cutting a running disappear animation short.
    void Show();
    // Cuts a running appear animation short, so its countdown never starts.
    void Hide();

protected:
    void Update() override;

private:
    bool autohide = false;
    // Real seconds left before the automatic Hide; nothing runs at 0 or below.
    float timer = 0.0f;
};

} // namespace ui
