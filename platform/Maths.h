#pragma once

// Vector, rotation and geometry helpers. Pure functions: safe on any thread.
//
// Conventions: left-handed, y up, x right, +z away from the viewer. A positive angle about +z turns +x toward +y.
// Euler angles are degrees (x, y, z) composed as q = qY * qX * qZ (z first, then x, then y, about fixed axes).

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kMaxFloat = 3.4028235e38f;

// glm's constructor takes w first; this one takes the components in (x, y, z, w) order.
inline Quaternion Quat(float x, float y, float z, float w) { return Quaternion(w, x, y, z); }
inline const Quaternion kIdentity = Quaternion(1.0f, 0.0f, 0.0f, 0.0f);

struct Vector2Int
{
    int x = 0;
    int y = 0;
    friend bool operator==(const Vector2Int&, const Vector2Int&) = default;
};

struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    friend Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend Color operator*(Color x, float f) { return {x.r * f, x.g * f, x.b * f, x.a * f}; }
    friend Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    // Near-equality: the sum of squared channel differences is below 9.99999944e-11.
    friend bool operator==(Color x, Color y);
};

// 8-bit colour, as texture pixels are stored.
struct Color32
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
};
Color32 ToColor32(Color c); // each channel clamped to [0, 1], times 255, rounded half to even
Color ToColor(Color32 c);

struct Ray
{
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Axis-aligned box as centre and half-size.
struct Bounds
{
    Vector3 center{0.0f};
    Vector3 extents{0.0f};

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    static Bounds FromMinMax(Vector3 min, Vector3 max);
    bool Contains(Vector3 p) const; // inclusive on the faces
    void Encapsulate(Vector3 p);
    void Encapsulate(const Bounds& b);
    // Slab test; on a hit, distance is the entry distance along the ray (0 when the origin is inside), in world units
    // (the direction is normalised first, so GetPoint(distance) is the hit point for a unit direction). A zero
    // direction misses.
    bool IntersectRay(const Ray& ray, float& distance) const;
    // The axis-aligned box around this box carried through m.
    Bounds Transformed(const Matrix4& m) const;
};

// A view-projection's six clip planes, each with a*x + b*y + c*z + d >= 0 on the inside.
struct Frustum
{
    Vector4 planes[6];

    static Frustum Of(const Matrix4& viewProjection);
    // Conservative: a box near a corner may pass though it lies outside.
    bool Overlaps(const Bounds& b) const;
};

// Rectangle with half-open containment: x <= px < x + width, y <= py < y + height.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

namespace maths {

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
// Linear interpolation with the factor clamped to [0, 1].
float Lerp(float a, float b, float t);
Vector2 Lerp(Vector2 a, Vector2 b, float t);
Vector3 Lerp(Vector3 a, Vector3 b, float t);
float InverseLerp(float a, float b, float v); // clamped; 0 when a == b
// Vectors no longer than this normalise to zero (as a direction they carry no information).
constexpr double kNormalizeEpsilon = 1e-5;
// Unit vector; the zero vector (and any vector of length <= kNormalizeEpsilon) gives zero.
Vector3 Normalize(Vector3 v);
Vector2 Normalize(Vector2 v);
float DistanceXY(Vector3 a, Vector3 b);
float SqrMagnitude(Vector3 v);

Quaternion Euler(Vector3 degrees);
Quaternion Euler(float x, float y, float z);
// Decomposes like Euler composes, each angle in [0, 360).
Vector3 EulerAngles(Quaternion q);
Quaternion AngleAxis(float degrees, Vector3 axis);
// Rotation whose +z is forward and whose +y lies in the plane of forward and up. A zero forward gives identity; a
// forward parallel to up (or a zero up) uses world +z as up, and world +y if forward is along z as well.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3(0.0f, 1.0f, 0.0f));
// Shortest-arc rotation taking from to to; a zero vector gives identity. Opposite vectors give 180 degrees about
// world z (exactly so when from lies in the x-y plane, as world x and y do; otherwise about the part of world z
// perpendicular to from, or world x when from is along z, so that the result still takes from to to).
Quaternion FromToRotation(Vector3 from, Vector3 to);
// Spherical interpolation with t clamped to [0, 1].
Quaternion Slerp(Quaternion a, Quaternion b, float t);
Quaternion Inverse(Quaternion q);
Vector3 Rotate(Quaternion q, Vector3 v);

// Critically damped smoothing toward target with carried velocity: omega = 2 / T, x = omega * dt,
// e = 1 / (1 + x + 0.48x^2 + 0.235x^3), with an overshoot guard (a step that would pass the target ends on it with
// zero velocity); smoothTime is clamped to at least 1e-4, so T = 0 and dt = 0 stay finite. maxSpeed limits the
// distance to the target considered at once to maxSpeed * smoothTime, which bounds the speed.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = kInfinity);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);

// Ray against an oriented box given by its local-to-world matrix and local centre and size (scale and rotation
// from the matrix). On a hit, distance is the nearest entry distance along the ray's direction, normalised first
// (0 when the origin is inside). A singular matrix (a zero scale) misses; faces count as inside.
bool RaycastBox(const Ray& ray, const Matrix4& localToWorld, Vector3 center, Vector3 size, float& distance);
// Ray against a rectangle in the local x-y plane (z = 0) of localToWorld, centred at center with the given size
// (edges inclusive). Either side may be hit; a ray parallel to the plane misses; a zero scale along local z works.
bool RaycastRect(const Ray& ray, const Matrix4& localToWorld, Vector2 center, Vector2 size, float& distance);

} // namespace maths
} // namespace platform
