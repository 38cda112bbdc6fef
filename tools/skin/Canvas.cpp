/*
 * Provides the colour arithmetic, the paints and the pixel surface with which sprites are drawn. A
 * shape or coverage function decides how much of a pixel is touched, a paint gives its straight
 * colour, and the blend step multiplies the two into a premultiplied pixel. Later calls lie over
 * earlier ones, so call order is layer order. The division by alpha happens once, when the bytes
 * are read out.
 */
#include "tools/skin/Canvas.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace skin {

float Dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}

float Length(Vec2 v)
{
    return std::sqrt(Dot(v, v));
}

float Clamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

float Mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

// The edges must differ, as their distance is the divisor. They may be given in descending order
// for a falling ramp: from 154 to 104, the value 129 gives t = -25 / -50 = 0.5.
float SmoothStep(float edge0, float edge1, float v)
{
    const float t = Clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A Taylor series on [-pi/2, pi/2] after reduction: libm's sine may differ between builds in the last bit.
float Sin(float radians)
{
    double x = radians;
    const double twoPi = 6.283185307179586;
    // Finds the nearest whole number of turns; the cast truncates towards zero, hence the half
    // with the sign of x. For 5 radians this is 1, leaving about -1.283.
    const double k = static_cast<double>(static_cast<long long>(x / twoPi + (x >= 0 ? 0.5 : -0.5)));
    x -= k * twoPi;
    // Mirrors the outer quarters inwards, where the sine is the same and the series converges
    // fast: 2 becomes about 1.1416.
    if (x > 1.5707963267948966)
        x = 3.141592653589793 - x;
    else if (x < -1.5707963267948966)
        x = -3.141592653589793 - x;
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n < 10; ++n) {
        // Each term comes from the one before, so no factorial is needed: the divisors are 6, then
        // 20, then 42.
        term *= -x2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return static_cast<float>(sum);
}

float Cos(float radians)
{
    return Sin(radians + kPi * 0.5f);
}

static float HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<float>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<float>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<float>(c - 'A' + 10);
    std::abort();
}

Rgba Hex(const char* text)
{
    const size_t n = std::strlen(text);
    if (text[0] != '#' || (n != 7 && n != 9))
        std::abort();
    // Each channel takes two digits after the '#', so in "#ff8000" channel 1 reads "80", 128 /
    // 255. The length check above keeps these reads inside the text.
    auto channel = [&](int i) { return (HexDigit(text[1 + 2 * i]) * 16.0f + HexDigit(text[2 + 2 * i])) / 255.0f; };
    return {channel(0), channel(1), channel(2), n == 9 ? channel(3) : 1.0f};
}

Rgba WithAlpha(Rgba c, float a)
{
    c.a = a;
    return c;
}

Rgba Mix(Rgba a, Rgba b, float t)
{
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// The white it mixes towards has the colour's own alpha, so opacity does not change.
Rgba Lighter(Rgba c, float t)
{
    return Mix(c, Rgba{1.0f, 1.0f, 1.0f, c.a}, t);
}

Rgba Darker(Rgba c, float t)
{
    return Mix(c, Rgba{0.0f, 0.0f, 0.0f, c.a}, t);
}

Paint Solid(Rgba c)
{
    return [c](Vec2) { return c; };
}

// Projects the point onto the line from p0 to p1, so points straight across from each other share
// a colour. The two points must differ, or the squared length is zero. The paint holds copies and
// can outlive the call.
Paint Linear(Vec2 p0, Rgba c0, Vec2 p1, Rgba c1)
{
    const Vec2 d = p1 - p0;
    const float len2 = Dot(d, d);
    return [=](Vec2 p) { return Mix(c0, c1, Clamp(Dot(p - p0, d) / len2, 0.0f, 1.0f)); };
}

Paint Vertical(float y0, Rgba c0, float y1, Rgba c1)
{
    return Linear({0.0f, y0}, c0, {0.0f, y1}, c1);
}

Paint Radial(Vec2 centre, float r, Rgba c0, Rgba c1)
{
    return [=](Vec2 p) { return Mix(c0, c1, Clamp(Length(p - centre) / r, 0.0f, 1.0f)); };
}

// The zeros are spelled out because a default Rgba is opaque black, and a canvas has to start
// clear.
Canvas::Canvas(int width, int height)
    : w(width), h(height), px(static_cast<size_t>(width) * static_cast<size_t>(height), Rgba{0, 0, 0, 0})
{}

// Takes a straight source and a premultiplied destination. Opaque white at half coverage over
// clear stores 0.5 in colour and alpha; a second time gives 0.75 in both, which still divides back
// to white.
void Canvas::Blend(Rgba& dst, Rgba src, float coverage)
{
    const float a = src.a * coverage;
    if (a <= 0.0f)
        return;
    const float keep = 1.0f - a;
    dst.r = src.r * a + dst.r * keep;
    dst.g = src.g * a + dst.g * keep;
    dst.b = src.b * a + dst.b * keep;
    dst.a = a + dst.a * keep;
}

void Canvas::Fill(const Sdf& shape, const Paint& paint, float opacity)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Distance is measured at the pixel's centre: -0.5 or less covers it fully, 0 covers
            // half, 0.5 or more nothing.
            const float coverage = Clamp(0.5f - shape(p), 0.0f, 1.0f) * opacity;
            if (coverage > 0.0f)
                Blend(At(x, y), paint(p), coverage);
        }
}

void Canvas::Cover(const std::function<float(int, int)>& coverage, const Paint& paint)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Not clamped here, so the caller keeps it at 1 or below; more would turn the share
            // kept of the old pixel negative.
            const float k = coverage(x, y);
            if (k > 0.0f)
                Blend(At(x, y), paint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), k);
        }
}

void Canvas::Shadow(const Sdf& shape, Vec2 offset, float blur, Rgba color)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Coverage is one half on the shape's edge and reaches zero at blur pixels outside, so
            // blur must be above zero. Subtracting the offset from the point moves the shape the
            // other way, along the offset.
            const float coverage = 1.0f - SmoothStep(-blur, blur, shape(p - offset));
            if (coverage > 0.0f)
                Blend(At(x, y), color, coverage);
        }
}

void Canvas::Draw(const Canvas& other, int ox, int oy)
{
    for (int y = 0; y < other.h; ++y)
        for (int x = 0; x < other.w; ++x) {
            const int tx = ox + x;
            const int ty = oy + y;
            if (tx < 0 || ty < 0 || tx >= w || ty >= h)
                continue;
            const Rgba& s = other.At(x, y);
            Rgba& d = At(tx, ty);
            // Both canvases are premultiplied, so the source is added without multiplying by its
            // alpha again.
            const float keep = 1.0f - s.a;
            d = {s.r + d.r * keep, s.g + d.g * keep, s.b + d.b * keep, s.a + d.a * keep};
        }
}

static uint8_t Byte(float v)
{
    // Clamping first keeps the conversion in range, since dividing by alpha can land slightly
    // above 1.
    return static_cast<uint8_t>(std::nearbyint(Clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::vector<uint8_t> Canvas::Rgba8() const
{
    std::vector<uint8_t> out;
    out.reserve(px.size() * 4);
    for (const Rgba& p : px) {
        const uint8_t a = Byte(p.a);
        // A pixel too faint to keep is written clear; the packer bleeds edge colours into clear pixels afterwards.
        const float inv = a > 0 ? 1.0f / p.a : 0.0f;
        out.push_back(Byte(p.r * inv));
        out.push_back(Byte(p.g * inv));
        out.push_back(Byte(p.b * inv));
        out.push_back(a);
    }
    return out;
}

} // namespace skin
