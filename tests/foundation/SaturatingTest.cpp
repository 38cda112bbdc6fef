/*
 * Runs the clamping integer helpers over one table of calls and compares each result with the
 * value written beside it. The calls are evaluated while the table is built, so the loop only
 * compares; a mismatch prints the row's text and the later rows still run.
 */
#include <gtest/gtest.h>

#include "foundation/Saturating.h"

using namespace foundation;

namespace {

constexpr int32_t kMax = kQuantityMax;
constexpr int32_t kMin = kQuantityMin;

TEST(SaturatingTest, SumsDifferencesAndProductsStopAtTheEndsOfTheRange)
{
    struct Case
    {
        const char* what;
        int32_t result;
        int32_t expected;
    };
    // The two ends are not mirror images: their sum is -1, so the bottom lies one further from
    // zero than the top. Negating the bottom, or taking it from nothing, therefore overshoots by
    // one and has to stop at the top.
    const Case cases[] = {
        {"a sum in range", SaturatingAdd(40, 2), 42},
        {"a sum past the top", SaturatingAdd(kMax, 1), kMax},
        {"a sum past the bottom", SaturatingAdd(kMin, -1), kMin},
        {"the two ends cancel", SaturatingAdd(kMax, kMin), -1},
        {"a difference past the top", SaturatingSub(kMax, -1), kMax},
        {"a difference past the bottom", SaturatingSub(kMin, 1), kMin},
        {"the bottom taken from nothing", SaturatingSub(0, kMin), kMax},
        {"a product in range", SaturatingMul(-6, 7), -42},
        {"a product past the top", SaturatingMul(kMax, 2), kMax},
        {"the bottom doubled", SaturatingMul(kMin, 2), kMin},
        {"the bottom negated", SaturatingMul(kMin, -1), kMax},
        {"a product past the bottom", SaturatingMul(kMax, -2), kMin},
        {"a wide value above", Saturate(int64_t{1} << 40), kMax},
        {"a wide value below", Saturate(-(int64_t{1} << 40)), kMin},
        {"a counter steps", SaturatingIncrement(7), 8},
        {"a counter at the top stays", SaturatingIncrement(kMax), kMax},
        {"a counter stops at its limit", SaturatingIncrement(kMax - 1, kMax - 1), kMax - 1},
        {"a counter past its limit comes back to it", SaturatingIncrement(kMax, kMax - 1), kMax - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

} // namespace
