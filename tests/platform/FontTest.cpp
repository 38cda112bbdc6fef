/*
 * Checks a baked font from its data up to the text drawn with it. The fixture loads the font once
 * per test, and Label builds a TextMesh that uses it. The first tests look at the glyph table and
 * the atlas pixels; the later ones recompute text sizes from glyph boxes and advances and compare
 * them with the bounds TextMesh reports, converting font pixels to world units with kUnit.
 */
#include <gtest/gtest.h>

#include "platform/Font.h"
#include "platform/Numbers.h"
#include "platform/TextMesh.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

class BakedFontTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        // The base setup comes first, so the font is loaded into an engine that is ready. A failed
        // load stops here with its reason, before a test can use a null font.
        EngineTest::SetUp();
        const LoadResult loaded = Font::Load("fonts/DejaVuSans", font);
        ASSERT_TRUE(loaded) << loaded.ToString();
    }
    TextMesh* Label(const std::string& text)
    {
        auto* t = Node::Create("Label")->AddComponent<TextMesh>();
        t->SetFont(font);
        t->SetText(text);
        return t;
    }
    // A font pixel is a tenth of a world unit at character size 1.
    static constexpr float kUnit = 0.1f;
    std::shared_ptr<const Font> font;
};

TEST_F(BakedFontTest, HasEveryCharacterTheGameShowsWithItsAtlas)
{
    const std::string shown = "0123456789 \\+-:.,!?%()/…«»—"
                              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                              "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";
    // Glyphs are looked up by UTF-16 code unit, and each character in the list fits in a single
    // unit.
    for (char16_t unit : Utf8ToUtf16(shown)) {
        const Glyph* g = font->Find(unit);
        ASSERT_NE(g, nullptr) << "U+" << std::hex << static_cast<int>(unit);
        EXPECT_GT(g->advance, 0.0f);
    }
    ASSERT_NE(font->atlas, nullptr);
    EXPECT_GE(font->lineHeight, font->ascent);
    EXPECT_FLOAT_EQ(font->size, 32.0f);
}

TEST_F(BakedFontTest, GlyphRectanglesMatchTheirPixelsInTheAtlas)
{
    const float w = static_cast<float>(font->atlas->width());
    const float h = static_cast<float>(font->atlas->height());
    int covered = 0;
    for (const auto& [code, g] : font->glyphs) {
        // The uv rectangle is a fraction of the atlas, so multiplied by the atlas size it must
        // give the glyph's size in pixels again.
        EXPECT_NEAR(g.uv.width * w, g.size.x, 1e-3f) << static_cast<uint32_t>(code);
        EXPECT_NEAR(g.uv.height * h, g.size.y, 1e-3f) << static_cast<uint32_t>(code);
        EXPECT_GE(g.uv.x, 0.0f);
        EXPECT_LE(g.uv.xMax(), 1.0f);
        EXPECT_GE(g.uv.y, 0.0f);
        EXPECT_LE(g.uv.yMax(), 1.0f);
        // A glyph of zero width has no pixels to search and is left out of the count.
        if (g.size.x > 0.0f) {
            // Some pixel inside the rectangle is inked (rows counted from the bottom, as the atlas is loaded).
            bool inked = false;
            for (int y = static_cast<int>(g.uv.y * h); y < static_cast<int>(g.uv.yMax() * h) && !inked; ++y)
                for (int x = static_cast<int>(g.uv.x * w); x < static_cast<int>(g.uv.xMax() * w) && !inked; ++x)
                    inked = font->atlas->GetPixel(x, y).a > 0.5f;
            covered += inked;
        }
    }
    // Guards against a blank or misplaced atlas, where the rectangles could agree with the sizes
    // and yet hold no ink.
    EXPECT_GT(covered, 250);
}

TEST_F(BakedFontTest, TextBoundsGrowByOneAdvancePerCharacterInTheSameCall)
{
    for (const char* letter : {"A", "Ж", "…"}) {
        SCOPED_TRACE(letter);
        const Glyph* g = font->Find(Utf8ToUtf16(letter)[0]);
        ASSERT_NE(g, nullptr);
        TextMesh* text = Label(letter);
        const float one = text->bounds().size().x;
        // A single letter is as wide as its box, not as its advance. With three letters the pen
        // moves twice, so the width becomes one box plus two advances.
        EXPECT_NEAR(one, g->size.x * kUnit, 1e-4f);
        EXPECT_NEAR(text->bounds().size().y, g->size.y * kUnit, 1e-4f);
        text->SetText(std::string(letter) + letter + letter);
        EXPECT_NEAR(text->bounds().size().x, one + 2.0f * g->advance * kUnit, 1e-4f);
        EXPECT_NEAR(text->bounds().center.x, 0.0f, 1e-4f) << "centred on its node";
    }
}

TEST_F(BakedFontTest, LatinAndCyrillicLinesAreMeasuredFromTheFont)
{
    TextMesh* latin = Label("Hello");
    TextMesh* cyrillic = Label("Привет");
    // Moves the pen over every unit but the last, then measures from the left edge of the first
    // box to the right edge of the last. Writing i + 1 < size avoids the wrap-around of size - 1,
    // but front and back still need a string that is not empty.
    auto width = [&](const char* s) {
        float pen = 0.0f;
        const std::u16string units = Utf8ToUtf16(s);
        for (size_t i = 0; i + 1 < units.size(); ++i)
            pen += font->Find(units[i])->advance;
        const Glyph* first = font->Find(units.front());
        const Glyph* last = font->Find(units.back());
        return (pen + last->offset.x + last->size.x - first->offset.x) * kUnit;
    };
    EXPECT_NEAR(latin->bounds().size().x, width("Hello"), 1e-4f);
    EXPECT_NEAR(cyrillic->bounds().size().x, width("Привет"), 1e-4f);
    latin->SetText("Hello\nПривет");
    // The widest line sets the width of the whole text, and two lines must stand taller than one
    // line height.
    EXPECT_NEAR(latin->bounds().size().x, std::max(width("Hello"), width("Привет")), 1e-4f);
    EXPECT_GT(latin->bounds().size().y, font->lineHeight * kUnit);
}

TEST_F(BakedFontTest, TextIsLaidOutPerUtf16CodeUnit)
{
    // Outside the basic plane a character is two code units, each of which takes a box of its own.
    TextMesh* text = Label("\xF0\x9F\x98\x80");
    // Two code units with four vertices to a box give eight.
    EXPECT_EQ(text->mesh()->vertexCount(), 8);
}

} // namespace
