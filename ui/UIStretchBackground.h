#pragma once

// A three-slice background that hangs down from the container's origin, with an ornament on its bottom edge.

#include "foundation/MeshEditor.h"
#include "ui/UIContainer.h"
#include "ui/UIView.h"

namespace ui {

class UIStretchBackground : public UIContainer
{
    PLATFORM_COMPONENT(UIStretchBackground)
public:
    platform::Ref<foundation::PlaneThreeEditor> backgroundEditor;
    platform::Ref<UIView> backgroundView;
    platform::Ref<UIView> bottomElementView;
    // Only y counts: the ornament's offset from the bottom edge.
    Vector2 elementOffset{0.0f};

    void SetSize(float width, float height);
};

} // namespace ui
