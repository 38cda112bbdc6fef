#include "platform/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace platform {

namespace {

// Converts an already integral (or infinite/NaN) float to int, saturating; NaN gives 0.
int SaturateToInt(float integral)
{
    if (std::isnan(integral))
        return 0;
    // 2^31 is exactly representable as a float; every float below it (and >= -2^31) fits an int.
    if (integral >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (integral <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(integral);
}

template <class T> std::string ToChars(T value)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return {};
    return std::string(buffer, end);
}

} // namespace

float RoundHalfEven(float value)
{
    // nearbyint rounds in the current mode (round-to-nearest-even by default) and, unlike rint, raises no inexact
    // exception. std::round would round halves away from zero.
    return std::nearbyint(value);
}

int RoundToEvenInt(float value)
{
    return SaturateToInt(RoundHalfEven(value));
}

int TruncToInt(float value)
{
    return SaturateToInt(std::trunc(value));
}

std::string FormatInt(int64_t value)
{
    return ToChars(value);
}

std::string FormatFloat(float value)
{
    return ToChars(value);
}

std::string FormatDouble(double value)
{
    return ToChars(value);
}

bool ParseInt(std::string_view text, int32_t& value)
{
    int32_t parsed = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    if (text.empty() || ec != std::errc() || ptr != end)
        return false;
    value = parsed;
    return true;
}

bool ParseFloat(std::string_view text, float& value)
{
    float parsed = 0.0f;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, parsed, std::chars_format::general);
    if (text.empty() || ec != std::errc() || ptr != end)
        return false;
    value = parsed;
    return true;
}

std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args)
{
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    const size_t n = pattern.size();
    size_t i = 0;
    while (i < n) {
        const char c = pattern[i];
        if (c == '}') {
            // "}}" is one brace; a lone "}" is copied as it is.
            out += '}';
            i += (i + 1 < n && pattern[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            // Copy the literal run up to the next brace in one go.
            size_t next = pattern.find_first_of("{}", i);
            if (next == std::string_view::npos)
                next = n;
            out.append(pattern.substr(i, next - i));
            i = next;
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // "{digits}" with an argument for the index; anything else leaves the "{" literal and carries on after it.
        size_t j = i + 1;
        size_t index = 0;
        while (j < n && pattern[j] >= '0' && pattern[j] <= '9') {
            if (index <= args.size()) // past the last argument it stops growing, so it cannot overflow
                index = index * 10 + static_cast<size_t>(pattern[j] - '0');
            ++j;
        }
        if (j > i + 1 && j < n && pattern[j] == '}' && index < args.size()) {
            out += args.begin()[index].str();
            i = j + 1;
        } else {
            out += '{';
            ++i;
        }
    }
    return out;
}

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string Base64Encode(std::span<const uint8_t> bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += kBase64Alphabet[(v >> 6) & 63];
        out += kBase64Alphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest == 1) {
        const uint32_t v = uint32_t(bytes[i]) << 16;
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8);
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += kBase64Alphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

bool Base64Decode(std::string_view text, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    // Strict: padded to a multiple of 4, no whitespace, padding only at the very end, unused bits zero.
    if (text.size() % 4 != 0)
        return false;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        if (last && text[i + 3] == '=') {
            pad = text[i + 2] == '=' ? 2 : 1;
        }
        int v[4];
        for (int k = 0; k < 4 - pad; ++k) {
            v[k] = Base64Value(text[i + k]);
            if (v[k] < 0)
                return false;
        }
        if (pad == 0) {
            const uint32_t w = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | v[3];
            out.push_back(uint8_t(w >> 16));
            out.push_back(uint8_t(w >> 8));
            out.push_back(uint8_t(w));
        } else if (pad == 1) {
            if (v[2] & 0x3)
                return false;
            const uint32_t w = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6);
            out.push_back(uint8_t(w >> 16));
            out.push_back(uint8_t(w >> 8));
        } else {
            if (v[1] & 0xF)
                return false;
            const uint32_t w = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12);
            out.push_back(uint8_t(w >> 16));
        }
    }
    bytes = std::move(out);
    return true;
}

std::vector<uint8_t> PackInt32LE(std::span<const int32_t> values)
{
    std::vector<uint8_t> out(values.size() * 4);
    for (size_t i = 0; i < values.size(); ++i) {
        const uint32_t u = static_cast<uint32_t>(values[i]);
        out[i * 4 + 0] = uint8_t(u);
        out[i * 4 + 1] = uint8_t(u >> 8);
        out[i * 4 + 2] = uint8_t(u >> 16);
        out[i * 4 + 3] = uint8_t(u >> 24);
    }
    return out;
}

std::vector<int32_t> UnpackInt32LE(std::span<const uint8_t> bytes)
{
    std::vector<int32_t> out(bytes.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) {
        const uint32_t u = uint32_t(bytes[i * 4]) | (uint32_t(bytes[i * 4 + 1]) << 8) |
                           (uint32_t(bytes[i * 4 + 2]) << 16) | (uint32_t(bytes[i * 4 + 3]) << 24);
        out[i] = static_cast<int32_t>(u);
    }
    return out;
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i], advancing i. Ill-formed input gives U+FFFD for each maximal subpart (the
// Unicode "substitution of maximal subparts" practice): the bytes that could begin a well-formed sequence are
// consumed together, and decoding restarts at the first byte that does not fit.
char32_t DecodeUtf8(std::string_view text, size_t& i)
{
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    uint8_t lo = 0x80, hi = 0xBF; // allowed range of the second byte (Unicode table 3-7)
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0; // no overlongs
        if (b0 == 0xED)
            hi = 0x9F; // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90; // no overlongs
        if (b0 == 0xF4)
            hi = 0x8F; // nothing above U+10FFFF
    } else {
        ++i; // a continuation byte without a lead, or C0, C1, F5..FF
        return kReplacement;
    }
    size_t k = i + 1;
    for (int n = 1; n < length; ++n, ++k) {
        if (k >= text.size()) {
            i = k;
            return kReplacement;
        }
        const uint8_t b = byte(k);
        const uint8_t min = n == 1 ? lo : 0x80;
        const uint8_t max = n == 1 ? hi : 0xBF;
        if (b < min || b > max) {
            i = k; // the offending byte starts the next sequence
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i = k;
    return cp;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = DecodeUtf8(text, i);
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size() * 3 / 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement); // a lone surrogate
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace platform
