#pragma once

// The drawing surface of the skin tool: shapes are signed distance functions in pixels (negative inside, y down),
// filled with anti-aliased edges by a one-pixel coverage ramp. Only + - * / and sqrt touch the pixels, with our own
// sine and cosine, so every build of the tool draws the same bits.

#include <cstdint>
#include <functional>
#include <vector>

namespace skin {

struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
};

float Dot(Vec2 a, Vec2 b);
float Length(Vec2 v);
float Clamp(float v, float lo, float hi);
float Mix(float a, float b, float t);
float SmoothStep(float edge0, float edge1, float v);
constexpr float kPi = 3.14159265358979f;
float Sin(float radians);
float Cos(float radians);

// Straight (not premultiplied) colour, channels in [0, 1].
struct Rgba
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

// "#rrggbb" or "#rrggbbaa".
Rgba Hex(const char* text);
Rgba WithAlpha(Rgba c, float a);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Lighter(Rgba c, float t); // towards white
Rgba Darker(Rgba c, float t);  // towards black

using Sdf = std::function<float(Vec2)>;
using Paint = std::function<Rgba(Vec2)>;

Paint Solid(Rgba c);
// From c0 at p0 to c1 at p1, clamped beyond both.
Paint Linear(Vec2 p0, Rgba c0, Vec2 p1, Rgba c1);
Paint Vertical(float y0, Rgba c0, float y1, Rgba c1);
// c0 at the centre, c1 from radius r outwards.
Paint Radial(Vec2 centre, float r, Rgba c0, Rgba c1);

class Canvas
{
public:
    Canvas(int width, int height);

    int width() const { return w; }
    int height() const { return h; }

    // Source-over of paint wherever the shape covers a pixel, times opacity.
    void Fill(const Sdf& shape, const Paint& paint, float opacity = 1.0f);
    // Source-over of paint with a coverage the caller gives per pixel (x, y).
    void Cover(const std::function<float(int, int)>& coverage, const Paint& paint);
    // A soft copy of the shape, moved by offset, fading over blur pixels on each side of its edge.
    void Shadow(const Sdf& shape, Vec2 offset, float blur, Rgba color);
    // Another canvas drawn over this one with its top-left corner at (x, y).
    void Draw(const Canvas& other, int x, int y);

    // Straight-alpha 8-bit pixels, top row first; channels rounded half to even.
    std::vector<uint8_t> Rgba8() const;
    // Premultiplied value of a pixel, for packing and tests.
    const Rgba& At(int x, int y) const { return px[static_cast<size_t>(y) * static_cast<size_t>(w) + x]; }
    Rgba& At(int x, int y) { return px[static_cast<size_t>(y) * static_cast<size_t>(w) + x]; }

private:
    void Blend(Rgba& dst, Rgba src, float coverage);
    int w;
    int h;
    std::vector<Rgba> px; // premultiplied
};

} // namespace skin
