#pragma once

// Keyed float curves, evaluated with cubic Hermite segments and clamped outside their keys.

#include <string>
#include <vector>

#include "platform/Json.h"

namespace platform {

struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve
{
public:
    AnimationCurve() = default;
    // Keys are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // Straight segments through (time, value) points: tangents are the slopes of the neighbouring segments.
    static AnimationCurve Linear(const std::vector<std::pair<float, float>>& points);
    static AnimationCurve Constant(float value);

    // No keys: 0. One key: its value. Before the first or after the last key: that key's value. Between keys:
    // h00*v0 + h10*dt*out0 + h01*v1 + h11*dt*in1 with s = (t - t0) / dt; an infinite tangent holds v0 (a step).
    // The result is not clamped to the key values.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keyList; }
    size_t length() const { return keyList.size(); }
    void AddKey(Keyframe key);

private:
    std::vector<Keyframe> keyList;
};

} // namespace platform

namespace platform::json {

// An authored curve: an array of [time, value, inTangent, outTangent] arrays ([time, value] gives flat tangents);
// keys may come in any order. An infinite tangent (a step) is written "inf" or "-inf", since JSON numbers cannot be
// infinite. A broken entry fails the read naming its index.
template <> struct Codec<platform::AnimationCurve>
{
    static void Write(Writer& w, const platform::AnimationCurve& curve);
    static bool Read(Reader& r, const Value& j, platform::AnimationCurve& curve);
};

} // namespace platform::json
