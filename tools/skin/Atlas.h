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

// Shelves, tallest sprites first. The clear pixels of each sprite take the colour of their painted neighbours, and
// its edge pixels repeat through a gutter around it, so that filtering never pulls black or a neighbour into an
// edge. Exits with a message on two sprites of one name or a tile that shares its texture.
Packed Pack(const std::vector<Sprite>& sprites);

// One atlas and one sprite a line, so that a change of the skin reads as a short diff.
std::string IndexText(const ui::UISkinIndex& index);

// PNG bytes of an atlas; the same pixels always give the same bytes.
std::vector<uint8_t> EncodePng(const PackedAtlas& atlas);

} // namespace skin
