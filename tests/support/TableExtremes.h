#pragma once

// Every member of an authored table driven to what a broken or hostile table may hold, for the loaders' table tests:
// each number (array elements too; the first two elements of a list stand for the rest, which are bound alike) set
// to 0, -1, 2^31 - 1, -2^31, 1e30, -1e30 and null (which is how a JSON writer prints NaN); each member left out; each
// value given the wrong type.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Json.h"
#include "platform/LoadResult.h"

namespace testing_support {

struct TableExtreme
{
    // The member path the loaders name: "creatures[3].fees[1]".
    std::string field;
    // What it became, for the failure message: "2147483647", "absent", "the wrong type".
    std::string value;
    // The whole table with that one change.
    nlohmann::json table;
    // Outside every sane range (2^31 - 1, -2^31, 1e30, -1e30, NaN), absent or of the wrong type: the loader must
    // refuse it. 0 and -1 may lie in a member's range.
    bool outOfEveryRange = false;
};

// The shipped table asset ("data/persons", "maps/small") as an editable tree, read straight from its file.
nlohmann::json ShippedTable(const std::string& asset);

// Every extreme of every member of table, in member order. The members named in optional (paths without indices, as
// ReadOptions::Authored takes them) may be left out.
std::vector<TableExtreme> Extremes(const nlohmann::json& table, const std::vector<std::string>& optional = {});

// What a loader's answer to one extreme must be: a refusal when the extreme is outside every range, and any refusal
// naming source and the member: its own path or the list it is an element of as the field, or the element that holds
// it in the field or the message (a block that now overlaps another is told as "blocks[5]: overlaps blocks[0]").
::testing::AssertionResult AnsweredAsItShould(const TableExtreme& extreme, const platform::LoadResult& result,
                                              std::string_view source);

// Reads the shipped table asset, then each of its extremes, through load (one parsed table in, the loader's answer
// out), and expects the shipped table to load and every extreme to be answered as it should, naming source.
using TableLoader = std::function<platform::LoadResult(const platform::json::Document&)>;
void ExpectEveryExtremeAnswered(const std::string& asset, std::string_view source, const TableLoader& load,
                                const std::vector<std::string>& optional = {});

} // namespace testing_support
