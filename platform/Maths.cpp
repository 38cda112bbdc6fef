#include "platform/Maths.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

struct DVec3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

DVec3 ToD(Vector3 v)
{
    return {v.x, v.y, v.z};
}
DVec3 operator+(DVec3 a, DVec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
DVec3 operator-(DVec3 a, DVec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
DVec3 operator*(DVec3 a, double f)
{
    return {a.x * f, a.y * f, a.z * f};
}
double Dot(DVec3 a, DVec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
DVec3 Cross(DVec3 a, DVec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(DVec3 a)
{
    return std::sqrt(Dot(a, a));
}

// Quaternion from double components (x, y, z, w), normalised.
Quaternion MakeQuat(double x, double y, double z, double w)
{
    const double n = std::sqrt(x * x + y * y + z * z + w * w);
    if (!(n > 0.0) || !std::isfinite(n)) {
        return kIdentity;
    }
    return Quat(static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n),
                static_cast<float>(w / n));
}

// Degrees into [0, 360): negative zero and values that round up to 360 become 0.
float WrapDegrees(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) {
        d += 360.0;
    }
    float f = static_cast<float>(d);
    if (f >= 360.0f || f == 0.0f) {
        f = 0.0f;
    }
    return f;
}

// Rotation from the orthonormal columns right, up, forward (a proper rotation matrix), in doubles.
Quaternion FromBasis(DVec3 r, DVec3 u, DVec3 f)
{
    // m[row][col]: column 0 is right, 1 is up, 2 is forward.
    const double m00 = r.x, m01 = u.x, m02 = f.x;
    const double m10 = r.y, m11 = u.y, m12 = f.y;
    const double m20 = r.z, m21 = u.z, m22 = f.z;
    const double trace = m00 + m11 + m22;
    double x, y, z, w;
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        w = 0.25 * s;
        x = (m21 - m12) / s;
        y = (m02 - m20) / s;
        z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        w = (m21 - m12) / s;
        x = 0.25 * s;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        w = (m02 - m20) / s;
        x = (m01 + m10) / s;
        y = 0.25 * s;
        z = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        w = (m10 - m01) / s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        z = 0.25 * s;
    }
    return MakeQuat(x, y, z, w);
}

// Slab test of a ray (any non-zero direction) against [lo, hi]; t is in units of the direction's length.
bool SlabTest(DVec3 origin, DVec3 direction, DVec3 lo, DVec3 hi, double& entry)
{
    double tMin = -std::numeric_limits<double>::infinity();
    double tMax = std::numeric_limits<double>::infinity();
    const double o[3] = {origin.x, origin.y, origin.z};
    const double d[3] = {direction.x, direction.y, direction.z};
    const double l[3] = {lo.x, lo.y, lo.z};
    const double h[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0) {
            if (o[i] < l[i] || o[i] > h[i]) {
                return false;
            }
            continue;
        }
        double t1 = (l[i] - o[i]) / d[i];
        double t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) {
            return false;
        }
    }
    if (tMax < 0.0) {
        return false; // the whole box is behind the origin
    }
    entry = std::max(tMin, 0.0);
    return true;
}

// The ray's unit direction in doubles; false for a zero or non-finite direction.
bool UnitDirection(const Ray& ray, DVec3& direction)
{
    const DVec3 d = ToD(ray.direction);
    const double len = Length(d);
    if (!(len > 0.0) || !std::isfinite(len)) {
        return false;
    }
    direction = d * (1.0 / len);
    return true;
}

} // namespace

bool operator==(Color x, Color y)
{
    const float dr = x.r - y.r;
    const float dg = x.g - y.g;
    const float db = x.b - y.b;
    const float da = x.a - y.a;
    return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}

Color32 ToColor32(Color c)
{
    auto channel = [](float v) -> uint8_t {
        if (!(v > 0.0f)) {
            return 0; // also NaN
        }
        if (v >= 1.0f) {
            return 255;
        }
        // Adding 1.5 * 2^23 leaves a float no fraction bits, so the sum is rounded to a whole number as the FPU
        // rounds, half to even, as std::nearbyint does, without its library call: a new world's mini maps convert
        // a million pixels in one frame.
        constexpr float kRounder = 12582912.0f;
        const float scaled = v * 255.0f;
        return static_cast<uint8_t>((scaled + kRounder) - kRounder);
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

Color ToColor(Color32 c)
{
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Bounds Bounds::FromMinMax(Vector3 min, Vector3 max)
{
    Bounds b;
    b.center = (min + max) * 0.5f;
    b.extents = (max - min) * 0.5f;
    return b;
}

bool Bounds::Contains(Vector3 p) const
{
    const Vector3 lo = min();
    const Vector3 hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

void Bounds::Encapsulate(Vector3 p)
{
    *this = FromMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::Encapsulate(const Bounds& b)
{
    Encapsulate(b.min());
    Encapsulate(b.max());
}

Bounds Bounds::Transformed(const Matrix4& m) const
{
    Vector3 c(m * Vector4(center, 1.0f));
    Vector3 e(0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            e[i] += std::fabs(m[j][i]) * extents[j];
    return Bounds{c, e};
}

Frustum Frustum::Of(const Matrix4& m)
{
    const auto row = [&m](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vector4 r0 = row(0);
    const Vector4 r1 = row(1);
    const Vector4 r2 = row(2);
    const Vector4 r3 = row(3);
    return Frustum{{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2}};
}

bool Frustum::Overlaps(const Bounds& b) const
{
    for (const Vector4& p : planes) {
        const Vector3 n(p);
        const float r = std::fabs(n.x) * b.extents.x + std::fabs(n.y) * b.extents.y + std::fabs(n.z) * b.extents.z;
        if (glm::dot(n, b.center) + p.w + r < 0.0f)
            return false;
    }
    return true;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const
{
    DVec3 direction;
    if (!UnitDirection(ray, direction)) {
        return false;
    }
    double entry = 0.0;
    if (!SlabTest(ToD(ray.origin), direction, ToD(min()), ToD(max()), entry)) {
        return false;
    }
    distance = static_cast<float>(entry);
    return true;
}

bool Rect::Contains(Vector2 p) const
{
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
}

namespace maths {

float Clamp(float v, float lo, float hi)
{
    if (v < lo) {
        return lo;
    }
    if (v > hi) {
        return hi;
    }
    return v;
}

int Clamp(int v, int lo, int hi)
{
    if (v < lo) {
        return lo;
    }
    if (v > hi) {
        return hi;
    }
    return v;
}

float Clamp01(float v)
{
    return Clamp(v, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}
Vector2 Lerp(Vector2 a, Vector2 b, float t)
{
    return a + (b - a) * Clamp01(t);
}
Vector3 Lerp(Vector3 a, Vector3 b, float t)
{
    return a + (b - a) * Clamp01(t);
}

float InverseLerp(float a, float b, float v)
{
    if (a == b) {
        return 0.0f;
    }
    return Clamp01((v - a) / (b - a));
}

Vector3 Normalize(Vector3 v)
{
    const double len = Length(ToD(v));
    if (!(len > kNormalizeEpsilon)) {
        return Vector3(0.0f);
    }
    return Vector3(static_cast<float>(v.x / len), static_cast<float>(v.y / len), static_cast<float>(v.z / len));
}

Vector2 Normalize(Vector2 v)
{
    const double len = std::sqrt(double(v.x) * v.x + double(v.y) * v.y);
    if (!(len > kNormalizeEpsilon)) {
        return Vector2(0.0f);
    }
    return Vector2(static_cast<float>(v.x / len), static_cast<float>(v.y / len));
}

float DistanceXY(Vector3 a, Vector3 b)
{
    const double dx = double(a.x) - b.x;
    const double dy = double(a.y) - b.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

float SqrMagnitude(Vector3 v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

Quaternion Euler(Vector3 degrees)
{
    return Euler(degrees.x, degrees.y, degrees.z);
}

Quaternion Euler(float x, float y, float z)
{
    // q = qY * qX * qZ expanded with half angles (reduced mod 360 first to keep large inputs precise).
    const double hx = std::fmod(double(x), 360.0) * kDegToRad * 0.5;
    const double hy = std::fmod(double(y), 360.0) * kDegToRad * 0.5;
    const double hz = std::fmod(double(z), 360.0) * kDegToRad * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    return MakeQuat(sx * cy * cz + cx * sy * sz,  // x
                    cx * sy * cz - sx * cy * sz,  // y
                    cx * cy * sz - sx * sy * cz,  // z
                    cx * cy * cz + sx * sy * sz); // w
}

Vector3 EulerAngles(Quaternion q)
{
    // With half angles (hx, hy, hz) and q = qY * qX * qZ:
    //   w + x = (cos hx + sin hx) cos(hy - hz)    y - z = (cos hx + sin hx) sin(hy - hz)
    //   w - x = (cos hx - sin hx) cos(hy + hz)    y + z = (cos hx - sin hx) sin(hy + hz)
    // For x in [-90, 90] both factors are non-negative, so the magnitudes give hx and the angles give hy +- hz.
    // This stays well conditioned near gimbal lock, where only one of the two sums is determined.
    double n = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
    if (!(n > 0.0) || !std::isfinite(n)) {
        return Vector3(0.0f);
    }
    const double qx = q.x / n, qy = q.y / n, qz = q.z / n, qw = q.w / n;
    const double pc = qw + qx, ps = qy - qz;       // (cos hx + sin hx) * (cos, sin)(hy - hz)
    const double mc = qw - qx, ms = qy + qz;       // (cos hx - sin hx) * (cos, sin)(hy + hz)
    const double a = std::sqrt(pc * pc + ps * ps); // cos hx + sin hx
    const double b = std::sqrt(mc * mc + ms * ms); // cos hx - sin hx
    const double hx = std::atan2(a - b, a + b);
    // Below this a factor is rounding noise of a float quaternion: the lock case, where z is taken as 0.
    constexpr double kLock = 1e-6;
    double diff = std::atan2(ps, pc); // hy - hz
    double sum = std::atan2(ms, mc);  // hy + hz
    if (b < kLock) {
        sum = diff; // x = +90: only y - z is defined
    } else if (a < kLock) {
        diff = sum; // x = -90: only y + z is defined
    }
    const double xDeg = 2.0 * hx * kRadToDeg;
    const double yDeg = (sum + diff) * kRadToDeg;
    const double zDeg = (sum - diff) * kRadToDeg;
    return Vector3(WrapDegrees(xDeg), WrapDegrees(yDeg), WrapDegrees(zDeg));
}

Quaternion AngleAxis(float degrees, Vector3 axis)
{
    const DVec3 a = ToD(axis);
    const double len = Length(a);
    if (!(len > 0.0) || !std::isfinite(len)) {
        return kIdentity;
    }
    const double half = std::fmod(double(degrees), 360.0) * kDegToRad * 0.5;
    const double s = std::sin(half) / len;
    return MakeQuat(a.x * s, a.y * s, a.z * s, std::cos(half));
}

Quaternion LookRotation(Vector3 forward, Vector3 up)
{
    DVec3 f = ToD(forward);
    const double fLen = Length(f);
    if (!(fLen > 0.0) || !std::isfinite(fLen)) {
        return kIdentity;
    }
    f = f * (1.0 / fLen);
    constexpr double kParallel = 1e-6;
    auto rightFor = [&](DVec3 u, DVec3& r) {
        r = Cross(u, f);
        const double len = Length(r);
        const double uLen = Length(u);
        if (!(len > kParallel * uLen) || !(uLen > 0.0)) {
            return false;
        }
        r = r * (1.0 / len);
        return true;
    };
    DVec3 r;
    if (!rightFor(ToD(up), r) && !rightFor({0.0, 0.0, 1.0}, r)) {
        // forward is parallel to up and to world z: world y is then perpendicular.
        rightFor({0.0, 1.0, 0.0}, r);
    }
    const DVec3 u = Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion FromToRotation(Vector3 from, Vector3 to)
{
    DVec3 a = ToD(from);
    DVec3 b = ToD(to);
    const double aLen = Length(a);
    const double bLen = Length(b);
    if (!(aLen > 0.0) || !(bLen > 0.0) || !std::isfinite(aLen) || !std::isfinite(bLen)) {
        return kIdentity;
    }
    a = a * (1.0 / aLen);
    b = b * (1.0 / bLen);
    const double d = Dot(a, b);
    if (d < -1.0 + 1e-10) {
        // Opposite: half a turn about world z, or about the part of world z perpendicular to from when from is
        // not in the x-y plane (so the result still takes from to to), or about world x when from is along z.
        DVec3 axis = DVec3{0.0, 0.0, 1.0} - a * a.z;
        if (Length(axis) < 1e-6) {
            axis = DVec3{1.0, 0.0, 0.0} - a * a.x;
        }
        axis = axis * (1.0 / Length(axis));
        return MakeQuat(axis.x, axis.y, axis.z, 0.0);
    }
    const DVec3 c = Cross(a, b);
    return MakeQuat(c.x, c.y, c.z, 1.0 + d);
}

Quaternion Slerp(Quaternion a, Quaternion b, float t)
{
    const double u = Clamp01(t);
    double ax = a.x, ay = a.y, az = a.z, aw = a.w;
    double bx = b.x, by = b.y, bz = b.z, bw = b.w;
    const double an = std::sqrt(ax * ax + ay * ay + az * az + aw * aw);
    const double bn = std::sqrt(bx * bx + by * by + bz * bz + bw * bw);
    if (!(an > 0.0) || !(bn > 0.0)) {
        return kIdentity;
    }
    ax /= an, ay /= an, az /= an, aw /= an;
    bx /= bn, by /= bn, bz /= bn, bw /= bn;
    double cosTheta = ax * bx + ay * by + az * bz + aw * bw;
    if (cosTheta < 0.0) {
        // The shorter way round.
        bx = -bx, by = -by, bz = -bz, bw = -bw;
        cosTheta = -cosTheta;
    }
    double wa, wb;
    if (cosTheta > 1.0 - 1e-9) {
        wa = 1.0 - u;
        wb = u;
    } else {
        const double theta = std::acos(std::min(cosTheta, 1.0));
        const double sinTheta = std::sin(theta);
        wa = std::sin((1.0 - u) * theta) / sinTheta;
        wb = std::sin(u * theta) / sinTheta;
    }
    return MakeQuat(wa * ax + wb * bx, wa * ay + wb * by, wa * az + wb * bz, wa * aw + wb * bw);
}

Quaternion Inverse(Quaternion q)
{
    return glm::inverse(q);
}

Vector3 Rotate(Quaternion q, Vector3 v)
{
    return q * v;
}

namespace {

// omega = 2 / T and the decay e = 1 / (1 + x + 0.48x^2 + 0.235x^3) with x = omega * dt, T at least 1e-4.
struct DampFactors
{
    double omega;
    double e;
};

DampFactors Factors(float smoothTime, float deltaTime)
{
    const double t = std::max(1e-4, double(smoothTime));
    const double omega = 2.0 / t;
    const double x = omega * double(deltaTime);
    const double e = 1.0 / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
    return {omega, e};
}

} // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed)
{
    const double smooth = std::max(1e-4, double(smoothTime));
    const auto [omega, e] = Factors(smoothTime, deltaTime);
    const double dt = deltaTime;
    const double maxChange = std::max(0.0, double(maxSpeed)) * smooth;
    double change = double(current) - double(target);
    change = std::clamp(change, -maxChange, maxChange);
    const double limitedTarget = double(current) - change;
    const double temp = (double(velocity) + omega * change) * dt;
    double newVelocity = (double(velocity) - omega * temp) * e;
    double output = limitedTarget + (change + temp) * e;
    // Overshoot guard: once past the target, stop on it.
    const double toTarget = double(target) - double(current);
    if ((toTarget > 0.0) == (output > double(target))) {
        output = target;
        newVelocity = 0.0;
    }
    velocity = static_cast<float>(newVelocity);
    return static_cast<float>(output);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed)
{
    const double smooth = std::max(1e-4, double(smoothTime));
    const auto [omega, e] = Factors(smoothTime, deltaTime);
    const double dt = deltaTime;
    const double maxChange = std::max(0.0, double(maxSpeed)) * smooth;
    const DVec3 cur = ToD(current);
    const DVec3 goal = ToD(target);
    const DVec3 vel = ToD(velocity);
    DVec3 change = cur - goal;
    const double changeLen = Length(change);
    if (changeLen > maxChange) {
        change = change * (maxChange / changeLen);
    }
    const DVec3 limitedTarget = cur - change;
    const DVec3 temp = (vel + change * omega) * dt;
    DVec3 newVelocity = (vel - temp * omega) * e;
    DVec3 output = limitedTarget + (change + temp) * e;
    // Overshoot guard: once past the target, stop on it.
    if (Dot(goal - cur, output - goal) > 0.0) {
        output = goal;
        newVelocity = {0.0, 0.0, 0.0};
    }
    velocity = Vector3(float(newVelocity.x), float(newVelocity.y), float(newVelocity.z));
    return Vector3(float(output.x), float(output.y), float(output.z));
}

bool RaycastBox(const Ray& ray, const Matrix4& localToWorld, Vector3 center, Vector3 size, float& distance)
{
    DVec3 direction;
    if (!UnitDirection(ray, direction)) {
        return false;
    }
    const glm::dmat4 m(localToWorld);
    const double det = glm::determinant(m);
    if (!(std::abs(det) > 0.0) || !std::isfinite(det)) {
        return false; // a box flattened by a zero scale has no inside
    }
    const glm::dmat4 inv = glm::inverse(m);
    // An affine map keeps the ray parameter, so entry distances in local space are world distances along the unit
    // direction.
    const glm::dvec4 o = inv * glm::dvec4(ray.origin.x, ray.origin.y, ray.origin.z, 1.0);
    const glm::dvec4 d = inv * glm::dvec4(direction.x, direction.y, direction.z, 0.0);
    const DVec3 c = ToD(center);
    const DVec3 half = ToD(glm::abs(size)) * 0.5;
    double entry = 0.0;
    if (!SlabTest({o.x, o.y, o.z}, {d.x, d.y, d.z}, c - half, c + half, entry)) {
        return false;
    }
    distance = static_cast<float>(entry);
    return true;
}

bool RaycastRect(const Ray& ray, const Matrix4& localToWorld, Vector2 center, Vector2 size, float& distance)
{
    DVec3 direction;
    if (!UnitDirection(ray, direction)) {
        return false;
    }
    // Worked in world space so that a zero scale along local z (a flat quad) still works.
    const glm::dmat4 m(localToWorld);
    const glm::dvec4 p0 = m * glm::dvec4(center.x, center.y, 0.0, 1.0);
    const DVec3 planePoint{p0.x, p0.y, p0.z};
    const DVec3 ax{m[0][0], m[0][1], m[0][2]}; // local x in world, with scale
    const DVec3 ay{m[1][0], m[1][1], m[1][2]}; // local y in world, with scale
    const DVec3 normal = Cross(ax, ay);
    const double normalLen = Length(normal);
    if (!(normalLen > 0.0) || !std::isfinite(normalLen)) {
        return false;
    }
    const DVec3 origin = ToD(ray.origin);
    const double denom = Dot(direction, normal);
    if (std::abs(denom) <= 1e-12 * normalLen) {
        return false; // parallel to the plane
    }
    const double t = Dot(planePoint - origin, normal) / denom;
    if (t < 0.0) {
        return false; // behind the origin
    }
    const DVec3 rel = origin + direction * t - planePoint;
    // Solve rel = u * ax + v * ay (the axes may be skewed by a parent's non-uniform scale).
    const double xx = Dot(ax, ax), xy = Dot(ax, ay), yy = Dot(ay, ay);
    const double rx = Dot(rel, ax), ry = Dot(rel, ay);
    const double gram = xx * yy - xy * xy;
    if (!(gram > 0.0)) {
        return false;
    }
    const double u = (rx * yy - ry * xy) / gram;
    const double v = (ry * xx - rx * xy) / gram;
    const double tolerance = 1e-9;
    if (std::abs(u) > std::abs(double(size.x)) * 0.5 + tolerance ||
        std::abs(v) > std::abs(double(size.y)) * 0.5 + tolerance) {
        return false;
    }
    distance = static_cast<float>(t);
    return true;
}

} // namespace maths
} // namespace platform
