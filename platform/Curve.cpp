#include "platform/Curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b)
{
    return a.time < b.time;
}

void Fail(std::string* error, const std::string& message)
{
    if (error != nullptr) {
        *error = message;
    }
}

const char* TypeName(const nlohmann::json& j)
{
    return j.type_name();
}

// Reads element `index` of a key array as a float. Tangents may also be infinite, written as "inf" or "-inf"
// ("Infinity" and "-Infinity" are accepted too), since JSON numbers cannot be.
bool ReadNumber(const nlohmann::json& j, bool allowInfinite, float& out, std::string& problem)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (allowInfinite && (s == "inf" || s == "Infinity" || s == "+inf")) {
            out = inf;
            return true;
        }
        if (allowInfinite && (s == "-inf" || s == "-Infinity")) {
            out = -inf;
            return true;
        }
        problem = allowInfinite ? "expected a number, \"inf\" or \"-inf\", got the string \"" + s + "\""
                                : "expected a number, got the string \"" + s + "\"";
        return false;
    }
    if (!j.is_number()) {
        problem = std::string("expected a number, got ") + TypeName(j);
        return false;
    }
    const double d = j.get<double>();
    if (std::isinf(d) && allowInfinite) {
        out = d > 0 ? inf : -inf;
        return true;
    }
    if (!std::isfinite(d) || std::abs(d) > double(std::numeric_limits<float>::max())) {
        problem = "number out of range";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

nlohmann::json TangentJson(float t)
{
    if (std::isinf(t)) {
        return t > 0 ? "inf" : "-inf";
    }
    return t;
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keyList(std::move(keys))
{
    std::stable_sort(keyList.begin(), keyList.end(), EarlierKey);
}

AnimationCurve AnimationCurve::Linear(const std::vector<std::pair<float, float>>& points)
{
    std::vector<std::pair<float, float>> sorted = points;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const size_t n = sorted.size();
    // slopes[i] is the slope of the segment from point i to point i + 1 (0 for a zero-length segment, which is
    // never evaluated).
    std::vector<float> slopes(n > 1 ? n - 1 : 0, 0.0f);
    for (size_t i = 0; i + 1 < n; ++i) {
        const double dt = double(sorted[i + 1].first) - sorted[i].first;
        if (dt > 0.0) {
            slopes[i] = static_cast<float>((double(sorted[i + 1].second) - sorted[i].second) / dt);
        }
    }
    std::vector<Keyframe> keys;
    keys.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Keyframe k;
        k.time = sorted[i].first;
        k.value = sorted[i].second;
        if (n > 1) {
            k.inTangent = i > 0 ? slopes[i - 1] : slopes[0];
            k.outTangent = i + 1 < n ? slopes[i] : slopes[n - 2];
        }
        keys.push_back(k);
    }
    return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::Constant(float value)
{
    return AnimationCurve({Keyframe{0.0f, value, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const
{
    if (keyList.empty()) {
        return 0.0f;
    }
    if (keyList.size() == 1 || !(time > keyList.front().time)) {
        return keyList.front().value; // also for a NaN time
    }
    if (time >= keyList.back().time) {
        return keyList.back().value;
    }
    // The segment [k0, k1) holding time, with k0.time <= time < k1.time (so dt > 0 even with duplicate times).
    const auto next =
        std::upper_bound(keyList.begin(), keyList.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) {
        return k0.value; // a step: hold until the next key
    }
    const double dt = double(k1.time) - k0.time;
    const double s = (double(time) - k0.time) / dt;
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double h00 = 2.0 * s3 - 3.0 * s2 + 1.0;
    const double h10 = s3 - 2.0 * s2 + s;
    const double h01 = -2.0 * s3 + 3.0 * s2;
    const double h11 = s3 - s2;
    const double v = h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
    return static_cast<float>(v);
}

void AnimationCurve::AddKey(Keyframe key)
{
    // After any keys at the same time, so the order of insertion is kept among them.
    const auto at = std::upper_bound(keyList.begin(), keyList.end(), key, EarlierKey);
    keyList.insert(at, key);
}

bool AnimationCurve::FromJson(const nlohmann::json& json, AnimationCurve& curve, std::string* error)
{
    if (!json.is_array()) {
        Fail(error, std::string("curve: expected an array of [time, value, inTangent, outTangent] keys, got ") +
                        TypeName(json));
        return false;
    }
    std::vector<Keyframe> keys;
    keys.reserve(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& entry = json[i];
        const std::string where = "curve entry " + std::to_string(i);
        if (!entry.is_array() || (entry.size() != 2 && entry.size() != 4)) {
            Fail(error, where + ": expected [time, value] or [time, value, inTangent, outTangent], got " +
                            (entry.is_array() ? "an array of " + std::to_string(entry.size()) + " elements"
                                              : std::string(TypeName(entry))));
            return false;
        }
        static constexpr const char* kNames[4] = {"time", "value", "inTangent", "outTangent"};
        float fields[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (size_t f = 0; f < entry.size(); ++f) {
            std::string problem;
            if (!ReadNumber(entry[f], f >= 2, fields[f], problem)) {
                Fail(error, where + " (" + kNames[f] + "): " + problem);
                return false;
            }
        }
        keys.push_back(Keyframe{fields[0], fields[1], fields[2], fields[3]});
    }
    curve = AnimationCurve(std::move(keys));
    return true;
}

nlohmann::json AnimationCurve::ToJson() const
{
    nlohmann::json out = nlohmann::json::array();
    for (const Keyframe& k : keyList) {
        out.push_back(nlohmann::json::array({k.time, k.value, TangentJson(k.inTangent), TangentJson(k.outTangent)}));
    }
    return out;
}

} // namespace platform
