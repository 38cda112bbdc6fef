/*
 * Holds the shared palette and paints shapes onto canvases. Glyph samples its shape once into a
 * Field, then lays shadow, outline, body and rims over one another from those stored distances,
 * turning them into soft edges through Coverage. Detail and Rim skip the Field and hand the shape
 * straight to the canvas.
 */
#include "tools/skin/Style.h"

#include <algorithm>

namespace skin {

const Palette& Colors()
{
    // Built once, on the first call. The initialisers must keep the order in which Palette
    // declares its members.
    static const Palette p{
        .ink = Hex("#120e0b"),
        .night = Hex("#111923"),
        .navy = Hex("#1b2738"),
        .navyLight = Hex("#2c3f58"),
        .steel = Hex("#3d5f86"),
        .steelLight = Hex("#7aa0c8"),
        .brassLight = Hex("#f6dd96"),
        .brass = Hex("#cf9f4a"),
        .brassDark = Hex("#7a531c"),
        .teal = Hex("#3fc4ae"),
        .tealDark = Hex("#176a61"),
        .crimson = Hex("#d0483d"),
        .crimsonDark = Hex("#6b1c17"),
        .parchment = Hex("#efe0b8"),
        .parchmentDark = Hex("#c2a469"),
        .grey = Hex("#8a8f96"),
        .greyDark = Hex("#464a51"),
        .gold = Hex("#ffd453"),
        .goldDark = Hex("#c27c12"),
        .cream = Hex("#fbf1d4"),
        .creamDark = Hex("#d2b370"),
    };
    return p;
}

Field::Field(const Canvas& c, const Sdf& shape, int margin)
    : w(c.width() + 2 * margin), h(c.height() + 2 * margin), m(margin),
      d(static_cast<size_t>(w) * static_cast<size_t>(h))
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                shape({static_cast<float>(x - m) + 0.5f, static_cast<float>(y - m) + 0.5f});
}

float Field::At(int x, int y) const
{
    // Reads beyond the margin repeat the nearest edge sample, so shifted lookups stay in bounds.
    const int fx = std::clamp(x + m, 0, w - 1);
    const int fy = std::clamp(y + m, 0, h - 1);
    return d[static_cast<size_t>(fy) * static_cast<size_t>(w) + static_cast<size_t>(fx)];
}

namespace {
float Coverage(float distance)
{
    // A one-pixel ramp centred on the edge: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
    return Clamp(0.5f - distance, 0.0f, 1.0f);
}
} // namespace

void Glyph(Canvas& c, const Sdf& shape, const GlyphPaint& paint)
{
    const Field f(c, shape);
    const float o = paint.outline;
    const int r = paint.rim;
    // Reading three rows higher drops the shadow three pixels, and the ramp blurs its edge over
    // five. It goes first so that the later layers cover it.
    if (paint.shadow)
        c.Cover([&](int x, int y) { return 1.0f - SmoothStep(-2.5f, 2.5f, f.At(x, y - 3) - o); },
                Solid(Rgba{0.0f, 0.0f, 0.0f, 0.45f}));
    c.Cover([&](int x, int y) { return Coverage(f.At(x, y) - o); }, Solid(Colors().ink));
    c.Cover([&](int x, int y) { return Coverage(f.At(x, y)); }, Vertical(paint.y0, paint.top, paint.y1, paint.bottom));
    // This is the shape minus its own copy moved down r pixels, which leaves a strip along the
    // upper edges; the next layer reverses the shift for the lower ones.
    c.Cover([&](int x, int y) { return Coverage(std::max(f.At(x, y), -f.At(x, y - r))); },
            Solid(Rgba{1.0f, 1.0f, 1.0f, 0.38f}));
    c.Cover([&](int x, int y) { return Coverage(std::max(f.At(x, y), -f.At(x, y + r))); },
            Solid(Rgba{0.0f, 0.0f, 0.0f, 0.22f}));
}

void Glyph(Canvas& c, const Sdf& shape, Rgba light, Rgba base)
{
    Glyph(c, shape, GlyphPaint{light, base, 12.0f, 116.0f});
}

void Detail(Canvas& c, const Sdf& shape, Rgba color, float opacity)
{
    c.Fill(shape, Solid(color), opacity);
}

void Rim(Canvas& c, const Sdf& shape, float width, Rgba color)
{
    c.Fill(Subtract(shape, Translate(shape, {0.0f, width})), Solid(color));
}

Canvas Downsample(const Canvas& c)
{
    // Integer halving drops the last column or row of an odd size: a width of 5 gives 2.
    Canvas out(c.width() / 2, c.height() / 2);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const Rgba& a = c.At(2 * x, 2 * y);
            const Rgba& b = c.At(2 * x + 1, 2 * y);
            const Rgba& d = c.At(2 * x, 2 * y + 1);
            const Rgba& e = c.At(2 * x + 1, 2 * y + 1);
            out.At(x, y) = {(a.r + b.r + d.r + e.r) * 0.25f, (a.g + b.g + d.g + e.g) * 0.25f,
                            (a.b + b.b + d.b + e.b) * 0.25f, (a.a + b.a + d.a + e.a) * 0.25f};
        }
    return out;
}

} // namespace skin
