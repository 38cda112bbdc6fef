/*
 * Bundles a drawn canvas with its name, atlas and stretching rule. Each maker takes its arguments
 * by value and moves them into the Sprite, and sets only the borders its slice kind uses, leaving
 * the others at zero.
 */
#include "tools/skin/Sprite.h"

#include <utility>

namespace skin {

const char* SliceName(Slice slice)
{
    switch (slice) {
    case Slice::None:
        return "none";
    case Slice::Nine:
        return "nine";
    case Slice::Three:
        return "three";
    case Slice::Tile:
        return "tile";
    }
    return "none";
}

Sprite Plain(std::string name, std::string atlas, Canvas canvas)
{
    return Sprite{std::move(name), std::move(atlas), std::move(canvas)};
}

Sprite NineSlice(std::string name, std::string atlas, Canvas canvas, int borderX, int borderY)
{
    // Borders follow the member order left, top, right, bottom, so passing the X, Y pair twice
    // keeps opposite sides equal.
    return Sprite{std::move(name), std::move(atlas), std::move(canvas), Slice::Nine,
                  borderX,         borderY,          borderX,           borderY};
}

Sprite ThreeSliceX(std::string name, std::string atlas, Canvas canvas, int border)
{
    return Sprite{std::move(name), std::move(atlas), std::move(canvas), Slice::Three, border, 0, border, 0};
}

Sprite ThreeSliceY(std::string name, std::string atlas, Canvas canvas, int border)
{
    // The zero left and right borders are what mark this bar as vertical, since both directions
    // share Slice::Three.
    return Sprite{std::move(name), std::move(atlas), std::move(canvas), Slice::Three, 0, border, 0, border};
}

Sprite Tiled(std::string name, std::string atlas, Canvas canvas)
{
    return Sprite{std::move(name), std::move(atlas), std::move(canvas), Slice::Tile};
}

} // namespace skin
