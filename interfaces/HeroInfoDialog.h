#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/MeshEditor.h"
#include "ui/UIElement.h"
#include "ui/UIIndicator.h"
#include "ui/UIParamField.h"
#include "ui/UIParamFieldsBar.h"
#include "ui/UIText.h"

namespace interfaces {

// The bubble of a skill, an artifact or a scroll: a list of parameter rows under a header, or a description. It
// stays inside its area while its pointer points at the tapped spot.
class HeroInfoDialog : public ui::UIElement
{
    PLATFORM_COMPONENT(HeroInfoDialog)
public:
    static constexpr int32_t PARAMS_TYPE = 0;
    static constexpr int32_t DESCRIPTION_TYPE = 1;

    struct Layout
    {
        float width = 0.0f;
        float height = 0.0f;

        template <class V> void fields(V& v)
        {
            v("width", width);
            v("height", height);
        }
    };

    platform::Ref<ui::UIElement> view;
    platform::Ref<foundation::PlaneNineEditor> backgroundEditor;
    platform::Vector2 dialogArea{0.0f};
    platform::Vector2 offset{0.0f};
    std::array<Layout, 2> layouts{};
    float headerHeight = 0.0f;
    float headerOffset = 0.0f;
    float paramsOffset = 0.0f;
    platform::Ref<ui::UIElement> pointerView;
    platform::Vector2 pointerOffset{0.0f};
    platform::Ref<ui::UIIndicator> contentView;
    platform::Ref<ui::UIElement> headerView;
    platform::Ref<ui::UIText> headerText;
    platform::Ref<ui::UIParamFieldsBar> paramsBar;
    platform::Ref<ui::UIText> descriptionText;

    template <class V> void fields(V& v)
    {
        v("view", view);
        v("backgroundEditor", backgroundEditor);
        v("dialogArea", dialogArea);
        v("offset", offset);
        v("layouts", layouts);
        v("headerHeight", headerHeight);
        v("headerOffset", headerOffset);
        v("paramsOffset", paramsOffset);
        v("pointerView", pointerView);
        v("pointerOffset", pointerOffset);
        v("contentView", contentView);
        v("headerView", headerView);
        v("headerText", headerText);
        v("paramsBar", paramsBar);
        v("descriptionText", descriptionText);
    }

    bool hidden = false;

    // The bubble shows only while the element is shown and not hidden.
    bool show() const override;
    void SetShow(bool value) override;

    // Points are in world space.
    void Show(platform::Vector3 point, const std::string& header, const std::vector<ui::UIParamField::Data>& data);
    void Show(platform::Vector3 point, const std::string& description);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    void SetType(int32_t index);
    void SetLocation(platform::Vector3 point);
    void SetVisible(bool value);
    platform::Vector2 dialogSize() const;

private:
    void SetBackgroundSize(platform::Vector2 size);
};

} // namespace interfaces
