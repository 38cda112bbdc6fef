#pragma once

// A label that can be switched off altogether: disabling deactivates its node rather than hiding it.

#include <string>

#include "ui/UIContainer.h"
#include "ui/UIText.h"

namespace ui {

class UIPointerLabel : public UIContainer
{
    PLATFORM_COMPONENT(UIPointerLabel)
public:
    // The y is the step between the lines of a signpost's labels.
    Vector2 size{0.0f};
    platform::Ref<UIText> textView;

    template <class V> void fields(V& v)
    {
        v("size", size);
        v("textView", textView);
    }

    void SetDisable(bool value) { node()->SetActive(!value); }
    void SetText(const std::string& value);
};

} // namespace ui
