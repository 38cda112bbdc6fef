#pragma once

// The range check of an authored table's numbers. Every number a loader of assets/data/, assets/maps/ or
// assets/localization/ accepts has a range, stated where the loader checks it with the reason for the bound; a value
// outside it (NaN included) refuses the table with one problem naming the asset and the field. The ranges are wide
// enough for any tuning and narrow enough that nothing play does with the numbers leaves the 32-bit range.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/LoadResult.h"

namespace foundation {

// Adds "source: field: must be within min..max, found value" (why after it, when given) unless min <= value <= max;
// true when value lies inside.
bool CheckRange(platform::LoadResult& result, std::string_view source, const std::string& field, int64_t value,
                int64_t min, int64_t max, std::string_view why = {});
bool CheckRange(platform::LoadResult& result, std::string_view source, const std::string& field, float value, float min,
                float max, std::string_view why = {});
template <std::integral T>
bool CheckRange(platform::LoadResult& result, std::string_view source, const std::string& field, T value, int64_t min,
                int64_t max, std::string_view why = {})
{
    return CheckRange(result, source, field, static_cast<int64_t>(value), min, max, why);
}

} // namespace foundation
