#pragma once

// Shows one of several state elements; hiding the indicator hides them all and keeps the state for the next show.

#include <cstdint>
#include <vector>

#include "ui/UIElement.h"

namespace ui {

class UIIndicator : public UIElement
{
    PLATFORM_COMPONENT(UIIndicator)
public:
    // One element per state; entries may be empty.
    std::vector<platform::Ref<UIElement>> states;
    int32_t state = 0;

    void SetShow(bool value) override;
    // Shows the entry of the new state while the indicator is shown and hides every other; a state outside the list
    // hides them all and is stored as it is.
    void SetState(int32_t value);

protected:
    void SetVisible(bool flag);
    void Hide();
};

} // namespace ui
