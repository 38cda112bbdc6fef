#pragma once

// A bitmap font for the interface: one texture cut into a regular grid of square cells, one glyph per character
// code, filled row by row from the top-left cell. The glyph of a character is cell (code - offset); a glyph is
// drawn from a strip of its cell, centred horizontally, whose width is its advance factor times the cell width.
//
// The texture belongs to the material of the text renderer's node, not to the font. A baked font is an asset
// "fonts/<name>": a JSON description (the fields below) beside the PNG of its grid.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/LoadResult.h"

namespace ui {

class UIFont : public platform::Component
{
    PLATFORM_COMPONENT(UIFont)
public:
    struct CharacterKerning
    {
        int32_t character = 0; // a character code, not a glyph index
        float kerning = 1.0f;

        CharacterKerning() = default;
        CharacterKerning(int32_t character, float kerning) : character(character), kerning(kerning) {}
        template <class V> void fields(V& v)
        {
            v("character", character);
            v("kerning", kerning);
        }
    };

    // A character whose code lies beyond the grid, drawn from a spare cell (a control code no text draws), so that
    // a grid of Latin and Cyrillic can still hold an ellipsis or a dash.
    struct CharacterRemap
    {
        int32_t character = 0;
        int32_t cell = 0;

        template <class V> void fields(V& v)
        {
            v("character", character);
            v("cell", cell);
        }
    };

    int32_t xCount = 16;
    int32_t yCount = 16;
    float kerning = 1.0f; // the advance factor of a glyph without an override
    int32_t offset = 0;   // the character code of cell 0
    std::vector<CharacterKerning> perCharacterKerning;
    std::vector<CharacterRemap> remappedCharacters;

    // The first override whose character lies at this glyph index, else the font's own factor.
    float GetKerning(int32_t glyphIndex) const;
    // code - offset; a code outside the grid goes to its remapped cell when it has one, and is otherwise left
    // outside (its strip then lies outside the texture).
    int32_t GlyphIndex(int32_t code) const;

    // Reads the description of a baked font ("fonts/DejaVuSansGrid" reads assets/fonts/DejaVuSansGrid.json) into
    // these fields; every field but remappedCharacters must be present. A missing or broken asset, a grid without
    // cells or a remap outside the grid leaves them as they were, and the result names the asset and the member.
    platform::LoadResult Load(const std::string& name);
};

} // namespace ui
