/*
 * Builds shapes as functions from a point to a signed distance: negative inside, zero on the edge,
 * positive outside. Primitives capture their measurements, and combinations capture other shapes
 * and call them, so a finished shape is a tree walked anew for every point sampled. Moves, turns
 * and mirrors change the point handed to the inner shape, while unions, cuts and outlines change
 * the distance that comes back.
 */
#include "tools/skin/Shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace skin {

Sdf Circle(Vec2 centre, float radius)
{
    return [=](Vec2 p) { return Length(p - centre) - radius; };
}

Sdf Box(float x0, float y0, float x1, float y1, float radius)
{
    const Vec2 c{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
    // The core is shrunk by radius and grown back by the final subtraction, which rounds the
    // corners without moving the sides. Box(0, 0, 10, 6, 1) has half = (4, 2), and the point (11,
    // 3) gives qx = 2, so 2 - 1 = 1. The radius should not exceed half the shorter side.
    const Vec2 half{(x1 - x0) * 0.5f - radius, (y1 - y0) * 0.5f - radius};
    return [=](Vec2 p) {
        const float qx = std::fabs(p.x - c.x) - half.x;
        const float qy = std::fabs(p.y - c.y) - half.y;
        const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Sdf Segment(Vec2 a, Vec2 b, float halfWidth)
{
    const Vec2 ab = b - a;
    // The floor avoids dividing by zero when a equals b, which then gives a disc.
    const float len2 = std::max(Dot(ab, ab), 1e-6f);
    return [=](Vec2 p) {
        const float t = Clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
        return Length(p - (a + ab * t)) - halfWidth;
    };
}

Sdf Polygon(std::vector<Vec2> pts)
{
    return [pts = std::move(pts)](Vec2 p) {
        // Needs at least one point.
        float d2 = Dot(p - pts[0], p - pts[0]);
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec2 e = pts[j] - pts[i];
            const Vec2 w = p - pts[i];
            const float t = Clamp(Dot(w, e) / std::max(Dot(e, e), 1e-9f), 0.0f, 1.0f);
            const Vec2 b = w - e * t;
            d2 = std::min(d2, Dot(b, b));
            // An edge counts only if its ends lie on different sides of p.y, so the divisor is
            // never zero; an odd number of crossings to the right means inside.
            if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
                p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                inside = !inside;
        }
        const float d = std::sqrt(d2);
        return inside ? -d : d;
    };
}

Sdf Ellipse(Vec2 centre, float rx, float ry)
{
    const float k = std::min(rx, ry);
    return [=](Vec2 p) {
        const Vec2 q{(p.x - centre.x) / rx, (p.y - centre.y) / ry};
        // Exact along the shorter axis, too small along the longer: with radii 20 and 10, a point
        // 10 beyond the side tip yields 5.
        return (Length(q) - 1.0f) * k;
    };
}

std::vector<Vec2> RegularPoints(Vec2 centre, int n, float radius, float turn)
{
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
        const float a = turn + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({centre.x + radius * Sin(a), centre.y - radius * Cos(a)});
    }
    return pts;
}

Sdf Star(Vec2 centre, int points, float outer, float inner, float turn)
{
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float a = turn + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back({centre.x + r * Sin(a), centre.y - r * Cos(a)});
    }
    return Polygon(std::move(pts));
}

Sdf Union(Sdf a, Sdf b)
{
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

Sdf Union(std::vector<Sdf> shapes)
{
    return [shapes = std::move(shapes)](Vec2 p) {
        // An empty list stays this far from everything and so covers nothing.
        float d = 1e9f;
        for (const Sdf& s : shapes)
            d = std::min(d, s(p));
        return d;
    };
}

Sdf Intersect(Sdf a, Sdf b)
{
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

Sdf Subtract(Sdf a, Sdf b)
{
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), -b(p)); };
}

Sdf Offset(Sdf s, float r)
{
    return [s = std::move(s), r](Vec2 p) { return s(p) - r; };
}

Sdf Outline(Sdf s, float halfWidth)
{
    return [s = std::move(s), halfWidth](Vec2 p) { return std::fabs(s(p)) - halfWidth; };
}

Sdf Translate(Sdf s, Vec2 by)
{
    return [s = std::move(s), by](Vec2 p) { return s(p - by); };
}

Sdf Rotate(Sdf s, Vec2 centre, float radians)
{
    const float c = Cos(radians);
    const float sn = Sin(radians);
    // The point is turned back by the inverse rotation. After a quarter turn, a point right of
    // centre reads what s has above it.
    return [s = std::move(s), centre, c, sn](Vec2 p) {
        const Vec2 d = p - centre;
        return s({centre.x + d.x * c + d.y * sn, centre.y - d.x * sn + d.y * c});
    };
}

Sdf MirrorX(Sdf s, float axis)
{
    // Only the side left of the axis is read: with axis 64, x = 70 samples x = 58.
    return [s = std::move(s), axis](Vec2 p) { return s({axis - std::fabs(p.x - axis), p.y}); };
}

Sdf Scale(Sdf s, Vec2 centre, float scale)
{
    // Multiplying by scale restores true pixel distances, keeping edge ramps one pixel wide; scale
    // must not be zero.
    return [s = std::move(s), centre, scale](Vec2 p) { return s(centre + (p - centre) * (1.0f / scale)) * scale; };
}

} // namespace skin
