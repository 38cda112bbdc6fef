#pragma once

// Range and distance tests, clamped interpolation, quantisation and ray-plane points. Pure: safe on any thread.
// XY means the z components are ignored.

#include <string>
#include <string_view>

#include "platform/Maths.h"

namespace foundation {

using platform::Ray;
using platform::Vector2;
using platform::Vector3;

class Utils
{
public:
    static bool IsDistanceLow(Vector3 a, Vector3 b, float distance);
    static bool IsDistanceHigh(Vector3 a, Vector3 b, float distance);
    // An axis-aligned square in XY.
    static bool IsQuadRangeLow(Vector3 a, Vector3 b, float range);
    static bool IsRangeLow(int x0, int y0, int x1, int y1, float range);
    static bool IsRangeLow(Vector3 a, Vector3 b, float range);
    // XY distance rounded half to even, at most range.
    static bool IsRangeLEqual(Vector3 a, Vector3 b, int range);
    static bool IsRangeHigh(Vector3 a, Vector3 b, float range);
    static float DistanceToLine(const Ray& ray, Vector3 point);
    // f + 0.5 truncated toward zero (so 2.5 gives 3 and -1.7 gives -1).
    static int RoundToInt(float f);
    static float Lerp(float from, float to, float rate);
    static Vector3 Vector3Lerp(Vector3 a, Vector3 b, float rate);
    static Vector2 Vector2Lerp(Vector2 a, Vector2 b, float rate);
    // Quantises toward zero to steps of 1 / ratio.
    static float NoiseFilter(float value, float ratio);
    static Vector3 NoiseFilter(Vector3 value, float ratio);
    // 0 where the mask's component has magnitude 1 or more, else the vector's component.
    static Vector3 CutWithMask(Vector3 vector, Vector3 mask);
    // Where the ray's line crosses the plane y = height; non-finite for a horizontal ray.
    static Vector3 GetPointOnRay(const Ray& ray, float height);
    static Vector3 GetPointOnRay(Vector3 origin, Vector3 direction, float height);
    // Three comma-separated numbers; anything else gives the zero vector.
    static Vector3 ParseVector3(std::string_view text);
    static std::string Vector3ToString(Vector3 v);

private:
    static constexpr char VECTOR_COMPONENTS_SEPARATOR = ',';
};

// A float range set in the scene data.
class Interval
{
public:
    float min = 0.0f;
    float max = 0.0f;

    Interval() = default;
    Interval(float min, float max) : min(min), max(max) {}

    // In [min, max], both ends included.
    float random() const;
    // The same, from the looks' stream: for what only shows or sounds.
    float lookRandom() const;
    float Lerp(float t) const;
    // 1 at min, 0 at max.
    float Rate(float value) const;
    // A ramp from min to max over delay seconds while direction > 0, and back while it is not.
    float Lerp(float delta, float delay, float direction);
    float timerValue() const { return timer; }

private:
    float timer = 0.0f;
};

// The quadratic Bezier curve of a projectile's flight.
class QuadBez
{
public:
    Vector3 point0{0.0f};
    Vector3 point1{0.0f};
    Vector3 point2{0.0f};

    QuadBez() = default;
    QuadBez(Vector3 p0, Vector3 p1, Vector3 p2) { Init(p0, p1, p2); }
    // length is that of the control polygon, not of the curve.
    void Init(Vector3 p0, Vector3 p1, Vector3 p2);
    Vector3 Interp(float t) const;
    float length() const { return lengthValue; }

private:
    float lengthValue = 0.0f;
};

} // namespace foundation
