#pragma once

// The info bubble shown beside an inspected element of the world map, inside the part of the screen left of the
// control bar, with a pointer at its edge that points at the element. Three content forms: a row of unit slots, a
// text, or the title alone. Init runs once, before the first Show.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/MeshEditor.h"
#include "platform/Renderers.h"
#include "ui/UIIndicator.h"
#include "ui/UIInfoView.h"
#include "ui/UIText.h"
#include "ui/UIUnitSlotView.h"

namespace ui {

using platform::Bounds;

class UIDetailsDialog : public UIInfoView
{
    PLATFORM_COMPONENT(UIDetailsDialog)
public:
    // What the dialog reads of the screen's control bar, which implements it: its width.
    class ControlBar
    {
    public:
        virtual float barWidth() const = 0;

    protected:
        ~ControlBar() = default;
    };

    // One per content form.
    struct Layout
    {
        // Before the content's width is added.
        float width = 0.0f;
        float height = 0.0f;
        Vector3 headerPosition{0.0f};
        bool separator = false;

        template <class V> void fields(V& v)
        {
            v("width", width);
            v("height", height);
            v("header", headerPosition);
            v("separator", separator);
        }
    };

    // A component that is a ControlBar.
    platform::Ref<platform::Component> controlBar;
    platform::Ref<UIText> header;
    platform::Ref<UIElement> headerView;
    // Its size is the dialog's size.
    platform::Ref<foundation::PlaneNineEditor> backgroundEditor;
    platform::Ref<platform::Renderer> separatorRenderer;
    // Any plane editor: a sliced separator keeps its ends as it stretches.
    platform::Ref<foundation::MeshEditor> separatorEditor;
    // How much shorter than the frame the separator is.
    float separatorOffset = 0.0f;
    // The margin kept between the dialog and the edges of the allowed area.
    float borderOffset = 0.0f;
    platform::Ref<UIElement> pointerView;
    float pointerCenterOffset = 0.0f;
    float pointerSideOffset = 0.0f;
    float pointerTopOffset = 0.0f;
    float pointerBottomOffset = 0.0f;
    // Indexed by UNITS_CONTENT, TEXT_CONTENT, TITLE_CONTENT.
    std::array<Layout, 3> layouts{};
    // Its states are the three content forms, in that order.
    platform::Ref<UIIndicator> content;
    std::vector<platform::Ref<UIUnitSlotView>> unitsSlots;
    platform::Ref<UIText> details;

    template <class V> void fields(V& v)
    {
        v("view", view);
        v("header", header);
        v("headerView", headerView);
        v("backgroundEditor", backgroundEditor);
        v("separatorRenderer", separatorRenderer);
        v("separatorEditor", separatorEditor);
        v("separatorOffset", separatorOffset);
        v("borderOffset", borderOffset);
        v("pointerView", pointerView);
        v("pointerCenterOffset", pointerCenterOffset);
        v("pointerSideOffset", pointerSideOffset);
        v("pointerTopOffset", pointerTopOffset);
        v("pointerBottomOffset", pointerBottomOffset);
        v("layouts", layouts);
        v("content", content);
        v("unitsSlots", unitsSlots);
        v("details", details);
    }

    Vector2 size();
    // The half-extents of the allowed area around the parent's origin, from the interface camera and the control
    // bar's width.
    void Init();
    Vector2 area() const { return areaValue; }

    using UIInfoView::Show;
    // The units form: one slot per unit slot, filled from the squads with at least one creature, the rest emptied.
    // Squads are anything with kind, amount and GetAmountDescription() (the tag of the amount word). Keeps the
    // dialog's scale.
    template <class Squads>
    requires requires(const Squads& s)
    {
        s.size();
        static_cast<int32_t>(s[0].kind);
        s[0].amount;
        s[0].GetAmountDescription();
    }
    void Show(const Bounds& bounds, const std::string& title, const Squads& squads)
    {
        std::vector<Unit> units;
        units.reserve(squads.size());
        for (const auto& squad : squads)
            units.push_back({static_cast<int32_t>(squad.kind), static_cast<int32_t>(squad.amount),
                             squad.amount >= 1 ? std::string(squad.GetAmountDescription()) : std::string()});
        ShowUnits(bounds, title, units);
    }
    // The title form.
    void Show(const Bounds& bounds, const std::string& title);
    // The text form, as wide as the text or the title, whichever is wider.
    void Show(const Bounds& bounds, const std::string& title, const std::string& text);

private:
    static constexpr int32_t UNITS_CONTENT = 0;
    static constexpr int32_t TEXT_CONTENT = 1;
    static constexpr int32_t TITLE_CONTENT = 2;

    struct Unit
    {
        int32_t kind = 0;
        int32_t amount = 0;
        std::string amountTag;
    };

    void ShowUnits(const Bounds& bounds, const std::string& title, const std::vector<Unit>& units);
    void SetContent(int32_t index, float contentWidth);
    void SetLocation(const Bounds& bounds);
    void SetHeader(const std::string& title);

    Vector2 areaValue{0.0f};
};

} // namespace ui
