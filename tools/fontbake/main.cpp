// fontbake: bakes a TrueType font into the game's bitmap-font asset, a glyph atlas PNG and a metrics JSON keyed by
// code point. The baked files are committed; run this only to change them:
//
//     build/bin/fontbake /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf 32 assets/fonts/DejaVuSans
//
// writes assets/fonts/DejaVuSans.png and assets/fonts/DejaVuSans.json (its atlas is named "fonts/DejaVuSans").
// The atlas is white with the glyph coverage in alpha; metrics are in pixels of the baked size, y up from the
// baseline, and atlas rectangles are in [0, 1] from the bottom-left, as the game reads them.
//
// With --grid it bakes the interface's bitmap font instead, one glyph per square cell (GridBake.h):
//
//     build/bin/fontbake --grid /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf 32 assets/fonts/DejaVuSansGrid

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <nlohmann/json.hpp>
#include <stb_image_write.h>

#include "tools/fontbake/GridBake.h"

namespace {

// Latin (ASCII and Latin-1), Cyrillic, and the typographic punctuation the game's texts use.
std::vector<char32_t> CodePoints()
{
    std::vector<char32_t> out;
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        out.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c)
        out.push_back(c);
    for (char32_t c = 0x400; c <= 0x45F; ++c)
        out.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026, 0x2116})
        out.push_back(c);
    return out;
}

struct Baked
{
    char32_t code = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    float advance = 0.0f;
    std::vector<unsigned char> coverage;
    int x = 0; // atlas position, from the top-left
    int y = 0;
};

// Shelf packing, tallest first; false when the glyphs do not fit the height.
bool Pack(std::vector<Baked*>& glyphs, int width, int height, int gap)
{
    int x = gap;
    int y = gap;
    int shelf = 0;
    for (Baked* g : glyphs) {
        if (g->width == 0 || g->height == 0)
            continue;
        if (x + g->width + gap > width) {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        if (y + g->height + gap > height)
            return false;
        g->x = x;
        g->y = y;
        x += g->width + gap;
        shelf = std::max(shelf, g->height);
    }
    return true;
}

int MainGrid(int argc, char** argv)
{
    if (argc != 5) {
        std::fputs("usage: fontbake --grid FONT.ttf CELL_PIXELS OUTPUT_STEM\n", stderr);
        return 2;
    }
    const int cell = std::atoi(argv[3]);
    if (cell < 8 || cell > 256) {
        std::fputs("fontbake: the cell size must lie in 8..256\n", stderr);
        return 2;
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[2], 0, &face)) {
        std::fprintf(stderr, "fontbake: cannot read %s\n", argv[2]);
        return 1;
    }
    const int status = fontbake::BakeGrid(face, cell, argv[4]);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--grid")
        return MainGrid(argc, argv);
    if (argc != 4) {
        std::fputs("usage: fontbake FONT.ttf PIXEL_SIZE OUTPUT_STEM\n", stderr);
        return 2;
    }
    const std::string fontPath = argv[1];
    const int pixelSize = std::atoi(argv[2]);
    const std::filesystem::path stem = argv[3];
    if (pixelSize < 4 || pixelSize > 256) {
        std::fputs("fontbake: the pixel size must lie in 4..256\n", stderr);
        return 2;
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, fontPath.c_str(), 0, &face)) {
        std::fprintf(stderr, "fontbake: cannot read %s\n", fontPath.c_str());
        return 1;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));

    std::vector<Baked> glyphs;
    for (char32_t code : CodePoints()) {
        if (FT_Get_Char_Index(face, code) == 0) {
            std::fprintf(stderr, "fontbake: the font has no glyph for U+%04X\n", static_cast<unsigned>(code));
            continue;
        }
        if (FT_Load_Char(face, code, FT_LOAD_RENDER)) {
            std::fprintf(stderr, "fontbake: cannot render U+%04X\n", static_cast<unsigned>(code));
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        Baked b;
        b.code = code;
        b.width = static_cast<int>(slot->bitmap.width);
        b.height = static_cast<int>(slot->bitmap.rows);
        b.left = slot->bitmap_left;
        b.top = slot->bitmap_top;
        b.advance = static_cast<float>(slot->advance.x) / 64.0f;
        for (int row = 0; row < b.height; ++row)
            for (int col = 0; col < b.width; ++col)
                b.coverage.push_back(slot->bitmap.buffer[row * slot->bitmap.pitch + col]);
        glyphs.push_back(std::move(b));
    }

    std::vector<Baked*> byHeight;
    for (Baked& b : glyphs)
        byHeight.push_back(&b);
    std::stable_sort(byHeight.begin(), byHeight.end(),
                     [](const Baked* a, const Baked* b) { return a->height > b->height; });
    const int width = 512;
    int height = 64;
    while (!Pack(byHeight, width, height, 2))
        height *= 2;

    // White everywhere, so that filtering at the glyph edges never darkens them; coverage goes to alpha.
    std::vector<unsigned char> atlas(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    for (size_t i = 3; i < atlas.size(); i += 4)
        atlas[i] = 0;
    nlohmann::ordered_json glyphList = nlohmann::ordered_json::array();
    for (const Baked& b : glyphs) {
        for (int row = 0; row < b.height; ++row)
            for (int col = 0; col < b.width; ++col)
                atlas[(static_cast<size_t>(b.y + row) * width + static_cast<size_t>(b.x + col)) * 4 + 3] =
                    b.coverage[static_cast<size_t>(row * b.width + col)];
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        nlohmann::ordered_json g;
        g["code"] = static_cast<uint32_t>(b.code);
        g["u"] = static_cast<float>(b.x) / w;
        g["v"] = static_cast<float>(height - b.y - b.height) / h;
        g["uw"] = static_cast<float>(b.width) / w;
        g["vh"] = static_cast<float>(b.height) / h;
        g["w"] = b.width;
        g["h"] = b.height;
        g["x"] = b.left;
        g["y"] = b.top - b.height;
        g["advance"] = b.advance;
        glyphList.push_back(g);
    }

    const std::string name = stem.filename().string();
    nlohmann::ordered_json font;
    font["name"] = name;
    font["size"] = pixelSize;
    font["lineHeight"] = static_cast<float>(face->size->metrics.height) / 64.0f;
    font["ascent"] = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    font["atlas"] = "fonts/" + name;
    font["glyphs"] = glyphList;

    const std::string png = stem.string() + ".png";
    const std::string json = stem.string() + ".json";
    if (!stbi_write_png(png.c_str(), width, height, 4, atlas.data(), width * 4)) {
        std::fprintf(stderr, "fontbake: cannot write %s\n", png.c_str());
        return 1;
    }
    std::ofstream out(json, std::ios::binary);
    out << font.dump(1) << '\n';
    if (!out) {
        std::fprintf(stderr, "fontbake: cannot write %s\n", json.c_str());
        return 1;
    }
    std::printf("fontbake: %zu glyphs into a %dx%d atlas: %s, %s\n", glyphs.size(), width, height, png.c_str(),
                json.c_str());
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
