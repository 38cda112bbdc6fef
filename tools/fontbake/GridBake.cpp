#include "tools/fontbake/GridBake.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_image_write.h>

namespace fontbake {

namespace {

// 32 x 35 cells reach code 1119 = U+045F, the end of the Cyrillic block, so that Latin and Cyrillic letters are
// their own cells with no remapping.
constexpr int kColumns = 32;
constexpr int kRows = 35;

struct Placed
{
    char32_t code = 0; // the character drawn
    int cell = 0;      // where
};

// Latin (ASCII and Latin-1) and Cyrillic in their own cells; the typographic punctuation beyond the grid goes to the
// C1 control cells, which no text draws, at its Windows-1252 places.
std::vector<Placed> Characters()
{
    std::vector<Placed> out;
    const auto own = [&](char32_t from, char32_t to) {
        for (char32_t c = from; c <= to; ++c)
            out.push_back({c, static_cast<int>(c)});
    };
    own(0x21, 0x7E);
    own(0xA0, 0xFF);
    own(0x400, 0x45F);
    const Placed remapped[] = {{0x201E, 0x84}, {0x2026, 0x85}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93},
                               {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97}};
    out.insert(out.end(), std::begin(remapped), std::end(remapped));
    return out;
}

// Each cell keeps a clear border of this many pixels: a quad's edge samples half into the neighbouring texel, so ink
// on a cell's edge would show faintly at the edge of the glyph in the next cell (an accent over the letter above).
constexpr int kBorder = 1;

// The largest pixel size whose line (ascender to descender) fits inside the cell's border.
int PixelSizeFor(FT_Face face, int inner)
{
    for (int size = inner; size > 4; --size) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        const long line = (face->size->metrics.ascender - face->size->metrics.descender + 63) / 64;
        if (line <= inner)
            return size;
    }
    return 4;
}

} // namespace

int BakeGrid(FT_Face face, int cell, const std::filesystem::path& stem)
{
    const int inner = cell - 2 * kBorder;
    const int pixelSize = PixelSizeFor(face, inner);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    const int ascender = static_cast<int>((face->size->metrics.ascender + 63) / 64);
    const int descender = static_cast<int>(-face->size->metrics.descender / 64);
    // The line box centred in the cell; the baseline counted from the cell's top.
    const int baseline = kBorder + ascender + (inner - ascender - descender) / 2;

    const int width = kColumns * cell;
    const int height = kRows * cell;
    // White everywhere, so that filtering at the glyph edges never darkens them; coverage goes to alpha.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 0;

    std::map<int, int> advances; // cell -> advance in pixels
    std::vector<Placed> remapped;
    int clipped = 0;
    for (const Placed& p : Characters()) {
        if (FT_Get_Char_Index(face, p.code) == 0) {
            std::fprintf(stderr, "fontbake: the font has no glyph for U+%04X\n", static_cast<unsigned>(p.code));
            continue;
        }
        FT_Set_Transform(face, nullptr, nullptr);
        if (FT_Load_Char(face, p.code, FT_LOAD_TARGET_LIGHT)) {
            std::fprintf(stderr, "fontbake: cannot load U+%04X\n", static_cast<unsigned>(p.code));
            continue;
        }
        const int advance = static_cast<int>((face->glyph->advance.x + 32) / 64);
        if (advance > inner) {
            std::fprintf(stderr, "fontbake: U+%04X is wider than a cell\n", static_cast<unsigned>(p.code));
            return 1;
        }
        // The drawn strip is the advance, centred in the cell: put the pen half the spare width in (in 26.6 units,
        // so an odd spare width shifts the outline by half a pixel).
        FT_Vector pen{(cell - advance) * 32, 0};
        FT_Set_Transform(face, nullptr, &pen);
        if (FT_Load_Char(face, p.code, FT_LOAD_TARGET_LIGHT | FT_LOAD_RENDER)) {
            std::fprintf(stderr, "fontbake: cannot render U+%04X\n", static_cast<unsigned>(p.code));
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const int cellX = (p.cell % kColumns) * cell;
        const int cellY = (p.cell / kColumns) * cell; // from the top of the picture
        for (int row = 0; row < static_cast<int>(slot->bitmap.rows); ++row)
            for (int col = 0; col < static_cast<int>(slot->bitmap.width); ++col) {
                const unsigned char coverage = slot->bitmap.buffer[row * slot->bitmap.pitch + col];
                const int x = slot->bitmap_left + col;
                const int y = baseline - slot->bitmap_top + row;
                if (x < kBorder || x >= cell - kBorder || y < kBorder || y >= cell - kBorder) {
                    clipped += coverage > 0;
                    continue;
                }
                pixels[(static_cast<size_t>(cellY + y) * width + static_cast<size_t>(cellX + x)) * 4 + 3] = coverage;
            }
        advances[p.cell] = advance;
        if (p.code != static_cast<char32_t>(p.cell))
            remapped.push_back(p);
    }
    FT_Set_Transform(face, nullptr, nullptr);
    if (clipped > 0)
        std::fprintf(stderr, "fontbake: %d inked pixels fell outside their cells\n", clipped);

    // The commonest advance is the font's own factor; every other glyph gets an override, in cell order.
    std::map<int, int> counts;
    for (const auto& [c, a] : advances)
        ++counts[a];
    const int common = std::max_element(counts.begin(), counts.end(), [](const auto& x, const auto& y) {
                           return x.second < y.second;
                       })->first;
    const auto factor = [&](int advance) { return static_cast<float>(advance) / static_cast<float>(cell); };
    nlohmann::ordered_json kerning = nlohmann::ordered_json::array();
    for (const auto& [c, a] : advances)
        if (a != common)
            kerning.push_back({{"character", c}, {"kerning", factor(a)}});
    nlohmann::ordered_json remaps = nlohmann::ordered_json::array();
    for (const Placed& p : remapped)
        remaps.push_back({{"character", static_cast<uint32_t>(p.code)}, {"cell", p.cell}});

    nlohmann::ordered_json font;
    font["xCount"] = kColumns;
    font["yCount"] = kRows;
    font["kerning"] = factor(common);
    font["offset"] = 0;
    font["perCharacterKerning"] = kerning;
    font["remappedCharacters"] = remaps;

    const std::string png = stem.string() + ".png";
    const std::string json = stem.string() + ".json";
    if (!stbi_write_png(png.c_str(), width, height, 4, pixels.data(), width * 4)) {
        std::fprintf(stderr, "fontbake: cannot write %s\n", png.c_str());
        return 1;
    }
    std::ofstream out(json, std::ios::binary);
    out << font.dump(1) << '\n';
    if (!out) {
        std::fprintf(stderr, "fontbake: cannot write %s\n", json.c_str());
        return 1;
    }
    std::printf("fontbake: %zu glyphs at %d px into a %dx%d grid of %d px cells: %s, %s\n", advances.size(), pixelSize,
                kColumns, kRows, cell, png.c_str(), json.c_str());
    return 0;
}

} // namespace fontbake
