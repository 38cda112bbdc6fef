#pragma once

// The numbers the screens share, in interface units from the display's centre (640 units high, 1136 wide at 16:9;
// from 853 at 4:3 to 1493 at 21:9). Where each screen puts what is its layout's, in assets/layouts: these are the
// house style its pieces are drawn in (inks, text heights, the depth step), the depths of the screens made in code,
// and the battle command bar's buttons, whose strip the battle scene sizes. The checks measure the screens by their
// built nodes, so moving a piece in its layout needs no change here.

#include "platform/Maths.h"

namespace screens {

struct ScreensLayout
{
    using Vector2 = platform::Vector2;
    using Color = platform::Color;

    // Local z of a screen under the interface root: nearer screens are tried first by touches and drawn over the
    // others. The camera sees z 0 to 10.
    static constexpr float kBackdropDepth = 9.5f;
    static constexpr float kHudDepth = 8.0f;
    static constexpr float kModalDepth = 5.0f;
    static constexpr float kTopDepth = 3.0f;
    // Within a screen: the panel at the screen's z, its contents this much nearer per level.
    static constexpr float kStep = 0.1f;

    // Wider than 21:9, so a full-screen cover reaches every edge.
    static constexpr Vector2 kFullScreen{1600.0f, 640.0f};
    // The shade behind a modal screen reaches a little past the screen's edges.
    static constexpr Vector2 kShadeCover{kFullScreen.x + 96.0f, kFullScreen.y + 96.0f};

    static constexpr Color kInk{0.96f, 0.92f, 0.80f, 1.0f};
    static constexpr Color kDimInk{0.80f, 0.74f, 0.60f, 1.0f};
    static constexpr Color kGold{1.0f, 0.84f, 0.35f, 1.0f};
    static constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.35f};
    static constexpr Color kGreen{0.45f, 0.95f, 0.45f, 1.0f};
    static constexpr Color kRed{1.0f, 0.45f, 0.40f, 1.0f};
    // Text heights.
    static constexpr float kTitleText = 30.0f;
    static constexpr float kBodyText = 22.0f;
    static constexpr float kSmallText = 18.0f;

    // The pieces' own sizes: a captioned button, a unit slot, an item's icon in its frame, the gold coin.
    static constexpr Vector2 kButton{200.0f, 64.0f};
    static constexpr Vector2 kSlot{104.0f, 104.0f};
    static constexpr Vector2 kItemIcon{88.0f, 88.0f};
    static constexpr Vector2 kGoldIcon{40.0f, 40.0f};
    // A gold amount: the number right of the coin; a price: the coin left of the number, by the gold icon rule.
    static constexpr float kGoldTextShift = 24.0f;
    static constexpr float kPriceIconOffset = 22.0f;
    static constexpr float kPriceCharOffset = 7.0f;
    // A slot's amount word stands under its frame, its middle this far below the frame's edge (the slot's picture
    // leaves a clear rim round its face).
    static constexpr float kSlotWord = 16.0f;
    static constexpr float kSlotWordDrop = 6.0f;

    // Battle: the command bar along the bottom edge; the battle scene sizes the strip its buttons stand on by these.
    static constexpr Vector2 kCommandButton{112.0f, 112.0f};
    static constexpr float kCommandStep = 136.0f;
};

} // namespace screens
