#pragma once

// One row of a title label and a value label.

#include <string>
#include <utility>

#include "platform/Maths.h"
#include "ui/UIContainer.h"
#include "ui/UIText.h"

namespace ui {

using platform::Color;

class UIParamField : public UIContainer
{
    PLATFORM_COMPONENT(UIParamField)
public:
    struct Data
    {
        std::string title;
        std::string value;
        Color color = Color::White();

        Data() = default;
        Data(std::string t, std::string v, Color c) : title(std::move(t)), value(std::move(v)), color(c) {}
    };

    platform::Ref<UIText> titleLabel;
    platform::Ref<UIText> valueLabel;

    void SetTitle(const std::string& text);
    void SetValue(const std::string& text);
    // The colour first, then the text.
    void SetValue(const std::string& text, Color color);
    // Both labels.
    void SetColor(Color color);
    // Title, value, then the value's colour.
    void SetData(const Data& data);

};

} // namespace ui
