#pragma once

// The widget gallery: every control kind of the interface toolkit in the skin, in each of its states, live under the
// mouse and touch. It is where the skin is looked at, and its screenshot proves the renderer and the skin together.
// Four tabs switch its pages (states of one states controller): the controls, the bars, the dialogs, and the menu
// with the small widgets.

#include "platform/LoadResult.h"
#include "platform/Maths.h"

namespace platform {
class Scene;
}

namespace content {

void BuildUiGalleryScene(platform::Scene& scene);
// What the last build's declaration found wrong (empty when it held together).
const platform::LoadResult& UiGalleryProblems();

// Where the gallery puts what, in interface units from the screen's centre (one unit is one pixel at 640 high).
struct UiGalleryLayout
{
    static platform::Vector2 ScreenPoint(platform::Vector2 ui, int screenWidth = 1136, int screenHeight = 640);
    static constexpr float kControlDepth = 2.0f; // local z of the live controls, in front of the panel
    static constexpr platform::Vector2 kPanelSize{1080.0f, 600.0f};
    static constexpr platform::Vector2 kTitle{0.0f, 262.0f};
    static constexpr platform::Vector2 kTitleBar{420.0f, 44.0f};
    static constexpr platform::Color kBackground{0.09f, 0.13f, 0.17f, 1.0f};
    // The page tabs, and the names of the pages (each the name of its screen and state).
    static constexpr platform::Vector2 kTabSize{150.0f, 52.0f};
    static constexpr const char* kPages[] = {"Controls", "Bars", "Dialogs", "Widgets"};
    static platform::Vector2 Tab(int index) { return {-240.0f + 160.0f * static_cast<float>(index), 200.0f}; }

    // Controls: four wide buttons (live, held pressed, disabled, selected), a slider, slots, icons and text.
    static constexpr float kButtonRow = 110.0f;
    static constexpr float kButtonStep = 250.0f;
    static constexpr platform::Vector2 kButtonSize{220.0f, 64.0f};
    static constexpr float kControlRow = 20.0f;
    static constexpr float kSlotRow = -80.0f;
    static constexpr float kIconRow = -170.0f;
    static constexpr float kTextRow = -232.0f;
    static platform::Vector2 Button(int index)
    {
        return {kButtonStep * (static_cast<float>(index) - 1.5f), kButtonRow};
    }

    // Bars: interface progress bars at three values, rings, a segment strip and the date labels.
    static constexpr float kProgress[] = {0.25f, 0.6f, 1.0f};
    static constexpr platform::Vector2 kProgressSize{300.0f, 28.0f};
    static platform::Vector2 Progress(int index) { return {-300.0f, 110.0f - 60.0f * static_cast<float>(index)}; }
    static constexpr float kRingRadius = 50.0f;
    static platform::Vector2 Ring(int index) { return {150.0f + 150.0f * static_cast<float>(index), 90.0f}; }
    static constexpr platform::Vector2 kStrip{300.0f, -60.0f};
    static constexpr platform::Vector2 kStripSize{360.0f, 24.0f};
    static constexpr platform::Vector2 kDates{-300.0f, -110.0f};

    // Dialogs: the notice, the weekly report and the details bubble.
    static constexpr platform::Vector2 kMessage{-300.0f, 100.0f};
    static constexpr platform::Vector2 kReport{-300.0f, -110.0f};
    static constexpr platform::Vector2 kDetailsTarget{250.0f, -120.0f};

    // Widgets: the fold-out menu (unfolded), param rows, page dots, labels, the gold bar, unit slots and a framed
    // background.
    static constexpr platform::Vector2 kMenu{-380.0f, 110.0f};
    static constexpr platform::Vector2 kDots{-300.0f, -10.0f};
    static constexpr platform::Vector2 kGold{300.0f, 130.0f};
    static constexpr platform::Vector2 kUnitSlots{-300.0f, -130.0f};
    static constexpr platform::Vector2 kFrame{300.0f, -140.0f};
    static constexpr platform::Vector2 kFrameSize{300.0f, 130.0f};
};

} // namespace content
