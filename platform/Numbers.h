#pragma once

// Rounding, locale-free number text, composite formatting and text encodings.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Round half to even (150.5 -> 150, 2.5 -> 2, -3.5 -> -4) in the default FP rounding mode.
float RoundHalfEven(float value);
// The same, to a 32-bit integer (saturating; NaN gives 0).
int RoundToEvenInt(float value);
// Float to int truncating toward zero, saturating, NaN gives 0 (never undefined behaviour).
int TruncToInt(float value);

// Invariant decimal text: "-12", "0.1", "1.5", "100", "1e+20"; floats print in their shortest round-trip form
// (NaN as "nan", infinities as "inf" and "-inf", which ParseFloat reads back).
std::string FormatInt(int64_t value);
std::string FormatFloat(float value);
std::string FormatDouble(double value);
// Whole text must be a number (no spaces, no locale): false otherwise.
bool ParseInt(std::string_view text, int32_t& value);
bool ParseFloat(std::string_view text, float& value);

// One argument of Format, already turned into invariant text.
class FormatArg
{
public:
    FormatArg(std::string_view s) : text(s) {}
    FormatArg(const std::string& s) : text(s) {}
    FormatArg(const char* s) : text(s) {}
    FormatArg(int v) : text(FormatInt(v)) {}
    FormatArg(long v) : text(FormatInt(v)) {}
    FormatArg(long long v) : text(FormatInt(v)) {}
    FormatArg(unsigned v) : text(FormatInt(v)) {}
    FormatArg(float v) : text(FormatFloat(v)) {}
    FormatArg(double v) : text(FormatDouble(v)) {}
    const std::string& str() const { return text; }

private:
    std::string text;
};

// Composite formatting: "{0}", "{1}" ... are replaced by the arguments, "{{" and "}}" give single braces. Anything
// malformed (an unclosed brace, a non-number, an index without an argument) is copied literally; never throws.
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);

// Standard Base64 with padding.
std::string Base64Encode(std::span<const uint8_t> bytes);
bool Base64Decode(std::string_view text, std::vector<uint8_t>& bytes);
// Little-endian packing of 32-bit integers.
std::vector<uint8_t> PackInt32LE(std::span<const int32_t> values);
// Trailing bytes that do not fill an integer are ignored.
std::vector<int32_t> UnpackInt32LE(std::span<const uint8_t> bytes);

// UTF-8 storage, UTF-16 code units for layout. Invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

} // namespace platform
