#include "platform/Json.h"

#include "platform/Numbers.h"

#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform::json {

namespace {

// "0".."255" for the byte arrays that make up most of a saved world.
struct ByteText
{
    char text[3];
    uint8_t length;
};

constexpr std::array<ByteText, 256> MakeByteTexts()
{
    std::array<ByteText, 256> table{};
    for (int i = 0; i < 256; ++i) {
        ByteText& t = table[i];
        if (i >= 100) {
            t = {{char('0' + i / 100), char('0' + i / 10 % 10), char('0' + i % 10)}, 3};
        } else if (i >= 10) {
            t = {{char('0' + i / 10), char('0' + i % 10), 0}, 2};
        } else {
            t = {{char('0' + i), 0, 0}, 1};
        }
    }
    return table;
}

constexpr std::array<ByteText, 256> kByteTexts = MakeByteTexts();

// Bytes that the string writer must look at: control characters, '"', '\\' and everything non-ASCII.
constexpr std::array<bool, 256> MakeSpecial()
{
    std::array<bool, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = i < 0x20 || i == '"' || i == '\\' || i >= 0x80;
    return table;
}

constexpr std::array<bool, 256> kSpecial = MakeSpecial();

// Length of the well-formed UTF-8 sequence at p (1..4), or 0 with bad set to the length of the maximal ill-formed
// subpart to replace by one U+FFFD (Unicode table 3-7 and its substitution practice).
size_t Utf8Sequence(const unsigned char* p, size_t n, size_t& bad)
{
    const unsigned char b0 = p[0];
    size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        lo = b0 == 0xE0 ? 0xA0 : 0x80;
        hi = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        lo = b0 == 0xF0 ? 0x90 : 0x80;
        hi = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        bad = 1;
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const unsigned char min = k == 1 ? lo : 0x80;
        const unsigned char max = k == 1 ? hi : 0xBF;
        if (k >= n || p[k] < min || p[k] > max) {
            bad = k;
            return 0;
        }
    }
    return length;
}

void AppendQuoted(std::string& out, std::string_view s)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t run = 0; // start of the pending run of bytes copied as they are
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (!kSpecial[c]) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            size_t bad = 0;
            const size_t length = Utf8Sequence(p + i, n - i, bad);
            if (length) {
                i += length; // valid UTF-8 stays in the run
                continue;
            }
            out.append(s.data() + run, i - run);
            out += "\xEF\xBF\xBD";
            i += bad;
            run = i;
            continue;
        }
        out.append(s.data() + run, i - run);
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            const char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            out.append(escape, 6);
        }
        ++i;
        run = i;
    }
    out.append(s.data() + run, n - run);
    out += '"';
}

} // namespace

void Writer::Null()
{
    BeforeValue();
    out += "null";
    needComma = true;
}

void Writer::Bool(bool value)
{
    BeforeValue();
    out += value ? "true" : "false";
    needComma = true;
}

template <class Integer>
void Writer::Integral(Integer value)
{
    BeforeValue();
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
    needComma = true;
}

void Writer::Int(int64_t value)
{
    Integral(value);
}

void Writer::Uint(uint64_t value)
{
    Integral(value);
}

void Writer::Byte(uint8_t value)
{
    BeforeValue();
    const ByteText& t = kByteTexts[value];
    out.append(t.text, t.length);
    needComma = true;
}

void Writer::Bytes(std::span<const uint8_t> bytes)
{
    BeforeValue();
    // Room for "[", each byte with its comma (at most 4 characters) and "]"; each byte copies all 3 characters of its
    // text and advances by its length, so the copy stays inside that room.
    const size_t start = out.size();
    out.resize(start + 2 + 4 * bytes.size());
    char* q = out.data() + start;
    *q++ = '[';
    for (size_t i = 0; i < bytes.size(); ++i) {
        const ByteText& t = kByteTexts[bytes[i]];
        std::memcpy(q, t.text, 3);
        q += t.length;
        *q++ = ',';
    }
    if (!bytes.empty())
        --q; // the last comma
    *q++ = ']';
    out.resize(static_cast<size_t>(q - out.data()));
    needComma = true;
}

void Writer::Float(float value)
{
    BeforeValue();
    needComma = true;
    if (!std::isfinite(value)) {
        out += '0';
        return;
    }
    if (value == 0.0f && std::signbit(value)) {
        out += "-0.0"; // "-0" would read back as the integer 0
        return;
    }
    char buffer[40];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    // The reader gets a double from the text and narrows it to a float. For a couple of floats (7.038531e-26 and
    // its negative, found by checking every float) the shortest float text narrows to a neighbour because of the
    // double rounding; those are written as the shortest text of the exact double instead.
    double back = 0;
    std::from_chars(buffer, end, back);
    if (static_cast<float>(back) != value)
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value)).ptr;
    out.append(buffer, end);
}

void Writer::Double(double value)
{
    BeforeValue();
    needComma = true;
    if (!std::isfinite(value)) {
        out += '0';
        return;
    }
    if (value == 0.0 && std::signbit(value)) {
        out += "-0.0";
        return;
    }
    char buffer[40];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void Writer::String(std::string_view value)
{
    BeforeValue();
    AppendQuoted(out, value);
    needComma = true;
}

void Writer::BeginObject()
{
    BeforeValue();
    out += '{';
    needComma = false;
}

void Writer::Key(std::string_view name)
{
    BeforeValue();
    AppendQuoted(out, name);
    out += ':';
    needComma = false;
}

void Writer::EndObject()
{
    out += '}';
    needComma = true;
}

void Writer::BeginArray()
{
    BeforeValue();
    out += '[';
    needComma = false;
}

void Writer::EndArray()
{
    out += ']';
    needComma = true;
}

bool Reader::Fail(std::string_view message)
{
    if (!failed) {
        failed = true;
        error.clear();
        for (const Segment& segment : path) {
            if (segment.name.empty()) {
                error += '[';
                error += std::to_string(segment.index);
                error += ']';
            } else {
                if (!error.empty())
                    error += '.';
                error += segment.name;
            }
        }
        if (!error.empty())
            error += ": ";
        error += message;
    }
    return false;
}

namespace detail {

bool IntegerRangeError(Reader& r, int64_t min, uint64_t max)
{
    return r.Fail("expected an integer in " + std::to_string(min) + ".." + std::to_string(max));
}

bool ReadNumber(Reader& r, const nlohmann::json& j, double& value)
{
    if (const auto* f = j.get_ptr<const nlohmann::json::number_float_t*>())
        value = *f;
    else if (const auto* u = j.get_ptr<const nlohmann::json::number_unsigned_t*>())
        value = static_cast<double>(*u);
    else if (const auto* s = j.get_ptr<const nlohmann::json::number_integer_t*>())
        value = static_cast<double>(*s);
    else
        return r.Fail("expected a number");
    return true;
}

} // namespace detail

namespace {

// A strict JSON parser (RFC 8259) that builds an nlohmann::json tree. nlohmann's own lexer copies every token into a
// buffer and runs strtoull on it; for the number-heavy saved world this one is several times faster. Like nlohmann it
// keeps non-negative integers as unsigned, negative ones as signed, and integers that fit neither, and numbers with
// a fraction or an exponent, as doubles; a repeated member keeps the last value.
class TreeParser
{
public:
    explicit TreeParser(std::string_view text) : begin(text.data()), p(text.data()), end(text.data() + text.size()) {}

    bool Parse(nlohmann::json& out, std::string& error)
    {
        if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
            p += 3; // a UTF-8 byte order mark, as some editors write
        SkipSpace();
        if (!Value(out, 0))
            return Report(error);
        SkipSpace();
        if (p != end) {
            Fail("unexpected text after the value");
            return Report(error);
        }
        return true;
    }

private:
    static constexpr int kMaxDepth = 512;

    bool Fail(const char* message)
    {
        if (!problem) {
            problem = message;
            where = p;
        }
        return false;
    }

    bool Report(std::string& error)
    {
        size_t line = 1;
        const char* lineStart = begin;
        for (const char* q = begin; q < where; ++q)
            if (*q == '\n') {
                ++line;
                lineStart = q + 1;
            }
        error = "parse error at line " + std::to_string(line) + ", column " + std::to_string(where - lineStart + 1) +
                ": " + problem;
        return false;
    }

    void SkipSpace()
    {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
    }

    bool Literal(const char* word, size_t length)
    {
        if (static_cast<size_t>(end - p) < length || std::memcmp(p, word, length) != 0)
            return Fail("invalid literal");
        p += length;
        return true;
    }

    bool Value(nlohmann::json& out, int depth)
    {
        if (p == end)
            return Fail("unexpected end of input");
        switch (*p) {
        case '{':
            return Object(out, depth);
        case '[':
            return Array(out, depth);
        case '"': {
            std::string s;
            if (!String(s))
                return false;
            out = std::move(s);
            return true;
        }
        case 't':
            out = true;
            return Literal("true", 4);
        case 'f':
            out = false;
            return Literal("false", 5);
        case 'n':
            out = nullptr;
            return Literal("null", 4);
        default:
            return Number(out);
        }
    }

    bool Object(nlohmann::json& out, int depth)
    {
        if (depth >= kMaxDepth)
            return Fail("nesting too deep");
        ++p; // '{'
        out = nlohmann::json::object();
        auto& members = *out.get_ptr<nlohmann::json::object_t*>();
        SkipSpace();
        if (p < end && *p == '}') {
            ++p;
            return true;
        }
        std::string key;
        for (;;) {
            if (p == end || *p != '"')
                return Fail(p == end ? "unexpected end of input" : "expected a member name");
            key.clear();
            if (!String(key))
                return false;
            SkipSpace();
            if (p == end || *p != ':')
                return Fail("expected ':'");
            ++p;
            SkipSpace();
            auto [it, inserted] = members.try_emplace(key);
            if (!inserted)
                it->second = nullptr;
            if (!Value(it->second, depth + 1))
                return false;
            SkipSpace();
            if (p < end && *p == ',') {
                ++p;
                SkipSpace();
                continue;
            }
            if (p < end && *p == '}') {
                ++p;
                return true;
            }
            return Fail(p == end ? "unexpected end of input" : "expected ',' or '}'");
        }
    }

    bool Array(nlohmann::json& out, int depth)
    {
        if (depth >= kMaxDepth)
            return Fail("nesting too deep");
        ++p; // '['
        out = nlohmann::json::array();
        auto& elements = *out.get_ptr<nlohmann::json::array_t*>();
        SkipSpace();
        if (p < end && *p == ']') {
            ++p;
            return true;
        }
        for (;;) {
            elements.emplace_back();
            if (!Value(elements.back(), depth + 1))
                return false;
            SkipSpace();
            if (p < end && *p == ',') {
                ++p;
                SkipSpace();
                continue;
            }
            if (p < end && *p == ']') {
                ++p;
                return true;
            }
            return Fail(p == end ? "unexpected end of input" : "expected ',' or ']'");
        }
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    bool Number(nlohmann::json& out)
    {
        const char* start = p;
        const bool negative = *p == '-';
        if (negative)
            ++p;
        if (p == end || !IsDigit(*p))
            return Fail(negative ? "expected a digit after '-'" : "unexpected character");
        if (*p == '0') {
            ++p;
            if (p < end && IsDigit(*p))
                return Fail("leading zeros are not allowed");
        } else {
            while (p < end && IsDigit(*p))
                ++p;
        }
        bool integral = true;
        bool negativeExponent = false;
        if (p < end && *p == '.') {
            integral = false;
            ++p;
            if (p == end || !IsDigit(*p))
                return Fail("expected a digit after '.'");
            while (p < end && IsDigit(*p))
                ++p;
        }
        if (p < end && (*p == 'e' || *p == 'E')) {
            integral = false;
            ++p;
            if (p < end && (*p == '+' || *p == '-'))
                negativeExponent = *p++ == '-';
            if (p == end || !IsDigit(*p))
                return Fail("expected a digit in the exponent");
            while (p < end && IsDigit(*p))
                ++p;
        }
        if (integral) {
            if (negative) {
                int64_t v = 0;
                if (std::from_chars(start, p, v).ec == std::errc()) {
                    out = static_cast<nlohmann::json::number_integer_t>(v);
                    return true;
                }
            } else {
                uint64_t v = 0;
                if (std::from_chars(start, p, v).ec == std::errc()) {
                    out = static_cast<nlohmann::json::number_unsigned_t>(v);
                    return true;
                }
            }
            // Too big for 64 bits: a double, as nlohmann does.
        }
        double d = 0;
        const auto result = std::from_chars(start, p, d);
        if (result.ec == std::errc::result_out_of_range) {
            if (!negativeExponent)
                return Fail("number out of range"); // as nlohmann: no infinities
            d = negative ? -0.0 : 0.0;              // underflow
        } else if (result.ec != std::errc() || result.ptr != p) {
            return Fail("invalid number");
        }
        out = d;
        return true;
    }

    static int HexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool Hex4(uint32_t& value)
    {
        if (end - p < 4)
            return Fail("incomplete \\u escape");
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = HexDigit(p[i]);
            if (h < 0)
                return Fail("invalid \\u escape");
            value = value * 16 + static_cast<uint32_t>(h);
        }
        p += 4;
        return true;
    }

    // p is at the opening quote; appends the decoded text to out.
    bool String(std::string& out)
    {
        ++p;
        const char* run = p;
        for (;;) {
            if (p == end)
                return Fail("unterminated string");
            const auto c = static_cast<unsigned char>(*p);
            if (!kSpecial[c]) {
                ++p;
                continue;
            }
            if (c == '"') {
                out.append(run, p);
                ++p;
                return true;
            }
            if (c < 0x20)
                return Fail("control character in a string (must be escaped)");
            if (c >= 0x80) {
                size_t bad = 0;
                const size_t length =
                    Utf8Sequence(reinterpret_cast<const unsigned char*>(p), static_cast<size_t>(end - p), bad);
                if (!length)
                    return Fail("invalid UTF-8 in a string");
                p += length;
                continue;
            }
            // A backslash.
            out.append(run, p);
            ++p;
            if (p == end)
                return Fail("unterminated string");
            switch (*p++) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                uint32_t cp = 0;
                if (!Hex4(cp))
                    return false;
                if (cp >= 0xDC00 && cp <= 0xDFFF)
                    return Fail("a low surrogate without a high one");
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    uint32_t low = 0;
                    if (end - p < 2 || p[0] != '\\' || p[1] != 'u')
                        return Fail("a high surrogate without a low one");
                    p += 2;
                    if (!Hex4(low))
                        return false;
                    if (low < 0xDC00 || low > 0xDFFF)
                        return Fail("a high surrogate without a low one");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                platform::AppendUtf8(out, static_cast<char32_t>(cp));
                break;
            }
            default:
                --p;
                return Fail("invalid escape");
            }
            run = p;
        }
    }

    const char* begin;
    const char* p;
    const char* end;
    const char* problem = nullptr;
    const char* where = nullptr;
};

} // namespace

bool Parse(std::string_view text, nlohmann::json& out, std::string& error)
{
    TreeParser parser(text);
    if (!parser.Parse(out, error)) {
        out = nullptr;
        return false;
    }
    return true;
}

void Release(nlohmann::json& tree)
{
    if (auto* array = tree.get_ptr<nlohmann::json::array_t*>()) {
        for (nlohmann::json& element : *array)
            if (element.is_structured())
                Release(element);
        array->clear();
    } else if (auto* object = tree.get_ptr<nlohmann::json::object_t*>()) {
        for (auto& member : *object)
            if (member.second.is_structured())
                Release(member.second);
        object->clear();
    }
}

bool ReadFile(const std::string& path, nlohmann::json& out, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open the file";
        out = nullptr;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        error = path + ": cannot read the file";
        out = nullptr;
        return false;
    }
    if (!Parse(text.view(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace platform::json
