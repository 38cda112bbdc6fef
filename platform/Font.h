#pragma once

// Bitmap fonts: a glyph atlas and per-code-point metrics.

#include <map>
#include <memory>
#include <string>

#include "platform/LoadResult.h"
#include "platform/Maths.h"
#include "platform/Render.h"

namespace platform {

struct Glyph
{
    Rect uv;              // atlas rectangle in [0, 1], from the bottom-left
    Vector2 size{0.0f};   // quad size in font units
    Vector2 offset{0.0f}; // from the pen position to the quad's bottom-left
    float advance = 0.0f;
};

class Font
{
public:
    std::string name;
    float size = 32.0f; // the size the metrics are given for
    float lineHeight = 40.0f;
    float ascent = 30.0f;
    std::map<char32_t, Glyph> glyphs;
    std::shared_ptr<Texture2D> atlas;

    const Glyph* Find(char32_t codePoint) const;
    // A font whose every glyph is a box of fixed advance, for tests and when no font asset exists.
    static std::shared_ptr<const Font> Fallback();
    // "fonts/DejaVuSans" reads assets/fonts/DejaVuSans.json (every member required but the atlas) and its atlas
    // PNG. A missing or broken font fails naming the asset and the field, and leaves font empty.
    static LoadResult Load(const std::string& name, std::shared_ptr<const Font>& font);
};

} // namespace platform
