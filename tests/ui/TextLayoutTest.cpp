#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Numbers.h"
#include "tests/support/EngineFixture.h"
#include "ui/TextParser.h"
#include "ui/UIFont.h"

using namespace ui;
using platform::Node;

namespace {

class TextLayoutTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        font = Node::Create("font")->AddComponent<UIFont>();
    }

    // Glyphs 10 high and, at the default advance, 10 wide; gaps of 1; lines 10 apart; no wrapping.
    TextParser Parser(bool wrap = false, float wrapWidth = 0.0f, float size = 10.0f)
    {
        return TextParser(font, wrap, Vector2(wrapWidth, 0.0f), 10.0f, 1.0f, size);
    }

    UIFont* font = nullptr;
};

std::string Number(float v)
{
    return platform::FormatFloat(v);
}

// "W<line width>:" then "[<left edge of the word's first glyph>,<word width>]" per word ("-" for an empty word),
// lines joined by " / ".
std::string Describe(const TPPage& page)
{
    std::string out;
    for (const auto& line : page.lines) {
        if (!out.empty())
            out += " / ";
        out += "W" + Number(line->width) + ":";
        for (const auto& word : line->words) {
            const std::string left =
                word->chars.empty() ? "-" : Number(word->chars.front().shift.x - word->chars.front().width / 2.0f);
            out += "[" + left + "," + Number(word->width) + "]";
        }
    }
    return out;
}

TEST_F(TextLayoutTest, SpacesEndWordsAndHashBreaksLines)
{
    struct Case
    {
        const char* text;
        const char* page;
    } cases[] = {
        {"", ""},
        {"ab", "W20:[0,20]"},
        {"ab ", "W20:[0,20]"},
        {" ab", "W21:[-,0][1,20]"},
        {"a  b", "W22:[0,10][-,0][12,10]"},
        {"a b ", "W21:[0,10][11,10]"},
        {" ", "W0:[-,0]"},
        {"ab#", "W20:[0,20]"},
        {"ab##", "W20:[0,20] / W0:[-,0]"},
        {"#ab", "W0:[-,0] / W20:[0,20]"},
        {"a #b", "W11:[0,10][-,0] / W10:[0,10]"},
        // Only "#" breaks a line: a newline or a tab is a glyph like any other.
        {"a\nb\tc", "W50:[0,50]"},
    };
    TextParser parser = Parser();
    for (const Case& c : cases) {
        parser.Parse(c.text);
        EXPECT_EQ(Describe(parser.page()), c.page) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(parser.page().height, 10.0f * static_cast<float>(parser.page().lines.size())) << c.text;
    }
}

TEST_F(TextLayoutTest, LinesStepDownByTheLineSpaceAndGlyphsSitOnTheirCentres)
{
    TextParser parser = Parser();
    parser.lineSpace = 12.0f;
    parser.Parse("ab#c#d");
    const std::vector<TPChar> glyphs = parser.page().characters();
    ASSERT_EQ(glyphs.size(), 4u);
    const float expected[][2] = {{5, 0}, {15, 0}, {5, -12}, {5, -24}};
    for (size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_FLOAT_EQ(glyphs[i].shift.x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(glyphs[i].shift.y, expected[i][1]) << i;
    }
    EXPECT_FLOAT_EQ(parser.page().height, 36.0f);
    EXPECT_FLOAT_EQ(parser.page().lineOffset, 12.0f);
}

TEST_F(TextLayoutTest, WrappingMovesWholeWordsAndLeavesTheGapOutOfTheTest)
{
    // Glyphs 4 wide, so every letter below is a word of width 4.
    struct Case
    {
        float wrapWidth;
        const char* text;
        const char* page;
    } cases[] = {
        // 4 + 4 <= 10 fits (line width 9); 9 + 4 > 10 starts a new line.
        {10.0f, "a b c", "W9:[0,4][5,4] / W4:[0,4]"},
        // The gap is not counted, so the line may end one gap wider than the box.
        {8.0f, "a b", "W9:[0,4][5,4]"},
        // A word wider than the box stays on its line and overflows; the next one moves on.
        {10.0f, "abc d", "W12:[0,12] / W4:[0,4]"},
        {10.0f, "d abc", "W4:[0,4] / W12:[0,12]"},
        // The word before "#" is never wrapped.
        {5.0f, "a b#c", "W9:[0,4][5,4] / W4:[0,4]"},
        // A box of width 0 puts every word after the first of a line on a line of its own.
        {0.0f, "a b c", "W4:[0,4] / W4:[0,4] / W4:[0,4]"},
        // Empty words are placed too and can be wrapped on their own.
        {4.0f, "a  b", "W5:[0,4][-,0] / W4:[0,4]"},
    };
    for (const Case& c : cases) {
        TextParser parser = Parser(true, c.wrapWidth, 4.0f);
        parser.Parse(c.text);
        EXPECT_EQ(Describe(parser.page()), c.page) << '"' << c.text << "\" in " << c.wrapWidth;
    }
    TextParser unwrapped = Parser(false, 0.0f, 4.0f);
    unwrapped.Parse("a b c");
    EXPECT_EQ(Describe(unwrapped.page()), "W14:[0,4][5,4][10,4]");
}

TEST_F(TextLayoutTest, AnchorPlacesTheBlockVertically)
{
    // The centre y of the first and of the last line's glyphs, lines 10 apart.
    struct Case
    {
        int32_t anchor;
        const char* text;
        float first;
        float last;
    } cases[] = {
        {TextParser::Top, "a", 5, 5},         {TextParser::Bottom, "a", 5, 5},
        {TextParser::Middle, "a", 0, 0},      {TextParser::Top, "a#b#c", 5, -15},
        {TextParser::Middle, "a#b", 5, -5},   {TextParser::Middle, "a#b#c", 10, -10},
        {TextParser::Bottom, "a#b#c", 25, 5}, {7, "a#b", 0, -10},
    };
    TextParser parser = Parser();
    for (const Case& c : cases) {
        parser.Parse(c.text);
        parser.page().SetAnchor(c.anchor);
        const std::vector<TPChar> glyphs = parser.page().characters();
        ASSERT_FALSE(glyphs.empty());
        EXPECT_FLOAT_EQ(glyphs.front().shift.y, c.first) << c.anchor << " " << c.text;
        EXPECT_FLOAT_EQ(glyphs.back().shift.y, c.last) << c.anchor << " " << c.text;
    }
}

TEST_F(TextLayoutTest, AlignmentPlacesEachLineOnItsOwn)
{
    // Left and right edges of each line's glyphs for lines of width 10 and 21.
    struct Case
    {
        int32_t alignment;
        float firstLeft, firstRight, secondLeft, secondRight;
    } cases[] = {
        {TextParser::Left, 0, 10, 0, 21},
        {TextParser::Center, -5, 5, -10.5f, 10.5f},
        {TextParser::Right, -10, 0, -21, 0},
        {9, 0, 10, 0, 21},
    };
    TextParser parser = Parser();
    for (const Case& c : cases) {
        parser.Parse("a#b c");
        parser.page().SetAnchor(TextParser::Top);
        parser.page().SetAlignment(c.alignment);
        const std::vector<TPChar> g = parser.page().characters();
        ASSERT_EQ(g.size(), 3u);
        EXPECT_FLOAT_EQ(g[0].GetVertex(0).x, c.firstLeft) << c.alignment;
        EXPECT_FLOAT_EQ(g[0].GetVertex(2).x, c.firstRight) << c.alignment;
        EXPECT_FLOAT_EQ(g[1].GetVertex(0).x, c.secondLeft) << c.alignment;
        EXPECT_FLOAT_EQ(g[2].GetVertex(2).x, c.secondRight) << c.alignment;
    }
}

TEST_F(TextLayoutTest, GlyphIsCutFromItsGridCellAndCentredByItsAdvance)
{
    font->xCount = 16;
    font->yCount = 8;
    font->offset = 0;
    font->perCharacterKerning = {{21, 0.5f}};
    TextParser parser = Parser();
    parser.Parse(std::string{static_cast<char>(20), static_cast<char>(21)});
    const std::vector<TPChar> g = parser.page().characters();
    ASSERT_EQ(g.size(), 2u);

    // Index 20 is column 4 of row 1: the cell's top edge lies one row below the top of the texture.
    const float cw = 1.0f / 16.0f;
    const float ch = 1.0f / 8.0f;
    EXPECT_FLOAT_EQ(g[0].uvRect.x, 4 * cw);
    EXPECT_FLOAT_EQ(g[0].uvRect.y, 1.0f - ch);
    EXPECT_FLOAT_EQ(g[0].width, 10.0f);
    EXPECT_FLOAT_EQ(g[0].height, 10.0f);
    const Vector2 uv[] = {{4 * cw, 1 - 2 * ch}, {4 * cw, 1 - ch}, {5 * cw, 1 - ch}, {5 * cw, 1 - 2 * ch}};
    const Vector3 corner[] = {{0, -5, 0}, {0, 5, 0}, {10, 5, 0}, {10, -5, 0}};
    for (int j = 0; j < 4; ++j) {
        EXPECT_FLOAT_EQ(g[0].GetUV(j).x, uv[j].x) << j;
        EXPECT_FLOAT_EQ(g[0].GetUV(j).y, uv[j].y) << j;
        EXPECT_FLOAT_EQ(g[0].GetVertex(j).x, corner[j].x) << j;
        EXPECT_FLOAT_EQ(g[0].GetVertex(j).y, corner[j].y) << j;
    }
    EXPECT_EQ(g[0].GetVertex(4), Vector3(0.0f));
    EXPECT_EQ(g[0].GetUV(-1), Vector2(0.0f));

    // Half the advance: half as wide, and the strip is the middle half of its cell.
    EXPECT_FLOAT_EQ(g[1].width, 5.0f);
    EXPECT_FLOAT_EQ(g[1].uvRect.x, 5 * cw + cw / 4);
    EXPECT_FLOAT_EQ(g[1].uvRect.x + g[1].uvRect.width, 5 * cw + 3 * cw / 4);
    EXPECT_FLOAT_EQ(g[1].shift.x, 12.5f);
}

TEST_F(TextLayoutTest, KerningOverridesAreKeyedByCharacterAndTheFirstOneWins)
{
    font->offset = 32;
    font->kerning = 0.75f;
    font->perCharacterKerning = {{'A', 0.5f}, {'B', 0.25f}, {'A', 2.0f}};
    EXPECT_FLOAT_EQ(font->GetKerning('A' - 32), 0.5f);
    EXPECT_FLOAT_EQ(font->GetKerning('B' - 32), 0.25f);
    EXPECT_FLOAT_EQ(font->GetKerning('C' - 32), 0.75f);
    EXPECT_FLOAT_EQ(font->GetKerning('A'), 0.75f); // an index, not a code
    EXPECT_FLOAT_EQ(TextParser::GetTextWidth("AB C", *font, 10.0f, 2.0f), 5.0f + 2.5f + 2.0f + 7.5f);
    // "#" is a glyph to the width, and nothing wraps.
    EXPECT_FLOAT_EQ(TextParser::GetTextWidth("C#C", *font, 10.0f, 2.0f), 22.5f);
}

TEST_F(TextLayoutTest, CyrillicLaysOutOneGlyphPerLetterInAGridThatHoldsIt)
{
    font->xCount = 32;
    font->yCount = 35;
    TextParser parser = Parser(true, 30.0f);
    parser.Parse("Ёж и щука");
    EXPECT_EQ(Describe(parser.page()), "W31:[0,20][21,10] / W40:[0,40]");
    const std::vector<TPChar> g = parser.page().characters();
    ASSERT_EQ(g.size(), 7u);
    // Ё is U+0401 = 32 * 32 + 1 and ж U+0436 = 33 * 32 + 22.
    EXPECT_FLOAT_EQ(g[0].uvRect.x, 1.0f / 32.0f);
    EXPECT_FLOAT_EQ(g[0].uvRect.y, 1.0f - 32.0f / 35.0f);
    EXPECT_FLOAT_EQ(g[1].uvRect.x, 22.0f / 32.0f);
    EXPECT_FLOAT_EQ(g[1].uvRect.y, 1.0f - 33.0f / 35.0f);
    for (const TPChar& c : g) {
        EXPECT_GE(c.GetUV(0).y, -1e-6f);
        EXPECT_LE(c.GetUV(2).x, 1.0f);
    }
}

TEST_F(TextLayoutTest, CodesBeyondTheGridUseTheirRemappedCellOrFallOutside)
{
    font->xCount = 32;
    font->yCount = 35;
    font->remappedCharacters = {{0x2026, 0x85}};
    font->perCharacterKerning = {{0x85, 0.5f}};
    EXPECT_EQ(font->GlyphIndex(0x2026), 0x85);
    EXPECT_EQ(font->GlyphIndex('a'), 'a');
    EXPECT_EQ(font->GlyphIndex(0x2014), 0x2014);
    // Inside the grid a code is its own cell even when a remap names it.
    font->remappedCharacters.push_back({'a', 0});
    EXPECT_EQ(font->GlyphIndex('a'), 'a');

    TextParser parser = Parser();
    parser.Parse("…—");
    const std::vector<TPChar> g = parser.page().characters();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_FLOAT_EQ(g[0].width, 5.0f);
    EXPECT_FLOAT_EQ(g[0].uvRect.y, 1.0f - 4.0f / 35.0f);
    // Without a remap the strip lies below the texture; the glyph is laid out all the same.
    EXPECT_LT(g[1].uvRect.y, 0.0f);
    EXPECT_FLOAT_EQ(g[1].shift.x, 10.0f);
    EXPECT_FLOAT_EQ(TextParser::GetTextWidth("…", *font, 10.0f, 1.0f), 5.0f);
}

TEST_F(TextLayoutTest, RelayoutReusesLinesAndWordsIncludingTheLeftOverOnes)
{
    TextParser parser = Parser();
    const auto owned = [&] {
        size_t words = parser.idleWords();
        for (const auto& line : parser.page().lines)
            words += line->words.size();
        return std::pair(parser.idleLines() + parser.page().lines.size(), words);
    };
    // The trailing space leaves a word taken and unused, the trailing "#" a line: both go back to the pools.
    parser.Parse("ab cd #");
    EXPECT_EQ(parser.idleWords(), 1u);
    EXPECT_EQ(parser.idleLines(), 1u);
    const auto first = owned();
    EXPECT_EQ(first, (std::pair<size_t, size_t>(2, 4)));
    for (const char* text : {"x y #", "", "abc d#", "ab cd #"}) {
        parser.Parse(text);
        EXPECT_EQ(owned(), first) << text;
    }
    // First in, first out: the idle line comes out before the one the page gives back.
    const TPLine* shown = parser.page().lines.front().get();
    parser.Parse("a#b");
    ASSERT_EQ(parser.page().lines.size(), 2u);
    EXPECT_NE(parser.page().lines[0].get(), shown);
    EXPECT_EQ(parser.page().lines[1].get(), shown);
}

TEST_F(TextLayoutTest, AbsentFontLaysOutNothing)
{
    TextParser parser(nullptr, false, Vector2(0.0f), 10.0f, 1.0f, 10.0f);
    parser.Parse("ab");
    EXPECT_TRUE(parser.page().lines.empty());
    EXPECT_FLOAT_EQ(parser.page().height, 0.0f);
}

} // namespace
