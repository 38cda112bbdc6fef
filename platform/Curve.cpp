/*
 * Evaluates keyed curves and converts them to and from JSON. The constructor sorts keys by time
 * and AddKey inserts at the sorted place, because Evaluate finds its segment by binary search.
 * Linear, Constant and the JSON reader all build through that constructor. An infinite tangent
 * marks a step, which Evaluate handles apart from the cubic formula and JSON carries as a string.
 */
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

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keyList(std::move(keys))
{
    std::stable_sort(keyList.begin(), keyList.end(), EarlierKey);
}

AnimationCurve AnimationCurve::Linear(const std::vector<std::pair<float, float>>& points)
{
    // Sorted here as well as in the constructor, since the slopes below are taken between
    // neighbours in time.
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
            // The points (0,0), (2,4), (3,4) give slopes 2 and 0, so the middle key gets 2 in and
            // 0 out and the corner stays sharp. An end key repeats its only segment's slope on its
            // outer side, which Evaluate doesn't read unless a key is later added beyond it.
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
    // The comparison is negated because NaN fails both end checks when they are written plainly,
    // and the search below would then return end().
    if (keyList.size() == 1 || !(time > keyList.front().time)) {
        return keyList.front().value; // also for a NaN time
    }
    if (time >= keyList.back().time) {
        return keyList.back().value;
    }
    // The segment [k0, k1) holding time, with k0.time <= time < k1.time (so dt > 0 even with duplicate times).
    const auto next =
        std::upper_bound(keyList.begin(), keyList.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    // The end checks leave time strictly inside the keys, so next is neither begin() nor end().
    // With keys at 0, 1, 1 and 2, time 1 picks the second key at 1 as k0: a jump takes its later
    // value.
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    // Must come before the formula: at s = 0 an infinite tangent would be multiplied by zero and
    // give NaN.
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
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. Flat
    // keys (0,0) and (2,4) at time 0.5 give s = 0.25, h01 = 0.15625 and a result of 0.625, where a
    // straight line would give 1.
    const double v = h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
    return static_cast<float>(v);
}

void AnimationCurve::AddKey(Keyframe key)
{
    // After any keys at the same time, so the order of insertion is kept among them.
    const auto at = std::upper_bound(keyList.begin(), keyList.end(), key, EarlierKey);
    keyList.insert(at, key);
}

} // namespace platform

namespace platform::json {

namespace {

// One entry of a curve's key list.
struct CurveKey
{
    Keyframe key;
};

} // namespace

template <> struct Codec<CurveKey>
{
    // A key's numbers; tangents may also be "inf" or "-inf" ("Infinity", "+inf" and "-Infinity" are accepted too).
    static bool Number(Reader& r, size_t index, const Value& j, bool tangent, float& out)
    {
        constexpr float inf = std::numeric_limits<float>::infinity();
        if (tangent && j.IsString()) {
            const std::string_view s = j.GetString();
            if (s == "inf" || s == "Infinity" || s == "+inf") {
                out = inf;
                return true;
            }
            if (s == "-inf" || s == "-Infinity") {
                out = -inf;
                return true;
            }
            return r.FailAt(index, "expected a number, \"inf\" or \"-inf\"");
        }
        return r.Element(index, j, out);
    }

    static bool Read(Reader& r, const Value& j, CurveKey& entry)
    {
        // Anything but an array counts as length 0 and gets the same message; the check also keeps
        // f within numbers.
        const size_t n = j.IsArray() ? j.size() : 0;
        if (n != 2 && n != 4)
            return r.Fail("expected [time, value] or [time, value, inTangent, outTangent]");
        float numbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        size_t f = 0;
        for (const Value number : j) {
            if (!Number(r, f, number, f >= 2, numbers[f]))
                return false;
            ++f;
        }
        entry.key = Keyframe{numbers[0], numbers[1], numbers[2], numbers[3]};
        return true;
    }
};

void Codec<platform::AnimationCurve>::Write(Writer& w, const platform::AnimationCurve& curve)
{
    auto tangent = [&w](float t) {
        if (std::isinf(t))
            w.String(t > 0 ? "inf" : "-inf");
        else
            w.Float(t);
    };
    w.BeginArray();
    for (const Keyframe& key : curve.keys()) {
        w.BeginArray();
        w.Float(key.time);
        w.Float(key.value);
        tangent(key.inTangent);
        tangent(key.outTangent);
        w.EndArray();
    }
    w.EndArray();
}

bool Codec<platform::AnimationCurve>::Read(Reader& r, const Value& j, platform::AnimationCurve& curve)
{
    if (!j.IsArray())
        return r.Fail("expected an array of [time, value, inTangent, outTangent] keys");
    std::vector<Keyframe> keys;
    keys.reserve(j.size());
    size_t i = 0;
    for (const Value entry : j) {
        CurveKey key;
        if (!r.Element(i++, entry, key))
            return false;
        keys.push_back(key.key);
    }
    // Assigned only once every entry has been read, so a failed read leaves curve as it was.
    curve = platform::AnimationCurve(std::move(keys));
    return true;
}

} // namespace platform::json
