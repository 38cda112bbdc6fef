#pragma once

// Signed distance shapes and their combinations. Distances are exact for the primitives and for unions outside the
// shape, which is all the one-pixel coverage ramp and the soft shadows need.

#include <vector>

#include "tools/skin/Canvas.h"

namespace skin {

Sdf Circle(Vec2 centre, float radius);
// A box given by its corners, with rounded corners of the given radius.
Sdf Box(float x0, float y0, float x1, float y1, float radius = 0.0f);
// A stroke from a to b with round caps.
Sdf Segment(Vec2 a, Vec2 b, float halfWidth);
// A closed polygon, either winding.
Sdf Polygon(std::vector<Vec2> points);
// An ellipse (a scaled circle: close enough for edges of moderate aspect).
Sdf Ellipse(Vec2 centre, float rx, float ry);
// A regular star or polygon: n points between the outer and inner radius, the first point straight up.
Sdf Star(Vec2 centre, int points, float outer, float inner, float turn = 0.0f);
// Points of a regular n-gon, the first straight up unless turned.
std::vector<Vec2> RegularPoints(Vec2 centre, int n, float radius, float turn = 0.0f);

Sdf Union(Sdf a, Sdf b);
Sdf Union(std::vector<Sdf> shapes);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
// Grown by r (shrunk when r < 0).
Sdf Offset(Sdf s, float r);
// The band of the given half width around the edge.
Sdf Outline(Sdf s, float halfWidth);
Sdf Translate(Sdf s, Vec2 by);
// Turned about centre by the angle, clockwise on screen.
Sdf Rotate(Sdf s, Vec2 centre, float radians);
// Mirrored about the vertical line x = axis, so only one side need be drawn.
Sdf MirrorX(Sdf s, float axis);
// Grown by scale about centre.
Sdf Scale(Sdf s, Vec2 centre, float scale);

} // namespace skin
