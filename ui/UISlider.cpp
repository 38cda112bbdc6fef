/*
 * Maps an integer range onto a horizontal track and back. SetValue turns a value into a position,
 * SetEvent turns a touch into a value and passes it to SetValue, and Update moves the knob toward
 * sliderPosition, the shared target.
 */
#include "ui/UISlider.h"

#include <algorithm>

#include "platform/Numbers.h"
#include "platform/Time.h"

namespace ui {

void UISlider::SetValue(int32_t value, bool animate)
{
    const int32_t c = value < minValue ? minValue : (value > maxValue ? maxValue : value);
    if (c == currentValue && animate)
        return;
    currentValue = c;
    const int64_t range = int64_t{maxValue} - minValue;
    // With length 200 and a range of 0 to 10, s is 20 and value 3 lands at -100 + 60 = -40. An
    // empty range puts the knob at the left end.
    const float s = range > 0 ? length / static_cast<float>(range) : 0.0f;
    sliderPosition = Vector3(-length * 0.5f + s * static_cast<float>(int64_t{c} - minValue), 0.0f, 0.0f);
    if (UIElement* knob = slider.get(); knob && !animate)
        knob->SetLocalPosition(sliderPosition);
    if (UIText* text = label.get())
        text->SetText(platform::FormatInt(currentValue));
    onValueUpdated.Raise(this, currentValue, animate);
}

bool UISlider::Contains(const Ray& ray)
{
    return !isDisabled && show() && BoundContains(position(), size, ray);
}

bool UISlider::SetEvent(const UITouch& touch)
{
    if (touch.ends())
        return true;
    const float x = node()->InverseTransformPoint(touch.ray.origin).x;
    const int64_t range = int64_t{maxValue} - minValue;
    const float step = length / static_cast<float>(std::max<int64_t>(range, 2));
    // On that same track, x = -37 gives 63 / 20 = 3.15, so n is 3. Touches past the ends give
    // values out of range, which SetValue clamps.
    const int64_t n = platform::RoundToEvenInt((x + length * 0.5f) / step);
    const int64_t value = std::clamp<int64_t>(n + minValue, INT32_MIN, INT32_MAX);
    SetValue(static_cast<int32_t>(value), true);
    return true;
}

void UISlider::Update()
{
    UIElement* knob = slider.get();
    if (!knob || !show())
        return;
    const Vector3 from = knob->localPosition();
    if (from == sliderPosition)
        return;
    const float d = glm::length(sliderPosition - from);
    // The share of the remaining distance covered this frame.
    const float t = platform::Time::deltaTime() * animationSpeed / d;
    // The last step lands on the target exactly rather than within a rounding of it.
    knob->SetLocalPosition(t >= 1.0f ? sliderPosition : platform::maths::Lerp(from, sliderPosition, t));
}

} // namespace ui
