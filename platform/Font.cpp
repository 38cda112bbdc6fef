/*
 * Reads a baked font asset into a Font and looks its glyphs up by code point. Load goes from the
 * parsed JSON through FontAsset, a plain mirror of the file, to a new Font that the caller sees
 * only once it is complete. Fallback serves a font that needs no asset.
 */
#include "platform/Font.h"

#include "platform/Json.h"
#include "platform/Resources.h"

namespace platform {

namespace {

// The font asset as fontbake writes it.
struct GlyphAsset
{
    uint32_t code = 0;
    float u = 0.0f;
    float v = 0.0f;
    float uw = 0.0f;
    float vh = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float advance = 0.0f;

    // The strings are the JSON keys. A member that is not visited here is not read from the file.
    template <class V> void fields(V& visit)
    {
        visit("code", code);
        visit("u", u);
        visit("v", v);
        visit("uw", uw);
        visit("vh", vh);
        visit("w", w);
        visit("h", h);
        visit("x", x);
        visit("y", y);
        visit("advance", advance);
    }
};

struct FontAsset
{
    float size = 0.0f;
    float lineHeight = 0.0f;
    float ascent = 0.0f;
    std::string atlas;
    std::vector<GlyphAsset> glyphs;

    template <class V> void fields(V& visit)
    {
        visit("size", size);
        visit("lineHeight", lineHeight);
        visit("ascent", ascent);
        visit("atlas", atlas);
        visit("glyphs", glyphs);
    }
};

} // namespace

const Glyph* Font::Find(char32_t codePoint) const
{
    // A code point the font lacks gives null, so callers must test the result.
    auto it = glyphs.find(codePoint);
    return it == glyphs.end() ? nullptr : &it->second;
}

std::shared_ptr<const Font> Font::Fallback()
{
    // Built on the first call and shared from then on. Its glyph map stays empty, so Find returns
    // null for each code point.
    static const std::shared_ptr<const Font> fallback = [] {
        auto f = std::make_shared<Font>();
        f->name = "Fallback";
        f->size = 32.0f;
        f->lineHeight = 40.0f;
        f->ascent = 30.0f;
        return std::shared_ptr<const Font>(f);
    }();
    return fallback;
}

LoadResult Font::Load(const std::string& name, std::shared_ptr<const Font>& font)
{
    // Cleared first, so that each early return below leaves the caller with no font.
    font.reset();
    std::shared_ptr<const json::Document> table;
    if (LoadResult loaded = Resources::LoadJson(name, table); !loaded)
        return loaded;
    FontAsset asset;
    if (LoadResult read = json::ReadValue(table->root(), asset, name, json::ReadOptions::Authored({"atlas"})); !read)
        return read;
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(asset.size > 0.0f))
        return LoadError{name, "size", "must be above 0"};
    auto f = std::make_shared<Font>();
    f->name = name;
    f->size = asset.size;
    f->lineHeight = asset.lineHeight;
    f->ascent = asset.ascent;
    for (const GlyphAsset& g : asset.glyphs) {
        Glyph glyph;
        glyph.uv = Rect{g.u, g.v, g.uw, g.vh};
        glyph.size = Vector2(g.w, g.h);
        glyph.offset = Vector2(g.x, g.y);
        glyph.advance = g.advance;
        // When a code is listed twice, the later entry wins.
        f->glyphs[static_cast<char32_t>(g.code)] = glyph;
    }
    if (!asset.atlas.empty())
        f->atlas = Resources::LoadTexture(asset.atlas);
    font = std::move(f);
    return {};
}

} // namespace platform
