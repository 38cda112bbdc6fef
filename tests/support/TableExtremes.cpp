/*
 * Walks a JSON table recursively and turns each visited member into altered copies of the whole
 * table, then judges how a loader answers each copy. The walk carries two positions in step: a
 * JSON pointer that finds the member in the copy, and a dotted path that names it in messages and
 * is matched against the loader's errors. The unaltered table has to load first, since the refusal
 * of a changed copy tells something only if the change caused it.
 */
#include "tests/support/TableExtremes.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>

#include "platform/Resources.h"

namespace testing_support {

namespace {

using nlohmann::json;

// The path without its indices, as ReadOptions names optional members.
std::string WithoutIndices(const std::string& field)
{
    // "creatures[3].fees[1]" becomes "creatures.fees": brackets and whatever stands between them
    // are dropped.
    std::string out;
    bool inIndex = false;
    for (char c : field) {
        if (c == '[')
            inIndex = true;
        else if (c == ']')
            inIndex = false;
        else if (!inIndex)
            out += c;
    }
    return out;
}

// Holds references only, so the table, the output list and the optional names must outlive the
// walk. Changes go to copies and never to root, which keeps the iterators and values taken from it
// valid during the recursion.
struct Walk
{
    const json& root;
    std::vector<TableExtreme>& out;
    const std::vector<std::string>& optional;

    void Add(const json::json_pointer& at, const std::string& field, std::string value, const json& replacement,
             bool outOfEveryRange)
    {
        TableExtreme e{field, std::move(value), root, outOfEveryRange};
        e.table[at] = replacement;
        out.push_back(std::move(e));
    }

    void Numbers(const json::json_pointer& at, const std::string& field)
    {
        Add(at, field, "0", 0, false);
        Add(at, field, "-1", -1, false);
        Add(at, field, "2147483647", std::numeric_limits<int32_t>::max(), true);
        Add(at, field, "-2147483648", std::numeric_limits<int32_t>::min(), true);
        Add(at, field, "1e30", 1e30, true);
        Add(at, field, "-1e30", -1e30, true);
        // nullptr becomes a JSON null here.
        Add(at, field, "NaN", nullptr, true);
    }

    // A value of another JSON type than the one the table has.
    static json Wrong(const json& value)
    {
        // Each answer differs in type from its input: an array becomes an object, and what is
        // left, an object or null, becomes an array.
        if (value.is_number())
            return "1";
        if (value.is_string())
            return 1;
        if (value.is_boolean())
            return 1;
        if (value.is_array())
            return json::object();
        return json::array();
    }

    // A number gives eight extremes here, seven values and the wrong type; as an object's member
    // it has a ninth, "absent", added by Inside.
    void Member(const json& value, const json::json_pointer& at, const std::string& field)
    {
        if (value.is_number())
            Numbers(at, field);
        Add(at, field, "the wrong type", Wrong(value), true);
        Inside(value, at, field);
    }

    void Inside(const json& value, const json::json_pointer& at, const std::string& field)
    {
        if (value.is_object()) {
            for (auto it = value.begin(); it != value.end(); ++it) {
                const std::string member = field.empty() ? it.key() : field + "." + it.key();
                // An absent optional member is not marked as out of range, so the loader may
                // accept it or refuse it by name.
                const bool required =
                    std::find(optional.begin(), optional.end(), WithoutIndices(member)) == optional.end();
                TableExtreme e{member, "absent", root, required};
                // Here at still points to the parent object; the empty pointer of the outermost
                // call is the table itself.
                e.table[at].erase(it.key());
                out.push_back(std::move(e));
                Member(it.value(), at / it.key(), member);
            }
        } else if (value.is_array()) {
            // Elements are changed but never left out, and an empty list adds nothing here. For
            // {"a": [5, 6, 7]} the walk gives 18 extremes: a absent, a of the wrong type, and
            // eight for each of the first two elements.
            for (size_t i = 0; i < std::min<size_t>(value.size(), 2); ++i)
                Member(value[i], at / i, field + "[" + std::to_string(i) + "]");
        }
    }
};

// The member path with the trailing indices taken off, one at a time: "a.b[0][1]", "a.b[0]", "a.b".
std::vector<std::string> Names(std::string field)
{
    std::vector<std::string> names{field};
    while (!field.empty() && field.back() == ']') {
        field.erase(field.rfind('['));
        names.push_back(field);
    }
    return names;
}

// The element of a list that holds the member: "blocks[0]" for "blocks[0].x"; empty for a member of no element.
std::string Holder(const std::string& field)
{
    // Only the last dot counts: "blocks[0].x[1]" gives "blocks[0]", but "blocks[0].size.x" gives
    // nothing. The test for 0 keeps dot - 1 inside the string.
    const size_t dot = field.rfind('.');
    if (dot == std::string::npos || dot == 0 || field[dot - 1] != ']')
        return {};
    return field.substr(0, dot);
}

} // namespace

nlohmann::json ShippedTable(const std::string& asset)
{
    std::ifstream in(platform::Resources::AssetPath(asset + ".json"));
    return json::parse(in);
}

std::vector<TableExtreme> Extremes(const nlohmann::json& table, const std::vector<std::string>& optional)
{
    std::vector<TableExtreme> out;
    // Starting with Inside rather than Member leaves the outermost value's own type unchanged, and
    // the empty field keeps a leading dot off the first names.
    Walk{table, out, optional}.Inside(table, json::json_pointer(), "");
    return out;
}

::testing::AssertionResult AnsweredAsItShould(const TableExtreme& extreme, const platform::LoadResult& result,
                                              std::string_view source)
{
    const std::string what = extreme.field + " = " + extreme.value;
    if (result.ok())
        return extreme.outOfEveryRange ? ::testing::AssertionFailure() << what << " is accepted"
                                       : ::testing::AssertionSuccess();
    const std::string holder = Holder(extreme.field);
    for (const platform::LoadError& error : result.errors()) {
        if (error.source != source)
            continue;
        for (const std::string& name : Names(extreme.field))
            if (error.field == name)
                return ::testing::AssertionSuccess();
        // An empty holder must be skipped, because find would locate it in every message and any
        // error from source would pass.
        if (!holder.empty() && (error.field == holder || error.message.find(holder) != std::string::npos))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << what << " is refused without naming " << source << ": " << extreme.field
                                         << ":\n"
                                         << result.ToString();
}

void ExpectEveryExtremeAnswered(const std::string& asset, std::string_view source, const TableLoader& load,
                                const std::vector<std::string>& optional)
{
    const json shipped = ShippedTable(asset);
    // Writes the tree out as text and parses it again, because the loaders take a platform
    // document.
    auto parsed = [](const json& table) {
        platform::json::Document document;
        std::string error;
        EXPECT_TRUE(document.Parse(table.dump(), error)) << error;
        return document;
    };
    const platform::LoadResult loaded = load(parsed(shipped));
    // The assertion leaves the function at once, so no extreme is tried against a table that fails
    // unchanged.
    ASSERT_TRUE(loaded) << "the shipped " << asset << " is refused:\n" << loaded.ToString();
    for (const TableExtreme& extreme : Extremes(shipped, optional))
        EXPECT_TRUE(AnsweredAsItShould(extreme, load(parsed(extreme.table)), source));
}

} // namespace testing_support
