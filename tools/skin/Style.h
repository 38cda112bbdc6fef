#pragma once

// The one look of the skin: its palette and the few ways a shape is painted. Every control and icon goes through
// these, so a change of palette or of the outline weight changes the whole interface at once.

#include "tools/skin/Canvas.h"
#include "tools/skin/Shapes.h"

namespace skin {

// Pixels per interface unit: the skin is drawn at twice the 640-unit-high interface, so that it stays sharp on a
// 1080-pixel display and is only halved on a 640-pixel one.
inline constexpr int kScale = 2;

struct Palette
{
    Rgba ink;   // every outline
    Rgba night; // the deepest panel face
    Rgba navy;  // panel faces
    Rgba navyLight;
    Rgba steel; // button faces
    Rgba steelLight;
    Rgba brassLight; // frames and trims
    Rgba brass;
    Rgba brassDark;
    Rgba teal; // selection and progress
    Rgba tealDark;
    Rgba crimson; // danger and the negative
    Rgba crimsonDark;
    Rgba parchment; // scrolls and maps
    Rgba parchmentDark;
    Rgba grey; // disabled
    Rgba greyDark;
    Rgba gold; // coins
    Rgba goldDark;
    Rgba cream; // the glyphs on buttons
    Rgba creamDark;
};

const Palette& Colors();

// A shape's distances sampled once at every pixel centre of a canvas and a margin around it, so that the several
// layers of a glyph (shadow, outline, body, rims) read one evaluation.
class Field
{
public:
    Field(const Canvas& c, const Sdf& shape, int margin = 8);
    // Clamped to the sampled area.
    float At(int x, int y) const;

private:
    int w;
    int h;
    int m;
    std::vector<float> d;
};

// A cartoon glyph: a soft drop shadow, a dark outline of the given width, the body in a top-to-bottom gradient
// between y0 and y1, a light rim on its upper edges and a shade on its lower ones.
struct GlyphPaint
{
    Rgba top;
    Rgba bottom;
    float y0 = 0.0f;
    float y1 = 128.0f;
    float outline = 3.0f; // pixels
    int rim = 3;          // width of the light and dark rims, whole pixels
    bool shadow = true;
};
void Glyph(Canvas& c, const Sdf& shape, const GlyphPaint& paint);
// The same with the usual gradient over a 128-pixel icon, from light to base colour.
void Glyph(Canvas& c, const Sdf& shape, Rgba light, Rgba base);
// A detail drawn inside a glyph, without outline or shadow.
void Detail(Canvas& c, const Sdf& shape, Rgba color, float opacity = 1.0f);
// A thin light line along the upper edges of a shape, inside it.
void Rim(Canvas& c, const Sdf& shape, float width, Rgba color);

// Half the size, each pixel the mean of four: icons that are shown small are drawn at double size and reduced.
Canvas Downsample(const Canvas& c);

} // namespace skin
