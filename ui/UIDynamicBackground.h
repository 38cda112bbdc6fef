#pragma once

// A framed background of any size: a repeating fill, a nine-slice fade over it, four corners and four borders that
// follow the edges.

#include "foundation/MeshEditor.h"
#include "ui/UIContainer.h"
#include "ui/UIView.h"

namespace ui {

class UIDynamicBackground : public UIContainer
{
    PLATFORM_COMPONENT(UIDynamicBackground)
public:
    Vector2 size{0.0f};
    platform::Ref<foundation::PlaneEditor> backgroundEditor;
    // The size at which the fill's texture is drawn once; larger backgrounds repeat it.
    Vector2 backgroundOriginSize{1.0f, 1.0f};
    platform::Ref<foundation::PlaneNineEditor> fadeEditor;
    platform::Ref<UIView> cornerTopLeft;
    platform::Ref<UIView> cornerTopRight;
    platform::Ref<UIView> cornerBottomRight;
    platform::Ref<UIView> cornerBottomLeft;
    // How much shorter than the edge each border is.
    float borderOffset = 0.0f;
    platform::Ref<UIView> topBorderView;
    platform::Ref<foundation::PlaneEditor> topBorderEditor;
    platform::Ref<UIView> bottomBorderView;
    platform::Ref<foundation::PlaneEditor> bottomBorderEditor;
    platform::Ref<UIView> leftBorderView;
    platform::Ref<foundation::PlaneEditor> leftBorderEditor;
    platform::Ref<UIView> rightBorderView;
    platform::Ref<foundation::PlaneEditor> rightBorderEditor;

    void SetSize(Vector2 value);
    // Every piece keeps its local z, and each border its thickness.
    void Recalculate();

};

} // namespace ui
