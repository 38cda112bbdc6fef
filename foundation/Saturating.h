#pragma once

// The overflow rule of the game's integer quantities: gold, income, fees and prices, experience and score, squad
// amounts and losses, army resources and rewards, turn and id counters. They are 32-bit signed integers, and every
// sum, difference, product and step that can grow in play saturates at the ends of that range instead of wrapping.
// A wrap would be undefined behaviour, and in practice would turn a fortune into a debt or a horde into nothing; a
// saturated value keeps its order (the largest amount stays the largest). What enters from outside is bounded where
// it enters (saved records at load, authored tables by their loaders), so honest play never comes near the ends; the
// rule keeps a hostile save or table from breaking play. Floats go to integers through platform::TruncToInt and
// platform::RoundToEvenInt, which saturate the same way. Pure and constexpr: safe on any thread.

#include <cstdint>
#include <limits>

namespace foundation {

inline constexpr int32_t kQuantityMax = std::numeric_limits<int32_t>::max();
inline constexpr int32_t kQuantityMin = std::numeric_limits<int32_t>::min();

// A wider intermediate brought back into range.
constexpr int32_t Saturate(int64_t value)
{
    return value > kQuantityMax ? kQuantityMax : value < kQuantityMin ? kQuantityMin : static_cast<int32_t>(value);
}

constexpr int32_t SaturatingAdd(int32_t a, int32_t b)
{
    return Saturate(static_cast<int64_t>(a) + b);
}

constexpr int32_t SaturatingSub(int32_t a, int32_t b)
{
    return Saturate(static_cast<int64_t>(a) - b);
}

// The product of two 32-bit values always fits 64 bits.
constexpr int32_t SaturatingMul(int32_t a, int32_t b)
{
    return Saturate(static_cast<int64_t>(a) * b);
}

// A counter's next value: one more, never past limit (so an id counter can stop below a value that means something
// else, as the permanent creep does).
constexpr int32_t SaturatingIncrement(int32_t value, int32_t limit = kQuantityMax)
{
    return value < limit ? value + 1 : limit;
}

} // namespace foundation
