#pragma once

// An RGBA picture read back from the renderer, row 0 at the bottom like textures.

#include <string>
#include <vector>

#include "platform/Maths.h"

namespace platform {

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels; // row-major, row 0 at the bottom

    bool empty() const { return pixels.empty(); }
    // (x, y) from the bottom-left; clamped to the picture.
    Color32 At(int x, int y) const;
    // PNG with the top row first, as image files are read; false (and one log line) when it cannot be written.
    bool WritePng(const std::string& path) const;
};

} // namespace platform
