#pragma once

// An integer slider: a knob that slides along a horizontal track of the given length, from -length/2 at minValue to
// +length/2 at maxValue in the slider's local space, with an optional label showing the value.
//
// A touch anywhere in the hit rectangle sets the value nearest to the touched point (halves to the even
// neighbour). The touch step divides the length by at least 2, so a slider of a single step switches to its
// maximum a quarter of the length from the left end, not at the middle. The knob glides to its new place at
// animationSpeed local units per second of scaled time, only while the slider is shown.

#include <cstdint>

#include "platform/Event.h"
#include "ui/UIContainer.h"
#include "ui/UIEventListener.h"
#include "ui/UIText.h"

namespace ui {

class UISlider : public UIContainer, public UIEventListener
{
    PLATFORM_COMPONENT(UISlider)
public:
    // (slider, value, whether the knob glides).
    platform::Event<UISlider*, int32_t, bool> onValueUpdated;
    // The knob, a child of the slider; required.
    platform::Ref<UIElement> slider;
    // May be empty.
    platform::Ref<UIText> label;
    Vector2 size{0.0f};
    float length = 0.0f;
    // A minimum above the maximum is not guarded: values below the minimum give it, every other the maximum.
    int32_t minValue = 0;
    int32_t maxValue = 0;

    template <class V> void fields(V& v)
    {
        v("slider", slider);
        v.Optional("label", label);
        v("size", size);
        v("length", length);
        v.Optional("minValue", minValue);
        v.Optional("maxValue", maxValue);
    }

    // Writing it directly moves no knob, writes no label and raises nothing.
    int32_t currentValue = 0;
    float animationSpeed = 1280.0f;

    // Clamps, places the knob (at once unless animate), writes the label and raises onValueUpdated. An animated set
    // to the current value does nothing; an immediate one always runs, so it initialises a slider.
    void SetValue(int32_t value, bool animate);
    bool disable() const { return isDisabled; }
    // A plain flag: a disabled slider takes no touch and looks the same.
    void SetDisable(bool value) { isDisabled = value; }
    // Where the knob is gliding to, in the slider's local space.
    Vector3 knobTarget() const { return sliderPosition; }

    int32_t order() override { return depth(); }
    bool Contains(const Ray& ray) override;
    // Began, Moved and Stationary set the value under the touch; every phase is consumed.
    bool SetEvent(const UITouch& touch) override;

protected:
    void Update() override;

private:
    bool isDisabled = false;
    Vector3 sliderPosition{0.0f};
};

} // namespace ui
