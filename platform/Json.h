#pragma once

// JSON text of plain records, for the saved game and for authored data tables.
//
// A record lists its saved members, in their saved order, in one member template beside its fields:
//
//     struct Town : Structure
//     {
//         std::string name;
//         std::vector<Squad> garrison;
//         template <class V> void fields(V& v) { Structure::fields(v); v("name", name); v("garrison", garrison); }
//     };
//
// Write turns a record into compact text (no whitespace): one object per record, its members named exactly as
// fields() names them, base members first because fields() calls the base first. Only what fields() lists is
// written. Read builds the record anew from text: it starts from T{} (so members absent from the text keep their
// constructor defaults), ignores unknown members, and fails as a whole on a parse error or on a value of the wrong
// type: the record is left T{} and the result names the member path, e.g. "islands[3].towns[0].x: expected an
// integer". Authored tables read with ReadOptions::Authored, under which a member the text leaves out is an error
// too, unless the table's loader names it optional.
//
// Member types and their JSON form:
//   bool                      true / false
//   integers (int32_t, uint8_t, other integral types but the character types), enums (as their underlying integer)
//                             JSON integers, read exactly (never through a floating point value) and range checked:
//                             2147483648 is an error for an int32_t, 256 or -1 for a uint8_t
//   float, double             shortest text that reads back to the same value, locale-free ("0.1", "100", "1e+20",
//                             "-0.0"); NaN and infinities are not JSON and are written as 0; a JSON integer reads as
//                             a number; a number beyond the type's range is an error
//   std::string               a string; quotes, backslashes and control characters are escaped, UTF-8 is passed
//                             through and invalid UTF-8 is written as U+FFFD (so that the reader accepts it)
//   std::vector<T>            an array in order, [] when empty; so std::vector<uint8_t> is an array of 0..255
//   std::array<T, N>          an array of N; reading fills min(N, length) elements and keeps the defaults of the rest
//   records (with fields)     nested objects
//   glm::vec2, glm::vec3      {"x":..,"y":..} / {"x":..,"y":..,"z":..}
//   platform::Vector2Int      {"x":..,"y":..}
//   platform::Color           {"r":..,"g":..,"b":..,"a":..}
// A JSON null is read as "none" for a record, a list or a string (the member keeps its default, so a nested record
// always exists); for any other type it is a wrong type. A top-level null is an error.
//
// Extension point: to give another type a JSON form, specialise platform::json::Codec for it (in namespace
// platform::json). Either derive from FieldsCodec and list named members, which makes it an object:
//
//     template <> struct Codec<Hex> : FieldsCodec<Hex, Codec<Hex>>
//     {
//         template <class V> static void fields(V& v, Hex& h) { v("q", h.q); v("r", h.r); }
//     };
//
// or give it any form with the Writer primitives and the Value accessors:
//
//     template <> struct Codec<Tag>
//     {
//         static void Write(Writer& w, const Tag& t) { w.String(t.Name()); }
//         static bool Read(Reader& r, const Value& j, Tag& t)
//         {
//             if (!j.IsString()) return r.Fail("expected a string");
//             t = Tag(std::string(j.GetString()));
//             return true;
//         }
//     };
//
// Read fails through Reader::Fail, which records the member path; a Read that returns false must have called it.
//
// Writing goes straight into one std::string (no tree). Reading parses the whole text first (simdjson's DOM, so a
// broken text fails before anything is bound, and nesting deeper than kMaxDepth is an error, not a deep recursion),
// then binds the record from the parsed document; bench/JsonBench.cpp measures both. The binding recurses only as
// deep as the record types nest, never as deep as the text. The writer calls fields() on a const record through a
// const_cast; the writing visitor only reads the members. Thread safety: none needed; every call works on its own
// writer, reader and document.

#include "platform/LoadResult.h"
#include "platform/Maths.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform::json {

class Writer;
class Reader;
class Value;

// Texts nested deeper than this (arrays and objects) are refused when parsed.
inline constexpr size_t kMaxDepth = 512;

// The JSON form of T: static void Write(Writer&, const T&) and static bool Read(Reader&, const Value&, T&).
template <class T> struct Codec
{
    static_assert(sizeof(T) == 0, "platform::json: no JSON form for this type; give it fields() or a Codec");
};

// A record: a type with a member template fields(visitor).
template <class T>
concept Record = requires(T& t, Writer& w, Reader& r)
{
    t.fields(w);
    t.fields(r);
};

// Appends compact JSON to a string. Commas are placed by the writer: call the primitives in document order.
class Writer
{
public:
    explicit Writer(std::string& out) : out(out) {}

    void Null();
    void Bool(bool value);
    void Int(int64_t value);
    void Uint(uint64_t value);
    void Byte(uint8_t value);
    void Bytes(std::span<const uint8_t> bytes); // an array of 0..255, the fast way
    void Ints(std::span<const int32_t> values); // an array of int32s, the fast way
    void Float(float value);                    // NaN and infinities write 0
    void Double(double value);
    void String(std::string_view value);
    void BeginObject();
    void Key(std::string_view name);
    void EndObject();
    void BeginArray();
    void EndArray();

    template <class T> void Value(const T& value) { Codec<T>::Write(*this, value); }

    // The fields() visitor: one named member of the current object.
    template <class M> void operator()(std::string_view name, M& member)
    {
        Key(name);
        Value(static_cast<const M&>(member));
    }

private:
    template <class Integer> void Integral(Integer value);
    void BeforeValue()
    {
        if (needComma)
            out += ',';
    }

    std::string& out;
    bool needComma = false;
};

// --- Parsed values --------------------------------------------------------------------------------------------------

// One value inside a parsed Document: a small handle, valid while the Document lives. Ask type() before a Get.
class Value
{
public:
    enum class Type : uint8_t
    {
        Null,
        Bool,
        Integer,  // an integer that fits int64_t
        Unsigned, // an integer above INT64_MAX (and up to UINT64_MAX)
        Double,   // a number with a fraction or an exponent
        String,
        Array,
        Object,
    };

    class Iterator;
    class MemberIterator;
    struct Member;
    struct Members;

    Value();
    Type type() const;
    bool IsNull() const { return type() == Type::Null; }
    bool IsBool() const { return type() == Type::Bool; }
    bool IsNumber() const;
    bool IsString() const { return type() == Type::String; }
    bool IsArray() const { return type() == Type::Array; }
    bool IsObject() const { return type() == Type::Object; }

    bool GetBool() const;
    int64_t GetInteger() const;
    uint64_t GetUnsigned() const;
    // Any number, integers converted to the nearest double.
    double GetDouble() const;
    // Unescaped, valid UTF-8; points into the document.
    std::string_view GetString() const;

    // The number of elements of an array or members of an object.
    size_t size() const;
    // The elements of an array, in order.
    Iterator begin() const;
    Iterator end() const;
    // The member of an object called name; the last one when the text repeats a name. False when there is none.
    bool Find(std::string_view name, Value& member) const;
    // The members of an object, in text order (a repeated name comes as often as the text has it).
    Members members() const;

private:
    friend struct ValueAccess;
    // simdjson's element (a document pointer and a tape index), kept opaque so that its header stays in Json.cpp.
    alignas(8) unsigned char handle[16];
    // False for a Value that refers to no document (it reads as null).
    bool present = false;
};

class Value::Iterator
{
public:
    Iterator() : handle{} {}
    Value operator*() const;
    Iterator& operator++();
    bool operator==(const Iterator& other) const;

private:
    friend struct ValueAccess;
    alignas(8) unsigned char handle[16];
};

struct Value::Member
{
    std::string_view name;
    Value value;
};

class Value::MemberIterator
{
public:
    MemberIterator() : handle{} {}
    Member operator*() const;
    MemberIterator& operator++();
    bool operator==(const MemberIterator& other) const;

private:
    friend struct ValueAccess;
    alignas(8) unsigned char handle[16];
};

struct Value::Members
{
    MemberIterator first;
    MemberIterator last;
    MemberIterator begin() const { return first; }
    MemberIterator end() const { return last; }
};

// A parsed text. Strict RFC 8259: no comments, no trailing commas, valid UTF-8, integers within 64 bits, no
// infinities; a leading UTF-8 byte order mark is skipped; nesting deeper than kMaxDepth is an error.
class Document
{
public:
    Document();
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;

    // On failure the document is empty (its root null) and error says why ("parse error: ...").
    bool Parse(std::string_view text, std::string& error);
    Value root() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// --- Binding --------------------------------------------------------------------------------------------------------

struct ReadOptions
{
    // A member that fields() names but the text leaves out is an error ("missing"), unless its path is in
    // optional. Paths are member names joined by '.', array indices left out: "artifacts.icon", "hiddenArtifact".
    bool requireAll = false;
    std::vector<std::string> optional;
    // When set, saved records append here the path (as optional names them) of each member the text leaves out or
    // gives as null, once per record that lacks it, so that a loader can tell which defaults it kept.
    std::vector<std::string>* absent = nullptr;

    // Saved records: every member optional (absent members keep their defaults, listed in absent when given).
    static ReadOptions Saved(std::vector<std::string>* absent = nullptr)
    {
        ReadOptions options;
        options.absent = absent;
        return options;
    }
    // Authored tables: every member required but those named.
    static ReadOptions Authored(std::initializer_list<std::string_view> optionalPaths = {});
};

// Tells each path that ReadOptions::absent collected once, as a repair of source: the member kept its default (in
// so many records, for a member of a list's records).
void ReportAbsent(const std::vector<std::string>& absent, std::string_view source, LoadResult& result);

// Binds values from a parsed document, keeping the path of the member being read for the error message.
class Reader
{
public:
    // Saved records: absent members keep their defaults.
    Reader();
    // options must outlive the reader.
    explicit Reader(const ReadOptions& options) : options(&options) {}

    template <class T> bool Read(const Value& j, T& value) { return Codec<T>::Read(*this, j, value); }

    // Reads element index of an array (the index goes into the error path).
    template <class T> bool Element(size_t index, const Value& j, T& value)
    {
        Push({{}, index});
        const bool ok = Read(j, value);
        --depth;
        return ok;
    }

    // Reads the object j by calling fields(*this), which names its members; null keeps every default.
    template <class F> bool Object(const Value& j, F&& fields)
    {
        if (j.IsNull())
            return true;
        if (!j.IsObject())
            return Fail("expected an object");
        const Value outer = object;
        object = j;
        fields(*this);
        object = outer;
        return !failed;
    }

    // The fields() visitor: one named member of the current object.
    template <class M> void operator()(std::string_view name, M& member)
    {
        if (failed)
            return;
        Value found;
        const bool present = object.Find(name, found);
        if (options->absent && (!present || found.IsNull()))
            NoteAbsent(name);
        if (!present && !options->requireAll)
            return;
        Push({name, 0});
        if (!present)
            Missing();
        else if (!Read(found, member))
            failed = true;
        --depth;
    }

    // Records the first error against the current member path and returns false.
    bool Fail(std::string_view message);
    // The same, for element index of the array being read.
    bool FailAt(size_t index, std::string_view message);

    // The first error: the member path ("islands[3].towns[0].x", empty at the top) and the message.
    const std::string& Field() const { return field; }
    const std::string& Message() const { return message; }

private:
    struct Segment
    {
        std::string_view name; // empty: an array index
        size_t index;
    };

    // The path is a stack of path[0 .. depth); its storage only grows, so a push is a store.
    void Push(Segment segment)
    {
        if (depth < path.size())
            path[depth] = segment;
        else
            path.push_back(segment);
        ++depth;
    }
    void Missing();
    void NoteAbsent(std::string_view name);

    const ReadOptions* options;
    Value object;
    std::vector<Segment> path;
    size_t depth = 0;
    bool failed = false;
    std::string field;
    std::string message;
};

// Makes T an object whose members Derived::fields(visitor, T&) names (see the extension point above).
template <class T, class Derived> struct FieldsCodec
{
    static void Write(Writer& w, const T& value)
    {
        w.BeginObject();
        Derived::fields(w, const_cast<T&>(value)); // the writer only reads
        w.EndObject();
    }
    static bool Read(Reader& r, const Value& j, T& value)
    {
        return r.Object(j, [&](Reader& reader) { Derived::fields(reader, value); });
    }
};

// --- Codecs ---------------------------------------------------------------------------------------------------------

template <Record T> struct Codec<T>
{
    static void Write(Writer& w, const T& record)
    {
        w.BeginObject();
        const_cast<T&>(record).fields(w); // the writer only reads
        w.EndObject();
    }
    static bool Read(Reader& r, const Value& j, T& record)
    {
        return r.Object(j, [&](Reader& reader) { record.fields(reader); });
    }
};

template <> struct Codec<bool>
{
    static void Write(Writer& w, bool value) { w.Bool(value); }
    static bool Read(Reader& r, const Value& j, bool& value)
    {
        if (!j.IsBool())
            return r.Fail("expected true or false");
        value = j.GetBool();
        return true;
    }
};

namespace detail {
template <class T>
concept Integer =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> &&
    !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;

bool IntegerRangeError(Reader& r, int64_t min, uint64_t max);

// Reads j, an integer, into value when it lies in [min, max]; false (after Fail) otherwise.
bool ReadInteger(Reader& r, const Value& j, int64_t min, uint64_t max, uint64_t& bits);

// Every element of the array j into out[0 .. j.size()): the loop runs inside Json.cpp, since the saved world is
// mostly long integer arrays. Instantiated there for every integer type.
template <Integer T> bool ReadIntegers(Reader& r, const Value& j, T* out);
} // namespace detail

template <detail::Integer T> struct Codec<T>
{
    static void Write(Writer& w, T value)
    {
        if constexpr (std::is_same_v<T, uint8_t>)
            w.Byte(value);
        else if constexpr (std::is_signed_v<T>)
            w.Int(value);
        else
            w.Uint(value);
    }
    static bool Read(Reader& r, const Value& j, T& value)
    {
        uint64_t bits = 0;
        if (!detail::ReadInteger(r, j, static_cast<int64_t>(std::numeric_limits<T>::min()),
                                 static_cast<uint64_t>(std::numeric_limits<T>::max()), bits))
            return false;
        value = static_cast<T>(bits);
        return true;
    }
};

template <class T>
requires std::is_enum_v<T>
struct Codec<T>
{
    using U = std::underlying_type_t<T>;
    static void Write(Writer& w, T value) { Codec<U>::Write(w, static_cast<U>(value)); }
    static bool Read(Reader& r, const Value& j, T& value)
    {
        U u{};
        if (!Codec<U>::Read(r, j, u))
            return false;
        value = static_cast<T>(u);
        return true;
    }
};

template <> struct Codec<float>
{
    static void Write(Writer& w, float value) { w.Float(value); }
    static bool Read(Reader& r, const Value& j, float& value)
    {
        if (!j.IsNumber())
            return r.Fail("expected a number");
        const double d = j.GetDouble();
        // Below the midpoint between FLT_MAX and 2^128 the conversion rounds to a finite float.
        if (!(d > -0x1.ffffffp127 && d < 0x1.ffffffp127))
            return r.Fail("number out of range for a float");
        value = static_cast<float>(d);
        return true;
    }
};

template <> struct Codec<double>
{
    static void Write(Writer& w, double value) { w.Double(value); }
    static bool Read(Reader& r, const Value& j, double& value)
    {
        if (!j.IsNumber())
            return r.Fail("expected a number");
        value = j.GetDouble();
        return true;
    }
};

template <> struct Codec<std::string>
{
    static void Write(Writer& w, const std::string& value) { w.String(value); }
    static bool Read(Reader& r, const Value& j, std::string& value)
    {
        if (j.IsNull())
            return true;
        if (!j.IsString())
            return r.Fail("expected a string");
        value = j.GetString();
        return true;
    }
};

template <class T, class A> struct Codec<std::vector<T, A>>
{
    static void Write(Writer& w, const std::vector<T, A>& list)
    {
        if constexpr (std::is_same_v<T, uint8_t>) {
            w.Bytes(list);
        } else if constexpr (std::is_same_v<T, int32_t>) {
            w.Ints(list);
        } else {
            w.BeginArray();
            for (const auto& element : list)
                Codec<T>::Write(w, element);
            w.EndArray();
        }
    }
    static bool Read(Reader& r, const Value& j, std::vector<T, A>& list)
    {
        list.clear();
        if (j.IsNull())
            return true;
        if (!j.IsArray())
            return r.Fail("expected an array");
        list.resize(j.size());
        if constexpr (detail::Integer<T> && std::is_same_v<A, std::allocator<T>>) {
            return detail::ReadIntegers(r, j, list.data());
        } else {
            size_t i = 0;
            for (const Value element : j) {
                if constexpr (std::is_same_v<T, bool>) { // std::vector<bool> has no bool& to read into
                    bool b = false;
                    if (!r.Element(i, element, b))
                        return false;
                    list[i] = b;
                } else {
                    if (!r.Element(i, element, list[i]))
                        return false;
                }
                ++i;
            }
            return true;
        }
    }
};

template <class T, size_t N> struct Codec<std::array<T, N>>
{
    static void Write(Writer& w, const std::array<T, N>& array)
    {
        if constexpr (std::is_same_v<T, uint8_t>) {
            w.Bytes(array);
        } else {
            w.BeginArray();
            for (const T& element : array)
                Codec<T>::Write(w, element);
            w.EndArray();
        }
    }
    static bool Read(Reader& r, const Value& j, std::array<T, N>& array)
    {
        if (j.IsNull())
            return true;
        if (!j.IsArray())
            return r.Fail("expected an array");
        size_t i = 0;
        for (const Value element : j) {
            if (i == N)
                break;
            if (!r.Element(i, element, array[i]))
                return false;
            ++i;
        }
        return true;
    }
};

template <> struct Codec<glm::vec2> : FieldsCodec<glm::vec2, Codec<glm::vec2>>
{
    template <class V> static void fields(V& v, glm::vec2& value)
    {
        v("x", value.x);
        v("y", value.y);
    }
};

template <> struct Codec<glm::vec3> : FieldsCodec<glm::vec3, Codec<glm::vec3>>
{
    template <class V> static void fields(V& v, glm::vec3& value)
    {
        v("x", value.x);
        v("y", value.y);
        v("z", value.z);
    }
};

template <> struct Codec<Vector2Int> : FieldsCodec<Vector2Int, Codec<Vector2Int>>
{
    template <class V> static void fields(V& v, Vector2Int& value)
    {
        v("x", value.x);
        v("y", value.y);
    }
};

template <> struct Codec<Color> : FieldsCodec<Color, Codec<Color>>
{
    template <class V> static void fields(V& v, Color& value)
    {
        v("r", value.r);
        v("g", value.g);
        v("b", value.b);
        v("a", value.a);
    }
};

// --- Entry points ---------------------------------------------------------------------------------------------------

// Appends the JSON text of value to out (reserve out beforehand, or reuse it, to avoid regrowth).
template <class T> void WriteTo(std::string& out, const T& value)
{
    Writer writer(out);
    writer.Value(value);
}

// The compact JSON text of a record. It starts as large as the last text of its type (a saved world's 600 KB grown
// from 64 KB is copied four times over, onto fresh pages that fault one by one after a scene switch trimmed the heap).
template <class T> std::string Write(const T& record)
{
    static std::atomic<size_t> lastSize{0};
    const size_t last = lastSize.load(std::memory_order_relaxed);
    std::string out;
    out.reserve(std::max<size_t>(64 * 1024, last + last / 16));
    WriteTo(out, record);
    lastSize.store(out.size(), std::memory_order_relaxed);
    return out;
}

// Binds an already parsed value, e.g. an authored data table: record becomes T{} with the members present in value
// bound over it. On failure record is T{} and the error names source and the member path.
template <class T>
LoadResult ReadValue(const Value& value, T& record, std::string_view source, const ReadOptions& options = {})
{
    record = T{};
    if (value.IsNull())
        return LoadError{std::string(source), {}, "expected a value, found null"};
    Reader reader(options);
    if (!reader.Read(value, record)) {
        record = T{};
        // A Codec that returned false without Fail still fails the load.
        return LoadError{std::string(source), reader.Field(),
                         reader.Message().empty() ? "invalid value" : reader.Message()};
    }
    return {};
}

// Reads a record from text written by Write (or authored), naming source (a key or a file) in the error. On failure
// the record is T{}: the caller treats it as no saved data.
template <class T>
LoadResult Read(std::string_view text, T& record, std::string_view source = "JSON", const ReadOptions& options = {})
{
    Document document;
    std::string error;
    if (!document.Parse(text, error)) {
        record = T{};
        return LoadError{std::string(source), {}, error};
    }
    return ReadValue(document.root(), record, source, options);
}

} // namespace platform::json
