/*
 * Lays out text as positioned glyph quads. Parse collects glyphs into a word, PlaceWord puts
 * finished words on the current line, and finished lines go to the page. Each container shifts its
 * new content into its own coordinates as it is added, and since only glyphs store a position,
 * every later move walks down to them. Lines and words travel by unique_ptr between the pools,
 * Parse and the page, and the next Parse returns the old page to the pools before it draws from
 * them.
 */
#include "ui/TextParser.h"

#include <string>

#include "platform/Numbers.h"

namespace ui {

// Kerning narrows the quad and the texture strip alike, so the glyph is not stretched. Size 10 and
// kerning 0.6 with a cell at x 0.25, 0.125 wide, give a quad 6 wide and a strip 0.075 wide
// starting at 0.275.
TPChar::TPChar(float size, float kerning, Rect cell)
    : width(size * kerning), height(size), uvRect{cell.x + (cell.width - cell.width * kerning) / 2.0f, cell.y,
                                                  cell.width * kerning, cell.height}
{}

Vector3 TPChar::GetVertex(int corner) const
{
    const float w = width / 2.0f;
    const float h = height / 2.0f;
    switch (corner) {
    case 0:
        return Vector3(-w, -h, 0.0f) + shift;
    case 1:
        return Vector3(-w, h, 0.0f) + shift;
    case 2:
        return Vector3(w, h, 0.0f) + shift;
    case 3:
        return Vector3(w, -h, 0.0f) + shift;
    default:
        return Vector3(0.0f);
    }
}

// Uses the corner numbers of GetVertex, so the same number must be passed to both for one vertex.
Vector2 TPChar::GetUV(int corner) const
{
    const Rect& r = uvRect;
    switch (corner) {
    case 0:
        return Vector2(r.x, r.y - r.height);
    case 1:
        return Vector2(r.x, r.y);
    case 2:
        return Vector2(r.x + r.width, r.y);
    case 3:
        return Vector2(r.x + r.width, r.y - r.height);
    default:
        return Vector2(0.0f);
    }
}

void TPWord::SetOffset(Vector3 value)
{
    for (TPChar& c : chars)
        c.SetOffset(value);
}

void TPWord::AddChar(TPChar glyph)
{
    // The word's origin is its left edge and shift is a glyph's centre, hence the half width.
    // Glyphs 6 and 4 wide get centres at 3 and 8, and the word becomes 10 wide.
    glyph.SetOffset(Vector3(width + glyph.width / 2.0f, 0.0f, 0.0f));
    width += glyph.width;
    chars.push_back(glyph);
}

void TPWord::Clear()
{
    width = 0.0f;
    chars.clear();
}

void TPLine::SetOffset(Vector3 value)
{
    for (auto& w : words)
        w->SetOffset(value);
}

void TPLine::AddWord(std::unique_ptr<TPWord> word)
{
    if (words.empty()) {
        width += word->width;
    } else {
        word->SetOffset(Vector3(width + wordOffset, 0.0f, 0.0f));
        width += wordOffset + word->width;
    }
    words.push_back(std::move(word));
}

void TPLine::Clear(WordsPool& wordsPool)
{
    for (auto& w : words) {
        // Emptied before pooling, because GetWord hands a recycled word out as it is.
        w->Clear();
        wordsPool.push_back(std::move(w));
    }
    words.clear();
    width = 0.0f;
}

void TPPage::AddLine(std::unique_ptr<TPLine> line)
{
    // The height before this line is the distance down to it: with a lineOffset of 10, lines land
    // at 0, -10 and -20. The line must be complete by now, as words added later would miss this
    // shift.
    if (!lines.empty())
        line->SetOffset(Vector3(0.0f, -height, 0.0f));
    height += lineOffset;
    lines.push_back(std::move(line));
}

void TPPage::SetAnchor(int32_t anchor)
{
    // Three lines spaced 10 apart are raised by 5 for Top, 10 for Middle and 25 for Bottom; Middle
    // thus puts their centres at 10, 0 and -10.
    const float n = static_cast<float>(lines.size());
    const float l = lineOffset;
    float a = 0.0f;
    switch (anchor) {
    // Top lifts the block by half a line, so that a single line sits where Bottom puts it.
    case TextParser::Top:
        a = l / 2.0f;
        break;
    case TextParser::Middle:
        a = n * l / 2.0f - l / 2.0f;
        break;
    case TextParser::Bottom:
        a = n * l - l / 2.0f;
        break;
    default:
        break;
    }
    for (auto& line : lines)
        line->SetOffset(Vector3(0.0f, a, 0.0f));
}

void TPPage::SetAlignment(int32_t alignment)
{
    // Lines are built rightwards from x = 0, so Left needs no move. Each line shifts by its own
    // width: one 16 wide moves by -8 for Center and -16 for Right.
    for (auto& line : lines) {
        switch (alignment) {
        case TextParser::Center:
            line->SetOffset(Vector3(-line->width / 2.0f, 0.0f, 0.0f));
            break;
        case TextParser::Right:
            line->SetOffset(Vector3(-line->width, 0.0f, 0.0f));
            break;
        default:
            break;
        }
    }
}

void TPPage::Clear(LinesPool& linesPool, WordsPool& wordsPool)
{
    for (auto& line : lines) {
        line->Clear(wordsPool);
        linesPool.push_back(std::move(line));
    }
    lines.clear();
    height = 0.0f;
}

std::vector<TPChar> TPPage::characters() const
{
    std::vector<TPChar> out;
    CopyCharacters(out);
    return out;
}

void TPPage::CopyCharacters(std::vector<TPChar>& into) const
{
    into.clear();
    for (const auto& line : lines)
        for (const auto& word : line->words)
            into.insert(into.end(), word->chars.begin(), word->chars.end());
}

TextParser::TextParser(UIFont* font, bool wrapWords, Vector2 rect, float lineSpace, float spaceWidth, float fontSize)
    : font(font), rect(rect), wrapWords(wrapWords), fontSize(fontSize), lineSpace(lineSpace), spaceWidth(spaceWidth)
{}

std::unique_ptr<TPLine> TextParser::GetLine(float wordOffset)
{
    std::unique_ptr<TPLine> line;
    if (linesPool.empty()) {
        line = std::make_unique<TPLine>();
    } else {
        line = std::move(linesPool.front());
        linesPool.pop_front();
    }
    // Set on every path, since a recycled line still carries the gap of its earlier use.
    line->wordOffset = wordOffset;
    return line;
}

std::unique_ptr<TPWord> TextParser::GetWord()
{
    if (wordsPool.empty())
        return std::make_unique<TPWord>();
    std::unique_ptr<TPWord> word = std::move(wordsPool.front());
    wordsPool.pop_front();
    return word;
}

TPChar TextParser::GetChar(int32_t glyphIndex) const
{
    const UIFont& f = *font;
    const float cw = 1.0f / static_cast<float>(f.xCount);
    const float ch = 1.0f / static_cast<float>(f.yCount);
    // Truncating division, so that an index below the grid lands outside the texture rather than wrapping.
    const int32_t column = glyphIndex % f.xCount;
    const int32_t row = glyphIndex / f.xCount;
    // In a 16 by 16 grid, index 35 is column 3, row 2, giving x 0.1875 and a top edge of 0.875.
    const Rect cell{static_cast<float>(column) * cw, 1.0f - static_cast<float>(row) * ch, cw, ch};
    return TPChar(fontSize, f.GetKerning(glyphIndex), cell);
}

void TextParser::PlaceWord(std::unique_ptr<TPLine>& line, std::unique_ptr<TPWord> word)
{
    // The gap before the word is left out of the test, so a wrapped line may overshoot by one gap.
    if (wrapWords && !line->words.empty() && line->width + word->width > rect.x) {
        thePage.AddLine(std::move(line));
        line = GetLine(spaceWidth);
    }
    line->AddWord(std::move(word));
}

void TextParser::Parse(std::string_view text)
{
    // Cleared ahead of the font check, so that without a font the page ends up empty instead of
    // keeping the previous text.
    thePage.Clear(linesPool, wordsPool);
    thePage.lineOffset = lineSpace;
    const UIFont* f = font.get();
    if (!f)
        return;

    std::unique_ptr<TPLine> line = GetLine(spaceWidth);
    std::unique_ptr<TPWord> word = GetWord();
    for (char16_t c : platform::Utf8ToUtf16(text)) {
        if (c == SPACE) {
            PlaceWord(line, std::move(word));
            word = GetWord();
        } else if (c == EOL) {
            // An empty word is added too and the line is closed regardless, so "A##B" gives three
            // lines with a blank one in the middle.
            line->AddWord(std::move(word));
            thePage.AddLine(std::move(line));
            line = GetLine(spaceWidth);
            word = GetWord();
        } else {
            word->AddChar(GetChar(f->GlyphIndex(static_cast<int32_t>(c))));
        }
    }
    // An empty last word is dropped and a line without words is not added, so "A#" stays a single
    // line.
    if (word->width > 0.0f)
        PlaceWord(line, std::move(word));
    if (!line->words.empty())
        thePage.AddLine(std::move(line));

    // What is left over goes back to the pools, so that no line or word is lost to a layout.
    if (word) {
        word->Clear();
        wordsPool.push_back(std::move(word));
    }
    // Null if the page took it. Otherwise it has no words and no width, so it can be pooled
    // without a Clear.
    if (line)
        linesPool.push_back(std::move(line));
}

float TextParser::GetTextWidth(std::string_view text, const UIFont& font, float fontSize, float spaceWidth)
{
    float width = 0.0f;
    // Adds the same kerning times size that GetChar gives a glyph: two glyphs of kerning 0.6 at
    // size 10 around a space of 1 make 13. A single trailing space counts here, while Parse gives
    // it no gap.
    for (char16_t c : platform::Utf8ToUtf16(text))
        width += c == SPACE ? spaceWidth : font.GetKerning(font.GlyphIndex(static_cast<int32_t>(c))) * fontSize;
    return width;
}

} // namespace ui
