#pragma once

// One picture of the skin as the tool draws it, before packing.

#include <string>
#include <vector>

#include "tools/skin/Canvas.h"

namespace skin {

enum class Slice
{
    None,
    Nine,  // corners keep their size; left == right and top == bottom
    Three, // the two ends keep their size: left/right for a horizontal bar, top/bottom for a vertical one
    Tile   // repeats; packed alone into its own texture so that the sampler can wrap
};

const char* SliceName(Slice slice);

struct Sprite
{
    std::string name;
    std::string atlas; // the texture it is packed into, e.g. "ui/skin"
    Canvas canvas;
    Slice slice = Slice::None;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

Sprite Plain(std::string name, std::string atlas, Canvas canvas);
Sprite NineSlice(std::string name, std::string atlas, Canvas canvas, int borderX, int borderY);
Sprite ThreeSliceX(std::string name, std::string atlas, Canvas canvas, int border);
Sprite ThreeSliceY(std::string name, std::string atlas, Canvas canvas, int border);
Sprite Tiled(std::string name, std::string atlas, Canvas canvas);

// The textures the skin is packed into.
inline constexpr const char* kSkinAtlas = "ui/skin";
inline constexpr const char* kIconAtlas = "ui/icons";

std::vector<Sprite> DrawControls();
std::vector<Sprite> DrawIcons();

} // namespace skin
