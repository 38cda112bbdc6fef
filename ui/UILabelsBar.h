#pragma once

// A row of labels filled from texts; the labels past the texts are emptied.

#include <span>
#include <string>
#include <vector>

#include "ui/UIContainer.h"
#include "ui/UIText.h"

namespace ui {

class UILabelsBar : public UIContainer
{
    PLATFORM_COMPONENT(UILabelsBar)
public:
    static constexpr const char* NONE = "";

    std::vector<platform::Ref<UIText>> labels;

    template <class V> void fields(V& v) { v("labels", labels); }

    void SetLabels(std::span<const std::string> texts);
};

} // namespace ui
