/*
 * Checks that the baked grid font has a drawn glyph for the characters the texts need, and that a
 * bad font description is refused without changing the font. The glyph tests go through Blank,
 * which lays out one character at a time and looks for ink in the texture under the strip the
 * parser cut; it uses the fixture's font, so Load has to come first. The last test writes
 * descriptions to a temporary directory and points the shared asset root there until its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include "foundation/Localizator.h"
#include "platform/Json.h"
#include "platform/Node.h"
#include "platform/Numbers.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "tests/support/EngineFixture.h"
#include "ui/TextParser.h"
#include "ui/UIFont.h"

using namespace ui;
using platform::Node;

namespace {

// One name serves both the font's description and its texture.
const char* kFont = "fonts/DejaVuSansGrid";

class TextFontAssetTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        font = Node::Create("font")->AddComponent<UIFont>();
    }

    // The characters whose strips hold no ink in the baked texture, or lie outside it.
    std::u16string Blank(const std::string& text)
    {
        auto texture = platform::Resources::LoadTexture(kFont);
        EXPECT_TRUE(texture);
        // Without a texture the answer is a character the callers do not expect, so their
        // comparison fails and no null texture is read.
        if (!texture)
            return u"?";
        const int w = texture->width();
        const int h = texture->height();
        std::u16string blank;
        for (char16_t c : platform::Utf8ToUtf16(text)) {
            // Neither makes a glyph in the layout, a space ending a word and "#" a line, so the
            // page would be empty and at(0) would throw.
            if (c == u' ' || c == u'#')
                continue;
            TextParser parser(font, false, Vector2(0.0f), 10.0f, 1.0f, 10.0f);
            parser.Parse(platform::Utf16ToUtf8(std::u16string(1, c)));
            const TPChar g = parser.page().characters().at(0);
            // The strip is given in fractions of the texture, and adding 0.5 rounds to the nearest
            // pixel. Its y is the top edge with the height going down, so the lower row is y -
            // height: a top of 0.875 and a height of 0.125 in a texture 128 high cover rows 96 to
            // 111.
            const int x0 = static_cast<int>(g.uvRect.x * static_cast<float>(w) + 0.5f);
            const int x1 = static_cast<int>((g.uvRect.x + g.uvRect.width) * static_cast<float>(w) + 0.5f);
            const int y0 = static_cast<int>((g.uvRect.y - g.uvRect.height) * static_cast<float>(h) + 0.5f);
            const int y1 = static_cast<int>(g.uvRect.y * static_cast<float>(h) + 0.5f);
            bool ink = false;
            // A strip that leaves the texture counts as blank, and its pixels are never indexed.
            // Inside, the first pixel with any alpha ends both loops.
            if (x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h)
                for (int y = y0; y < y1 && !ink; ++y)
                    for (int x = x0; x < x1 && !ink; ++x)
                        ink = texture->pixels32()[static_cast<size_t>(y * w + x)].a > 0;
            // Each character is reported once, however often the text repeats it.
            if (!ink && blank.find(c) == std::u16string::npos)
                blank += c;
        }
        return blank;
    }

    // Made anew in SetUp for each test, so settings changed by one do not reach the next.
    UIFont* font = nullptr;
};

TEST_F(TextFontAssetTest, BakedGridHoldsLatinCyrillicDigitsAndPunctuation)
{
    ASSERT_TRUE(font->Load(kFont));
    EXPECT_EQ(font->offset, 0);
    auto texture = platform::Resources::LoadTexture(kFont);
    ASSERT_TRUE(texture);
    // Square cells, so that a glyph of height s and advance k is s * k wide on screen as in the texture.
    EXPECT_EQ(texture->width() * font->yCount, texture->height() * font->xCount);

    std::string needed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-:.\\/(),…!?%\"'";
    // This range is А to я. Ё and ё have codes outside it and are added by hand below.
    for (char32_t c = 0x410; c <= 0x44F; ++c)
        platform::AppendUtf8(needed, c);
    needed += "Ёё«»—–";
    EXPECT_EQ(platform::Utf16ToUtf8(Blank(needed)), "");
    for (char16_t c : platform::Utf8ToUtf16(needed)) {
        // The advance is also the share of the cell that is cut out: at 0 the strip would have no
        // width, and above 1 it would reach into the neighbouring cells.
        const float k = font->GetKerning(font->GlyphIndex(c));
        EXPECT_GT(k, 0.0f) << static_cast<int>(c);
        EXPECT_LE(k, 1.0f) << static_cast<int>(c);
    }
    // A control code stays blank: the check above can fail.
    EXPECT_EQ(Blank("\x01"), u"\x01");
}

TEST_F(TextFontAssetTest, EveryLocalisedTextHasItsGlyphs)
{
    ASSERT_TRUE(font->Load(kFont));
    std::shared_ptr<const platform::json::Document> table;
    platform::LoadResult result = platform::Resources::LoadJson("localization/LocalizatorData", table);
    foundation::LocalizatorData data;
    // The table is read only if it was loaded, and the result holds whichever step failed, so one
    // assertion reports both.
    if (result)
        result = platform::json::ReadValue(table->root(), data, "localization/LocalizatorData");
    ASSERT_TRUE(result) << result.ToString();
    std::string all;
    for (const auto& category : data.categories)
        for (const auto& field : category.fields)
            for (const auto& value : field.values)
                all += value;
    // With no text at all the check below would pass without having looked at a glyph.
    ASSERT_FALSE(all.empty());
    // Newlines in the texts are not line breaks to the layout but glyphs; the toolkit's texts break with "#".
    std::erase(all, '\n');
    EXPECT_EQ(platform::Utf16ToUtf8(Blank(all)), "");
}

TEST_F(TextFontAssetTest, BrokenDescriptionsLeaveTheFontAsItWas)
{
    // The asset root is shared by the whole process, so the old one is kept to be put back at the
    // end.
    const std::string root = platform::Resources::assetRoot();
    // The process id keeps runs that overlap out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tideholm-uifont-test-" + platform::FormatInt(::getpid()));
    std::filesystem::create_directories(dir / "fonts");
    // A description with every required field; each case changes or drops one.
    const std::string grid = "\"xCount\": 2, \"yCount\": 2, \"kerning\": 1, \"offset\": 0";
    const std::string kerning = "\"perCharacterKerning\": [{\"character\": 65, \"kerning\": 0.5}]";
    // Each message is a part of the error that names the faulty field. In a 2 by 2 grid the cells
    // are 0 to 3, so cell 4 is the first one outside. The last case is cut-off JSON with no field
    // to name, so it expects its asset name: it is the seventh, counted from 0.
    struct Case
    {
        std::string json;
        const char* message;
    } cases[] = {
        {"{\"xCount\": 0, \"yCount\": 2, \"kerning\": 1, \"offset\": 0, " + kerning + "}",
         "xCount: must be at least 1"},
        {"{\"xCount\": 2, \"yCount\": -3, \"kerning\": 1, \"offset\": 0, " + kerning + "}",
         "yCount: must be at least 1"},
        {"{\"xCount\": 2, \"yCount\": 2, \"kerning\": \"wide\", \"offset\": 0, " + kerning + "}", "kerning:"},
        {"{" + grid + "}", "perCharacterKerning"},
        {"{" + grid + ", \"perCharacterKerning\": [{\"character\": 65, \"kerning\": 1}, {\"character\": 1.5}]}",
         "perCharacterKerning[1].character:"},
        {"{" + grid + ", " + kerning + ", \"remappedCharacters\": [{\"character\": 8230, \"cell\": 4}]}",
         "remappedCharacters[0].cell: must lie inside the grid"},
        {"[1, 2", "fonts/Bad6"},
    };
    platform::Resources::SetAssetRoot(dir.string());
    int n = 0;
    for (const Case& c : cases) {
        // Assets are cached by name: one name per case.
        const std::string name = "Bad" + platform::FormatInt(n++);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before Load reads it.
        std::ofstream(dir / "fonts" / (name + ".json")) << c.json;
        // No description holds a 7, so a load that stored the grid before it met the error would
        // be seen here.
        font->xCount = 7;
        font->perCharacterKerning = {{66, 0.25f}, {67, 0.75f}};
        const platform::LoadResult result = font->Load("fonts/" + name);
        EXPECT_FALSE(result) << c.json;
        EXPECT_TRUE(result.Mentions(c.message)) << c.json << " gave: " << result.ToString();
        EXPECT_TRUE(result.Mentions("fonts/" + name)) << result.ToString();
        EXPECT_EQ(font->xCount, 7) << c.json;
        EXPECT_EQ(font->perCharacterKerning.size(), 2u) << c.json;
    }
    // The same description with a remap inside the grid reads, and a missing one fails naming it.
    std::ofstream(dir / "fonts" / "Good.json")
        << "{" + grid + ", " + kerning + ", \"remappedCharacters\": [{\"character\": 8230, \"cell\": 3}]}";
    // Cell 3 is the last one in the grid, the counterpart of the refused cell 4. Code 8230 is
    // 0x2026, which lies beyond the four cells and so takes its remapped cell.
    EXPECT_TRUE(font->Load("fonts/Good"));
    EXPECT_EQ(font->xCount, 2);
    EXPECT_EQ(font->GlyphIndex(0x2026), 3);
    EXPECT_FLOAT_EQ(font->GetKerning('A'), 0.5f);
    EXPECT_TRUE(font->Load("fonts/Missing").Mentions("fonts/Missing: missing"));
    platform::Resources::SetAssetRoot(root);
    std::filesystem::remove_all(dir);
}

} // namespace
