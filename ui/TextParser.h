#pragma once

// Text layout in a bitmap font: a string becomes a page of lines of words of glyph quads, then the block is placed
// by an anchor and each line by an alignment.
//
// Words are separated by spaces and "#" breaks a line; nothing else is special (a newline is an ordinary glyph).
// Every space ends a word, even an empty one, and each word after the first of a line costs one gap, so runs of
// spaces widen the gap and a leading space indents. With wrapping, a word starts a new line when the line's width
// plus the word's (the gap left out) would exceed the wrap width; a word is never split, and the word before a "#"
// is never wrapped. Line n has its glyph centres at y = -n * lineSpace before the anchor moves the block.
//
// Positions accumulate: call Parse, then SetAnchor, then SetAlignment, once each, then read the glyphs.
// Lines and words are recycled first in, first out through the parser's two pools, so laying out texts of a similar
// shape again makes no new ones. Units are the owning renderer's; texture coordinates have v up, row 0 of the grid
// being the top of the texture.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Maths.h"
#include "platform/Object.h"
#include "ui/UIFont.h"

namespace ui {

using platform::Rect;
using platform::Vector2;
using platform::Vector3;

struct TPChar
{
    float width = 0.0f;
    float height = 0.0f;
    Rect uvRect;         // y is the strip's top edge; the strip reaches down to y - height
    Vector3 shift{0.0f}; // the quad's centre
    static constexpr std::array<int32_t, 6> triangles = {0, 1, 2, 2, 3, 0};

    TPChar() = default;
    // A glyph of height size and width size * kerning, cut from the middle of the grid cell.
    TPChar(float size, float kerning, Rect cell);
    void SetOffset(Vector3 value) { shift += value; }
    // Corners 0 bottom left, 1 top left, 2 top right, 3 bottom right; any other corner is the zero vector.
    Vector3 GetVertex(int corner) const;
    Vector2 GetUV(int corner) const;
};

struct TPWord
{
    std::vector<TPChar> chars;
    float width = 0.0f;

    float height() const { return chars.empty() ? 0.0f : chars.front().height; }
    void SetOffset(Vector3 value);
    void AddChar(TPChar glyph);
    void Clear();
};

using WordsPool = std::deque<std::unique_ptr<TPWord>>;

struct TPLine
{
    float wordOffset = 0.0f; // the gap between two words
    std::vector<std::unique_ptr<TPWord>> words;
    float width = 0.0f;

    void SetOffset(Vector3 value);
    void AddWord(std::unique_ptr<TPWord> word);
    // Its words go back to the pool, emptied.
    void Clear(WordsPool& wordsPool);
};

using LinesPool = std::deque<std::unique_ptr<TPLine>>;

struct TPPage
{
    float lineOffset = 0.0f;
    std::vector<std::unique_ptr<TPLine>> lines;
    float height = 0.0f;

    void AddLine(std::unique_ptr<TPLine> line);
    void SetAnchor(int32_t anchor);
    void SetAlignment(int32_t alignment);
    // Lines and their words go back to the pools, emptied, in page order.
    void Clear(LinesPool& linesPool, WordsPool& wordsPool);
    // Copies of all glyphs, line by line, word by word.
    std::vector<TPChar> characters() const;
    // The same into a list that keeps its storage between calls.
    void CopyCharacters(std::vector<TPChar>& into) const;
};

class TextParser
{
public:
    enum Anchor : int32_t
    {
        Top = 0,
        Middle = 1,
        Bottom = 2
    };
    enum Alignment : int32_t
    {
        Left = 0,
        Center = 1,
        Right = 2
    };

    platform::Ref<UIFont> font;
    Vector2 rect{0.0f}; // x is the wrap width; y takes no part
    bool wrapWords = false;
    float fontSize = 10.0f;
    float lineSpace = 10.0f;
    float spaceWidth = 1.0f;

    TextParser(UIFont* font, bool wrapWords, Vector2 rect, float lineSpace, float spaceWidth, float fontSize);
    TextParser(const TextParser&) = delete;
    TextParser& operator=(const TextParser&) = delete;

    // UTF-8 text, laid out per UTF-16 code unit, replacing the page. Needs a font once the text has a glyph.
    void Parse(std::string_view text);
    TPPage& page() { return thePage; }
    const TPPage& page() const { return thePage; }

    // The width of the text as one line, without wrapping; "#" counts as a glyph here.
    static float GetTextWidth(std::string_view text, const UIFont& font, float fontSize, float spaceWidth);

    size_t idleLines() const { return linesPool.size(); }
    size_t idleWords() const { return wordsPool.size(); }

private:
    static constexpr char16_t SPACE = 32;
    static constexpr char16_t EOL = 35; // "#"

    std::unique_ptr<TPLine> GetLine(float wordOffset);
    std::unique_ptr<TPWord> GetWord();
    TPChar GetChar(int32_t glyphIndex) const;
    void PlaceWord(std::unique_ptr<TPLine>& line, std::unique_ptr<TPWord> word);

    TPPage thePage;
    LinesPool linesPool;
    WordsPool wordsPool;
};

} // namespace ui
