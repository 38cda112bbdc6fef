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
// type: it returns false, leaves the record T{} and logs one line naming the member path, e.g.
// "islands[3].towns[0].x: expected an integer".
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
// or give it any form with the Writer and Reader primitives:
//
//     template <> struct Codec<Tag>
//     {
//         static void Write(Writer& w, const Tag& t) { w.String(t.Name()); }
//         static bool Read(Reader& r, const nlohmann::json& j, Tag& t)
//         {
//             if (!j.is_string()) return r.Fail("expected a string");
//             t = Tag(j.get_ref<const std::string&>());
//             return true;
//         }
//     };
//
// Read fails through Reader::Fail, which records the member path; a Read that returns false must have called it.
//
// Writing goes straight into one std::string (no tree). Reading parses the text into an nlohmann::json tree, with a
// strict parser of our own that is about twice as fast as nlohmann's on the number-heavy saved world, then binds the
// record from the tree; authored tables parsed elsewhere bind through ReadValue. bench/JsonBench.cpp measures both.
// The writer calls fields() on a const record through a const_cast; the writing visitor only reads the members.
// Thread safety: none needed; every call works on its own writer, reader and tree.

#include "platform/Log.h"
#include "platform/Maths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform::json {

class Writer;
class Reader;

// The JSON form of T: static void Write(Writer&, const T&) and static bool Read(Reader&, const nlohmann::json&, T&).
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
    template <class Integer>
    void Integral(Integer value);
    void BeforeValue()
    {
        if (needComma)
            out += ',';
    }

    std::string& out;
    bool needComma = false;
};

// Binds values from a parsed tree, keeping the path of the member being read for the error message.
class Reader
{
public:
    template <class T> bool Value(const nlohmann::json& j, T& value) { return Codec<T>::Read(*this, j, value); }

    // Reads element index of an array (the index goes into the error path).
    template <class T> bool Element(size_t index, const nlohmann::json& j, T& value)
    {
        path.push_back({{}, index});
        const bool ok = Value(j, value);
        path.pop_back();
        return ok;
    }

    // Reads the object j by calling fields(*this), which names its members; null keeps every default.
    template <class F> bool Object(const nlohmann::json& j, F&& fields)
    {
        if (j.is_null())
            return true;
        if (!j.is_object())
            return Fail("expected an object");
        const nlohmann::json* outer = object;
        object = &j;
        fields(*this);
        object = outer;
        return !failed;
    }

    // The fields() visitor: one named member of the current object; absent members keep their value.
    template <class M> void operator()(std::string_view name, M& member)
    {
        if (failed)
            return;
        auto it = object->find(name);
        if (it == object->end())
            return;
        path.push_back({name, 0});
        if (!Value(*it, member))
            failed = true;
        path.pop_back();
    }

    // Records the first error as "<member path>: <message>" and returns false.
    bool Fail(std::string_view message);
    const std::string& Error() const { return error; }

private:
    struct Segment
    {
        std::string_view name; // empty: an array index
        size_t index;
    };

    const nlohmann::json* object = nullptr;
    std::vector<Segment> path;
    bool failed = false;
    std::string error;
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
    static bool Read(Reader& r, const nlohmann::json& j, T& value)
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
    static bool Read(Reader& r, const nlohmann::json& j, T& record)
    {
        return r.Object(j, [&](Reader& reader) { record.fields(reader); });
    }
};

template <> struct Codec<bool>
{
    static void Write(Writer& w, bool value) { w.Bool(value); }
    static bool Read(Reader& r, const nlohmann::json& j, bool& value)
    {
        if (!j.is_boolean())
            return r.Fail("expected true or false");
        value = j.get<bool>();
        return true;
    }
};

namespace detail {
template <class T>
concept Integer =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> &&
    !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;

bool IntegerRangeError(Reader& r, int64_t min, uint64_t max);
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
    static bool Read(Reader& r, const nlohmann::json& j, T& value)
    {
        constexpr int64_t min = static_cast<int64_t>(std::numeric_limits<T>::min());
        constexpr uint64_t max = static_cast<uint64_t>(std::numeric_limits<T>::max());
        if (const auto* u = j.get_ptr<const nlohmann::json::number_unsigned_t*>()) {
            if (*u > max)
                return detail::IntegerRangeError(r, min, max);
            value = static_cast<T>(*u);
            return true;
        }
        if (const auto* s = j.get_ptr<const nlohmann::json::number_integer_t*>()) {
            if (*s < min || (*s > 0 && static_cast<uint64_t>(*s) > max))
                return detail::IntegerRangeError(r, min, max);
            value = static_cast<T>(*s);
            return true;
        }
        return r.Fail("expected an integer");
    }
};

template <class T>
requires std::is_enum_v<T>
struct Codec<T>
{
    using U = std::underlying_type_t<T>;
    static void Write(Writer& w, T value) { Codec<U>::Write(w, static_cast<U>(value)); }
    static bool Read(Reader& r, const nlohmann::json& j, T& value)
    {
        U u{};
        if (!Codec<U>::Read(r, j, u))
            return false;
        value = static_cast<T>(u);
        return true;
    }
};

namespace detail {
// A JSON number as a double; false (after Fail) when j is not a number.
bool ReadNumber(Reader& r, const nlohmann::json& j, double& value);
} // namespace detail

template <> struct Codec<float>
{
    static void Write(Writer& w, float value) { w.Float(value); }
    static bool Read(Reader& r, const nlohmann::json& j, float& value)
    {
        double d = 0;
        if (!detail::ReadNumber(r, j, d))
            return false;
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
    static bool Read(Reader& r, const nlohmann::json& j, double& value)
    {
        double d = 0;
        if (!detail::ReadNumber(r, j, d))
            return false;
        if (!std::isfinite(d))
            return r.Fail("number out of range for a double");
        value = d;
        return true;
    }
};

template <> struct Codec<std::string>
{
    static void Write(Writer& w, const std::string& value) { w.String(value); }
    static bool Read(Reader& r, const nlohmann::json& j, std::string& value)
    {
        if (j.is_null())
            return true;
        const auto* s = j.get_ptr<const nlohmann::json::string_t*>();
        if (!s)
            return r.Fail("expected a string");
        value = *s;
        return true;
    }
};

template <class T, class A> struct Codec<std::vector<T, A>>
{
    static void Write(Writer& w, const std::vector<T, A>& list)
    {
        if constexpr (std::is_same_v<T, uint8_t>) {
            w.Bytes(list);
        } else {
            w.BeginArray();
            for (const auto& element : list)
                Codec<T>::Write(w, element);
            w.EndArray();
        }
    }
    static bool Read(Reader& r, const nlohmann::json& j, std::vector<T, A>& list)
    {
        list.clear();
        if (j.is_null())
            return true;
        const auto* array = j.get_ptr<const nlohmann::json::array_t*>();
        if (!array)
            return r.Fail("expected an array");
        list.resize(array->size());
        for (size_t i = 0; i < array->size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) { // std::vector<bool> has no bool& to read into
                bool element = false;
                if (!r.Element(i, (*array)[i], element))
                    return false;
                list[i] = element;
            } else {
                if (!r.Element(i, (*array)[i], list[i]))
                    return false;
            }
        }
        return true;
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
    static bool Read(Reader& r, const nlohmann::json& j, std::array<T, N>& array)
    {
        if (j.is_null())
            return true;
        const auto* list = j.get_ptr<const nlohmann::json::array_t*>();
        if (!list)
            return r.Fail("expected an array");
        const size_t n = std::min(N, list->size());
        for (size_t i = 0; i < n; ++i)
            if (!r.Element(i, (*list)[i], array[i]))
                return false;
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

// The compact JSON text of a record.
template <class T> std::string Write(const T& record)
{
    std::string out;
    out.reserve(64 * 1024);
    WriteTo(out, record);
    return out;
}

// Parses JSON text (strict RFC 8259: no comments, no trailing commas, valid UTF-8; a leading byte order mark is
// skipped; nesting deeper than 512 is an error); on failure error says where and why and out is null.
bool Parse(std::string_view text, nlohmann::json& out, std::string& error);
// Empties a tree bottom-up. nlohmann::json's own destructor moves every element of a big array onto a side stack
// first, which costs as much as the parse; this is several times cheaper. Recursive: for trees from Parse.
void Release(nlohmann::json& tree);
// Reads and parses a file; errors start with the path.
bool ReadFile(const std::string& path, nlohmann::json& out, std::string& error);

// Binds an already parsed value, e.g. an authored data table: record becomes T{} with the members present in value
// bound over it. On failure record is T{}, error is "<member path>: <message>" and false is returned; nothing is
// logged (the caller names the asset).
template <class T> bool ReadValue(const nlohmann::json& value, T& record, std::string& error)
{
    record = T{};
    if (value.is_null()) {
        error = "expected a value, found null";
        return false;
    }
    Reader reader;
    if (!reader.Value(value, record)) {
        error = reader.Error().empty() ? "invalid value" : reader.Error(); // a Codec that forgot Fail
        record = T{};
        return false;
    }
    return true;
}

// Reads a record from text written by Write. On failure the record is T{}, one line is logged ("<what>: <member
// path>: <message>") and false is returned: the caller treats it as no saved data.
template <class T> bool Read(std::string_view text, T& record, std::string_view what = "JSON")
{
    record = T{};
    nlohmann::json tree;
    std::string error;
    const bool ok = Parse(text, tree, error) && ReadValue(tree, record, error);
    Release(tree);
    if (!ok)
        Log(std::string(what) + ": " + error);
    return ok;
}

// Reads an authored JSON file into a record; errors read "<path>: <member path>: <message>".
template <class T> bool ReadFileValue(const std::string& path, T& record, std::string& error)
{
    record = T{};
    nlohmann::json tree;
    if (!ReadFile(path, tree, error))
        return false;
    if (!ReadValue(tree, record, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace platform::json
