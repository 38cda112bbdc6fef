/*
 * Pins down the number and text conversions of the platform layer: rounding, saturating casts,
 * formatting, parsing, Base64, little-endian packing and UTF-8/UTF-16. Most tests are tables of
 * inputs with exact expected results, since callers depend on the precise text or bits. Where two
 * functions are inverses, they are also run against each other, with fixed random seeds so that a
 * failure repeats. Failure behaviour is part of the contract and differs: the number parsers leave
 * the output untouched, Base64Decode empties it, and the Unicode conversions put in replacement
 * characters.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace platform {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
// NaN is unequal to everything, itself included, so the tests check for it with std::isnan instead
// of EXPECT_EQ.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

TEST(NumbersTest, RoundHalfEvenTable)
{
    struct Case
    {
        float in;
        float out;
    };
    // Ties go to the even neighbour: 150.5 falls to 150 while 151.5 rises to 152. The values right
    // beside 2.5 show that only an exact tie gets this treatment, and 8388607.5 is the largest
    // float that still has a half.
    const Case cases[] = {
        {150.5f, 150.0f},   {151.5f, 152.0f}, {2.5f, 2.0f},   {-3.5f, -4.0f}, {-2.5f, -2.0f},
        {0.5f, 0.0f},       {1.5f, 2.0f},     {-0.5f, -0.0f}, {-1.5f, -2.0f}, {2.4999998f, 2.0f},
        {2.5000002f, 3.0f}, {0.0f, 0.0f},     {7.0f, 7.0f},   {-7.0f, -7.0f}, {8388607.5f, 8388608.0f},
        {1e20f, 1e20f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RoundHalfEven(c.in), c.out);
        // -0.0 equals 0.0 in a comparison, so the sign is checked apart; -0.5 has to round to
        // negative zero.
        EXPECT_EQ(std::signbit(RoundHalfEven(c.in)), std::signbit(c.out));
    }
    EXPECT_TRUE(std::isnan(RoundHalfEven(kNaN)));
    EXPECT_EQ(RoundHalfEven(kInf), kInf);
}

// Converting an out-of-range float to int is undefined in C++, so the limits, the infinities and
// NaN each need a defined result.
TEST(NumbersTest, RoundToEvenIntSaturates)
{
    EXPECT_EQ(RoundToEvenInt(150.5f), 150);
    EXPECT_EQ(RoundToEvenInt(151.5f), 152);
    EXPECT_EQ(RoundToEvenInt(-2.5f), -2);
    EXPECT_EQ(RoundToEvenInt(-3.5f), -4);
    EXPECT_EQ(RoundToEvenInt(2147483520.0f), 2147483520); // the largest float below 2^31
    EXPECT_EQ(RoundToEvenInt(2147483648.0f), kIntMax);
    EXPECT_EQ(RoundToEvenInt(3e9f), kIntMax);
    // -2^31 is itself a valid int, so this is an exact conversion, while +2^31 one step past the
    // maximum has to be clamped.
    EXPECT_EQ(RoundToEvenInt(-2147483648.0f), kIntMin);
    EXPECT_EQ(RoundToEvenInt(-3e9f), kIntMin);
    EXPECT_EQ(RoundToEvenInt(kInf), kIntMax);
    EXPECT_EQ(RoundToEvenInt(-kInf), kIntMin);
    EXPECT_EQ(RoundToEvenInt(kNaN), 0);
}

// Same limits as RoundToEvenInt, but the fraction is dropped towards zero: -2.9 gives -2, where a
// floor would give -3.
TEST(NumbersTest, TruncToIntSaturatesAndNaNIsZero)
{
    EXPECT_EQ(TruncToInt(2.9f), 2);
    EXPECT_EQ(TruncToInt(-2.9f), -2);
    EXPECT_EQ(TruncToInt(0.99f), 0);
    EXPECT_EQ(TruncToInt(-0.99f), 0);
    EXPECT_EQ(TruncToInt(2147483520.0f), 2147483520);
    EXPECT_EQ(TruncToInt(2147483648.0f), kIntMax);
    EXPECT_EQ(TruncToInt(1e10f), kIntMax);
    EXPECT_EQ(TruncToInt(-2147483648.0f), kIntMin);
    EXPECT_EQ(TruncToInt(-1e10f), kIntMin);
    EXPECT_EQ(TruncToInt(kInf), kIntMax);
    EXPECT_EQ(TruncToInt(-kInf), kIntMin);
    EXPECT_EQ(TruncToInt(kNaN), 0);
}

TEST(NumbersTest, FormatTable)
{
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(-12), "-12");
    EXPECT_EQ(FormatInt(2147483647), "2147483647");
    // The smallest 64-bit value has no positive counterpart, so formatting by negating first would
    // overflow.
    EXPECT_EQ(FormatInt(std::numeric_limits<int64_t>::min()), "-9223372036854775808");

    struct FloatCase
    {
        float in;
        const char* out;
    };
    // The text is the shortest that reads back as the same float. One third needs eight digits,
    // while the smallest denormal needs just "1e-45" because no other float lies nearer.
    const FloatCase floats[] = {
        {0.1f, "0.1"},
        {1.5f, "1.5"},
        {100.0f, "100"},
        {-12.0f, "-12"},
        {1e20f, "1e+20"},
        {1e-7f, "1e-07"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {123456.79f, "123456.79"},
    };
    for (const FloatCase& c : floats)
        EXPECT_EQ(FormatFloat(c.in), c.out) << c.out;

    EXPECT_EQ(FormatDouble(0.1), "0.1");
    // Widened to double, 0.1f is no longer the double nearest to 0.1, so more digits are needed.
    // Format therefore has to keep float arguments as floats, which FormatComposite checks.
    EXPECT_EQ(FormatDouble(0.1f), "0.10000000149011612"); // the float's exact double
    EXPECT_EQ(FormatDouble(1e21), "1e+21");
    EXPECT_EQ(FormatDouble(123456789012.0), "123456789012");
    EXPECT_EQ(FormatDouble(-2.5), "-2.5");
}

TEST(NumbersTest, FormatFloatRoundTripsThroughParseFloat)
{
    // The fixed seed makes the 100000 bit patterns the same on every run.
    std::mt19937 rng(1234);
    for (int i = 0; i < 100000; ++i) {
        const uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // Random bits also produce infinities and NaNs. The text "nan" cannot carry a NaN's
        // payload bits, so these patterns are left out.
        if (!std::isfinite(f))
            continue;
        float back = 0;
        ASSERT_TRUE(ParseFloat(FormatFloat(f), back)) << FormatFloat(f);
        uint32_t backBits;
        std::memcpy(&backBits, &back, sizeof back);
        // Comparing bits rather than values also catches a lost sign on zero.
        ASSERT_EQ(backBits, bits) << FormatFloat(f);
    }
}

TEST(NumbersTest, FormattingIgnoresTheLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The string returned by setlocale may be overwritten by the next call, so it is copied before
    // the loop changes the locale.
    const std::string saved = previous ? previous : "C";
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    bool set = false;
    // Locale names differ between systems; the first one that can be set is used. A failed attempt
    // leaves the locale as it was, so the early exits below have nothing to restore.
    for (const char* name : candidates)
        if (std::setlocale(LC_ALL, name)) {
            set = true;
            break;
        }
    // CI's set-up makes de_DE.UTF-8 (tools/install-deps.sh): there a missing locale is a fault, not a skip.
    const char* ci = std::getenv("CI");
    if (!set && ci && std::string(ci) == "true")
        FAIL() << "no locale with a decimal comma is installed";
    if (!set)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // The locale is process-wide, so the results are only collected here and checked after the old
    // one is back.
    const std::string text = FormatFloat(1.5f);
    float parsed = 0;
    const bool ok = ParseFloat("2.25", parsed);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(text, "1.5");
    EXPECT_TRUE(ok);
    EXPECT_EQ(parsed, 2.25f);
}

TEST(NumbersTest, ParseIntWholeText)
{
    int32_t v = -1;
    EXPECT_TRUE(ParseInt("42", v));
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(ParseInt("-7", v));
    EXPECT_EQ(v, -7);
    EXPECT_TRUE(ParseInt("2147483647", v));
    EXPECT_EQ(v, 2147483647);
    EXPECT_TRUE(ParseInt("-2147483648", v));
    EXPECT_EQ(v, kIntMin);

    // A sentinel: if a rejected text wrote even a partial result, the check after the loop would
    // see it.
    v = 99;
    // Just a leading minus and ASCII digits are accepted. The list includes the values one past
    // either limit, and ends with an Arabic-Indic digit, which is a digit in Unicode but not here.
    for (const char* bad : {"", " 1", "1 ", "+1", "0x10", "1.0", "2147483648", "-2147483649", "12a", "-", "١"})
        EXPECT_FALSE(ParseInt(bad, v)) << bad;
    EXPECT_EQ(v, 99); // untouched on failure
}

TEST(NumbersTest, ParseFloatWholeText)
{
    float v = -1;
    EXPECT_TRUE(ParseFloat("0.1", v));
    EXPECT_EQ(v, 0.1f);
    EXPECT_TRUE(ParseFloat("1e+20", v));
    EXPECT_EQ(v, 1e20f);
    EXPECT_TRUE(ParseFloat("-0", v));
    // The value alone would not tell "-0" from "0".
    EXPECT_TRUE(std::signbit(v));
    EXPECT_TRUE(ParseFloat("100", v));
    EXPECT_EQ(v, 100.0f);
    EXPECT_TRUE(ParseFloat("7.038531e-26", v));
    // The parser has to round to the same float as the compiler does for the literal.
    EXPECT_EQ(v, 7.038531e-26f);

    EXPECT_EQ(FormatFloat(kNaN), "nan");
    EXPECT_EQ(FormatFloat(-kInf), "-inf");
    // The texts that FormatFloat gives for non-finite values are read back too.
    EXPECT_TRUE(ParseFloat("nan", v));
    EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(ParseFloat("-inf", v));
    EXPECT_EQ(v, -kInf);

    v = 5;
    // "1e999" overflows and is refused rather than turned into infinity, although the text "-inf"
    // is accepted. A comma is not taken as the decimal point.
    for (const char* bad : {"", " 1", "1 ", "1,5", "abc", "1.5x", "1e999", "+1", "0x1p3"})
        EXPECT_FALSE(ParseFloat(bad, v)) << bad;
    EXPECT_EQ(v, 5.0f);
}

// Arguments of different types share one list and are formatted by their own type. Indices may
// repeat, come in any order, have leading zeros or more than one digit.
TEST(NumbersTest, FormatComposite)
{
    EXPECT_EQ(Format("{0} of {1}", {3, 7}), "3 of 7");
    EXPECT_EQ(Format("{1}{0}{1}", {"a", "b"}), "bab");
    EXPECT_EQ(Format("scenario.{0}.map.data", {12}), "scenario.12.map.data");
    EXPECT_EQ(Format("{0}", {0.1f}), "0.1");
    EXPECT_EQ(Format("{0}", {2.5}), "2.5");
    EXPECT_EQ(Format("{0}", {std::string("str")}), "str");
    EXPECT_EQ(Format("{0}", {std::string_view("view")}), "view");
    EXPECT_EQ(Format("{0}", {-5L}), "-5");
    EXPECT_EQ(Format("{0}", {7u}), "7");
    EXPECT_EQ(Format("no args", {}), "no args");
    EXPECT_EQ(Format("{00}", {"x"}), "x");
    EXPECT_EQ(Format("{10}", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "ten"}), "ten");
}

TEST(NumbersTest, FormatMalformedIsCopiedLiterally)
{
    struct Case
    {
        const char* pattern;
        const char* out;
    };
    // Arguments are always {"A", "B"}.
    const Case cases[] = {
        {"{{0}}", "{0}"},
        {"{{{0}}}", "{A}"},
        {"{{", "{"},
        {"}}", "}"},
        {"{", "{"},
        {"}", "}"},
        {"a}b", "a}b"},
        {"{0", "{0"},
        {"{0{1}", "{0B"},
        {"{0{1}}", "{0B}"},
        {"{x}", "{x}"},
        {"{}", "{}"},
        {"{2}", "{2}"},
        {"{-1}", "{-1}"},
        {"{ 0}", "{ 0}"},
        {"{0 }", "{0 }"},
        {"{0:D2}", "{0:D2}"},
        {"{0,5}", "{0,5}"},
        {"{99999999999999999999999999}", "{99999999999999999999999999}"},
        {"{0}{", "A{"},
        {"}{0}{", "}A{"},
        {"{{}}", "{}"},
        {"", ""},
        {"{1}}", "B}"},
        {"{0}}}", "A}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.pattern, {"A", "B"}), c.out) << c.pattern;
    // With no arguments, even index 0 is out of range.
    EXPECT_EQ(Format("{0}", {}), "{0}");
}

std::vector<uint8_t> Bytes(std::string_view s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(NumbersTest, Base64KnownVectors)
{
    // RFC 4648, section 10.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(Base64Encode(Bytes(plain)), encoded);
        // The old contents show that a successful decode replaces the vector instead of appending;
        // for the empty text it must end up empty.
        std::vector<uint8_t> decoded{1, 2, 3};
        EXPECT_TRUE(Base64Decode(encoded, decoded)) << encoded;
        EXPECT_EQ(decoded, Bytes(plain));
    }
    // The 24 bits split into the sextets 62, 63, 62, 63, the two symbols that the vectors above
    // never use.
    EXPECT_EQ(Base64Encode(std::vector<uint8_t>{0xFB, 0xFF, 0xBF}), "+/+/");
}

TEST(NumbersTest, Base64RoundTrip)
{
    std::mt19937 rng(7);
    // Consecutive lengths cover all three remainders modulo 3, and so no, one and two padding
    // signs.
    for (size_t length = 0; length < 200; ++length) {
        std::vector<uint8_t> bytes(length);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(rng());
        std::vector<uint8_t> back;
        const std::string text = Base64Encode(bytes);
        // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 =
        // 8.
        EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
        ASSERT_TRUE(Base64Decode(text, back)) << text;
        EXPECT_EQ(back, bytes);
    }
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<uint8_t>(i);
    std::vector<uint8_t> back;
    ASSERT_TRUE(Base64Decode(Base64Encode(all), back));
    EXPECT_EQ(back, all);
}

TEST(NumbersTest, Base64DecodeRejectsBadInput)
{
    // The unused bits are those left over in the last character before the padding. In "Zg==" the
    // g is 32, whose low four bits are zero; h is 33 and sets one of them, so accepting "Zh=="
    // would give two texts for the same byte.
    const char* bad[] = {
        "Zg=",      // not a multiple of 4
        "Zg",       // unpadded
        "Z===",     // too much padding
        "====",     // nothing but padding
        "Zm9v!A==", // outside the alphabet
        "Zg==Zg==", // padding in the middle
        " Zg==",    // whitespace
        "Zg==\n",   // whitespace
        "Zh==",     // non-zero unused bits
        "Zm9=",     // non-zero unused bits
        "Zm=v",     // padding before data
        "Zm9v-_==", // URL-safe alphabet
    };
    for (const char* text : bad) {
        // The leftover byte proves that a failed decode clears its output, unlike ParseInt and
        // ParseFloat.
        std::vector<uint8_t> bytes{9};
        EXPECT_FALSE(Base64Decode(text, bytes)) << text;
        EXPECT_TRUE(bytes.empty()) << text;
    }
}

TEST(NumbersTest, Int32LittleEndianPacking)
{
    const std::vector<int32_t> values{1, -1, 0x12345678, kIntMin, 0};
    const std::vector<uint8_t> bytes = PackInt32LE(values);
    // The lowest byte comes first: 0x12345678 is stored as 78 56 34 12, and the minimum int ends
    // in 0x80.
    const std::vector<uint8_t> expected{1,    0,    0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x56,
                                        0x34, 0x12, 0, 0, 0,    0x80, 0,    0,    0,    0};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(UnpackInt32LE(bytes), values);

    std::vector<uint8_t> trailing = bytes;
    trailing.push_back(0xAA);
    trailing.push_back(0xBB);
    // 22 bytes hold five whole values; the two left over are ignored rather than treated as an
    // error.
    EXPECT_EQ(UnpackInt32LE(trailing), values);
    EXPECT_TRUE(UnpackInt32LE(std::vector<uint8_t>{1, 2, 3}).empty());
    EXPECT_TRUE(PackInt32LE({}).empty());
}

TEST(NumbersTest, Utf16CyrillicAndNonBmp)
{
    const std::string russian = "Привет, мир";
    const std::u16string russian16 = u"Привет, мир";
    EXPECT_EQ(Utf8ToUtf16(russian), russian16);
    EXPECT_EQ(Utf16ToUtf8(russian16), russian);
    // The 11 characters take one UTF-16 unit each, though the nine Cyrillic letters take two bytes
    // each in UTF-8.
    EXPECT_EQ(Utf8ToUtf16(russian).size(), 11u);

    const std::string emoji = "a\xF0\x9F\x98\x80z"; // U+1F600
    const std::u16string emoji16 = Utf8ToUtf16(emoji);
    ASSERT_EQ(emoji16.size(), 4u);
    EXPECT_EQ(emoji16[0], u'a');
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
    // ten, 0x200, to 0xDC00.
    EXPECT_EQ(emoji16[1], 0xD83D);
    EXPECT_EQ(emoji16[2], 0xDE00);
    EXPECT_EQ(emoji16[3], u'z');
    EXPECT_EQ(Utf16ToUtf8(emoji16), emoji);

    // The edges of each encoding length.
    const std::string edges = "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF";
    const std::u16string edges16 = Utf8ToUtf16(edges);
    // The code points are U+7F, U+80, U+7FF, U+800, U+FFFF, U+10000 and U+10FFFF; the last two
    // need surrogate pairs, so seven characters become nine units.
    EXPECT_EQ(edges16, (std::u16string{0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0xD800, 0xDC00, 0xDBFF, 0xDFFF}));
    EXPECT_EQ(Utf16ToUtf8(edges16), edges);
    EXPECT_TRUE(Utf8ToUtf16("").empty());
}

TEST(NumbersTest, Utf8InvalidBecomesReplacement)
{
    const char16_t R = 0xFFFD;
    struct Case
    {
        const char* in;
        std::u16string out;
    };
    // One replacement stands for the longest start of a valid sequence, otherwise for a single
    // byte. E2 82 could have gone on, so it counts once; after E0 a byte 80 is not allowed, so E0
    // 80 80 counts three times. Decoding resumes at the byte that broke the sequence, which keeps
    // the "z" and the emoji.
    const Case cases[] = {
        {"\xFF", {R}},
        {"a\x80z", {u'a', R, u'z'}},
        {"\xC3", {R}},     // truncated
        {"\xE2\x82", {R}}, // truncated: one maximal subpart
        {"\xE2\x82z", {R, u'z'}},
        {"\xC0\xAF", {R, R}},               // overlong lead C0, then a lone continuation
        {"\xE0\x80\x80", {R, R, R}},        // overlong three-byte form
        {"\xED\xA0\x80", {R, R, R}},        // an encoded surrogate
        {"\xF4\x90\x80\x80", {R, R, R, R}}, // above U+10FFFF
        {"\xF0\x9F\x98", {R}},              // truncated four-byte form
        {"\xF0\x9F\x98\xF0\x9F\x98\x80", {R, 0xD83D, 0xDE00}},
        {"\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << testing::PrintToString(std::string(c.in));
}

TEST(NumbersTest, Utf16LoneSurrogatesBecomeReplacement)
{
    const std::string R = "\xEF\xBF\xBD";
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800}), R);
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00}), R);
    // A pair in the wrong order is two lone surrogates, so it gives two replacements.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00, 0xD800}), R + R);
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', 0xD83D, u'b'}), "a" + R + "b");
    // The first high surrogate is lone, but the second must still pair with the low one after it.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D, 0xD83D, 0xDE00}), R + "\xF0\x9F\x98\x80");
}

} // namespace
} // namespace platform
