/*
 * Maps character codes to cells of a glyph grid, gives the kerning per cell, and loads both tables
 * from a JSON resource. Load reads and checks a temporary asset first and copies it into the font
 * last, so a failed load leaves the font as it was.
 */
#include "ui/UIFont.h"

#include "platform/Json.h"
#include "platform/Numbers.h"
#include "platform/Resources.h"

namespace ui {

float UIFont::GetKerning(int32_t glyphIndex) const
{
    // The table holds character codes but the argument is a cell, hence the offset: with offset
    // 32, character 65 matches cell 33. The first match wins.
    for (const CharacterKerning& k : perCharacterKerning)
        if (k.character - offset == glyphIndex)
            return k.kerning;
    return kerning;
}

int32_t UIFont::GlyphIndex(int32_t code) const
{
    const int32_t index = code - offset;
    // Codes that fall inside the grid never reach the remap table. In a 16 by 16 grid with offset
    // 32, code 65 gives 33, while code 300 gives 268 and is looked up below.
    if (index >= 0 && index < xCount * yCount)
        return index;
    for (const CharacterRemap& r : remappedCharacters)
        if (r.character == code)
            return r.cell;
    // Still outside the grid, possibly negative, so callers must check the range before using it
    // as a cell.
    return index;
}

namespace {

struct FontAsset
{
    // These defaults are the values before reading, separate from whatever the font currently
    // holds.
    int32_t xCount = 16;
    int32_t yCount = 16;
    float kerning = 1.0f;
    int32_t offset = 0;
    std::vector<UIFont::CharacterKerning> perCharacterKerning;
    std::vector<UIFont::CharacterRemap> remappedCharacters;

    template <class V> void fields(V& v)
    {
        v("xCount", xCount);
        v("yCount", yCount);
        v("kerning", kerning);
        v("offset", offset);
        v("perCharacterKerning", perCharacterKerning);
        v("remappedCharacters", remappedCharacters);
    }
};

} // namespace

platform::LoadResult UIFont::Load(const std::string& name)
{
    std::shared_ptr<const platform::json::Document> table;
    platform::LoadResult result = platform::Resources::LoadJson(name, table);
    if (!result)
        return result;
    FontAsset asset;
    result = platform::json::ReadValue(table->root(), asset, name,
                                       platform::json::ReadOptions::Authored({"remappedCharacters"}));
    if (!result)
        return result;
    // Glyph rectangles divide by both counts.
    if (asset.xCount < 1)
        return platform::LoadResult::Fail(name, "xCount", "must be at least 1");
    if (asset.yCount < 1)
        return platform::LoadResult::Fail(name, "yCount", "must be at least 1");
    for (size_t i = 0; i < asset.remappedCharacters.size(); ++i) {
        const int32_t cell = asset.remappedCharacters[i].cell;
        // Keeps the remapped results of GlyphIndex inside the grid: 16 by 16 allows cells 0 to
        // 255.
        if (cell < 0 || cell >= asset.xCount * asset.yCount)
            return platform::LoadResult::Fail(
                name, "remappedCharacters[" + platform::FormatInt(static_cast<int64_t>(i)) + "].cell",
                "must lie inside the grid");
    }
    xCount = asset.xCount;
    yCount = asset.yCount;
    kerning = asset.kerning;
    offset = asset.offset;
    perCharacterKerning = std::move(asset.perCharacterKerning);
    remappedCharacters = std::move(asset.remappedCharacters);
    return {};
}

} // namespace ui
