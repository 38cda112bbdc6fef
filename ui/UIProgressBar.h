#pragma once

// The interface bars: a progress, an alpha and a colour behind virtual properties. The base only stores them; the
// fade animations reach alpha through SetAlphaParam.

#include "platform/Maths.h"
#include "ui/UIContainer.h"

namespace ui {

using platform::Color;

class UIProgressBar : public UIContainer
{
    PLATFORM_COMPONENT(UIProgressBar)
public:
    virtual void SetProgress(float value) { progressValue = value; }
    virtual float progress() { return progressValue; }
    virtual void SetAlpha(float value) { alphaValue = value; }
    virtual float alpha() { return alphaValue; }
    virtual void SetColor(Color value) { colorValue = value; }
    virtual Color color() { return colorValue; }

    void SetAlphaParam(float value) override { SetAlpha(value); }
    // The node's active flag, unlike show, which moves it between render layers.
    void SetActive(bool value) { node()->SetActive(value); }

private:
    float progressValue = 0.0f;
    float alphaValue = 0.0f;
    Color colorValue = Color::Clear();
};

} // namespace ui
