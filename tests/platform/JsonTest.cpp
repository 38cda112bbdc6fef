/*
 * Checks the JSON layer from both ends: records written to exact text and read back, and the
 * parser underneath compared with nlohmann's. A record lists its members in a fields() visitor
 * that serves both directions, so one list fixes the member order, the names and what is left out.
 * Failing reads go through ExpectReadFails, which starts from a filled record so that leftovers
 * would show. The reader tests near the end turn a parsed Document into an nlohmann tree and
 * compare the two on a fixed corpus, random trees and mutated text.
 */
#include "platform/Json.h"

#include "platform/Log.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <unistd.h>

// A type with a custom JSON form, through the Codec extension point: written as a string.
struct Tag
{
    std::string name;
    friend bool operator==(const Tag&, const Tag&) = default;
};

// A type from "another module" given an object form with FieldsCodec.
struct Hex
{
    int q = 0;
    int r = 0;
    friend bool operator==(const Hex&, const Hex&) = default;
};

namespace platform::json {
// Found by the reader and writer wherever a Tag is bound, so a record lists a Tag like any
// built-in type.
template <> struct Codec<Tag>
{
    static void Write(Writer& w, const Tag& tag) { w.String("#" + tag.name); }
    static bool Read(Reader& r, const Value& j, Tag& tag)
    {
        // A value that is not a string becomes an empty view, so a wrong type and a missing # fail
        // through the same branch with the same message.
        const std::string_view s = j.IsString() ? j.GetString() : std::string_view();
        // The empty check has to come first, because s[0] on an empty view is out of bounds.
        if (s.empty() || s[0] != '#')
            return r.Fail("expected a #tag");
        // "#boss" gives "boss", and a bare "#" gives the empty name, which is how a default Tag is
        // written.
        tag.name = s.substr(1);
        return true;
    }
};

// Passing the codec itself as the second argument lets FieldsCodec call the static fields() below,
// so Hex gets an object form without having a visitor of its own.
template <> struct Codec<Hex> : FieldsCodec<Hex, Codec<Hex>>
{
    template <class V> static void fields(V& v, Hex& h)
    {
        v("q", h.q);
        v("r", h.r);
    }
};
} // namespace platform::json

namespace platform {
namespace {

using json::Read;
using json::Write;

// The underlying type sets the accepted range, not the list of enumerators: -5 reads without error
// although nothing here has that value.
enum class Kind : int32_t
{
    None = 0,
    Town = 1,
    Castle = 7,
};

// An unsigned byte underneath limits the text to 0..255. B at 200 lies above 127, so handling the
// byte as signed would show up as a negative number.
enum class Small : uint8_t
{
    A = 0,
    B = 200,
};

struct Base
{
    int32_t id = 0;
    std::string label;
    // A template cannot be virtual, so a derived record has to call this one itself to include the
    // inherited members.
    template <class V> void fields(V& v)
    {
        v("id", id);
        v("label", label);
    }
};

struct Point
{
    int32_t x = 0;
    int32_t y = 0;
    template <class V> void fields(V& v)
    {
        v("x", x);
        v("y", y);
    }
    friend bool operator==(const Point&, const Point&) = default;
};

struct Town : Base
{
    std::string name;
    Point pos;
    bool visited = false;
    template <class V> void fields(V& v)
    {
        // Called first so that id and label come before the record's own members in the text.
        // Without the call they would be neither written nor read.
        Base::fields(v);
        v("name", name);
        v("pos", pos);
        v("visited", visited);
    }
};

struct Island
{
    std::vector<Town> towns;
    template <class V> void fields(V& v) { v("towns", towns); }
};

// The defaults "unnamed" and 64 are neither empty nor zero, so a test can tell a record reset to
// its defaults from one that was merely cleared.
struct World
{
    std::string name = "unnamed";
    std::vector<Island> islands;
    int32_t size = 64;
    template <class V> void fields(V& v)
    {
        v("name", name);
        v("islands", islands);
        v("size", size);
    }
};

// The order of the calls in fields() is the order of members in kDefaultEverything and
// kSampleText. A member added to the visitor has to be added to both texts at the same place, and
// should get a value in Sample().
struct Everything : Base
{
    bool flag = false;
    int32_t count = 0;
    uint8_t byte = 0;
    Kind kind = Kind::None;
    Small small = Small::A;
    float f = 0.0f;
    double d = 0.0;
    std::string text;
    std::vector<int32_t> ints;
    std::vector<uint8_t> bytes;
    // Three different defaults other than zero, so a test can see which elements the text filled
    // and which kept their own value.
    std::array<int32_t, 3> triple{7, 8, 9};
    std::vector<Town> towns;
    Point point;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    Vector2Int cell;
    Color color;
    std::vector<bool> bools;
    std::vector<std::string> names;
    std::vector<std::vector<int32_t>> grid;
    Tag tag;
    Hex hex;

    // Not listed by fields(): never written, never read.
    int32_t secret = 42;
    static constexpr int kFixed = 3;
    int32_t Doubled() const { return count * 2; }

    template <class V> void fields(V& v)
    {
        Base::fields(v);
        v("flag", flag);
        v("count", count);
        v("byte", byte);
        v("kind", kind);
        v("small", small);
        v("f", f);
        v("d", d);
        v("text", text);
        v("ints", ints);
        v("bytes", bytes);
        v("triple", triple);
        v("towns", towns);
        v("point", point);
        v("v2", v2);
        v("v3", v3);
        v("cell", cell);
        v("color", color);
        v("bools", bools);
        v("names", names);
        v("grid", grid);
        v("tag", tag);
        v("hex", hex);
    }
};

// Compared byte for byte. The adjacent literals join into one line without spaces, and the values
// that are not zero or empty (triple, the alpha of color, the # of tag) come from the member
// defaults.
const char* const kDefaultEverything =
    R"({"id":0,"label":"","flag":false,"count":0,"byte":0,"kind":0,"small":0,"f":0,"d":0,"text":"","ints":[],)"
    R"("bytes":[],"triple":[7,8,9],"towns":[],"point":{"x":0,"y":0},"v2":{"x":0,"y":0},"v3":{"x":0,"y":0,"z":0},)"
    R"("cell":{"x":0,"y":0},"color":{"r":0,"g":0,"b":0,"a":1},"bools":[],"names":[],"grid":[],"tag":"#",)"
    R"("hex":{"q":0,"r":0}})";

// Sets the bound members to values other than their defaults. That makes it useful twice: as the
// source of kSampleText, and as the dirty record that a read has to reset.
Everything Sample()
{
    Everything e;
    e.id = 5;
    e.label = "five";
    e.flag = true;
    // Spelled as a subtraction because 2147483648 does not fit in an int, so writing -2147483648
    // directly would negate a wider literal.
    e.count = -2147483647 - 1;
    e.byte = 255;
    e.kind = Kind::Castle;
    e.small = Small::B;
    e.f = 0.1f;
    e.d = 0.1;
    e.text = "Привет \"x\"";
    e.ints = {1, -2, 2147483647};
    // Covers one, two and three digits, with the values on both sides of each change of width: 9
    // and 10, 99 and 100.
    e.bytes = {0, 9, 10, 99, 100, 255};
    e.triple = {1, 2, 3};
    Town t;
    t.id = 1;
    t.label = "L";
    t.name = "Varnek";
    t.pos = {3, -4};
    t.visited = true;
    // The default town after the filled one shows that the elements of a list are written
    // independently of each other.
    e.towns = {t, Town{}};
    e.point = {10, 20};
    e.v2 = {1.5f, -2.0f};
    e.v3 = {0.25f, 1e20f, -0.5f};
    e.cell = {7, -8};
    e.color = {1.0f, 0.5f, 0.0f, 0.75f};
    e.bools = {true, false, true};
    e.names = {"a", "", "c"};
    e.grid = {{1, 2}, {}, {3}};
    e.tag = {"boss"};
    e.hex = {2, -3};
    // Not bound by fields(), so it does not reach the text. Moving it off 42 lets ExpectReadFails
    // see whether the whole record was replaced or just its bound members.
    e.secret = 7;
    return e;
}

// The exact text for Sample(). Both 0.1f and 0.1 appear as 0.1, because each is written with the
// fewest digits that read back to the same value in its own type. Whole floats lose the point, so
// -2.0f is -2.
const char* const kSampleText =
    R"({"id":5,"label":"five","flag":true,"count":-2147483648,"byte":255,"kind":7,"small":200,"f":0.1,"d":0.1,)"
    R"("text":"Привет \"x\"","ints":[1,-2,2147483647],"bytes":[0,9,10,99,100,255],"triple":[1,2,3],)"
    R"("towns":[{"id":1,"label":"L","name":"Varnek","pos":{"x":3,"y":-4},"visited":true},)"
    R"({"id":0,"label":"","name":"","pos":{"x":0,"y":0},"visited":false}],"point":{"x":10,"y":20},)"
    R"("v2":{"x":1.5,"y":-2},"v3":{"x":0.25,"y":1e+20,"z":-0.5},"cell":{"x":7,"y":-8},)"
    R"("color":{"r":1,"g":0.5,"b":0,"a":0.75},"bools":[true,false,true],"names":["a","","c"],)"
    R"("grid":[[1,2],[],[3]],"tag":"#boss","hex":{"q":2,"r":-3}})";

// Reads text that must fail; checks the record is left default and the one error names the source and says why,
// and that reading logged nothing (the caller decides).
void ExpectReadFails(const std::string& text, const std::string& message)
{
    // Cut to 200 characters because the nesting tests pass texts of over a million.
    SCOPED_TRACE(text.substr(0, 200));
    LogCapture log;
    // Starting from a filled record matters: with a default one, a read that failed but left the
    // target alone would pass the comparison below.
    Everything e = Sample();
    const LoadResult result = Read(text, e, "test");
    // An ASSERT in a helper ends just the helper, so the calling test goes on to its next case.
    ASSERT_FALSE(result);
    EXPECT_EQ(Write(e), kDefaultEverything);
    EXPECT_EQ(e.secret, 42);
    ASSERT_EQ(result.errors().size(), 1u);
    // rfind with position 0 matches at the start alone, so message may be a prefix: "count:
    // expected an integer" also accepts the longer text that goes on with the range.
    EXPECT_EQ(result.ToString().rfind("test: " + message, 0), 0u) << result.ToString();
    EXPECT_TRUE(log.Lines().empty());
}

std::string WithMember(const std::string& member)
{
    return "{" + member + "}";
}

struct Bytes
{
    std::vector<uint8_t> data;
    std::array<uint8_t, 4> fixed{};
    template <class V> void fields(V& v)
    {
        v("data", data);
        v("fixed", fixed);
    }
};

// One record for four list shapes: plain integers, records, bytes, and an array of length zero,
// which has to come out as [] as well.
struct Lists
{
    std::vector<int32_t> a;
    std::vector<Town> b;
    std::vector<uint8_t> c;
    std::array<int32_t, 0> d{};
    template <class V> void fields(V& v)
    {
        v("a", a);
        v("b", b);
        v("c", c);
        v("d", d);
    }
};

// The quote inside the member name would end the name early in the text if names were written
// without escaping.
struct Odd
{
    int32_t a = 1;
    template <class V> void fields(V& v) { v("we\"ird", a); }
};

TEST(JsonTest, MembersInDeclarationOrderBaseFirst)
{
    Town t;
    t.id = 3;
    t.label = "x";
    t.name = "Varnek";
    t.pos = {1, 2};
    EXPECT_EQ(Write(t), R"({"id":3,"label":"x","name":"Varnek","pos":{"x":1,"y":2},"visited":false})");
}

TEST(JsonTest, DefaultRecordWritesEveryListedMemberAndNothingElse)
{
    // Refers to the constant at compile time; the comparison below then shows that no kFixed
    // member appears in the text.
    static_assert(Everything::kFixed == 3); // static, derived and unlisted members are not written
    EXPECT_EQ(Write(Everything{}), kDefaultEverything);
}

TEST(JsonTest, EveryType)
{
    EXPECT_EQ(Write(Sample()), kSampleText);
}

TEST(JsonTest, RoundTripOfEveryType)
{
    Everything e;
    ASSERT_TRUE(Read(kSampleText, e));
    EXPECT_EQ(Write(e), kSampleText);
    EXPECT_EQ(e.count, -2147483647 - 1);
    EXPECT_EQ(e.kind, Kind::Castle);
    EXPECT_EQ(e.small, Small::B);
    EXPECT_EQ(e.f, 0.1f);
    EXPECT_EQ(e.d, 0.1);
    EXPECT_EQ(e.v3.y, 1e20f);
    EXPECT_EQ(e.towns.size(), 2u);
    EXPECT_EQ(e.towns[0].pos, (Point{3, -4}));
    EXPECT_EQ(e.bools, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(e.tag, Tag{"boss"});
    EXPECT_EQ(e.hex, (Hex{2, -3}));
    EXPECT_EQ(e.secret, 42); // not saved: the constructor default
}

TEST(JsonTest, ByteArraysAreArraysOfNumbers)
{
    Bytes b;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int i = 0; i < 256; ++i)
        b.data.push_back(static_cast<uint8_t>(i));
    b.fixed = {1, 0, 255, 128};
    const std::string text = Write(b);
    std::string expected = R"({"data":[)";
    // Builds the expected text number by number with std::to_string, independently of the writer.
    // The comma goes before each element except the first.
    for (int i = 0; i < 256; ++i)
        expected += (i ? "," : "") + std::to_string(i);
    expected += R"(],"fixed":[1,0,255,128]})";
    EXPECT_EQ(text, expected);

    Bytes back;
    ASSERT_TRUE(Read(text, back));
    EXPECT_EQ(back.data, b.data);
    EXPECT_EQ(back.fixed, b.fixed);
}

TEST(JsonTest, Int32ListsWriteEachNumberExactlyAndReadBack)
{
    Lists lists;
    // Mixes both int32 limits with short numbers and with 9 and 10 digit ones, so a wrong width or
    // a lost sign changes the text.
    lists.a = {0, -1, 1, 7, -45, 2147483647, -2147483647 - 1, 1000000000, -999999999, 10};
    std::string expected = R"({"a":[)";
    for (size_t i = 0; i < lists.a.size(); ++i)
        expected += (i ? "," : "") + std::to_string(lists.a[i]);
    expected += R"(],"b":[],"c":[],"d":[]})";
    const std::string text = Write(lists);
    EXPECT_EQ(text, expected);
    Lists back;
    ASSERT_TRUE(Read(text, back));
    EXPECT_EQ(back.a, lists.a);
    // Inside a nested list too, where a comma comes before it.
    const std::vector<std::vector<int32_t>> nested = {{}, {-2147483647 - 1}, {3, 4}};
    std::string written;
    // Writes a bare list with no record around it. The empty first list checks that a comma
    // follows [] and that none appears inside it.
    json::Writer(written).Value(nested);
    EXPECT_EQ(written, "[[],[-2147483648],[3,4]]");
}

// A saved world's layers are tens of thousands long, written a piece at a time: every length across the pieces'
// seams, with numbers of every width, gives the text written number by number.
TEST(JsonTest, LongListsAreWrittenWholeAtEveryLength)
{
    // The fixed seed gives the same numbers on each run, so a failing length can be reproduced.
    std::mt19937 rng(7);
    const int32_t extremes[] = {0, -1, 9, 2147483647, -2147483647 - 1, 1000000000};
    // Lengths are taken around the same spot, such as 1023, 1024 and 1025, so that an element lost
    // or doubled at a seam shows for at least one of them.
    for (const size_t length : {size_t{1}, size_t{1023}, size_t{1024}, size_t{1025}, size_t{1365}, size_t{1366},
                                size_t{1367}, size_t{4096}, size_t{65536}}) {
        SCOPED_TRACE(length);
        Lists lists;
        for (size_t i = 0; i < length; ++i) {
            // Indexes divisible by 3 take a raw random number and the rest draw from the extremes,
            // so one-digit numbers and the 11 characters of -2147483648 end up side by side.
            lists.a.push_back(i % 3 ? extremes[rng() % std::size(extremes)] : static_cast<int32_t>(rng()));
            // Odd positions hold 255, the widest byte, which keeps the text long while the even
            // positions vary.
            lists.c.push_back(i % 2 ? 255 : static_cast<uint8_t>(rng()));
        }
        std::string expected = R"({"a":[)";
        for (size_t i = 0; i < length; ++i)
            expected += (i ? "," : "") + std::to_string(lists.a[i]);
        expected += R"(],"b":[],"c":[)";
        for (size_t i = 0; i < length; ++i)
            expected += (i ? "," : "") + std::to_string(lists.c[i]);
        expected += R"(],"d":[]})";
        EXPECT_EQ(Write(lists), expected);
    }
}

TEST(JsonTest, EmptyListsAreWrittenAsBrackets)
{
    Lists lists;
    EXPECT_EQ(Write(lists), R"({"a":[],"b":[],"c":[],"d":[]})");
}

TEST(JsonTest, Int32IsExactToItsLimits)
{
    Everything e;
    ASSERT_TRUE(Read(WithMember(R"("count":2147483647)"), e));
    EXPECT_EQ(e.count, 2147483647);
    ASSERT_TRUE(Read(WithMember(R"("count":-2147483648)"), e));
    EXPECT_EQ(e.count, -2147483647 - 1);
    // A negative zero without a point still counts as an integer and reads as plain 0.
    ASSERT_TRUE(Read(WithMember(R"("count":-0)"), e));
    EXPECT_EQ(e.count, 0);

    ExpectReadFails(WithMember(R"("count":2147483648)"), "count: expected an integer in -2147483648..2147483647");
    ExpectReadFails(WithMember(R"("count":-2147483649)"), "count: expected an integer in -2147483648..2147483647");
    // The largest unsigned 64-bit number gets through the parser and is refused by the range of
    // the field, hence the path in the message. One more, on the next line, is refused by the
    // parser itself.
    ExpectReadFails(WithMember(R"("count":18446744073709551615)"), "count: expected an integer in");
    ExpectReadFails(WithMember(R"("count":18446744073709551616)"), "parse error"); // beyond 64 bits
    // The spelling decides, not the value: 1.0 and 1e2 are whole numbers, but a point or an
    // exponent makes them floating.
    ExpectReadFails(WithMember(R"("count":1.0)"), "count: expected an integer");
    ExpectReadFails(WithMember(R"("count":1e2)"), "count: expected an integer");
    ExpectReadFails(WithMember(R"("count":"5")"), "count: expected an integer");
    ExpectReadFails(WithMember(R"("count":null)"), "count: expected an integer");
}

TEST(JsonTest, BytesAndEnumsAreRangeChecked)
{
    Everything e;
    // These are at or inside the limits of the underlying types: 255 is the largest byte, and -5
    // fits an int32 although Kind has no such enumerator.
    ASSERT_TRUE(Read(WithMember(R"("byte":255,"small":200,"kind":-5)"), e));
    EXPECT_EQ(e.byte, 255);
    EXPECT_EQ(e.small, Small::B);
    EXPECT_EQ(static_cast<int>(e.kind), -5);
    ExpectReadFails(WithMember(R"("byte":256)"), "byte: expected an integer in 0..255");
    ExpectReadFails(WithMember(R"("byte":-1)"), "byte: expected an integer in 0..255");
    // Indexes in the path count from zero, so the third element is bytes[2]. The two good bytes
    // before it are dropped with the rest of the record.
    ExpectReadFails(WithMember(R"("bytes":[1,2,300])"), "bytes[2]: expected an integer in 0..255");
    ExpectReadFails(WithMember(R"("small":256)"), "small: expected an integer in 0..255");
    ExpectReadFails(WithMember(R"("kind":2147483648)"), "kind: expected an integer");
}

TEST(JsonTest, WrongTypeDeepInsideFailsTheWholeRead)
{
    World w;
    const std::string text = R"({"name":"Archipelago","islands":[{},{"towns":[]},{"towns":[{"pos":{"x":1}}]},)"
                             R"({"towns":[{"pos":{"x":"far","y":2}}]}],"size":128})";
    // The bad member sits behind three islands that read without error, so the record is already
    // partly filled when the failure comes.
    const LoadResult result = Read(text, w, "scenario.3.map.data");
    // Left exactly as T{}: nothing of what was read before the error survives.
    EXPECT_EQ(w.name, "unnamed");
    EXPECT_TRUE(w.islands.empty());
    EXPECT_EQ(w.size, 64);
    ASSERT_EQ(result.errors().size(), 1u);
    const LoadError& error = result.errors()[0];
    EXPECT_EQ(error.source, "scenario.3.map.data");
    // The path is made of member names and zero-based indexes: the fourth island, its first town,
    // then pos and x. The source is held in a field of its own and is joined to the path when the
    // error is printed.
    EXPECT_EQ(error.field, "islands[3].towns[0].pos.x");
    EXPECT_EQ(error.message, "expected an integer");
}

TEST(JsonTest, WrongTypesTable)
{
    // Each pair is one member and the start of its expected error. 1e39 is a fine double but lies
    // above the largest float, about 3.4e38, so it fails on range and not on type. In names the
    // error is at index 2, because the null at index 1 is accepted as an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {R"("flag":1)", "flag: expected true or false"},
        {R"("label":5)", "label: expected a string"},
        {R"("text":[])", "text: expected a string"},
        {R"("f":"1.5")", "f: expected a number"},
        {R"("f":true)", "f: expected a number"},
        {R"("f":1e39)", "f: number out of range for a float"},
        {R"("ints":{})", "ints: expected an array"},
        {R"("ints":[1,"a"])", "ints[1]: expected an integer"},
        {R"("triple":[1,2.5])", "triple[1]: expected an integer"},
        {R"("point":[])", "point: expected an object"},
        {R"("point":{"y":false})", "point.y: expected an integer"},
        {R"("towns":[{},{"pos":3}])", "towns[1].pos: expected an object"},
        {R"("v3":{"z":true})", "v3.z: expected a number"},
        {R"("cell":{"x":0.5})", "cell.x: expected an integer"},
        {R"("color":{"a":"opaque"})", "color.a: expected a number"},
        {R"("bools":[true,0])", "bools[1]: expected true or false"},
        {R"("grid":[[1],[2,[3]]])", "grid[1][1]: expected an integer"},
        {R"("names":["a",null,3])", "names[2]: expected a string"},
        {R"("tag":"boss")", "tag: expected a #tag"},
        {R"("hex":{"q":"1"})", "hex.q: expected an integer"},
    };
    for (auto [member, message] : cases)
        ExpectReadFails(WithMember(member), message);
}

TEST(JsonTest, ParseErrorsFailTheWholeRead)
{
    // The texts break at different levels: structure, literals, control bytes, UTF-8, lone
    // surrogates and number size. The 30-digit integer fails even though d is a double, because
    // the parser refuses it before any member is looked at.
    const char* texts[] = {"", "{", R"({"count":})", R"({"ints":[1,]})", "{'count':1}", "{}x", R"({"a":1,})",
                           "{\"text\":\"\x01\"}", "{\"text\":\"\xFF\"}", "/*c*/{}", "NaN", R"({"f":1e400})",
                           R"({"d":-123456789012345678901234567890})", R"({"text":"\ud800"})",
                           // Broken where no member is bound: the whole text must still be valid.
                           R"({"unknown":[1,2,tru],"count":1})", "{\"unknown\":\"\xC3\",\"count\":1}"};
    for (const char* text : texts)
        ExpectReadFails(text, "parse error");
}

TEST(JsonTest, ParseErrorsSayWhy)
{
    // The second item is a fragment to be found in the error, not the full message, so wording
    // around it can change without breaking the table.
    const std::pair<std::string, const char*> cases[] = {
        {"", "no JSON value"},
        {"[1,2", "malformed"},
        {R"({"a":01})", "malformed number"},
        {R"({"a":18446744073709551616})", "beyond 64-bit integers"},
        {"\"\xC0\xAF\"", "not valid UTF-8"},
        {"\"a\tb\"", "control character"},
        {R"("\q")", "string escape"},
        {"\"abc", "unterminated string"},
        {"[nul]", "invalid literal"},
        {std::string(json::kMaxDepth + 1, '[') + std::string(json::kMaxDepth + 1, ']'), "nested deeper than 512"},
    };
    for (const auto& [text, why] : cases) {
        json::Document document;
        std::string error;
        EXPECT_FALSE(document.Parse(text, error)) << text.substr(0, 40);
        EXPECT_EQ(error.rfind("parse error: ", 0), 0u) << error;
        EXPECT_NE(error.find(why), std::string::npos) << text.substr(0, 40) << ": " << error;
        // A failed parse leaves a null root, not the part of the tree built before the error.
        EXPECT_TRUE(document.root().IsNull());
    }
}

TEST(JsonTest, DeepNestingIsAnErrorNotACrash)
{
    json::Document document;
    std::string error;
    // Exactly kMaxDepth levels are still accepted; the table above covers one level more, which is
    // not.
    const std::string ok = std::string(json::kMaxDepth, '[') + std::string(json::kMaxDepth, ']');
    EXPECT_TRUE(document.Parse(ok, error)) << error;
    // A table nested a million levels deep, inside a member the record does not even bind.
    const std::string deep = R"({"count":1,"extra":)" + std::string(1000000, '[') + std::string(1000000, ']') + "}";
    ExpectReadFails(deep, "parse error: nested deeper than 512");
    // The same depth built from objects, because the limit has to hold for them as well as for
    // arrays.
    std::string objects = R"({"count":1,"extra":)";
    for (int i = 0; i < 1000000; ++i)
        objects += R"({"a":)";
    // Closes the million inner objects and then the outer one. The text is complete and balanced,
    // so depth is the one reason left to refuse it.
    objects += "0" + std::string(1000000, '}') + "}";
    ExpectReadFails(objects, "parse error: nested deeper than 512");
}

TEST(JsonTest, AByteOrderMarkIsSkipped)
{
    Everything e;
    ASSERT_TRUE(Read("\xEF\xBB\xBF{\"count\":4}", e));
    EXPECT_EQ(e.count, 4);
    // Two of the three bytes do not make a mark, so they are ordinary bad input.
    ExpectReadFails("\xEF\xBB{}", "parse error");
}

TEST(JsonTest, ARepeatedMemberGivesItsLastValue)
{
    Everything e;
    // The repeats have another member between them, so the last value has to win even when the two
    // are not neighbours.
    ASSERT_TRUE(Read(R"({"count":1,"label":"x","count":2})", e));
    EXPECT_EQ(e.count, 2);
    EXPECT_EQ(e.label, "x");
}

TEST(JsonTest, TopLevelMustBeAnObject)
{
    ExpectReadFails("[]", "expected an object");
    ExpectReadFails("3", "expected an object");
    ExpectReadFails("\"x\"", "expected an object");
    // Null stands for "none" inside a record, but at the top level it is an error with a message
    // of its own.
    ExpectReadFails("null", "expected a value, found null");
}

TEST(JsonTest, MissingMembersKeepDefaults)
{
    Everything e = Sample();
    // Read resets the record before filling it: e came in full of sample values, and an empty
    // object still leaves pure defaults.
    ASSERT_TRUE(Read("{}", e));
    EXPECT_EQ(Write(e), kDefaultEverything);
    EXPECT_EQ(e.triple, (std::array<int32_t, 3>{7, 8, 9}));

    World w;
    ASSERT_TRUE(Read(R"({"islands":[{"towns":[{"name":"A"}]}]})", w));
    EXPECT_EQ(w.name, "unnamed");
    EXPECT_EQ(w.size, 64);
    ASSERT_EQ(w.islands.size(), 1u);
    ASSERT_EQ(w.islands[0].towns.size(), 1u);
    EXPECT_EQ(w.islands[0].towns[0].name, "A");
    // Defaults apply at each level: the town gives a name alone, so its pos is a default Point.
    EXPECT_EQ(w.islands[0].towns[0].pos, (Point{0, 0}));

    Everything colour;
    ASSERT_TRUE(Read(R"({"color":{"r":0.5}})", colour));
    // The color object is partly given, so its members are filled one by one and the others keep
    // the defaults of Color.
    EXPECT_EQ(colour.color.r, 0.5f);
    EXPECT_EQ(colour.color.a, 1.0f); // Color's default alpha
}

TEST(JsonTest, UnknownMembersAreIgnored)
{
    Everything e;
    // secret is a real member of the record, but fields() does not list it, so the text cannot set
    // it. The unknown w inside point is passed over in the same way as the ones at the top.
    ASSERT_TRUE(Read(R"({"zzz":1,"secret":99,"nested":{"a":[1,2,{}]},"count":5,"point":{"x":1,"w":[]},"id":2})", e));
    EXPECT_EQ(e.count, 5);
    EXPECT_EQ(e.id, 2);
    EXPECT_EQ(e.point, (Point{1, 0}));
    EXPECT_EQ(e.secret, 42);
}

TEST(JsonTest, NullIsNoneForRecordsListsAndStrings)
{
    Everything e;
    // Numbers are stricter than this: a null for count is an error, as the int32 test shows. For
    // triple, null means the defaults 7, 8, 9 and not zeros.
    ASSERT_TRUE(Read(R"({"point":null,"ints":null,"triple":null,"label":null,"towns":[null],"count":3})", e));
    EXPECT_EQ(e.point, (Point{0, 0}));
    EXPECT_TRUE(e.ints.empty());
    EXPECT_EQ(e.triple, (std::array<int32_t, 3>{7, 8, 9}));
    EXPECT_EQ(e.label, "");
    ASSERT_EQ(e.towns.size(), 1u); // a none record is created with its defaults
    EXPECT_EQ(e.towns[0].name, "");
    EXPECT_EQ(e.count, 3);
}

TEST(JsonTest, FixedArraysFillWhatTheTextHas)
{
    Everything e;
    // One element given, so {7, 8, 9} becomes {1, 8, 9}.
    ASSERT_TRUE(Read(R"({"triple":[1]})", e));
    EXPECT_EQ(e.triple, (std::array<int32_t, 3>{1, 8, 9}));
    // Elements beyond the fixed size are dropped without an error.
    ASSERT_TRUE(Read(R"({"triple":[1,2,3,4,5]})", e));
    EXPECT_EQ(e.triple, (std::array<int32_t, 3>{1, 2, 3}));
    // The previous read left {1, 2, 3}. Getting 7, 8, 9 back shows that each read starts from the
    // defaults and not from what the record held.
    ASSERT_TRUE(Read(R"({"triple":[]})", e));
    EXPECT_EQ(e.triple, (std::array<int32_t, 3>{7, 8, 9}));
}

struct Floats
{
    float f = 0;
    double d = 0;
    std::vector<float> fs;
    std::vector<double> ds;
    template <class V> void fields(V& v)
    {
        v("f", f);
        v("d", d);
        v("fs", fs);
        v("ds", ds);
    }
};

// Writes a whole record and cuts out the text between the first colon and the first comma:
// {"f":0.1,"d":0,... gives 0.1. This relies on f being the first member listed by Floats.
std::string FloatText(float value)
{
    Floats x;
    x.f = value;
    const std::string text = Write(x);
    const size_t start = text.find(':') + 1;
    return text.substr(start, text.find(',') - start);
}

// Copies the raw bits so that comparisons are exact: == treats 0.0 and -0.0 as equal. memcpy is
// the defined way to do this, unlike a pointer cast.
uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

uint64_t Bits(double d)
{
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

TEST(JsonTest, FloatsAreShortestAndLocaleFree)
{
    EXPECT_EQ(FloatText(0.1f), "0.1");
    EXPECT_EQ(FloatText(1.5f), "1.5");
    EXPECT_EQ(FloatText(100.0f), "100");
    EXPECT_EQ(FloatText(-3.0f), "-3");
    EXPECT_EQ(FloatText(1e20f), "1e+20");
    EXPECT_EQ(FloatText(1e-7f), "1e-07");
    // Eight digits are needed here: fewer would read back as a neighbouring float.
    EXPECT_EQ(FloatText(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(FloatText(std::numeric_limits<float>::max()), "3.4028235e+38");
    // The smallest float is about 1.4e-45, but one digit is enough to identify it, so the text is
    // 1e-45.
    EXPECT_EQ(FloatText(std::numeric_limits<float>::denorm_min()), "1e-45");
    EXPECT_EQ(FloatText(0.0f), "0");
    // Keeps its point, because a bare -0 reads as an integer, and integers have no negative zero
    // to carry the sign.
    EXPECT_EQ(FloatText(-0.0f), "-0.0");
}

TEST(JsonTest, FloatsRoundTripBitExactly)
{
    Floats x;
    std::mt19937 rng(42);
    // Random bit patterns spread over the whole range of exponents, where random values from an
    // interval would cluster in a few of them.
    for (int i = 0; i < 50000; ++i) {
        uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // NaN and infinity are written as 0 and so cannot round trip; they have a test of their
        // own.
        if (std::isfinite(f))
            x.fs.push_back(f);
        const uint64_t dbits = (uint64_t(rng()) << 32) | rng();
        double d;
        std::memcpy(&d, &dbits, sizeof d);
        if (std::isfinite(d))
            x.ds.push_back(d);
    }
    // Edges, and the floats whose shortest text would narrow wrongly through a double (found by an exhaustive check).
    for (float f : {0.0f, -0.0f, 0.1f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(), 16777217.0f,
                    7.038531e-26f, -7.038531e-26f})
        x.fs.push_back(f);
    // Doubles past 2^63 whose shortest text would be a run of 20 digits, an integer too big to read.
    for (double d : {0.0, -0.0, 0.1, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                     std::numeric_limits<double>::min(), 9007199254740993.0, 99999999999999990000.0,
                     -99999999999999990000.0, 18446744073709551616.0, 9223372036854775808.0, -9223372036854775808.0})
        x.ds.push_back(d);

    Floats back;
    ASSERT_TRUE(Read(Write(x), back));
    // The sizes are asserted first, since the loops below index both lists with the same i.
    ASSERT_EQ(back.fs.size(), x.fs.size());
    ASSERT_EQ(back.ds.size(), x.ds.size());
    // An ASSERT stops at the first mismatch, which keeps one broken case from printing tens of
    // thousands of failures.
    for (size_t i = 0; i < x.fs.size(); ++i)
        ASSERT_EQ(Bits(back.fs[i]), Bits(x.fs[i])) << FloatText(x.fs[i]);
    for (size_t i = 0; i < x.ds.size(); ++i)
        ASSERT_EQ(Bits(back.ds[i]), Bits(x.ds[i])) << x.ds[i];
}

TEST(JsonTest, NaNAndInfinityWriteZero)
{
    Floats x;
    x.f = std::numeric_limits<float>::quiet_NaN();
    x.d = -std::numeric_limits<double>::infinity();
    x.fs = {std::numeric_limits<float>::infinity(), 1.0f, -std::numeric_limits<float>::quiet_NaN()};
    const std::string text = Write(x);
    // JSON has no spelling for NaN or infinity, so a 0 takes their place, which also keeps the
    // other list elements at their indexes.
    EXPECT_EQ(text, R"({"f":0,"d":0,"fs":[0,1,0],"ds":[]})");
    Floats back;
    back.f = 5;
    ASSERT_TRUE(Read(text, back));
    EXPECT_EQ(back.f, 0.0f);
    EXPECT_EQ(back.d, 0.0);
    EXPECT_EQ(back.fs, (std::vector<float>{0, 1, 0}));
}

TEST(JsonTest, IntegersReadAsFloats)
{
    Floats x;
    ASSERT_TRUE(Read(R"({"f":3,"d":-9007199254740993,"fs":[16777217]})", x));
    EXPECT_EQ(x.f, 3.0f);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. It lies halfway between two
    // doubles and rounds to the even one, 2^53.
    EXPECT_EQ(x.d, -9007199254740992.0);
    // The same effect for a float, one past 2^24: 16777217 becomes 16777216.
    EXPECT_EQ(x.fs, (std::vector<float>{16777216.0f}));
}

struct Text
{
    std::string s;
    template <class V> void fields(V& v) { v("s", s); }
};

TEST(JsonTest, StringEscapes)
{
    Text t;
    // The length is passed explicitly and the null byte is appended separately, because a string
    // built from a plain literal ends at the first null.
    t.s = std::string("q\"b\\s/\n\t\r\b\f\x01\x1f\x7f", 14) + std::string(1, '\0') + "é😀Привет";
    const std::string text = Write(t);
    EXPECT_EQ(text, "{\"s\":\"q\\\"b\\\\s/\\u000a\\u0009\\u000d\\u0008\\u000c\\u0001\\u001f\x7f\\u0000"
                    "é😀Привет\"}");
    Text back;
    ASSERT_TRUE(Read(text, back));
    EXPECT_EQ(back.s, t.s);

    // Escapes another writer may use read as well.
    ASSERT_TRUE(Read(R"({"s":"\n\/\u00e9\ud83d\ude00"})", back));
    EXPECT_EQ(back.s, "\n/é😀");
}

TEST(JsonTest, InvalidUtf8IsWrittenAsReplacementSoItReadsBack)
{
    Text t;
    // The literal is split after each escape because a hex escape takes in as many hex digits as
    // follow: \xFF directly before b would be read as one longer number.
    t.s = "a\xFF"
          "b\xC3"
          "c\xE2\x82"
          "d\xED\xA0\x80"
          "e\xC3\xA9";
    const std::string text = Write(t);
    // The number of replacements depends on the damage. The cut-off sequence E2 82 gives one,
    // while ED A0 80 gives three, one for each byte, because A0 may not follow ED.
    EXPECT_EQ(text, "{\"s\":\"a\xEF\xBF\xBD"
                    "b\xEF\xBF\xBD"
                    "c\xEF\xBF\xBD"
                    "d\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                    "e\xC3\xA9\"}");
    Text back;
    ASSERT_TRUE(Read(text, back));
    // The bad bytes are gone for good, so the comparison is with the written text and not with
    // t.s: a second write changes nothing more.
    EXPECT_EQ(Write(back), text);
}

TEST(JsonTest, MemberNamesAreEscapedToo)
{
    Odd odd;
    const std::string text = Write(odd);
    // The reader has to undo the escape before it matches the name, so the read below covers the
    // other half of the rule.
    EXPECT_EQ(text, R"({"we\"ird":1})");
    Odd back;
    back.a = 0;
    ASSERT_TRUE(Read(text, back));
    EXPECT_EQ(back.a, 1);
}

TEST(JsonTest, WriteToAppends)
{
    // Text already in the string has to survive, which lets a caller build a larger text piece by
    // piece.
    std::string out = "prefix:";
    json::WriteTo(out, Point{1, 2});
    EXPECT_EQ(out, R"(prefix:{"x":1,"y":2})");
    std::string list;
    json::WriteTo(list, std::vector<Point>{{1, 2}, {3, 4}});
    EXPECT_EQ(list, R"([{"x":1,"y":2},{"x":3,"y":4}])");
}

TEST(JsonTest, ReadValueFromADocumentReportsTheError)
{
    json::Document document;
    std::string error;
    // The text itself is valid, so Parse succeeds. The wrong type is noticed later, when ReadValue
    // binds the tree to a record.
    ASSERT_TRUE(document.Parse(R"({"islands":[{"towns":[{"visited":"yes"}]}]})", error));
    World w;
    LogCapture log;
    const LoadResult result = json::ReadValue(document.root(), w, "data/world");
    EXPECT_EQ(result.ToString(), "data/world: islands[0].towns[0].visited: expected true or false");
    EXPECT_TRUE(w.islands.empty());
    EXPECT_TRUE(log.Lines().empty()); // the caller decides what to log

    // The document and the record of the failed read are both used again, which shows that neither
    // carries anything over from it.
    ASSERT_TRUE(document.Parse(R"({"islands":[{"towns":[{"visited":true}]}]})", error));
    ASSERT_TRUE(json::ReadValue(document.root(), w, "data/world"));
    ASSERT_EQ(w.islands.size(), 1u);
    EXPECT_TRUE(w.islands[0].towns[0].visited);
}

// An authored table: one optional member at the top and one inside each listed record.
struct Table
{
    std::string title;
    int32_t count = 0;
    std::vector<Town> towns;
    Point corner;
    template <class V> void fields(V& v)
    {
        v("title", title);
        v("count", count);
        v("towns", towns);
        v("corner", corner);
    }
};

TEST(JsonTest, AuthoredTablesNeedEveryMemberButTheOptionalOnes)
{
    // Paths are written without indexes, so "towns.label" covers the label of each town in the
    // list.
    const auto options = json::ReadOptions::Authored({"title", "towns.label"});
    const std::string town = R"({"id":1,"name":"A","pos":{"x":1,"y":2},"visited":false})";
    // A null second item means the text has to read without error. In the fourth case the second
    // town lacks both label and name, and the error is about name, because label is optional
    // although it comes first.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"count":1,"towns":[)" + town + R"(],"corner":{"x":0,"y":0}})", nullptr},
        {R"({"towns":[],"corner":{"x":0,"y":0}})", "count: missing"},
        {R"({"count":1,"towns":[],"corner":{"x":0}})", "corner.y: missing"},
        {R"({"count":1,"towns":[)" + town + R"(,{"id":2}],"corner":{"x":0,"y":0}})", "towns[1].name: missing"},
        {R"({"count":1,"towns":[{"id":2,"name":"B","visited":true}],"corner":{"x":0,"y":0}})", "towns[0].pos: missing"},
        // Optional by path only: a member called title elsewhere is not.
        {R"({"count":1,"towns":[],"corner":{"x":0,"y":0},"title":"T"})", nullptr},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        Table table;
        // The options are the difference from the other reads: with them a missing member is an
        // error, without them it keeps its default.
        const LoadResult result = Read(text, table, "data/t", options);
        if (!error) {
            EXPECT_TRUE(result) << result.ToString();
            continue;
        }
        EXPECT_EQ(result.ToString(), std::string("data/t: ") + error);
        // Some failing texts hold a complete first town, yet the list ends up empty: a missing
        // member resets the record just as a wrong type does.
        EXPECT_EQ(table.towns.size(), 0u);
    }
    // Saved records read leniently: the same texts keep defaults for what they leave out.
    Table lenient;
    EXPECT_TRUE(Read(R"({"towns":[{"id":2}]})", lenient));
    EXPECT_EQ(lenient.towns[0].name, "");
}

// Owns a directory on disk for the length of one test: the constructor makes it together with a
// data folder, and the destructor deletes it with its contents.
class TempFolder
{
public:
    TempFolder()
    {
        // A local array and not a pointer to a literal, because mkdtemp writes the chosen name
        // over the X characters in place.
        char pattern[] = "/tmp/json-test-XXXXXX";
        path = mkdtemp(pattern);
        std::filesystem::create_directories(path + "/data");
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    void Write(const std::string& name, const std::string& text)
    {
        // The stream is a temporary, so it is closed at the end of this statement and the file is
        // complete when the method returns. Binary mode keeps the bytes as given.
        std::ofstream(path + "/" + name, std::ios::binary) << text;
    }
    std::string path;
};

TEST(JsonTest, ResourcesParseATableOnceAndNameItWhenItIsBroken)
{
    TempFolder folder;
    // The asset root is shared by the whole process, so the old value is kept and set again as the
    // last step.
    const std::string previous = Resources::assetRoot();
    Resources::SetAssetRoot(folder.path);
    folder.Write("data/good.json", R"({"name":"Table","size":9})");
    // The text stops after the colon, so the file exists and can be opened but does not parse,
    // which separates this case from the absent one.
    folder.Write("data/broken.json", R"({"size":)");

    std::shared_ptr<const json::Document> table;
    ASSERT_TRUE(Resources::LoadJson("data/good", table));
    World w;
    ASSERT_TRUE(json::ReadValue(table->root(), w, "data/good"));
    EXPECT_EQ(w.size, 9);
    std::shared_ptr<const json::Document> again;
    ASSERT_TRUE(Resources::LoadJson("data/good", again));
    // Compares pointers and not contents: a second parse would give an equal document at another
    // address.
    EXPECT_EQ(again, table) << "parsed once, then cached";

    const LoadResult broken = Resources::LoadJson("data/broken", table);
    // table still held the good document before the call, so a failed load clears the output
    // instead of leaving the old one in it.
    EXPECT_EQ(table, nullptr);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.errors()[0].source, "data/broken");
    EXPECT_EQ(broken.errors()[0].message.rfind("parse error: ", 0), 0u) << broken.ToString();

    const LoadResult missing = Resources::LoadJson("data/absent", table);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.errors()[0].source, "data/absent");
    // A file that is not there is told apart from a broken one by how the message starts.
    EXPECT_EQ(missing.errors()[0].message.rfind("missing", 0), 0u) << missing.ToString();
    Resources::SetAssetRoot(previous);
}

// --- The reader, checked against nlohmann's parser ------------------------------------------------------------------

// Equal values of equal types (nlohmann's operator== treats 5 and 5u and 5.0 alike).
bool StrictEqual(const nlohmann::json& a, const nlohmann::json& b)
{
    // Comes before the type check because nlohmann has separate signed and unsigned types: ToTree
    // gives 0 as unsigned, while nlohmann parses -0 as signed.
    if (a.is_number_integer() && b.is_number_integer())
        return a == b; // "-0" is a signed 0 to nlohmann
    if (a.type() != b.type())
        return false;
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!StrictEqual(a[i], b[i]))
                return false;
        return true;
    }
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        // With equal sizes, finding each key of a in b is enough; b has no room for a key that a
        // lacks.
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !StrictEqual(*it, *other))
                return false;
        }
        return true;
    }
    if (a.is_number_float()) {
        const double x = a.get<double>();
        const double y = b.get<double>();
        // Compares bytes so that -0.0 and 0.0 count as different, which == would hide.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

// A parsed value as nlohmann's tree, through every accessor of Value: numbers as nlohmann types them (non-negative
// integers unsigned), a repeated member name keeping its last value, and Find agreeing with the member list.
nlohmann::json ToTree(const json::Value& value)
{
    switch (value.type()) {
    case json::Value::Type::Null:
        return nullptr;
    case json::Value::Type::Bool:
        return value.GetBool();
    case json::Value::Type::Integer:
        // nlohmann types a parsed non-negative integer as unsigned, so 5 is converted and -5 stays
        // signed.
        if (value.GetInteger() >= 0)
            return static_cast<uint64_t>(value.GetInteger());
        return value.GetInteger();
    case json::Value::Type::Unsigned:
        return value.GetUnsigned();
    case json::Value::Type::Double:
        return value.GetDouble();
    case json::Value::Type::String:
        return std::string(value.GetString());
    case json::Value::Type::Array: {
        // Created explicitly as an array, because a default nlohmann value is null and an empty
        // list would then stay null.
        nlohmann::json array = nlohmann::json::array();
        for (const json::Value element : value)
            array.push_back(ToTree(element));
        EXPECT_EQ(array.size(), value.size());
        return array;
    }
    case json::Value::Type::Object: {
        nlohmann::json object = nlohmann::json::object();
        // Counted apart from the size of object, which merges repeats: {"a":1,"a":2} has two
        // members but ends with one key.
        size_t count = 0;
        for (const auto& [name, member] : value.members()) {
            object[std::string(name)] = ToTree(member);
            ++count;
        }
        EXPECT_EQ(count, value.size());
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Looks each name up again through Find and compares with the value kept last, so
            // iteration and lookup cannot disagree about repeated names.
            json::Value found;
            EXPECT_TRUE(value.Find(it.key(), found)) << it.key();
            EXPECT_TRUE(StrictEqual(ToTree(found), it.value())) << it.key();
        }
        return object;
    }
    }
    return nullptr;
}

// Integers beyond 64 bits, which nlohmann reads as doubles, are refused: no saved or authored number needs them.
bool HasHugeInteger(const std::string& text)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (size_t i = 0; i < text.size();) {
        const bool start = digit(text[i]) || (text[i] == '-' && i + 1 < text.size() && digit(text[i + 1]));
        // A digit that follows one of these characters belongs to a number already looked at, such
        // as the 5 in 1.5 or in 1e5, and must not be taken for a new integer.
        if (!start || (i > 0 && std::strchr("0123456789.eE+-", text[i - 1]))) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && digit(text[end]))
            ++end;
        // Digits followed by a point or an exponent are the front of a floating number, for which
        // length is no reason to refuse.
        const bool integral = end == text.size() || !std::strchr(".eE", text[end]);
        int64_t s = 0;
        uint64_t u = 0;
        const char* first = text.data() + i;
        const char* last = text.data() + end;
        // The sign picks the type, so the accepted range runs from -2^63 to 2^64 - 1:
        // 18446744073709551615 fits, and one more makes from_chars report an error.
        const bool fits = text[i] == '-' ? std::from_chars(first, last, s).ec == std::errc()
                                         : std::from_chars(first, last, u).ec == std::errc();
        if (integral && !fits)
            return true;
        // Jumps over the digits just measured; a fraction or exponent after them is then skipped
        // by the check on the previous character.
        i = end;
    }
    return false;
}

// Parses with both and expects the same verdict and the same tree.
void ExpectSameAsNlohmann(const std::string& text)
{
    // The last argument turns exceptions off, so bad text gives a discarded value that can be
    // compared with the other verdict.
    nlohmann::json reference = nlohmann::json::parse(text, nullptr, false);
    json::Document document;
    std::string error;
    const bool ok = document.Parse(text, error);
    // Huge integers are the one intended difference between the parsers, so they are taken out of
    // the reference verdict here.
    const bool expected = !reference.is_discarded() && !HasHugeInteger(text);
    // Both the verdict and the tree are fatal checks. They end this function alone, which is why
    // the random test asks HasFatalFailure after each call. PrintToString keeps control bytes
    // readable in the output.
    ASSERT_EQ(ok, expected) << testing::PrintToString(text) << " " << error;
    if (ok) {
        const nlohmann::json mine = ToTree(document.root());
        ASSERT_TRUE(StrictEqual(mine, reference))
            << testing::PrintToString(text) << "\nmine: " << mine.dump() << "\nnlohmann: " << reference.dump();
    } else {
        EXPECT_TRUE(document.root().IsNull());
        EXPECT_EQ(error.rfind("parse error: ", 0), 0u) << error;
    }
}

TEST(JsonReaderTest, AgreesWithNlohmannOnACorpus)
{
    // Valid and broken forms stand side by side, such as 1e5 and 1e+, or a surrogate pair and a
    // lone half. A doubled backslash hands the escape to the parser, while a single one puts the
    // raw byte into the text. The expected verdict is not listed, since nlohmann supplies it.
    const char* texts[] = {
        "{}",
        "[]",
        "0",
        "-0",
        "1",
        "-1",
        "0.5",
        "-0.0",
        "1e5",
        "1E+5",
        "1e-5",
        "1.5e300",
        "1e400",
        "-1e400",
        "1e-400",
        "-1e-400",
        "123456789012345678901234567890",
        "18446744073709551615",
        "18446744073709551616",
        "9223372036854775807",
        "9223372036854775808",
        "-9223372036854775808",
        "-9223372036854775809",
        "2147483648",
        "01",
        "-",
        "-a",
        "1.",
        ".5",
        "1e",
        "1e+",
        "+1",
        "0x10",
        "1.5.2",
        "--1",
        "Infinity",
        "NaN",
        "true",
        "false",
        "null",
        "tru",
        "nul",
        "truex",
        "\"\"",
        "\"a\"",
        "\"\\u0041\"",
        "\"\\u00e9\"",
        "\"\\u0000\"",
        "\"\\ud83d\\ude00\"",
        "\"\\ud83d\"",
        "\"\\ude00\"",
        "\"\\ud83dx\"",
        "\"\\ud83d\\u0041\"",
        "\"\\x41\"",
        "\"\\\"\"",
        "\"\\/\"",
        "\"\\b\\f\\n\\r\\t\"",
        "\"\\u12\"",
        "\"\\uGGGG\"",
        "\"abc",
        "\"\t\"",
        "\"\x7f\"",
        "\"\xC3\xA9\"",
        "\"\xC3\"",
        "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xF0\x9F\x98\x80\"",
        "\"\xC0\xAF\"",
        "[1,2,3]",
        "[1,]",
        "[,1]",
        "[1 2]",
        "[",
        "]",
        "[[[]]]",
        "[[]",
        "{\"a\":1}",
        "{\"a\":1,}",
        "{\"a\"}",
        "{\"a\":}",
        "{a:1}",
        "{'a':1}",
        "{\"a\":1 \"b\":2}",
        "{\"a\":1,\"a\":2}",
        "{\"a\":[1],\"b\":0,\"a\":{\"c\":null}}",
        "{\"\":0}",
        "{\"\\u0000\":1,\"\\\"\":2}",
        " \t\r\n{ \"a\" : [ 1 , { } ] } \n",
        "{}{}",
        "{} x",
        "\xEF\xBB\xBF{}",
        "\xEF\xBB{}",
        "/* c */ {}",
        "{} // c",
        "\x01",
        "",
        " ",
        "[1,2,3,\"x\",{\"k\":[true,false,null]}]",
        "[0.1,0.2,0.30000000000000004,1e-7,123.456e-2,-0.0000001]",
        "2.5e-324",
        "3e-324",
        "4.9e-324",
        "1e-320",
        "-2.2250738585072011e-308",
        "1.7976931348623157e308",
        "1.7976931348623159e308",
        "0e999",
        "0.0e-999",
    };
    for (const char* text : texts)
        ExpectSameAsNlohmann(text);
}

nlohmann::json RandomValue(std::mt19937& rng, int depth)
{
    // Kinds 6 and 7 are the array and the object. Past depth 4 they are out of reach, which is
    // what ends the recursion.
    const int kind = static_cast<int>(rng() % (depth > 4 ? 6 : 8));
    switch (kind) {
    case 0:
        return nullptr;
    case 1:
        return rng() % 2 == 0;
    case 2:
        // The factor spreads the numbers far beyond 32 bits, and the product of a 32-bit number
        // and 1000003 still fits an int64.
        return static_cast<int64_t>(rng()) - static_cast<int64_t>(rng()) * 1000003;
    case 3:
        // A 32-bit number shifted left by at most 32 stays within 64 bits, so no bits are lost
        // while the upper unsigned range is reached.
        return static_cast<uint64_t>(rng()) << (rng() % 33);
    case 4: {
        uint64_t bits = (uint64_t(rng()) << 32) | rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Random bits can form NaN or infinity, which JSON cannot express, so a plain number is
        // used instead.
        return std::isfinite(d) ? d : 0.25;
    }
    case 5: {
        // Each piece is a whole character, so a random string is valid UTF-8; dump() throws on
        // anything else. The pieces favour characters that need escaping or look like JSON syntax.
        static const char* const pieces[] = {"a",    "Z", " ", "\"", "\\",           "/", "\n", "\t", "\x01", "\x1f",
                                             "\x7f", "é", "Ж", "😀",  "\xE2\x80\xA8", "{", "]",  ",",  ":",    "0"};
        std::string s;
        const int n = static_cast<int>(rng() % 12);
        for (int i = 0; i < n; ++i)
            s += pieces[rng() % std::size(pieces)];
        return s;
    }
    case 6: {
        nlohmann::json array = nlohmann::json::array();
        const int n = static_cast<int>(rng() % 6);
        for (int i = 0; i < n; ++i)
            array.push_back(RandomValue(rng, depth + 1));
        return array;
    }
    default: {
        nlohmann::json object = nlohmann::json::object();
        const int n = static_cast<int>(rng() % 6);
        // Ten possible names for up to five members, so names can collide; the later value then
        // replaces the earlier one and the object ends up smaller than n.
        for (int i = 0; i < n; ++i)
            object["k" + std::to_string(rng() % 10)] = RandomValue(rng, depth + 1);
        return object;
    }
    }
}

TEST(JsonReaderTest, AgreesWithNlohmannOnRandomTreesAndMutations)
{
    std::mt19937 rng(20240601);
    for (int round = 0; round < 2000; ++round) {
        const nlohmann::json value = RandomValue(rng, 0);
        // Changes the layout from round to round: every third text is indented by 2, and every
        // second one escapes the characters beyond ASCII.
        const std::string text = value.dump(round % 3 == 0 ? 2 : -1, ' ', round % 2 == 0);
        ExpectSameAsNlohmann(text);
        // A fatal failure inside the helper does not stop this test, so without the check the
        // remaining rounds would repeat the same message.
        if (testing::Test::HasFatalFailure())
            return;
        // Mutations: most are rejected by both, some are still JSON; either way both must agree.
        static const char kBytes[] = "{}[],:\"\\0123456789.eE+-tfnu \n\x01\x80\xC3\xFF";
        for (int m = 0; m < 10; ++m) {
            // Starts again from the valid text each time, so a mutation is one byte away from JSON
            // and does not build on earlier damage.
            std::string mutated = text;
            const size_t at = mutated.empty() ? 0 : rng() % mutated.size();
            switch (rng() % 3) {
            case 0:
                if (!mutated.empty())
                    mutated.erase(at, 1);
                break;
            case 1:
                // sizeof counts the terminating null of kBytes, and the minus 1 keeps it out of
                // the choice. The cast is there because iterator offsets are signed.
                mutated.insert(mutated.begin() + static_cast<std::ptrdiff_t>(at), kBytes[rng() % (sizeof kBytes - 1)]);
                break;
            default:
                // An empty string has no byte at position 0, so overwriting, like erasing above,
                // is skipped for it.
                if (!mutated.empty())
                    mutated[at] = kBytes[rng() % (sizeof kBytes - 1)];
                break;
            }
            ExpectSameAsNlohmann(mutated);
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
}

TEST(JsonTest, LargeRecordRoundTrips)
{
    World w;
    w.islands.resize(50);
    for (size_t i = 0; i < w.islands.size(); ++i)
        for (int k = 0; k < 60; ++k) {
            Town t;
            // With 60 towns to an island the step of 100 keeps the ids apart: island 2, town 5 is
            // 205.
            t.id = static_cast<int32_t>(i * 100 + k);
            t.name = "Town " + std::to_string(k);
            t.pos = {k, -k};
            t.visited = k % 2;
            w.islands[i].towns.push_back(t);
        }
    const std::string text = Write(w);
    World back;
    ASSERT_TRUE(Read(text, back));
    // Comparing the two texts covers all 3000 towns at once, without the records needing an
    // operator==.
    EXPECT_EQ(Write(back), text);
}

} // namespace
} // namespace platform
