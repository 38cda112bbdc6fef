/*
 * Small geometry, interpolation and text helpers, with a float range and a quadratic curve built
 * on the same vector types. The range tests compare squared lengths where they can, which saves
 * the square root. Only the interval's timed ramp and the curve's setup change stored state; the
 * rest compute from their inputs and the stored values, apart from the random picks, which draw
 * from the platform's streams.
 */
#include "foundation/Utils.h"

#include <cmath>
#include <vector>

#include "platform/Numbers.h"
#include "platform/Random.h"

namespace foundation {

namespace {
float SqrXY(Vector3 a, Vector3 b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}
float Sqr3(Vector3 a, Vector3 b)
{
    const Vector3 d = a - b;
    return glm::dot(d, d);
}
} // namespace

bool Utils::IsDistanceLow(Vector3 a, Vector3 b, float distance)
{
    return Sqr3(a, b) < distance * distance;
}
// The exact complement of IsDistanceLow for ordinary numbers: a point exactly at distance counts
// as high. Squaring drops the sign, so a distance of -2 acts like 2.
bool Utils::IsDistanceHigh(Vector3 a, Vector3 b, float distance)
{
    return Sqr3(a, b) >= distance * distance;
}

bool Utils::IsQuadRangeLow(Vector3 a, Vector3 b, float range)
{
    return std::fabs(a.x - b.x) < range && std::fabs(a.y - b.y) < range;
}

bool Utils::IsRangeLow(int x0, int y0, int x1, int y1, float range)
{
    // Converted before subtracting, so that far-apart coordinates cannot overflow int.
    const float dx = static_cast<float>(x0) - static_cast<float>(x1);
    const float dy = static_cast<float>(y0) - static_cast<float>(y1);
    return dx * dx + dy * dy < range * range;
}

bool Utils::IsRangeLow(Vector3 a, Vector3 b, float range)
{
    return SqrXY(a, b) < range * range;
}

bool Utils::IsRangeLEqual(Vector3 a, Vector3 b, int range)
{
    // A distance of 2.5 rounds to 2 and passes a range of 2, while 3.5 rounds to 4 and fails a
    // range of 3.
    return platform::RoundToEvenInt(std::sqrt(SqrXY(a, b))) <= range;
}

bool Utils::IsRangeHigh(Vector3 a, Vector3 b, float range)
{
    return SqrXY(a, b) >= range * range;
}

float Utils::DistanceToLine(const Ray& ray, Vector3 point)
{
    // The cross product with a unit direction has the length of the perpendicular offset; without
    // normalising, the result would scale with the direction. The line runs both ways, so points
    // behind the origin count too.
    return glm::length(glm::cross(platform::maths::Normalize(ray.direction), point - ray.origin));
}

int Utils::RoundToInt(float f)
{
    return platform::TruncToInt(f + 0.5f);
}

float Utils::Lerp(float from, float to, float rate)
{
    if (rate < 0.0f)
        return from;
    if (rate > 1.0f)
        return to;
    return (to - from) * rate + from;
}

Vector3 Utils::Vector3Lerp(Vector3 a, Vector3 b, float rate)
{
    if (rate > 1.0f)
        return b;
    if (rate < 0.0f)
        return a;
    return a + (b - a) * rate;
}

Vector2 Utils::Vector2Lerp(Vector2 a, Vector2 b, float rate)
{
    if (rate > 1.0f)
        return b;
    if (rate < 0.0f)
        return a;
    return a + (b - a) * rate;
}

float Utils::NoiseFilter(float value, float ratio)
{
    // With ratio 10, 1.27 becomes 12.7, then 12, then 1.2. The ratio must not be zero.
    return static_cast<float>(platform::TruncToInt(value * ratio)) / ratio;
}

Vector3 Utils::NoiseFilter(Vector3 value, float ratio)
{
    return Vector3(NoiseFilter(value.x, ratio), NoiseFilter(value.y, ratio), NoiseFilter(value.z, ratio));
}

Vector3 Utils::CutWithMask(Vector3 vector, Vector3 mask)
{
    Vector3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = platform::TruncToInt(mask[i]) != 0 ? 0.0f : vector[i];
    return out;
}

Vector3 Utils::GetPointOnRay(const Ray& ray, float height)
{
    return GetPointOnRay(ray.origin, ray.direction, height);
}

Vector3 Utils::GetPointOnRay(Vector3 o, Vector3 d, float height)
{
    // From origin (0, 10, 0) along (1, -2, 0) to height 0, x is 0 + (0 - 10) * 1 / -2 = 5. A plane
    // behind the origin gives a point too.
    return Vector3(o.x + (height - o.y) * d.x / d.y, height, o.z + (height - o.y) * d.z / d.y);
}

Vector3 Utils::ParseVector3(std::string_view text)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The loop runs one step past the text so that its end closes the last part; "1,2," therefore
    // yields three parts, the last one empty.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == VECTOR_COMPONENTS_SEPARATOR) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (parts.size() != 3)
        return Vector3(0.0f);
    Vector3 v;
    for (int i = 0; i < 3; ++i)
        if (!platform::ParseFloat(parts[static_cast<size_t>(i)], v[i]))
            return Vector3(0.0f);
    return v;
}

std::string Utils::Vector3ToString(Vector3 v)
{
    return platform::Format("{0}{3}{1}{3}{2}", {v.x, v.y, v.z, std::string(1, VECTOR_COMPONENTS_SEPARATOR)});
}

float Interval::random() const
{
    return platform::Random::Range(min, max);
}

float Interval::lookRandom() const
{
    return platform::Random::Looks::Range(min, max);
}

float Interval::Lerp(float t) const
{
    return Utils::Lerp(min, max, t);
}

float Interval::Rate(float value) const
{
    // Clamping keeps the result within 0 and 1: for the range 2 to 6, a value of 3 gives (6 - 3) /
    // 4 = 0.75. The two ends must differ.
    const float v = std::fmax(min, std::fmin(value, max));
    return (max - v) / (max - min);
}

float Interval::Lerp(float delta, float delay, float direction)
{
    if (direction > 0.0f)
        timer += delta;
    else
        timer -= delta;
    // The timer is held within 0 and delay, so a reversal takes effect at once and continues from
    // the current point. With delay 0 one of the two returns is taken, so the division below is
    // not reached.
    if (timer >= delay) {
        timer = delay;
        return max;
    }
    if (timer <= 0.0f) {
        timer = 0.0f;
        return min;
    }
    return Utils::Lerp(min, max, timer / delay);
}

void QuadBez::Init(Vector3 p0, Vector3 p1, Vector3 p2)
{
    point0 = p0;
    point1 = p1;
    point2 = p2;
    lengthValue = glm::length(p1 - p0) + glm::length(p2 - p1);
}

Vector3 QuadBez::Interp(float t) const
{
    // The weights sum to 1: t = 0.5 gives 0.25, 0.5 and 0.25. t is not clamped.
    const float u = 1.0f - t;
    return u * u * point0 + 2.0f * u * t * point1 + t * t * point2;
}

} // namespace foundation
