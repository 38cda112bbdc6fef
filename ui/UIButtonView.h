#pragma once

// The look of a touch control. Buttons, tabs and draggable slots forward every change of their state here; the
// screens fill a look through SetParams (captions, prices, icons, counts, highlight colours). Every operation does
// nothing in the base, and each look answers only the ones it draws.
//
// A look keeps its own copies of the visible, disabled and selected flags as its owner last told them, and redraws
// from them: the owner never shows or hides a look's elements itself.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/Render.h"
#include "ui/UIElement.h"

namespace ui {

using platform::Color;
using TexturePointer = std::shared_ptr<platform::Texture>;

class UIButtonView : public platform::Component
{
    PLATFORM_COMPONENT(UIButtonView)
public:
    virtual void Press(bool pressed) {}
    virtual void Disable(bool disabled) {}
    virtual void Show(bool visible) {}
    virtual void Select(bool selected) {}
    // No look reacts to Blink, to SetParams (text, texture), (float) or (bool); they stay for the owners that call
    // them.
    virtual void Blink(bool on) {}
    // A point in world space that a dragged picture follows.
    virtual void Drag(Vector3 point) {}
    virtual void Release() {}
    virtual void SetParams(const std::string& text) {}
    virtual void SetParams(TexturePointer texture) {}
    virtual void SetParams(const std::string& text, TexturePointer texture) {}
    virtual void SetParams(const std::string& text, int32_t value) {}
    virtual void SetParams(const std::string& text, int32_t value, TexturePointer texture) {}
    virtual void SetParams(float value) {}
    virtual void SetParams(Color color) {}
    virtual void SetParams(bool value) {}
    virtual void SetParams(int32_t value) {}
    // A literal caption would otherwise take the bool overload.
    void SetParams(const char* text) { SetParams(std::string(text)); }

protected:
    // Element references that scene data may leave empty are skipped.
    template <class T> static void SetShown(const platform::Ref<T>& element, bool value)
    {
        if (T* e = element.get())
            e->SetShow(value);
    }
};

} // namespace ui
