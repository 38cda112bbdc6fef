/*
 * Reads single pixels from a bottom-up picture and saves it as a PNG, turning the rows over on the
 * way because the encoder takes the top row first.
 */
#include "platform/Image.h"

#include <algorithm>

#include <stb_image_write.h>

#include "platform/Log.h"

namespace platform {

Color32 Image::At(int x, int y) const
{
    if (empty())
        return Color32{0, 0, 0, 0};
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // In a picture 4 wide, (1, 2) is index 2 * 4 + 1 = 9. Widening before the multiplication keeps
    // large pictures from overflowing int.
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

bool Image::WritePng(const std::string& path) const
{
    if (empty()) {
        Log("Image: nothing to write to " + path);
        return false;
    }
    std::vector<Color32> topFirst(pixels.size());
    const size_t w = static_cast<size_t>(width);
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(height - 1 - y) * w), w,
                    topFirst.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * w));
    static_assert(sizeof(Color32) == 4);
    if (!stbi_write_png(path.c_str(), width, height, 4, topFirst.data(), width * 4)) {
        Log("Image: cannot write " + path);
        return false;
    }
    return true;
}

} // namespace platform
