/*
 * Pins down the conventions and edge cases of the maths library: rotations, damping, rectangles
 * and boxes, ray casts and colours. Tables hold cases worked by hand, while loops over random
 * input check properties or compare with a separate calculation, using fixed seeds so that a
 * failure can be repeated. The helpers at the top return assertion results that print both values,
 * and they compare rotations without regard to the quaternion's sign and angles modulo 360.
 * SCOPED_TRACE names the table row in a failure message. The ray cast tests share one matrix
 * builder, and the rounding tests share a search for exact ties.
 */
#include "platform/Maths.h"

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace platform {
namespace {

using maths::AngleAxis;
using maths::Euler;
using maths::EulerAngles;

const Vector3 kX(1, 0, 0);
const Vector3 kY(0, 1, 0);
const Vector3 kZ(0, 0, 1);

std::string Str(Vector3 v)
{
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

std::string Str(Quaternion q)
{
    std::ostringstream s;
    s << "(x " << q.x << ", y " << q.y << ", z " << q.z << ", w " << q.w << ")";
    return s.str();
}

// The angle in degrees between two unit rotations (q and -q are the same rotation). The chord |a - b| is
// 2 sin(angle / 4), which stays well conditioned for small angles (unlike acos of the dot product).
double RotationAngleBetween(Quaternion a, Quaternion b)
{
    // The sign picks whether a is compared with b or with -b. The differences are taken in double,
    // so float inputs that are nearly equal do not lose their small difference.
    auto chord = [&](double sign) {
        const double dx = a.x - sign * b.x, dy = a.y - sign * b.y, dz = a.z - sign * b.z, dw = a.w - sign * b.w;
        return std::sqrt(dx * dx + dy * dy + dz * dz + dw * dw);
    };
    // The nearer of b and -b gives the true angle. For identity against a 90 degree yaw, (0,
    // 0.7071, 0, 0.7071), the chord is 0.7654, half of it is 0.3827, its arcsine is 22.5 degrees,
    // and four times that is 90.
    const double c = std::min(chord(1.0), chord(-1.0));
    // The cap keeps asin within its domain when an input is not of unit length. It also turns a
    // NaN chord into 1, because std::min returns its first argument when the comparison fails, so
    // a broken quaternion reads as 360 degrees apart and fails the check.
    return 4.0 * std::asin(std::min(1.0, c / 2.0)) * 180.0 / 3.14159265358979323846;
}

::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, double toleranceDegrees = 1e-3)
{
    const double angle = RotationAngleBetween(a, b);
    // The comparison includes equality, so a tolerance of 0.0 is usable and demands that the
    // quaternions match exactly, up to sign.
    if (angle <= toleranceDegrees) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Str(a) << " and " << Str(b) << " differ by " << angle << " degrees";
}

::testing::AssertionResult Near(Vector3 a, Vector3 b, float tolerance = 1e-5f)
{
    const float d = glm::length(a - b);
    // The tolerance is an absolute distance, suited to vectors of about unit size. A NaN distance
    // fails this comparison and is reported as a failure.
    if (d <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Str(a) << " vs " << Str(b) << " (distance " << d << ")";
}

// Difference of two angles in degrees, modulo 360, in [0, 180].
double AngleDistance(double a, double b)
{
    // Whole turns drop out first, then the shorter way round is taken. For 359.9 and 0.1 the
    // remainder is 359.8, which becomes 0.2, and for 725 and 5 it is 0.
    double d = std::fmod(std::abs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

bool InUnitRange(Vector3 e)
{
    // Zero is allowed and 360 is not. A NaN angle fails its comparisons and gives false, but
    // negative zero passes because -0.0f >= 0.0f holds, so a test that cares about the sign has to
    // look at it separately.
    return e.x >= 0.0f && e.x < 360.0f && e.y >= 0.0f && e.y < 360.0f && e.z >= 0.0f && e.z < 360.0f;
}

// ---- Rotation conventions --------------------------------------------------------------------------------------

struct AxisCase
{
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

TEST(MathsRotation, SingleAxisSignConventions)
{
    const AxisCase cases[] = {
        // About +y: +z turns toward +x.
        {{0, 90, 0}, kZ, kX},
        {{0, 90, 0}, kX, -kZ},
        {{0, -90, 0}, kZ, -kX},
        {{0, 180, 0}, kZ, -kZ},
        // About +x: +z turns toward -y (a positive pitch looks down), +y toward +z.
        {{90, 0, 0}, kZ, -kY},
        {{90, 0, 0}, kY, kZ},
        {{-90, 0, 0}, kZ, kY},
        // About +z: +x turns toward +y (counter-clockwise on screen).
        {{0, 0, 90}, kX, kY},
        {{0, 0, 90}, kY, -kX},
        {{0, 0, -90}, kX, -kY},
        // The axis itself stays put.
        {{0, 37, 0}, kY, kY},
        {{37, 0, 0}, kX, kX},
        {{0, 0, 37}, kZ, kZ},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE("Euler" + Str(c.euler) + " * " + Str(c.input));
        EXPECT_TRUE(Near(Euler(c.euler) * c.input, c.expected));
        // The same row goes through the multiplication operator and through Rotate, so the two
        // ways to turn a vector cannot drift apart.
        EXPECT_TRUE(Near(maths::Rotate(Euler(c.euler), c.input), c.expected));
    }
}

TEST(MathsRotation, QuaternionComponentsAreXyzw)
{
    // A quaternion stores the half angle. For 90 degrees both sin 45 and cos 45 are sqrt(0.5), so
    // y and w of the yaw are equal.
    const float h = std::sqrt(0.5f);
    const Quaternion yaw = Euler(0, 90, 0);
    EXPECT_NEAR(yaw.x, 0.0f, 1e-6f);
    EXPECT_NEAR(yaw.y, h, 1e-6f);
    EXPECT_NEAR(yaw.z, 0.0f, 1e-6f);
    EXPECT_NEAR(yaw.w, h, 1e-6f);
    EXPECT_TRUE(SameRotation(yaw, Quat(0, h, 0, h), 1e-4));
    // GLM's own quaternion constructor takes w first by default. If Quat passed its arguments
    // straight through, x would come out as 2 and w as 1, and swapped components elsewhere would
    // be hard to spot.
    EXPECT_EQ(Quat(1, 2, 3, 4).x, 1.0f);
    EXPECT_EQ(Quat(1, 2, 3, 4).w, 4.0f);
    EXPECT_TRUE(SameRotation(Euler(0, 0, 0), kIdentity, 0.0));
}

TEST(MathsRotation, AngleAxisMatchesEulerPerAxis)
{
    // The list goes past half a turn and past a full one. 400 is the same rotation as 40, and
    // there the two functions may give quaternions of opposite sign, which SameRotation accepts.
    for (float a : {-270.0f, -90.0f, -12.5f, 0.0f, 33.0f, 90.0f, 179.0f, 400.0f}) {
        SCOPED_TRACE(a);
        EXPECT_TRUE(SameRotation(AngleAxis(a, kX), Euler(a, 0, 0)));
        EXPECT_TRUE(SameRotation(AngleAxis(a, kY), Euler(0, a, 0)));
        EXPECT_TRUE(SameRotation(AngleAxis(a, kZ), Euler(0, 0, a)));
        EXPECT_TRUE(SameRotation(AngleAxis(a, kY * 7.0f), Euler(0, a, 0))); // axis need not be unit
    }
    // An axis of length zero cannot be normalized. The expected answer is the exact identity, not
    // NaN components.
    EXPECT_TRUE(SameRotation(AngleAxis(45, Vector3(0)), kIdentity, 0.0));
}

TEST(MathsRotation, EulerComposesYThenXThenZ)
{
    // q = qY * qX * qZ, that is z applied first, then x, then y, about fixed axes.
    const Vector3 angles[] = {{10, 20, 30}, {-45, 120, 80}, {89, -30, 200}, {0, 0, 0}, {300, 400, -500}};
    for (Vector3 e : angles) {
        SCOPED_TRACE(Str(e));
        const Quaternion expected = AngleAxis(e.y, kY) * AngleAxis(e.x, kX) * AngleAxis(e.z, kZ);
        EXPECT_TRUE(SameRotation(Euler(e), expected));
        EXPECT_TRUE(SameRotation(Euler(e.x, e.y, e.z), expected));
    }
    // z first: +x goes to +y (z), which x = 90 takes to +z. The other orders would leave +y.
    EXPECT_TRUE(Near(Euler(90, 0, 90) * kX, kZ));
    // z first, then y: +x goes to +y and stays there. (y first would give -z.)
    EXPECT_TRUE(Near(Euler(0, 90, 90) * kX, kY));
    // x before y: +z goes to -y and y leaves it. (y first would give +x.)
    EXPECT_TRUE(Near(Euler(90, 90, 0) * kZ, -kY));
}

TEST(MathsRotation, YawedAndPitchedCameraReadsBackPitchAsX)
{
    // Yaw times pitch is what Euler(20, 30, 0) composes to, so the read-back must return those two
    // angles and no roll. With the factors swapped, some roll would appear.
    const Quaternion camera = AngleAxis(30, kY) * AngleAxis(20, kX);
    const Vector3 e = EulerAngles(camera);
    EXPECT_NEAR(e.x, 20.0f, 1e-3f);
    EXPECT_NEAR(e.y, 30.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    // A negative pitch reads back in [0, 360).
    const Vector3 up = EulerAngles(AngleAxis(-30, kY) * AngleAxis(-20, kX));
    EXPECT_NEAR(up.x, 340.0f, 1e-3f);
    EXPECT_NEAR(up.y, 330.0f, 1e-3f);
    EXPECT_NEAR(up.z, 0.0f, 1e-3f);
}

// One row of the round trip table. Where uniqueReadBack is false, another triple may come back for
// the same rotation, and then only the range and the composed rotation are checked.
struct EulerCase
{
    Vector3 input;
    bool uniqueReadBack; // |x| < 90 and away from gimbal lock: the read-back equals the input modulo 360
    // Per-angle tolerance of that comparison: near x = +-90 a float quaternion pins y and z down less well (the
    // error grows as 1 / cos x), although the rotation they compose stays exact.
    double tolerance = 1e-3;
};

TEST(MathsRotation, EulerRoundTripsOverATableOfAngles)
{
    // Rows with whole turns added still count as unique, since {370, 725, -365} is {10, 5, 355}
    // modulo 360. {120, 0, 0} does not, because its pitch reads back as 60. At a pitch of 89.9 the
    // error factor 1 / cos x is about 573, hence the wider tolerance on that row.
    const EulerCase cases[] = {
        {{0, 0, 0}, true},
        {{10, 20, 30}, true},
        {{-10, -20, -30}, true},
        {{45, 135, 225}, true},
        {{-60, 350, 359.5f}, true},
        {{370, 725, -365}, true},
        {{-725, -1000, 1234}, true},
        {{0, 180, 0}, true},
        {{0, 0, 180}, true},
        {{0.001f, 359.999f, 0.001f}, true},
        {{89, 10, 20}, true},
        {{-89, 10, 20}, true},
        {{89.9f, 45, 60}, true, 1e-2},
        {{-89.9f, 45, 60}, false},
        {{89.99f, 10, 5}, false},
        {{89.9999f, 10, 5}, false},
        {{-89.999f, 10, 5}, false},
        {{90, 0, 0}, false},
        {{90, 30, 0}, false},
        {{90, 30, 20}, false},
        {{-90, 30, 20}, false},
        {{270, 100, 50}, false},
        {{450, -30, 10}, false},
        {{120, 0, 0}, false},
        {{-135, 60, 250}, false},
        {{180, 180, 180}, false},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE("Euler" + Str(c.input));
        const Quaternion q = Euler(c.input);
        const Vector3 back = EulerAngles(q);
        SCOPED_TRACE("read back " + Str(back));
        EXPECT_TRUE(InUnitRange(back));
        // The read-back angles compose to the same rotation, even at gimbal lock.
        EXPECT_TRUE(SameRotation(Euler(back), q, 2e-3));
        // The read-back pitch is always in [0, 90] or [270, 360).
        EXPECT_TRUE(back.x <= 90.0f || back.x >= 270.0f);
        // The angles are compared through AngleDistance because the input may lie outside [0, 360)
        // while the read-back may not. An input of 725 has to match a read-back of 5.
        if (c.uniqueReadBack) {
            EXPECT_LT(AngleDistance(back.x, c.input.x), c.tolerance);
            EXPECT_LT(AngleDistance(back.y, c.input.y), c.tolerance);
            EXPECT_LT(AngleDistance(back.z, c.input.z), c.tolerance);
        }
    }
}

TEST(MathsRotation, EulerRoundTripsForRandomRotations)
{
    std::mt19937 rng(1234);
    // Two turns either way include pitches beyond 90 degrees, so the angles that come back often
    // differ from the input. The checks therefore compare rotations, not triples.
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    for (int i = 0; i < 2000; ++i) {
        const Vector3 e(angle(rng), angle(rng), angle(rng));
        const Quaternion q = Euler(e);
        const Vector3 back = EulerAngles(q);
        ASSERT_TRUE(InUnitRange(back)) << Str(e);
        ASSERT_TRUE(SameRotation(Euler(back), q, 2e-3)) << Str(e) << " read back " << Str(back);
        // Decompose then compose then decompose again is stable.
        const Vector3 again = EulerAngles(Euler(back));
        // Only the pitch is compared. Close to x = 90 or 270 small rounding can move degrees
        // between y and z without changing the rotation, while x stays well defined.
        ASSERT_LT(AngleDistance(again.x, back.x), 1e-2) << Str(e);
    }
}

TEST(MathsRotation, GimbalLockReadsBackWithZeroZ)
{
    // At x = +90 only y - z is defined; at x = -90 only y + z. The read-back puts it all in y.
    struct Case
    {
        Vector3 input;
        Vector3 expected;
    };
    // Worked rows: {90, 30, 20} keeps y - z = 10, {90, 0, 45} gives -45, which is 315, and {-90,
    // 30, 20} keeps y + z = 50 with the pitch written as 270.
    const Case cases[] = {
        {{90, 0, 0}, {90, 0, 0}},     {{90, 30, 0}, {90, 30, 0}},    {{90, 30, 20}, {90, 10, 0}},
        {{90, 0, 45}, {90, 315, 0}},  {{-90, 30, 20}, {270, 50, 0}}, {{-90, 0, 0}, {270, 0, 0}},
        {{270, 10, 0}, {270, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.input));
        const Vector3 back = EulerAngles(Euler(c.input));
        // A modular distance is needed here, since an angle expected to be 0 could come back as
        // 359.9999 and still be right.
        EXPECT_LT(AngleDistance(back.x, c.expected.x), 1e-3) << Str(back);
        EXPECT_LT(AngleDistance(back.y, c.expected.y), 1e-3) << Str(back);
        EXPECT_LT(AngleDistance(back.z, c.expected.z), 1e-3) << Str(back);
    }
}

TEST(MathsRotation, PitchBeyondNinetyReadsBackAsTheEquivalentTriple)
{
    // (x, y, z) and (180 - x, y + 180, z + 180) are the same rotation; read-back keeps x within [-90, 90].
    const Vector3 back = EulerAngles(Euler(120, 0, 0));
    // From (120, 0, 0) the rule gives 180 - 120 = 60 for the pitch and 0 + 180 for the other two.
    // None of these is near 0 or 360, so a plain difference is enough.
    EXPECT_NEAR(back.x, 60.0f, 1e-3f);
    EXPECT_NEAR(back.y, 180.0f, 1e-3f);
    EXPECT_NEAR(back.z, 180.0f, 1e-3f);
}

TEST(MathsRotation, EulerAnglesAreNeverNegativeZeroOrThreeSixty)
{
    // Tiny negative angles must not wrap to 360.0f through rounding.
    const Vector3 back = EulerAngles(Euler(-1e-6f, -1e-6f, -1e-6f));
    // Neighbouring floats just below 360 are about 3e-5 apart, so adding 360 to -1e-6 rounds to
    // exactly 360.0f. That value is outside the range, and a single addition to fix negative
    // angles would return it.
    EXPECT_TRUE(InUnitRange(back)) << Str(back);
    // The range check cannot see negative zero, so the sign bit is read directly.
    EXPECT_FALSE(std::signbit(EulerAngles(kIdentity).x));
    // q and -q read back alike.
    const Quaternion q = Euler(25, 75, 125);
    const Vector3 a = EulerAngles(q);
    const Vector3 b = EulerAngles(-q);
    EXPECT_TRUE(Near(a, b, 1e-3f)) << Str(a) << " " << Str(b);
}

TEST(MathsRotation, LargeInputsReduceModulo360)
{
    // 750 is 2 * 360 + 30, -315 is 45 - 360, and 1090 is 3 * 360 + 10. The next line adds ten full
    // turns to 12.
    EXPECT_TRUE(SameRotation(Euler(750, -315, 1090), Euler(30, 45, 10)));
    EXPECT_TRUE(SameRotation(Euler(3600 + 12, 0, 0), Euler(12, 0, 0)));
}

// ---- LookRotation and FromToRotation ---------------------------------------------------------------------------

TEST(MathsRotation, LookRotationBasics)
{
    // Local +z is the forward direction and local +y the up direction, so looking along +z with +y
    // up changes nothing. The one-argument call must behave as if up were +y.
    EXPECT_TRUE(SameRotation(maths::LookRotation(kZ, kY), kIdentity));
    EXPECT_TRUE(SameRotation(maths::LookRotation(kZ), kIdentity));
    EXPECT_TRUE(SameRotation(maths::LookRotation(kX, kY), Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(maths::LookRotation(-kX, kY), Euler(0, 270, 0)));
    // Half a turn has w = 0, so a conversion that divides by w without checking would break on
    // this case.
    EXPECT_TRUE(SameRotation(maths::LookRotation(-kZ, kY), Euler(0, 180, 0)));
    // Non-unit vectors, and an up that is not perpendicular to forward.
    EXPECT_TRUE(SameRotation(maths::LookRotation(kZ * 5.0f, Vector3(0, 3, 3)), kIdentity));
    // Looking down 30 degrees is a positive pitch.
    const Vector3 down(0, -std::sin(glm::radians(30.0f)), std::cos(glm::radians(30.0f)));
    // The direction is (0, -0.5, 0.866), which is where a pitch of +30 takes +z. The up argument
    // is left at its default.
    EXPECT_TRUE(SameRotation(maths::LookRotation(down), Euler(30, 0, 0)));
    // Rolled up vector.
    EXPECT_TRUE(SameRotation(maths::LookRotation(kZ, -kX), Euler(0, 0, 90)));
}

TEST(MathsRotation, LookRotationProperties)
{
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> c(-10.0f, 10.0f);
    for (int i = 0; i < 500; ++i) {
        const Vector3 f(c(rng), c(rng), c(rng));
        const Vector3 u(c(rng), c(rng), c(rng));
        // The length of the cross product is |f| |u| sin(angle), so this skips pairs within about
        // 0.57 degrees of parallel or opposite. There up hardly says how to roll, and the
        // tolerances below would not hold.
        if (glm::length(glm::cross(f, u)) < 1e-2f * glm::length(f) * glm::length(u)) {
            continue;
        }
        const Quaternion q = maths::LookRotation(f, u);
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        // Fixing where local z and local x go settles the whole rotation. The order up x forward
        // matches the identity, where y x z is x. The two checks on local y then confirm that it
        // leans to the side of up and stays perpendicular to forward.
        ASSERT_TRUE(Near(q * kZ, glm::normalize(f), 1e-4f));
        ASSERT_TRUE(Near(q * kX, glm::normalize(glm::cross(u, f)), 1e-4f));
        ASSERT_GT(glm::dot(q * kY, u), 0.0f);
        ASSERT_NEAR(glm::dot(q * kY, f), 0.0f, 1e-4f);
    }
}

TEST(MathsRotation, LookRotationDegenerateCases)
{
    // Zero forward gives identity.
    EXPECT_TRUE(SameRotation(maths::LookRotation(Vector3(0), kY), kIdentity, 0.0));
    // Forward parallel to up: world z stands in as up.
    const Quaternion lookUp = maths::LookRotation(kY, kY);
    EXPECT_TRUE(Near(lookUp * kZ, kY));
    EXPECT_TRUE(Near(lookUp * kY, kZ));
    const Quaternion lookDown = maths::LookRotation(-kY, kY);
    EXPECT_TRUE(Near(lookDown * kZ, -kY));
    EXPECT_TRUE(Near(lookDown * kY, kZ));
    // This agrees with the sign table: a pitch of 90 takes +z to -y and +y to +z, which are the
    // two results checked just above.
    EXPECT_TRUE(SameRotation(lookDown, Euler(90, 0, 0)));
    // Zero up behaves as a parallel one.
    EXPECT_TRUE(SameRotation(maths::LookRotation(kY, Vector3(0)), lookUp));
    // Forward along up and along world z: still looks along forward.
    EXPECT_TRUE(Near(maths::LookRotation(kZ, kZ) * kZ, kZ));
    EXPECT_TRUE(Near(maths::LookRotation(-kZ, kZ) * kZ, -kZ));
}

TEST(MathsRotation, FromToRotation)
{
    // Quarter turn about z takes x to y.
    EXPECT_TRUE(SameRotation(maths::FromToRotation(kX, kY), AngleAxis(90, kZ)));
    // The turn is about from x to: z x x is y, so +z goes to +x by a positive quarter turn about
    // y.
    EXPECT_TRUE(SameRotation(maths::FromToRotation(kZ, kX), AngleAxis(90, kY)));
    // Parallel: identity, also for different lengths.
    EXPECT_TRUE(SameRotation(maths::FromToRotation(kX, kX * 3.0f), kIdentity));
    EXPECT_TRUE(SameRotation(maths::FromToRotation(Vector3(1, 2, 3), Vector3(2, 4, 6)), kIdentity));
    // Antiparallel x or y: half a turn about world z.
    EXPECT_TRUE(SameRotation(maths::FromToRotation(kX, -kX), Quat(0, 0, 1, 0)));
    // Opposite vectors leave the axis open, since a half turn about any perpendicular line would
    // do. These lines fix the choice as world z, written as x, y, z = (0, 0, 1) for sin 90 and w =
    // 0 for cos 90.
    EXPECT_TRUE(SameRotation(maths::FromToRotation(kY, -kY * 2.0f), Quat(0, 0, 1, 0)));
    EXPECT_TRUE(SameRotation(maths::FromToRotation(-kY, kY), Quat(0, 0, 1, 0)));
    EXPECT_TRUE(SameRotation(maths::FromToRotation(Vector3(1, 1, 0), Vector3(-1, -1, 0)), Quat(0, 0, 1, 0)));
    // Antiparallel along z: still takes from to to.
    EXPECT_TRUE(Near(maths::FromToRotation(kZ, -kZ) * kZ, -kZ));
    // World z is not perpendicular to (1, 0, 1). A half turn about it would give (-1, 0, 1), not
    // (-1, 0, -1), so another axis has to be used, and only the turned vector is compared.
    EXPECT_TRUE(Near(maths::FromToRotation(Vector3(1, 0, 1), Vector3(-1, 0, -1)) * glm::normalize(Vector3(1, 0, 1)),
                     -glm::normalize(Vector3(1, 0, 1))));
    // A zero vector gives identity.
    EXPECT_TRUE(SameRotation(maths::FromToRotation(Vector3(0), kY), kIdentity, 0.0));
    EXPECT_TRUE(SameRotation(maths::FromToRotation(kY, Vector3(0)), kIdentity, 0.0));
}

TEST(MathsRotation, FromToRotationIsTheShortestArc)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> c(-5.0f, 5.0f);
    for (int i = 0; i < 500; ++i) {
        const Vector3 a(c(rng), c(rng), c(rng));
        const Vector3 b(c(rng), c(rng), c(rng));
        const Vector3 na = glm::normalize(a);
        const Vector3 nb = glm::normalize(b);
        const Quaternion q = maths::FromToRotation(a, b);
        // Reaching the target direction is not enough, because an extra spin about b would pass
        // this check too. The angle comparison below rules that out.
        ASSERT_TRUE(Near(q * na, nb, 1e-4f));
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos
        // returns NaN, so it is clamped first.
        const double between = std::acos(std::clamp(double(glm::dot(na, nb)), -1.0, 1.0)) * 180.0 / 3.14159265358979;
        // The shortest arc turns by exactly the angle between the vectors. The tolerance is wide
        // because acos loses precision near 0 and 180 degrees.
        ASSERT_NEAR(RotationAngleBetween(q, kIdentity), between, 2e-2);
    }
}

TEST(MathsRotation, SlerpEndpointsAndMidpoint)
{
    const Quaternion a = Euler(10, 20, 30);
    const Quaternion b = Euler(-40, 100, 5);
    EXPECT_TRUE(SameRotation(maths::Slerp(a, b, 0.0f), a, 1e-4));
    EXPECT_TRUE(SameRotation(maths::Slerp(a, b, 1.0f), b, 1e-4));
    // t is clamped.
    EXPECT_TRUE(SameRotation(maths::Slerp(a, b, -2.0f), a, 1e-4));
    EXPECT_TRUE(SameRotation(maths::Slerp(a, b, 3.0f), b, 1e-4));
    // Constant angular speed about the one axis.
    EXPECT_TRUE(SameRotation(maths::Slerp(kIdentity, AngleAxis(90, kY), 0.5f), AngleAxis(45, kY)));
    // A quarter of the way tells true slerp from a normalized linear blend, which would give about
    // 21.6 degrees here. At the midpoint the two agree by symmetry, so that check alone would not
    // notice.
    EXPECT_TRUE(SameRotation(maths::Slerp(kIdentity, AngleAxis(90, kY), 0.25f), AngleAxis(22.5f, kY)));
    // The shorter way round, whichever sign b has.
    EXPECT_TRUE(SameRotation(maths::Slerp(kIdentity, -AngleAxis(90, kY), 0.5f), AngleAxis(45, kY)));
    // From 170 to -170 the short way is 20 degrees through 180, so the midpoint is 180. Going the
    // long way would end at 0.
    EXPECT_TRUE(SameRotation(maths::Slerp(AngleAxis(170, kY), AngleAxis(-170, kY), 0.5f), AngleAxis(180, kY)));
    // Equal inputs.
    EXPECT_TRUE(SameRotation(maths::Slerp(a, a, 0.3f), a, 1e-4));
    // The result must stay a unit quaternion without being normalized by the caller.
    EXPECT_NEAR(glm::length(maths::Slerp(a, b, 0.37f)), 1.0f, 1e-6f);
}

TEST(MathsRotation, InverseUndoesRotate)
{
    const Quaternion q = Euler(33, -71, 140);
    const Vector3 v(1.5f, -2.0f, 0.25f);
    EXPECT_TRUE(Near(maths::Rotate(maths::Inverse(q), maths::Rotate(q, v)), v));
    EXPECT_TRUE(SameRotation(q * maths::Inverse(q), kIdentity));
}

// ---- Scalar and vector helpers ---------------------------------------------------------------------------------

TEST(MathsHelpers, ClampAndLerp)
{
    EXPECT_EQ(maths::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(maths::Clamp(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(maths::Clamp(0.25f, 0.0f, 1.0f), 0.25f);
    // The integer calls keep the integer type: 7 against an upper limit of 3 gives the int 3.
    EXPECT_EQ(maths::Clamp(7, 1, 3), 3);
    EXPECT_EQ(maths::Clamp(-7, 1, 3), 1);
    EXPECT_EQ(maths::Clamp(2, 1, 3), 2);
    EXPECT_EQ(maths::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(maths::Clamp01(-0.5f), 0.0f);

    struct Case
    {
        float t;
        float expected;
    };
    // With ends 2 and 6, t = 0.5 gives 2 + 4 * 0.5 = 4. The values -1 and 2 stop at the ends, so
    // Lerp does not extrapolate.
    for (const Case c : {Case{-1.0f, 2.0f}, Case{0.0f, 2.0f}, Case{0.5f, 4.0f}, Case{1.0f, 6.0f}, Case{2.0f, 6.0f}}) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(maths::Lerp(2.0f, 6.0f, c.t), c.expected);
        // The second component mirrors the first, so a mix-up of components or a lost sign shows
        // at once.
        const Vector2 v2 = maths::Lerp(Vector2(2, -2), Vector2(6, -6), c.t);
        EXPECT_FLOAT_EQ(v2.x, c.expected);
        EXPECT_FLOAT_EQ(v2.y, -c.expected);
        EXPECT_TRUE(Near(maths::Lerp(Vector3(2, 0, -2), Vector3(6, 0, -6), c.t), Vector3(c.expected, 0, -c.expected)));
    }
    EXPECT_EQ(maths::InverseLerp(2, 6, 4), 0.5f);
    EXPECT_EQ(maths::InverseLerp(2, 6, 10), 1.0f);
    EXPECT_EQ(maths::InverseLerp(2, 6, -10), 0.0f);
    // A descending range works as well: (5 - 6) / (2 - 6) = 0.25.
    EXPECT_EQ(maths::InverseLerp(6, 2, 5), 0.25f);
    // Equal ends would divide zero by zero, and the defined answer is 0.
    EXPECT_EQ(maths::InverseLerp(3, 3, 3), 0.0f);
}

TEST(MathsHelpers, NormalizeKeepsZeroAtZero)
{
    EXPECT_EQ(maths::Normalize(Vector3(0)), Vector3(0));
    // A length of 1e-7 counts as zero and gives exactly zero, while 1e-3 below is still
    // normalized. The cut-off lies somewhere between them.
    EXPECT_EQ(maths::Normalize(Vector3(1e-7f, 0, 0)), Vector3(0));
    EXPECT_TRUE(Near(maths::Normalize(Vector3(3, 0, 4)), Vector3(0.6f, 0, 0.8f)));
    EXPECT_TRUE(Near(maths::Normalize(Vector3(0, -1e-3f, 0)), -kY));
    // The square of 1e30 is beyond the largest float, about 3.4e38. A plain float length would be
    // infinite and the result zero, so this row needs a length that does not overflow.
    EXPECT_TRUE(Near(maths::Normalize(Vector3(1e30f, 1e30f, 0)), Vector3(std::sqrt(0.5f), std::sqrt(0.5f), 0)));
    EXPECT_EQ(maths::Normalize(Vector2(0)), Vector2(0));
    const Vector2 n = maths::Normalize(Vector2(-3, 4));
    EXPECT_FLOAT_EQ(n.x, -0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
}

TEST(MathsHelpers, DistanceXYIgnoresZ)
{
    // The offsets 3 and 4 give 5, and the 200 units between the z values must not count.
    EXPECT_FLOAT_EQ(maths::DistanceXY(Vector3(1, 1, 100), Vector3(4, 5, -100)), 5.0f);
    EXPECT_FLOAT_EQ(maths::DistanceXY(Vector3(1, 1, 0), Vector3(1, 1, 9)), 0.0f);
    EXPECT_FLOAT_EQ(maths::SqrMagnitude(Vector3(1, 2, 2)), 9.0f);
}

// ---- SmoothDamp ------------------------------------------------------------------------------------------------

TEST(MathsSmoothDamp, FloatConvergesWithoutOvershoot)
{
    for (float smoothTime : {0.05f, 0.3f, 1.0f}) {
        // The ratio of step to smooth time runs from under 0.01 up to 0.5 / 0.05 = 10, so very
        // coarse steps have to stay stable too. Even the shortest run covers about 14 seconds.
        for (float dt : {1.0f / 144.0f, 1.0f / 60.0f, 0.1f, 0.5f}) {
            SCOPED_TRACE(testing::Message() << "T " << smoothTime << " dt " << dt);
            float x = 0.0f;
            float v = 0.0f;
            float previous = x;
            for (int i = 0; i < 2000; ++i) {
                // The velocity is passed by reference and carries the motion from one call to the
                // next. A caller has to keep it together with the position and hand the same
                // variable back.
                x = maths::SmoothDamp(x, 10.0f, v, smoothTime, dt);
                ASSERT_TRUE(std::isfinite(x) && std::isfinite(v));
                ASSERT_LE(x, 10.0f);
                ASSERT_GE(x, previous); // monotone toward the target
                previous = x;
            }
            EXPECT_NEAR(x, 10.0f, 1e-4f);
            EXPECT_NEAR(v, 0.0f, 1e-3f);
        }
    }
    // From above too.
    float x = 5.0f;
    float v = 0.0f;
    for (int i = 0; i < 600; ++i) {
        x = maths::SmoothDamp(x, -5.0f, v, 0.2f, 1.0f / 60.0f);
        ASSERT_GE(x, -5.0f);
    }
    EXPECT_NEAR(x, -5.0f, 1e-4f);
}

TEST(MathsSmoothDamp, FloatStepMatchesTheFormula)
{
    // One step by hand: omega = 2 / T, x = omega dt, e = 1 / (1 + x + 0.48 x^2 + 0.235 x^3).
    const float T = 0.5f, dt = 0.1f;
    const double omega = 2.0 / T, x = omega * dt;
    const double e = 1.0 / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
    const double change = 0.0 - 4.0;
    const double v0 = 1.0;
    // With these inputs omega is 4, x is 0.4 and e is about 0.6703. The change is current minus
    // target, -4, so temp is (1 - 16) * 0.1 = -1.5. The new velocity is 7 * 0.6703 = 4.692 and the
    // new position is 4 - 5.5 * 0.6703 = 0.313.
    const double temp = (v0 + omega * change) * dt;
    const double expectedVelocity = (v0 - omega * temp) * e;
    const double expected = 4.0 + (change + temp) * e;
    float v = 1.0f;
    const float out = maths::SmoothDamp(0.0f, 4.0f, v, T, dt);
    EXPECT_NEAR(out, expected, 1e-5);
    EXPECT_NEAR(v, expectedVelocity, 1e-5);
}

TEST(MathsSmoothDamp, OvershootSnapsToTheTargetAndStops)
{
    // Fast toward the target with a long step: the step would pass the target.
    float v = 100.0f;
    // Here omega is 2 and temp is (100 - 2) * 0.1 = 9.8, so the bare formula would land near 8.2,
    // far past 1. The result must be exactly the target, and the velocity must be cleared or the
    // next step would leave it again.
    const float out = maths::SmoothDamp(0.0f, 1.0f, v, 1.0f, 0.1f);
    EXPECT_EQ(out, 1.0f);
    EXPECT_EQ(v, 0.0f);
    // It then stays.
    const float next = maths::SmoothDamp(out, 1.0f, v, 1.0f, 0.1f);
    EXPECT_EQ(next, 1.0f);
    EXPECT_EQ(v, 0.0f);

    // The vector form gets the same numbers along z, and the whole velocity vector has to be
    // cleared.
    Vector3 vv(0, 0, 100);
    const Vector3 outV = maths::SmoothDamp(Vector3(0), kZ, vv, 1.0f, 0.1f);
    EXPECT_EQ(outV, kZ);
    EXPECT_EQ(vv, Vector3(0));
}

TEST(MathsSmoothDamp, FiniteAtZeroSmoothTimeAndZeroStep)
{
    struct Case
    {
        float current, target, velocity, smoothTime, dt;
    };
    // The rows mix zero and negative smooth times with zero, normal and very long steps. At T = 0
    // the factor 2 / T is infinite, and multiplied by a step of 0 it becomes NaN, which would then
    // stay in the caller's position and velocity.
    const Case cases[] = {
        {0, 10, 0, 0, 1.0f / 60}, {0, 10, 0, 0, 0},  {0, 10, 3, 0.3f, 0}, {10, 10, 0, 0.3f, 0},
        {10, 10, 0, 0, 0},        {0, 10, 0, -1, 1}, {0, 10, 0, 0, 100},  {-3, 3, -50, 0, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target << " v " << c.velocity << " T "
                                        << c.smoothTime << " dt " << c.dt);
        // SmoothDamp writes to its velocity argument, so the row's value is copied first and the
        // vector call below can start from it again.
        float v = c.velocity;
        const float out = maths::SmoothDamp(c.current, c.target, v, c.smoothTime, c.dt);
        EXPECT_TRUE(std::isfinite(out));
        EXPECT_TRUE(std::isfinite(v));
        if (c.dt == 0.0f) {
            EXPECT_EQ(out, c.current); // no time, no movement
        }

        // The row is laid out along x and, negated, along z, with y at rest, so the scalar
        // expectations carry over.
        Vector3 vv(c.velocity, 0, -c.velocity);
        const Vector3 outV = maths::SmoothDamp(Vector3(c.current, 0, -c.current), Vector3(c.target, 0, -c.target), vv,
                                               c.smoothTime, c.dt);
        EXPECT_TRUE(std::isfinite(outV.x) && std::isfinite(outV.y) && std::isfinite(outV.z));
        EXPECT_TRUE(std::isfinite(vv.x) && std::isfinite(vv.y) && std::isfinite(vv.z));
        if (c.dt == 0.0f) {
            EXPECT_EQ(outV, Vector3(c.current, 0, -c.current));
        }
    }
    // T = 0 with a real step reaches the target at once.
    float v = 0.0f;
    EXPECT_NEAR(maths::SmoothDamp(0.0f, 10.0f, v, 0.0f, 1.0f / 60.0f), 10.0f, 1e-3f);
}

TEST(MathsSmoothDamp, VectorConvergesWithoutOvershoot)
{
    const Vector3 start(0, 0, 0);
    const Vector3 target(3, -4, 12);
    Vector3 x = start;
    Vector3 v(0);
    float previousDistance = glm::length(target - x);
    for (int i = 0; i < 1000; ++i) {
        x = maths::SmoothDamp(x, target, v, 0.25f, 1.0f / 60.0f);
        const float distance = glm::length(target - x);
        // The distance to the target may not grow, apart from a tiny allowance for rounding.
        ASSERT_LE(distance, previousDistance + 1e-6f);
        // The dot product of the whole path and the remaining path turns negative once the point
        // is beyond the target.
        ASSERT_GE(glm::dot(target - start, target - x), 0.0f); // never past the target
        previousDistance = distance;
    }
    EXPECT_TRUE(Near(x, target, 1e-4f));
    EXPECT_TRUE(Near(v, Vector3(0), 1e-3f));
}

TEST(MathsSmoothDamp, MaxSpeedLimitsTheSpeed)
{
    float x = 0.0f;
    float v = 0.0f;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 600; ++i) {
        const float before = x;
        x = maths::SmoothDamp(x, 100.0f, v, 0.5f, dt, 2.0f);
        // The speed is measured from the distance really moved, not from the returned velocity.
        // One percent is allowed for rounding.
        ASSERT_LE((x - before) / dt, 2.0f * 1.01f);
    }
    // 600 steps of 1/60 s at speed 2 cover 20 units, so the target at 100 is still far off and the
    // limit applies throughout.
    EXPECT_NEAR(x, 2.0f * 600 * dt, 1.5f); // about maxSpeed for the whole time, after a short ramp

    Vector3 p(0);
    Vector3 pv(0);
    for (int i = 0; i < 600; ++i) {
        const Vector3 before = p;
        p = maths::SmoothDamp(p, Vector3(100, 100, 0), pv, 0.5f, dt, 2.0f);
        // The limit applies to the length of the movement. If each component were limited on its
        // own, the diagonal speed would reach about 2.83.
        ASSERT_LE(glm::length(p - before) / dt, 2.0f * 1.01f);
    }
}

// ---- Rect and Bounds -------------------------------------------------------------------------------------------

TEST(MathsRect, HalfOpenContainment)
{
    const Rect r{-1.0f, 2.0f, 4.0f, 3.0f}; // x in [-1, 3), y in [2, 5)
    struct Case
    {
        Vector2 p;
        bool inside;
    };
    // std::nextafter gives the float right beside an edge, so the rows test each boundary to the
    // last bit: the left and bottom edges belong to the rect, the right and top ones do not.
    const Case cases[] = {
        {{-1, 2}, true},  // bottom-left corner is inside
        {{3, 2}, false},  // right edge is outside
        {{-1, 5}, false}, // top edge is outside
        {{3, 5}, false},  // top-right corner is outside
        {{std::nextafter(3.0f, 0.0f), std::nextafter(5.0f, 0.0f)}, true},
        {{1, 3}, true},
        {{std::nextafter(-1.0f, -2.0f), 3}, false},
        {{1, std::nextafter(2.0f, 0.0f)}, false},
        {{10, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
        EXPECT_EQ(r.Contains(c.p), c.inside);
    }
    EXPECT_EQ(r.xMax(), 3.0f);
    EXPECT_EQ(r.yMax(), 5.0f);
    EXPECT_EQ(r.center(), Vector2(1.0f, 3.5f));
    // An empty rect contains nothing.
    EXPECT_FALSE((Rect{0, 0, 0, 0}).Contains(Vector2(0, 0)));
}

TEST(MathsBounds, MinMaxContainsEncapsulate)
{
    // Centre and extents are stored, with extents being half the size: x from -1 to 3 gives centre
    // 1 and extent 2.
    Bounds b = Bounds::FromMinMax(Vector3(-1, 0, 2), Vector3(3, 4, 6));
    EXPECT_EQ(b.center, Vector3(1, 2, 4));
    EXPECT_EQ(b.extents, Vector3(2, 2, 2));
    EXPECT_EQ(b.size(), Vector3(4, 4, 4));
    EXPECT_TRUE(b.Contains(Vector3(-1, 0, 2))); // faces inclusive
    EXPECT_TRUE(b.Contains(Vector3(3, 4, 6)));
    EXPECT_FALSE(b.Contains(Vector3(3.01f, 4, 6)));
    // Only the sides that the point lies beyond move: x max goes to 10 and y min to -5, while z =
    // 4 is already within [2, 6].
    b.Encapsulate(Vector3(10, -5, 4));
    EXPECT_EQ(b.min(), Vector3(-1, -5, 2));
    EXPECT_EQ(b.max(), Vector3(10, 4, 6));
    // The braces give centre and extents, so this box covers z from -20 to 20. Its x and y ranges,
    // -1 to 1, are already covered.
    b.Encapsulate(Bounds{Vector3(0, 0, 0), Vector3(1, 1, 20)});
    EXPECT_EQ(b.min(), Vector3(-1, -5, -20));
    EXPECT_EQ(b.max(), Vector3(10, 4, 20));
}

// One ray against the box. The distance counts only in rows where hit is true.
struct RayCase
{
    const char* name;
    Ray ray;
    bool hit;
    float distance;
};

TEST(MathsBounds, IntersectRay)
{
    const Bounds box{Vector3(0, 0, 5), Vector3(1, 1, 1)}; // z in [4, 6]
    // On the diagonal row the ray reaches x = -1 and z = 4 after 3 units along both axes, which is
    // 3 * sqrt(2) along the ray. From the far side it enters at z = 6, so 20 - 6 = 14. An origin
    // inside the box gives 0, and touching a face counts as a hit.
    const RayCase cases[] = {
        {"straight on", {Vector3(0, 0, 0), kZ}, true, 4.0f},
        {"non-unit direction gives world distance", {Vector3(0, 0, 0), kZ * 10.0f}, true, 4.0f},
        {"diagonal", {Vector3(-4, 0, 1), glm::normalize(Vector3(1, 0, 1))}, true, std::sqrt(2.0f) * 3.0f},
        {"miss beside", {Vector3(2, 0, 0), kZ}, false, 0.0f},
        {"behind the origin", {Vector3(0, 0, 10), kZ}, false, 0.0f},
        {"pointing away", {Vector3(0, 0, 0), -kZ}, false, 0.0f},
        {"origin inside", {Vector3(0.5f, 0, 5), kX}, true, 0.0f},
        {"grazing a face", {Vector3(1, 0, 0), kZ}, true, 4.0f},
        {"from the far side", {Vector3(0, 0, 20), -kZ}, true, 14.0f},
        {"zero direction", {Vector3(0, 0, 0), Vector3(0)}, false, 0.0f},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No valid hit has a negative distance, so a call that reports a hit without setting the
        // distance fails the check below.
        float distance = -1.0f;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hit);
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-5f);
        }
    }
}

// ---- Ray casts against oriented boxes and rectangles -----------------------------------------------------------

Matrix4 Trs(Vector3 translation, Quaternion rotation, Vector3 scale)
{
    // The rightmost factor acts first: a local point is scaled, then turned, then moved. With
    // another order a non-uniform scale would act along world axes and skew turned shapes.
    return glm::translate(Matrix4(1.0f), translation) * glm::mat4_cast(rotation) * glm::scale(Matrix4(1.0f), scale);
}

TEST(MathsRaycast, BoxCases)
{
    // A 2 x 2 x 2 local box, scaled by 4 along local x, turned 90 degrees about y (local x -> world -z, local z ->
    // world +x), at (5, 0, 0): world x in [4, 6], y in [-1, 1], z in [-4, 4].
    const Matrix4 turned = Trs(Vector3(5, 0, 0), Euler(0, 90, 0), Vector3(4, 1, 1));
    // Axis-aligned unit box at the origin, rotated 45 degrees about y.
    const Matrix4 diamond = Trs(Vector3(0), Euler(0, 45, 0), Vector3(1));
    // Centre and size are in local space, before the matrix applies, while the ray and the
    // distance are in world space.
    struct Case
    {
        const char* name;
        Matrix4 matrix;
        Vector3 center;
        Vector3 size;
        Ray ray;
        bool hit;
        float distance;
    };
    const Matrix4 id(1.0f);
    // The turned 2 x 2 square has corners sqrt(2) from its centre, so the middle ray hits after 10
    // - 1.414, and at x = 1 the face lies at z = -0.414. The offset box is centred at 10 - 3 = 7
    // with its near face at 6. The scaled and turned box starts at z = -4 and x = 4, giving 20 - 4
    // = 16 and 20 + 4 = 24. A negative size acts like a positive one, and a scale of zero on one
    // axis is a miss.
    const Case cases[] = {
        {"identity hit", id, Vector3(0, 0, 5), Vector3(2), {Vector3(0), kZ}, true, 4.0f},
        {"identity miss", id, Vector3(0, 0, 5), Vector3(2), {Vector3(0, 1.5f, 0), kZ}, false, 0},
        {"behind the origin", id, Vector3(0, 0, -5), Vector3(2), {Vector3(0), kZ}, false, 0},
        {"origin inside", id, Vector3(0, 0, 0), Vector3(2), {Vector3(0.5f, 0.2f, 0), kZ}, true, 0.0f},
        {"local centre offset",
         Trs(Vector3(0, 0, 10), kIdentity, Vector3(1)),
         Vector3(0, 0, -3),
         Vector3(2),
         {Vector3(0), kZ},
         true,
         6.0f},
        {"rotated 45", diamond, Vector3(0), Vector3(2), {Vector3(0, 0, -10), kZ}, true, 10.0f - std::sqrt(2.0f)},
        {"rotated 45 miss at the corner", diamond, Vector3(0), Vector3(2), {Vector3(1.5f, 0, -10), kZ}, false, 0},
        {"rotated 45 hit beside centre",
         diamond,
         Vector3(0),
         Vector3(2),
         {Vector3(1.0f, 0, -10), kZ},
         true,
         10.0f - (std::sqrt(2.0f) - 1.0f)},
        {"non-uniform scale along z",
         Trs(Vector3(0), kIdentity, Vector3(1, 1, 4)),
         Vector3(0),
         Vector3(2),
         {Vector3(0, 0, -10), kZ},
         true,
         6.0f},
        {"turned and scaled, along z", turned, Vector3(0), Vector3(2), {Vector3(5, 0, -20), kZ}, true, 16.0f},
        {"turned and scaled, along x", turned, Vector3(0), Vector3(2), {Vector3(-20, 0, 0), kX}, true, 24.0f},
        {"turned and scaled, from +x", turned, Vector3(0), Vector3(2), {Vector3(20, 0.5f, 3.9f), -kX}, true, 14.0f},
        {"turned and scaled, miss above", turned, Vector3(0), Vector3(2), {Vector3(5, 1.5f, -20), kZ}, false, 0},
        {"turned and scaled, miss beyond the long side",
         turned,
         Vector3(0),
         Vector3(2),
         {Vector3(-20, 0, 4.5f), kX},
         false,
         0},
        {"turned and scaled, origin inside", turned, Vector3(0), Vector3(2), {Vector3(5, 0, 3), -kY}, true, 0.0f},
        {"non-unit direction", id, Vector3(0, 0, 5), Vector3(2), {Vector3(0), kZ * 0.01f}, true, 4.0f},
        {"negative size", id, Vector3(0, 0, 5), Vector3(-2), {Vector3(0), kZ}, true, 4.0f},
        {"zero scale",
         Trs(Vector3(0), kIdentity, Vector3(1, 1, 0)),
         Vector3(0),
         Vector3(2),
         {Vector3(0, 0, -1), kZ},
         false,
         0},
        {"zero direction", id, Vector3(0, 0, 5), Vector3(2), {Vector3(0), Vector3(0)}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float distance = -1.0f;
        EXPECT_EQ(maths::RaycastBox(c.ray, c.matrix, c.center, c.size, distance), c.hit);
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f);
        }
    }
}

TEST(MathsRaycast, BoxHitPointsLieOnTheSurface)
{
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    std::uniform_real_distribution<float> scale(0.3f, 3.0f);
    // Hits are counted because the loop alone would also pass if too few rays reached the box to
    // test the entry point.
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        // A parent's non-uniform scale over a rotated child skews the box.
        const Matrix4 parent =
            Trs(Vector3(0), Euler(angle(rng), angle(rng), angle(rng)), Vector3(scale(rng), scale(rng), scale(rng)));
        const Matrix4 m =
            parent * Trs(Vector3(u(rng), u(rng), u(rng)) * 3.0f, Euler(angle(rng), angle(rng), angle(rng)),
                         Vector3(scale(rng), scale(rng), scale(rng)));
        const Vector3 center(u(rng), u(rng), u(rng));
        const Vector3 size(scale(rng), scale(rng), scale(rng));
        const Vector3 origin = Vector3(u(rng), u(rng), u(rng)) * 10.0f;
        // The aim is the box centre in world space, moved by up to 2 units per axis, which gives a
        // mix of hits, near misses and grazing rays.
        const Vector3 aim = Vector3(m * Vector4(center, 1.0f)) + Vector3(u(rng), u(rng), u(rng)) * 2.0f;
        const Ray ray{origin, glm::normalize(aim - origin)};
        // Mapping points back through the inverse checks the answer without repeating a ray cast.
        // In local space the skewed box is axis-aligned again.
        const Matrix4 inv = glm::inverse(m);
        auto localOffset = [&](float t) { // the largest |local - center| / half over the axes: 1 on the surface
            const Vector3 local(inv * Vector4(ray.GetPoint(t), 1.0f));
            const Vector3 q = glm::abs(local - center) / (size * 0.5f);
            return std::max({q.x, q.y, q.z});
        };
        float distance = -1.0f;
        const bool hit = maths::RaycastBox(ray, m, center, size, distance);
        if (!hit) {
            // No sample along the ray is inside.
            for (float t = 0.0f; t < 30.0f; t += 0.01f) {
                // A ray that just skims a face may rightly be called a miss, so samples up to
                // 0.001 within the surface are accepted.
                ASSERT_GT(localOffset(t), 1.0f - 1e-3f) << "missed ray " << i << " passes inside at " << t;
            }
            continue;
        }
        ++hits;
        ASSERT_GE(distance, 0.0f);
        // A distance of zero means that the ray started inside, so the origin has to be within the
        // box and not necessarily on its surface.
        if (distance == 0.0f) {
            ASSERT_LE(localOffset(0.0f), 1.0f + 1e-4f);
        } else {
            ASSERT_NEAR(localOffset(distance), 1.0f, 1e-3f) << "ray " << i;
            // The box is convex, so points before the entry are outside. If the returned point
            // were the exit, this sample would lie inside and fail. For a distance of 10 it is
            // taken at 9.989.
            ASSERT_GT(localOffset(distance * 0.999f - 1e-3f), 1.0f) << "ray " << i; // outside just before entry
        }
    }
    EXPECT_GT(hits, 200);
}

TEST(MathsRaycast, SkewedByAParentScale)
{
    // Parent scale (2, 1, 1) over a child turned 45 degrees about z: local x -> (1.414, 0.707, 0) and local y ->
    // (-1.414, 0.707, 0), no longer perpendicular. Local (u, v) lands on (1.414 (u - v), 0.707 (u + v)).
    const Matrix4 skewed = glm::scale(Matrix4(1.0f), Vector3(2, 1, 1)) * glm::mat4_cast(Euler(0, 0, 45));
    const float r = std::sqrt(2.0f), h = std::sqrt(0.5f);
    const Vector3 inside(r * (1.0f - 0.9f), h * (1.0f + 0.9f), 0);  // local (1, 0.9)
    const Vector3 outside(r * (1.1f - 0.9f), h * (1.1f + 0.9f), 0); // local (1.1, 0.9)
    float distance = -1.0f;
    EXPECT_TRUE(maths::RaycastRect({inside - kZ * 5.0f, kZ}, skewed, Vector2(0), Vector2(2), distance));
    // The skew mixes only x and y and leaves the rect in the plane z = 0, so a ray that starts 5
    // units in front of it travels exactly 5.
    EXPECT_NEAR(distance, 5.0f, 1e-4f);
    EXPECT_FALSE(maths::RaycastRect({outside - kZ * 5.0f, kZ}, skewed, Vector2(0), Vector2(2), distance));
    // The same as a box two deep: the entry face is local z = -1, world z = -1.
    EXPECT_TRUE(maths::RaycastBox({inside - kZ * 5.0f, kZ}, skewed, Vector3(0), Vector3(2), distance));
    EXPECT_NEAR(distance, 4.0f, 1e-4f);
    EXPECT_FALSE(maths::RaycastBox({outside - kZ * 5.0f, kZ}, skewed, Vector3(0), Vector3(2), distance));
}

TEST(MathsRaycast, RectHitPointsLieOnTheRect)
{
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    std::uniform_real_distribution<float> scale(0.3f, 3.0f);
    int hits = 0, misses = 0;
    for (int i = 0; i < 2000; ++i) {
        const Matrix4 parent =
            Trs(Vector3(0), Euler(angle(rng), angle(rng), angle(rng)), Vector3(scale(rng), scale(rng), scale(rng)));
        const Matrix4 m =
            parent * Trs(Vector3(u(rng), u(rng), u(rng)) * 3.0f, Euler(angle(rng), angle(rng), angle(rng)),
                         Vector3(scale(rng), scale(rng), scale(rng)));
        const Vector2 center(u(rng), u(rng));
        const Vector2 size(scale(rng), scale(rng));
        const Vector3 origin = Vector3(u(rng), u(rng), u(rng)) * 10.0f;
        const Vector3 aim = Vector3(m * Vector4(center, 0.0f, 1.0f)) + Vector3(u(rng), u(rng), u(rng)) * 2.0f;
        const Ray ray{origin, glm::normalize(aim - origin)};
        // Independently: where the ray meets the plane z = 0 in local space.
        const Matrix4 inv = glm::inverse(m);
        // The origin is transformed with w = 1 and so includes the translation. The direction uses
        // w = 0 and does not.
        const Vector3 lo(inv * Vector4(ray.origin, 1.0f));
        const Vector3 ld(inv * Vector4(ray.direction, 0.0f));
        // The local direction is not normalized again. An affine map keeps the ray parameter, so t
        // is still the world distance along the unit world direction and can be compared with the
        // result.
        const float t = -lo.z / ld.z;
        const Vector3 local = lo + ld * t;
        // This is 1 on the border, less inside and more outside. With size 2 and centre 0, local x
        // = 0.5 gives 0.5.
        const float offset =
            std::max(std::abs(local.x - center.x) / (size.x * 0.5f), std::abs(local.y - center.y) / (size.y * 0.5f));
        float distance = -1.0f;
        const bool hit = maths::RaycastRect(ray, m, center, size, distance);
        if (std::abs(offset - 1.0f) < 1e-3f) {
            continue; // too close to an edge to judge
        }
        const bool expected = t >= 0.0f && offset < 1.0f;
        ASSERT_EQ(hit, expected) << "ray " << i << " t " << t << " offset " << offset;
        if (hit) {
            ++hits;
            // The allowed error grows with the distance beyond 1, since float rounding does too.
            ASSERT_NEAR(distance, t, 1e-3f * std::max(1.0f, t));
        } else {
            ++misses;
        }
    }
    EXPECT_GT(hits, 200);
    // Both outcomes need a fair share of the rays, or a function that gives the same answer each
    // time could get through with little testing.
    EXPECT_GT(misses, 200);
}

TEST(MathsRaycast, RectCases)
{
    const Matrix4 id(1.0f);
    // A floor: Euler(90, 0, 0) takes local y to world +z, so the local x-y plane is world x-z.
    const Matrix4 floor = Trs(Vector3(0, -2, 0), Euler(90, 0, 0), Vector3(1));
    struct Case
    {
        const char* name;
        Matrix4 matrix;
        Vector2 center;
        Vector2 size;
        Ray ray;
        bool hit;
        float distance;
    };
    // The floor lies at y = -2, so a ray from y = 3 travels 5. Its half size 2 along local y runs
    // along world z, so z = 1.5 hits and 2.5 misses. Scaling by (3, 0.5) gives half sizes 3 and
    // 0.5, hence the hit at (2.9, 0.4) and the miss at y = 0.6. Turned 90 degrees about z, the 4 x
    // 1 rect stands upright, so (0, 1.9) is inside and (1.9, 0) is not. Both sides of a rect can
    // be hit.
    const Case cases[] = {
        {"front", id, Vector2(0), Vector2(2, 1), {Vector3(0, 0, -5), kZ}, true, 5.0f},
        {"back side", id, Vector2(0), Vector2(2, 1), {Vector3(0, 0, 5), -kZ}, true, 5.0f},
        {"inside the edge", id, Vector2(0), Vector2(2, 1), {Vector3(0.99f, 0.49f, -5), kZ}, true, 5.0f},
        {"outside in x", id, Vector2(0), Vector2(2, 1), {Vector3(1.01f, 0, -5), kZ}, false, 0},
        {"outside in y", id, Vector2(0), Vector2(2, 1), {Vector3(0, 0.51f, -5), kZ}, false, 0},
        {"centre offset", id, Vector2(3, 0), Vector2(2, 1), {Vector3(3.9f, 0, -5), kZ}, true, 5.0f},
        {"behind the origin", id, Vector2(0), Vector2(2, 1), {Vector3(0, 0, 5), kZ}, false, 0},
        {"parallel", id, Vector2(0), Vector2(2, 1), {Vector3(-5, 0, 0), kX}, false, 0},
        {"slanted",
         id,
         Vector2(0),
         Vector2(2, 2),
         {Vector3(-3, 0, -3), glm::normalize(Vector3(1, 0, 1))},
         true,
         3.0f * std::sqrt(2.0f)},
        {"floor from above", floor, Vector2(0), Vector2(4, 4), {Vector3(1, 3, 1.5f), -kY}, true, 5.0f},
        {"floor miss", floor, Vector2(0), Vector2(4, 4), {Vector3(1, 3, 2.5f), -kY}, false, 0},
        {"scaled",
         Trs(Vector3(0), kIdentity, Vector3(3, 0.5f, 1)),
         Vector2(0),
         Vector2(2, 2),
         {Vector3(2.9f, 0.4f, -1), kZ},
         true,
         1.0f},
        {"scaled miss",
         Trs(Vector3(0), kIdentity, Vector3(3, 0.5f, 1)),
         Vector2(0),
         Vector2(2, 2),
         {Vector3(0, 0.6f, -1), kZ},
         false,
         0},
        {"zero z scale still works",
         Trs(Vector3(0, 0, 2), kIdentity, Vector3(2, 2, 0)),
         Vector2(0),
         Vector2(1, 1),
         {Vector3(0.9f, -0.9f, 0), kZ},
         true,
         2.0f},
        {"rotated about z",
         Trs(Vector3(0), Euler(0, 0, 90), Vector3(1)),
         Vector2(0),
         Vector2(4, 1),
         {Vector3(0, 1.9f, -1), kZ},
         true,
         1.0f},
        {"rotated about z miss",
         Trs(Vector3(0), Euler(0, 0, 90), Vector3(1)),
         Vector2(0),
         Vector2(4, 1),
         {Vector3(1.9f, 0, -1), kZ},
         false,
         0},
        {"non-unit direction", id, Vector2(0), Vector2(2, 1), {Vector3(0, 0, -5), kZ * 3.0f}, true, 5.0f},
        {"zero direction", id, Vector2(0), Vector2(2, 1), {Vector3(0, 0, -5), Vector3(0)}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float distance = -1.0f;
        // The row with a z scale of zero has a matrix without an inverse, yet it must hit, because
        // a flat rect does not need its z axis scale. For a box the same scale is a miss.
        EXPECT_EQ(maths::RaycastRect(c.ray, c.matrix, c.center, c.size, distance), c.hit);
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f);
        }
    }
}

// ---- Colours ---------------------------------------------------------------------------------------------------

TEST(MathsColor, EqualityThreshold)
{
    const Color base{0.5f, 0.25f, 0.75f, 1.0f};
    EXPECT_TRUE(base == base);
    // Colours are equal when the sum of squared channel differences is small enough, and these
    // rows place the limit between 8.1e-11 and 1.08e-10.
    EXPECT_TRUE(base == (Color{0.5f + 9e-6f, 0.25f, 0.75f, 1.0f}));    // 8.1e-11 < threshold
    EXPECT_FALSE(base == (Color{0.5f + 1.1e-5f, 0.25f, 0.75f, 1.0f})); // 1.21e-10
    // The squared differences add up across channels.
    EXPECT_TRUE(base == (Color{0.5f + 6e-6f, 0.25f, 0.75f, 1.0f}));
    // Each channel is off by 6e-6, which passes alone with 3.6e-11. Three of them make 1.08e-10,
    // so a test of single channels would wrongly call these equal.
    EXPECT_FALSE(base == (Color{0.5f + 6e-6f, 0.25f + 6e-6f, 0.75f + 6e-6f, 1.0f})); // 1.08e-10
    EXPECT_FALSE(base == (Color{0.5f, 0.25f, 0.75f, 0.0f}));                         // alpha counts
    EXPECT_TRUE(base != Color::Black());
}

TEST(MathsColor, MultipliesChannelWise)
{
    const Color a{0.5f, 1.0f, 0.25f, 0.8f};
    const Color b{0.5f, 0.2f, 4.0f, 0.5f};
    const Color p = a * b;
    EXPECT_FLOAT_EQ(p.r, 0.25f);
    EXPECT_FLOAT_EQ(p.g, 0.2f);
    EXPECT_FLOAT_EQ(p.b, 1.0f);
    // Alpha is multiplied like the other channels: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(p.a, 0.4f);
    EXPECT_TRUE(a * Color::White() == a);
}

// A float c for which c * 255 is exactly k + 0.5, so the conversion must break a tie.
float TieFor(int k)
{
    const float target = float(k) + 0.5f;
    float c = target / 255.0f;
    // The division rounds, so multiplying back can miss the target by a little. The loop moves c
    // one float at a time toward it, at most 8 times. The limits 2.0f and 0.0f only give the
    // direction. The result is not guaranteed to be a tie, so a caller that relies on that has to
    // check it.
    for (int i = 0; i < 8 && c * 255.0f != target; ++i) {
        c = std::nextafter(c, c * 255.0f < target ? 2.0f : 0.0f);
    }
    return c;
}

TEST(MathsColor, Color32RoundsHalfToEven)
{
    for (int k : {0, 1, 2, 126, 127, 128, 200, 253}) {
        SCOPED_TRACE(k);
        const float c = TieFor(k);
        // Without an exact tie the rounding rule would not be tested at all, so the test stops
        // here if the search failed.
        ASSERT_EQ(c * 255.0f, float(k) + 0.5f);
        // Ties go to the even neighbour: 1.5 gives 2 and 2.5 also gives 2, where rounding half up
        // would give 3.
        const int even = (k % 2 == 0) ? k : k + 1;
        EXPECT_EQ(ToColor32(Color{c, c, c, c}).r, even);
    }
    EXPECT_EQ(ToColor32(Color{0.5f, 0, 0, 1}).r, 128); // 127.5 -> 128
    // Clamping and odd inputs.
    const Color32 clamped = ToColor32(Color{-0.5f, 1.5f, std::numeric_limits<float>::quiet_NaN(), 1.0f});
    // Values out of range stop at 0 and 255. NaN becomes 0, which needs care because converting
    // NaN to an integer is undefined in C++.
    EXPECT_EQ(clamped, (Color32{0, 255, 0, 255}));
    EXPECT_EQ(ToColor32(Color::Clear()), (Color32{0, 0, 0, 0}));
}

TEST(MathsColor, Color32RoundsAsNearbyintEverywhere)
{
    // Every float in a band of ulps round each tie, and an even sweep of [0, 1] between them.
    const auto expected = [](float v) { return static_cast<uint8_t>(std::nearbyint(v * 255.0f)); };
    for (int k = 0; k < 255; ++k) {
        float c = TieFor(k);
        // Stepping back 64 floats and then testing 128 in a row covers both sides of the tie and
        // the tie itself. A conversion that adds 0.5 and truncates would go wrong only in such a
        // narrow band.
        for (int i = 0; i < 64; ++i)
            c = std::nextafter(c, 0.0f);
        for (int i = 0; i < 128; ++i, c = std::nextafter(c, 2.0f))
            ASSERT_EQ(ToColor32(Color{c, 0, 0, 0}).r, expected(c)) << k << " " << c;
    }
    for (int i = 1; i < 100000; ++i) {
        // Steps of 1/100000 give about 390 samples per byte value. This sweep uses the blue
        // channel and the bands above use red, so both are compared with the reference.
        const float c = static_cast<float>(i) / 100000.0f;
        ASSERT_EQ(ToColor32(Color{0, 0, c, 0}).b, expected(c)) << c;
    }
}

TEST(MathsColor, Color32RoundTrips)
{
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<uint8_t>(v);
        // Green runs opposite to red and is never equal to it, since 255 is odd, so swapped
        // channels would show.
        const Color32 c32{b, static_cast<uint8_t>(255 - v), b, 255};
        // Going to float and back must return the same byte for all 256 values. Dividing by 255
        // leaves a small error that rounding removes, whereas cutting off the fraction could lose
        // one.
        ASSERT_EQ(ToColor32(ToColor(c32)), c32) << v;
    }
    const Color c = ToColor(Color32{255, 0, 51, 255});
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    // 51 / 255 is 0.2, which confirms that the full range is 255 and not 256.
    EXPECT_FLOAT_EQ(c.b, 0.2f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

} // namespace
} // namespace platform
