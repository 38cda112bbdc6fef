/*
 * Writes JSON into a string, parses it with simdjson, and binds parsed values to typed data with
 * errors that name the field. The writer's calls share needComma: set after a complete value,
 * clear after an opening bracket or a key. A Document owns the parser and its tape, while a Value
 * holds only the bytes of a handle into them, so it must not be used after its document is
 * destroyed or parses again. The reader keeps a stack of path segments, from which failures and
 * notes of absent fields build their paths, and it records just the first failure.
 */
#include "platform/Json.h"

#include <simdjson.h>

#include <bit>
#include <charconv>
#include <cstring>

namespace platform::json {

namespace {

// "0".."255" for the byte arrays that make up most of a saved world.
struct ByteText
{
    // Not terminated by a zero when all three places are used, so length must go with it.
    char text[3];
    uint8_t length;
};

constexpr std::array<ByteText, 256> MakeByteTexts()
{
    // For 207 the digits are 207 / 100 = 2, 20 % 10 = 0 and 207 % 10 = 7, with length 3. Shorter
    // texts are padded with zero bytes.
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
    // The range allowed for the second byte. Some lead bytes narrow it to shut out overlong forms
    // (E0, F0), surrogates (ED) and code points above U+10FFFF (F4).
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
        // A stray continuation byte, or a lead that no valid sequence has, such as C0, is replaced
        // by itself.
        bad = 1;
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const unsigned char min = k == 1 ? lo : 0x80;
        const unsigned char max = k == 1 ? hi : 0xBF;
        // The length test comes first, so a sequence cut off by the end is not read past it. For
        // E2 82 followed by a quote, k = 2 fails and bad is 2: both bytes become one replacement,
        // and the quote is looked at afresh.
        if (k >= n || p[k] < min || p[k] > max) {
            bad = k;
            return 0;
        }
    }
    return length;
}

// Copies stretches of ordinary bytes in one append and breaks off only to escape or replace
// something. Ill-formed input still gives valid UTF-8, which the parser insists on.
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
            // The good bytes before the bad ones go out first; the next run then starts after the
            // bad ones, so they are never copied.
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
            // The two high digits are fixed at 0 because only bytes below 0x20 get here. A
            // newline, 0x0A, gives the digits 000a.
            const char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            out.append(escape, 6);
        }
        ++i;
        run = i;
    }
    // The rest after the last escape, or the whole string when there was none.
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

template <class Integer> void Writer::Integral(Integer value)
{
    BeforeValue();
    // The longest 64-bit integers take 20 characters, sign included, so the conversion cannot run
    // out of room.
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

// The long lists go through a chunk on the stack, appended whole: room made in the text for the longest a list could
// be would be filled with zeros first, several times the list's own text touched (each fresh page a fault) and the
// text grown to hold it.
namespace {
constexpr size_t kListChunk = 4096;

// `widest` is the most characters one item's text can take; `write` puts an item's text at a place and returns its
// end.
template <typename T, typename Write>
void AppendList(std::string& out, std::span<const T> items, size_t widest, Write write)
{
    char chunk[kListChunk];
    size_t n = 0;
    chunk[n++] = '[';
    for (size_t i = 0; i < items.size(); ++i) {
        // Makes room for a comma, the widest item and one more condition-free write. With widest =
        // 11 the chunk is emptied from n = 4085 on; at 4084 the comma and item end exactly at
        // 4096.
        if (n + 1 + widest > kListChunk) {
            out.append(chunk, n);
            n = 0;
        }
        if (i > 0)
            chunk[n++] = ',';
        n = static_cast<size_t>(write(chunk + n, chunk + kListChunk, items[i]) - chunk);
    }
    // The last item may have filled the chunk to its end, leaving no place for the bracket.
    if (n + 1 > kListChunk) {
        out.append(chunk, n);
        n = 0;
    }
    chunk[n++] = ']';
    out.append(chunk, n);
}
} // namespace

void Writer::Bytes(std::span<const uint8_t> bytes)
{
    BeforeValue();
    // All 3 characters of a byte's text are copied; the text advances by its length.
    AppendList(out, bytes, 3, [](char* at, char*, uint8_t byte) {
        const ByteText& t = kByteTexts[byte];
        // The fixed size is cheaper than a variable one. For 7 it also copies two zero bytes,
        // which lie beyond the returned end and are overwritten or left out of the append.
        std::memcpy(at, t.text, 3);
        return at + t.length;
    });
    needComma = true;
}

// A world's creep layer is 65536 of them, written at every save.
void Writer::Ints(std::span<const int32_t> values)
{
    BeforeValue();
    // At most 11 characters ("-2147483648").
    AppendList(out, values, 11, [](char* at, char* end, int32_t value) { return std::to_chars(at, end, value).ptr; });
    needComma = true;
}

void Writer::Float(float value)
{
    BeforeValue();
    // Set before the early returns below, so every way out leaves the flag right.
    needComma = true;
    // JSON has no infinity or NaN, so these are written as 0 and do not survive a round trip.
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
    // Repeats the reader's steps, text to double to float, to see whether the short text survives
    // them.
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
    // As in Float, the decimal point keeps the reader from taking it as an integer and losing the
    // sign.
    if (value == 0.0 && std::signbit(value)) {
        out += "-0.0";
        return;
    }
    char buffer[40];
    // A whole number such as 5.0 comes out as "5" and is read back as an Integer, which GetDouble
    // converts.
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    // Shortest text can be a long run of digits ("99999999999999990000"); beyond 64 bits an integer is not read, so
    // those are written with an exponent.
    if (std::abs(value) >= 0x1p63 && std::find_if(buffer, end, [](char c) { return c == '.' || c == 'e'; }) == end)
        end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    out.append(buffer, end);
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

// A key takes its comma as a value does. The flag is then cleared so that the value after the
// colon gets none.
void Writer::Key(std::string_view name)
{
    BeforeValue();
    AppendQuoted(out, name);
    out += ':';
    needComma = false;
}

// Skips BeforeValue, since no comma may stand before a closing bracket. The closed object then
// counts as a complete value for whatever follows.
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

// --- Parsed values --------------------------------------------------------------------------------------------------

namespace dom = simdjson::dom;

// Converts between simdjson's types and the opaque byte handles in Value and its iterators by
// copying their bytes.
struct ValueAccess
{
    // The byte copies are valid only while sizes match and the types are trivially copyable; a
    // simdjson with another layout stops the build here.
    static_assert(sizeof(dom::element) == sizeof(Value::handle) && std::is_trivially_copyable_v<dom::element>);
    static_assert(sizeof(dom::array::iterator) == sizeof(Value::Iterator::handle) &&
                  std::is_trivially_copyable_v<dom::array::iterator>);
    static_assert(sizeof(dom::object::iterator) == sizeof(Value::MemberIterator::handle) &&
                  std::is_trivially_copyable_v<dom::object::iterator>);

    static dom::element Get(const Value& value) { return std::bit_cast<dom::element>(value.handle); }
    static Value Make(const dom::element& element)
    {
        Value value;
        std::memcpy(value.handle, static_cast<const void*>(&element), sizeof element);
        // Marks the handle as a real element. Without it the handle must not be given to simdjson.
        value.present = true;
        return value;
    }
    static dom::array::iterator Get(const Value::Iterator& iterator)
    {
        return std::bit_cast<dom::array::iterator>(iterator.handle);
    }
    static Value::Iterator Make(const dom::array::iterator& it)
    {
        Value::Iterator iterator;
        std::memcpy(iterator.handle, static_cast<const void*>(&it), sizeof it);
        return iterator;
    }
    static dom::object::iterator Get(const Value::MemberIterator& iterator)
    {
        return std::bit_cast<dom::object::iterator>(iterator.handle);
    }
    static Value::MemberIterator Make(const dom::object::iterator& it)
    {
        Value::MemberIterator iterator;
        std::memcpy(iterator.handle, static_cast<const void*>(&it), sizeof it);
        return iterator;
    }
    // Tells an absent value from a JSON null, which type() reports alike as Null.
    static bool Present(const Value& value) { return value.present; }
};

namespace {

using Access = ValueAccess;

// The value of a simdjson result, or fallback on an error.
template <class T, class Result> T ValueOr(Result&& result, T fallback)
{
    T value{};
    return std::forward<Result>(result).get(value) == simdjson::SUCCESS ? value : fallback;
}

// value must be an array.
dom::array ArrayOf(const Value& value)
{
    return ValueOr(Access::Get(value).get_array(), dom::array());
}

// The tape keeps counts only up to 0xFFFFFF; above that the elements are counted.
template <class Container> size_t CountOf(const Container& container)
{
    const size_t saturated = 0xFFFFFF;
    size_t n = container.size();
    if (n < saturated)
        return n;
    // A stored 0xFFFFFF can mean exactly that many or more, so only walking the container gives
    // the true count.
    n = 0;
    for (auto it = container.begin(); it != container.end(); ++it)
        ++n;
    return n;
}

} // namespace

Value::Value() : handle{} {}

Value::Type Value::type() const
{
    if (!present)
        return Type::Null;
    switch (Access::Get(*this).type()) {
    case dom::element_type::ARRAY:
        return Type::Array;
    case dom::element_type::OBJECT:
        return Type::Object;
    // simdjson uses UINT64 only for integers too large for int64: 5 is Integer,
    // 9223372036854775808 is Unsigned.
    case dom::element_type::INT64:
        return Type::Integer;
    case dom::element_type::UINT64:
        return Type::Unsigned;
    case dom::element_type::DOUBLE:
        return Type::Double;
    case dom::element_type::STRING:
        return Type::String;
    case dom::element_type::BOOL:
        return Type::Bool;
    case dom::element_type::NULL_VALUE:
        break;
    }
    return Type::Null;
}

bool Value::IsNumber() const
{
    const Type t = type();
    return t == Type::Integer || t == Type::Unsigned || t == Type::Double;
}

bool Value::GetBool() const
{
    return present && ValueOr(Access::Get(*this).get_bool(), false);
}

// Gives 0 for an absent value, another type (a double such as 1.5 too) or an integer beyond int64.
// Where 0 must be told from a failure, check type() first.
int64_t Value::GetInteger() const
{
    return present ? ValueOr<int64_t>(Access::Get(*this).get_int64(), 0) : 0;
}

// A non-negative Integer is converted as well: 5 gives 5, while -5 gives 0.
uint64_t Value::GetUnsigned() const
{
    return present ? ValueOr<uint64_t>(Access::Get(*this).get_uint64(), 0) : 0;
}

// Takes all three number types. Integers beyond 2^53 may be rounded to the nearest double.
double Value::GetDouble() const
{
    switch (type()) {
    case Type::Integer:
        return static_cast<double>(GetInteger());
    case Type::Unsigned:
        return static_cast<double>(GetUnsigned());
    case Type::Double:
        return ValueOr(Access::Get(*this).get_double(), 0.0);
    default:
        return 0.0;
    }
}

// The view points into the document's own storage, so it lasts only as long as that document's
// parse.
std::string_view Value::GetString() const
{
    return present ? ValueOr(Access::Get(*this).get_string(), std::string_view()) : std::string_view();
}

// Elements of an array or members of an object, with a repeated name counted each time; 0 for
// anything else.
size_t Value::size() const
{
    if (!present)
        return 0;
    const dom::element element = Access::Get(*this);
    if (dom::array array; element.get_array().get(array) == simdjson::SUCCESS)
        return CountOf(array);
    if (dom::object object; element.get_object().get(object) == simdjson::SUCCESS)
        return CountOf(object);
    return 0;
}

// Not an array: an empty range.
Value::Iterator Value::begin() const
{
    return IsArray() ? Access::Make(ArrayOf(*this).begin()) : Iterator();
}

Value::Iterator Value::end() const
{
    return IsArray() ? Access::Make(ArrayOf(*this).end()) : Iterator();
}

// Walks all members, so the cost grows with the object's size. When the name is not found, member
// is left as it was.
bool Value::Find(std::string_view name, Value& member) const
{
    dom::object object;
    if (!present || Access::Get(*this).get_object().get(object) != simdjson::SUCCESS)
        return false;
    bool found = false;
    for (auto it = object.begin(), end = object.end(); it != end; ++it)
        if (it.key_equals(name)) {
            // For {"a":1,"a":2} the second match overwrites the first, and "a" gives 2.
            member = Access::Make(it.value());
            found = true; // keep looking: a repeated name gives its last value
        }
    return found;
}

Value::Members Value::members() const
{
    if (!IsObject())
        return {};
    const dom::object object = ValueOr(Access::Get(*this).get_object(), dom::object());
    return {Access::Make(object.begin()), Access::Make(object.end())};
}

Value::Member Value::MemberIterator::operator*() const
{
    const dom::object::iterator it = Access::Get(*this);
    // Built anew at each dereference and returned by value, so there is no stored member to take a
    // reference to.
    return {it.key(), Access::Make(it.value())};
}

Value::MemberIterator& Value::MemberIterator::operator++()
{
    // The handle is only bytes, so the iterator is rebuilt from it, moved on and stored back. The
    // step passes over a whole nested value, not into it.
    dom::object::iterator it = Access::Get(*this);
    ++it;
    *this = Access::Make(it);
    return *this;
}

bool Value::MemberIterator::operator==(const MemberIterator& other) const
{
    return std::memcmp(handle, other.handle, sizeof handle) == 0;
}

Value Value::Iterator::operator*() const
{
    return Access::Make(*Access::Get(*this));
}

Value::Iterator& Value::Iterator::operator++()
{
    dom::array::iterator it = Access::Get(*this);
    ++it;
    *this = Access::Make(it);
    return *this;
}

// The same document and tape position.
bool Value::Iterator::operator==(const Iterator& other) const
{
    return std::memcmp(handle, other.handle, sizeof handle) == 0;
}

// --- Documents ------------------------------------------------------------------------------------------------------

namespace {

// Words the errors that a bad text is likely to cause; the rest keep simdjson's own message.
std::string Describe(simdjson::error_code code)
{
    switch (code) {
    case simdjson::EMPTY:
        return "no JSON value in the text";
    case simdjson::DEPTH_ERROR:
        return "nested deeper than " + std::to_string(kMaxDepth) + " arrays and objects";
    case simdjson::UTF8_ERROR:
        return "the text is not valid UTF-8";
    case simdjson::NUMBER_ERROR:
        return "a malformed number, or one beyond 64-bit integers or doubles";
    case simdjson::STRING_ERROR:
        return "a malformed string escape";
    case simdjson::UNESCAPED_CHARS:
        return "a control character in a string (it must be escaped)";
    case simdjson::UNCLOSED_STRING:
        return "an unterminated string";
    case simdjson::T_ATOM_ERROR:
    case simdjson::F_ATOM_ERROR:
    case simdjson::N_ATOM_ERROR:
        return "an invalid literal";
    case simdjson::TAPE_ERROR:
        return "malformed: a missing or extra comma, colon, bracket or brace, or text after the value";
    case simdjson::CAPACITY:
        return "the text is too large";
    case simdjson::MEMALLOC:
        return "out of memory";
    default:
        return simdjson::error_message(code);
    }
}

} // namespace

// The root points into the parser, so both live in one heap object. Moving a Document moves only
// the pointer, and Values made from it stay valid.
struct Document::Impl
{
    dom::parser parser;
    dom::element root;
};

Document::Document() = default;
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

bool Document::Parse(std::string_view text, std::string& error)
{
    // The old document goes before the new text is looked at, so its Values are dead even when
    // this parse fails, and root() then gives an absent Value.
    impl.reset();
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0)
        text.remove_prefix(3); // a UTF-8 byte order mark, as some editors write
    auto parsed = std::make_unique<Impl>();
    // Allocating first is what puts kMaxDepth in force. Capacity is at least 1, so an empty text
    // gets as far as parse, which reports it.
    simdjson::error_code code = parsed->parser.allocate(std::max<size_t>(text.size(), 1), kMaxDepth);
    // The last argument, true, lets simdjson copy the text into a padded buffer, so the caller's
    // view needs no spare bytes after its end.
    if (code == simdjson::SUCCESS)
        code = parsed->parser.parse(text.data(), text.size(), true).get(parsed->root);
    if (code != simdjson::SUCCESS) {
        error = "parse error: " + Describe(code);
        return false;
    }
    // Reached only on success, so a half-parsed document is never kept.
    impl = std::move(parsed);
    return true;
}

Value Document::root() const
{
    return impl ? Access::Make(impl->root) : Value();
}

// --- Binding --------------------------------------------------------------------------------------------------------

ReadOptions ReadOptions::Authored(std::initializer_list<std::string_view> optionalPaths)
{
    // The paths must be spelled as Missing builds them: names joined by dots, indexes left out.
    // "units.name" covers the name in every element of units.
    ReadOptions options;
    options.requireAll = true;
    for (std::string_view path : optionalPaths)
        options.optional.emplace_back(path);
    return options;
}

Reader::Reader()
{
    // Shared by all readers made this way and static, so the pointer stays valid for as long as a
    // reader holds it.
    static const ReadOptions saved = ReadOptions::Saved();
    options = &saved;
}

// Keeps the first failure and ignores later ones, which often only follow from it. Returning false
// each time lets callers write "return r.Fail(...)".
bool Reader::Fail(std::string_view text)
{
    if (!failed) {
        failed = true;
        field.clear();
        for (size_t i = 0; i < depth; ++i) {
            const Segment& segment = path[i];
            // A segment without a name is an array index. The segments units, 3 and name give
            // "units[3].name"; the dot goes before a name only, and not at the start.
            if (segment.name.empty()) {
                field += '[';
                field += std::to_string(segment.index);
                field += ']';
            } else {
                if (!field.empty())
                    field += '.';
                field += segment.name;
            }
        }
        message = text;
    }
    return false;
}

bool Reader::FailAt(size_t index, std::string_view text)
{
    // The index is on the path just while Fail builds the field text, then comes off again, so the
    // caller's depth is unchanged.
    Push({{}, index});
    Fail(text);
    --depth;
    return false;
}

void ReportAbsent(const std::vector<std::string>& absent, std::string_view source, LoadResult& result)
{
    // Groups equal paths in order of first appearance. The paths "a.b", "a.b" and "c" give two
    // entries, the first saying "in 2 records".
    std::vector<std::pair<std::string, size_t>> counts;
    for (const std::string& path : absent) {
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == path; });
        if (it == counts.end())
            counts.emplace_back(path, 1);
        else
            ++it->second;
    }
    for (const auto& [path, count] : counts)
        result.Repaired(std::string(source), path,
                        count == 1 ? "absent or null, the default kept"
                                   : "absent or null in " + std::to_string(count) + " records, the defaults kept");
}

void Reader::NoteAbsent(std::string_view name)
{
    std::string names;
    for (size_t i = 0; i < depth; ++i) {
        const Segment& segment = path[i];
        // Indexes are left out so that the same field absent from many records yields the same
        // path, which ReportAbsent can then count.
        if (segment.name.empty())
            continue;
        names += segment.name;
        names += '.';
    }
    names += name;
    options->absent->push_back(std::move(names));
}

// Expects the missing field itself to be on the path already, unlike NoteAbsent, which is given
// its name. A path listed as optional passes without a failure.
void Reader::Missing()
{
    std::string names;
    for (size_t i = 0; i < depth; ++i) {
        const Segment& segment = path[i];
        if (segment.name.empty())
            continue;
        if (!names.empty())
            names += '.';
        names += segment.name;
    }
    if (std::find(options->optional.begin(), options->optional.end(), names) == options->optional.end())
        Fail("missing");
}

namespace detail {

bool IntegerRangeError(Reader& r, int64_t min, uint64_t max)
{
    return r.Fail("expected an integer in " + std::to_string(min) + ".." + std::to_string(max));
}

namespace {

// An integer element in [min, max] as its bits; the message on failure, or nullptr.
inline const char* IntegerOf(const dom::element& element, int64_t min, uint64_t max, uint64_t& bits)
{
    switch (element.type()) {
    case dom::element_type::INT64: {
        const int64_t s = ValueOr<int64_t>(element.get_int64(), 0);
        // The upper limit is tested for positive values only: -5 cast to unsigned would be huge
        // and wrongly refused. With limits -128..127, -5 passes and 200 does not.
        if (s < min || (s > 0 && static_cast<uint64_t>(s) > max))
            return "";
        bits = static_cast<uint64_t>(s);
        return nullptr;
    }
    case dom::element_type::UINT64: {
        const uint64_t u = ValueOr<uint64_t>(element.get_uint64(), 0);
        // No lower test is needed, as a UINT64 element lies above every int64 and so above min.
        if (u > max)
            return "";
        bits = u;
        return nullptr;
    }
    default:
        return "expected an integer";
    }
}

} // namespace

bool ReadInteger(Reader& r, const Value& j, int64_t min, uint64_t max, uint64_t& bits)
{
    // An absent value has no element behind its handle, so this must come before Access::Get.
    if (!Access::Present(j))
        return r.Fail("expected an integer");
    const char* problem = IntegerOf(Access::Get(j), min, max, bits);
    if (!problem)
        return true;
    // A message with text is reported as it is; otherwise the range error is worded here, so its
    // string is built only on failure.
    return *problem ? r.Fail(problem) : IntegerRangeError(r, min, max);
}

// Fills out in one pass. The caller must provide room for as many items as the array holds. On
// failure the items before the bad one have already been written.
template <Integer T> bool ReadIntegers(Reader& r, const Value& j, T* out)
{
    constexpr int64_t min = static_cast<int64_t>(std::numeric_limits<T>::min());
    constexpr uint64_t max = static_cast<uint64_t>(std::numeric_limits<T>::max());
    if (!j.IsArray())
        return r.Fail("expected an array");
    T* next = out;
    for (const dom::element element : ArrayOf(j)) {
        int64_t s = 0;
        uint64_t u = 0;
        // The signed form is tried first, as it covers everything up to the int64 maximum; larger
        // values reach the unsigned try. For unsigned char, 300 is read as signed, fails the limit
        // of 255 and drops to the error below.
        if (element.get_int64().get(s) == simdjson::SUCCESS) {
            if (s >= min && (s <= 0 || static_cast<uint64_t>(s) <= max)) {
                *next++ = static_cast<T>(s);
                continue;
            }
        } else if (element.get_uint64().get(u) == simdjson::SUCCESS && u <= max) {
            *next++ = static_cast<T>(u);
            continue;
        }
        // The output pointer moves only after a good item, so its distance from the start is the
        // index of the bad one.
        const size_t index = static_cast<size_t>(next - out);
        if (!element.is_int64() && !element.is_uint64())
            return r.FailAt(index, "expected an integer");
        return r.FailAt(index, "expected an integer in " + std::to_string(min) + ".." + std::to_string(max));
    }
    return true;
}

// The template's body is here, beside simdjson, so each type used elsewhere needs an
// instantiation. Listing the built-in types covers int64_t whether it is long or long long.
template bool ReadIntegers(Reader&, const Value&, signed char*);
template bool ReadIntegers(Reader&, const Value&, unsigned char*);
template bool ReadIntegers(Reader&, const Value&, short*);
template bool ReadIntegers(Reader&, const Value&, unsigned short*);
template bool ReadIntegers(Reader&, const Value&, int*);
template bool ReadIntegers(Reader&, const Value&, unsigned*);
template bool ReadIntegers(Reader&, const Value&, long*);
template bool ReadIntegers(Reader&, const Value&, unsigned long*);
template bool ReadIntegers(Reader&, const Value&, long long*);
template bool ReadIntegers(Reader&, const Value&, unsigned long long*);

} // namespace detail

} // namespace platform::json
