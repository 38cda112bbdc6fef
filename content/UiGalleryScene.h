#pragma once

// The widget gallery: every control kind of the interface toolkit in the skin, in each of its states, live under the
// mouse and touch. It is where the skin is looked at, and its screenshot proves the renderer and the skin together.

#include "platform/Maths.h"

namespace platform {
class Scene;
}

namespace content {

void BuildUiGalleryScene(platform::Scene& scene);

// Where the gallery puts what, in interface units from the screen's centre (one unit is one pixel at 640 high).
struct UiGalleryLayout
{
    static platform::Vector2 ScreenPoint(platform::Vector2 ui, int screenWidth = 1136, int screenHeight = 640);
    static constexpr float kControlDepth = 2.0f; // local z of the live controls, in front of the panel
    static constexpr platform::Vector2 kPanelSize{1080.0f, 600.0f};
    static constexpr platform::Vector2 kTitle{0.0f, 262.0f};
    static constexpr platform::Vector2 kTitleBar{420.0f, 44.0f};
    // The four wide buttons: live, held pressed, disabled, selected.
    static constexpr float kButtonRow = 170.0f;
    static constexpr float kButtonStep = 250.0f;
    static constexpr platform::Vector2 kButtonSize{220.0f, 64.0f};
    static constexpr float kControlRow = 60.0f;
    static constexpr float kSlotRow = -60.0f;
    static constexpr float kIconRow = -160.0f;
    static constexpr float kTextRow = -215.0f;
    static constexpr platform::Color kBackground{0.09f, 0.13f, 0.17f, 1.0f};
    static constexpr platform::Vector2 kTabSize{120.0f, 56.0f};
    static platform::Vector2 Tab(int index) { return {-430.0f + 130.0f * static_cast<float>(index), kControlRow}; }
    static platform::Vector2 Button(int index)
    {
        return {kButtonStep * (static_cast<float>(index) - 1.5f), kButtonRow};
    }
};

} // namespace content
