#pragma once

// The base of the small bars that float over the world map beside an element and show the progress of what it does.

#include "foundation/AObject.h"

namespace ui {

class ProgressBar : public foundation::AObject
{
public:
    // The base never shows anything of its own: false, and SetVisible is ignored.
    virtual bool isVisible() const { return visible; }
    // 0 empty, 1 full; values outside act as the nearer end.
    virtual void SetProgress(float progress) = 0;
    virtual void SetVisible(bool value) {}

private:
    bool visible = false;
};

} // namespace ui
