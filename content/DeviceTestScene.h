#pragma once

// A developer fixture for the real devices: textured and vertex-coloured quads, a render texture shown on a quad
// (and a blurred copy), blending, a mirrored quad, particles, a layer the cameras leave out, and a text mesh in
// Latin and Cyrillic on an interface camera. One screenshot shows at a glance whether the renderer works.

#include "platform/Maths.h"

namespace platform {
class Scene;
}

namespace content {

void BuildDeviceTestScene(platform::Scene& scene);

// Where the fixture draws what, in pixels from the bottom-left of a 1136 x 640 screen, and what is seen there.
struct DeviceTestLayout
{
    static constexpr float kOrthoSize = 5.0f; // the main camera shows 10 units of height
    static platform::Vector2 ScreenPoint(platform::Vector2 world, int screenWidth = 1136, int screenHeight = 640);
    static constexpr platform::Vector2 kGradientQuad{-6.0f, 2.0f};
    static constexpr platform::Vector2 kCheckerQuad{-2.0f, 2.0f};
    static constexpr platform::Vector2 kFilmedQuad{2.0f, 2.0f};
    static constexpr platform::Vector2 kBlendQuads{6.0f, 2.0f};
    static constexpr platform::Vector2 kMirroredQuad{-6.0f, -2.0f};
    static constexpr platform::Vector2 kBlurredQuad{2.0f, -2.0f};
    static constexpr platform::Vector2 kHiddenQuad{-2.0f, -2.0f}; // on a layer no camera draws
    static constexpr platform::Vector2 kParticles{6.0f, -2.0f};
    static constexpr platform::Color kBackground{0.10f, 0.12f, 0.16f, 1.0f};
    static constexpr platform::Color kFilmBackground{0.0f, 0.5f, 0.5f, 1.0f};
};

} // namespace content
