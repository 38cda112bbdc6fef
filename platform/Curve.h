#pragma once

// Keyed float curves, evaluated with cubic Hermite segments and clamped outside their keys.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

    // An authored curve is an array of [time, value, inTangent, outTangent] arrays ([time, value] gives flat
    // tangents); keys may come in any order. An infinite tangent (a step) is written "inf" or "-inf". On error
    // returns false, leaves curve unchanged and writes a message naming the failing entry's index.
    static bool FromJson(const nlohmann::json& json, AnimationCurve& curve, std::string* error = nullptr);
    nlohmann::json ToJson() const;

private:
    std::vector<Keyframe> keyList;
};

} // namespace platform
