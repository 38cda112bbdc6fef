#pragma once

// Packing the drawn sprites into textures and writing the index the game reads through ui::UISkin.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/skin/Sprite.h"
#include "ui/UISkin.h"

namespace skin {

struct PackedAtlas
{
    std::string texture;
    int width = 0;
    int height = 0;
    bool tile = false;
    std::vector<uint8_t> rgba; // straight alpha, top row first
};

struct Packed
{
    std::vector<PackedAtlas> atlases; // by texture name
    ui::UISkinIndex index;            // sprites by name
};

// Shelves, tallest sprites first, each sprite with a gutter into which its edge pixels are repeated, then the colour
// of every clear pixel bled from its neighbours, so that filtering never pulls black into an edge. Fails (aborts with
// a message) on two sprites of one name or a tile that shares its texture.
Packed Pack(const std::vector<Sprite>& sprites);

// One atlas and one sprite a line, so that a change of the skin reads as a short diff.
std::string IndexText(const ui::UISkinIndex& index);

// PNG bytes of an atlas; the same pixels always give the same bytes.
std::vector<uint8_t> EncodePng(const PackedAtlas& atlas);

} // namespace skin
