#pragma once

// A blur of a camera's picture: after the camera renders into its target texture, the device runs a separable
// blur over that texture. Put it on the camera's node. Headless it does nothing.

#include "platform/Component.h"

namespace platform {

class ImageBlur final : public Component
{
    PLATFORM_COMPONENT(ImageBlur)
public:
    float radius = 4.0f; // reach of the kernel, in texels of the target
    int iterations = 1;  // each one a horizontal and a vertical pass
};

} // namespace platform
