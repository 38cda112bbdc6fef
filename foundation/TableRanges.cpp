/*
 * Compares a value with inclusive bounds and, when it lies outside, adds one problem to the
 * caller's result. Both overloads format their own number type and share one helper for the
 * message text.
 */
#include "foundation/TableRanges.h"

#include "platform/Numbers.h"

namespace foundation {

namespace {

// Returns false so that a check can report and fail in one statement. Bounds 1 and 10 with value
// 12 give "must be within 1..10, found 12", followed by the reason if there is one.
bool Report(platform::LoadResult& result, std::string_view source, const std::string& field, const std::string& min,
            const std::string& max, const std::string& value, std::string_view why)
{
    std::string message = "must be within " + min + ".." + max + ", found " + value;
    if (!why.empty())
        message += std::string(": ") + std::string(why);
    result.Add({std::string(source), field, std::move(message)});
    return false;
}

} // namespace

bool CheckRange(platform::LoadResult& result, std::string_view source, const std::string& field, int64_t value,
                int64_t min, int64_t max, std::string_view why)
{
    if (value >= min && value <= max)
        return true;
    return Report(result, source, field, platform::FormatInt(min), platform::FormatInt(max), platform::FormatInt(value),
                  why);
}

bool CheckRange(platform::LoadResult& result, std::string_view source, const std::string& field, float value, float min,
                float max, std::string_view why)
{
    // Keep the test in this positive form: NaN fails both comparisons and is reported, while a
    // test for value < min || value > max would let it pass.
    if (value >= min && value <= max)
        return true;
    return Report(result, source, field, platform::FormatFloat(min), platform::FormatFloat(max),
                  platform::FormatFloat(value), why);
}

} // namespace foundation
