#pragma once

// How loading reports failure, whatever it loads (saved records, authored tables, map templates, fonts, models):
// success, or the problems found, each naming where it was (a file, an asset or a settings key), the field inside
// it and what is wrong. Loaders return it and log nothing; whoever gives up on the load decides what to log or show.
//
// A load that succeeds may still have mended what it read (a number held to its bound, a record dropped): each such
// repair is kept beside the problems, in the same shape, so that nothing is accepted in silence; they do not make
// the load fail, and whoever took the load decides how to tell them.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct LoadError
{
    // The file, asset name or settings key: "data/creatures", "maps/large.json", "scenario.3.data".
    std::string source;
    // The member path inside it, "creatures[3].price"; empty when the text as a whole is at fault.
    std::string field;
    std::string message;

    // "source: field: message", leaving out the empty parts.
    std::string ToString() const;
    friend bool operator==(const LoadError&, const LoadError&) = default;
};

class [[nodiscard]] LoadResult
{
public:
    // Success.
    LoadResult() = default;
    LoadResult(LoadError error) { problems.push_back(std::move(error)); }
    static LoadResult Fail(std::string source, std::string field, std::string message)
    {
        return LoadError{std::move(source), std::move(field), std::move(message)};
    }

    bool ok() const { return problems.empty(); }
    explicit operator bool() const { return ok(); }

    // In the order they were found.
    const std::vector<LoadError>& errors() const { return problems; }
    void Add(LoadError error) { problems.push_back(std::move(error)); }
    // Both the problems and the repairs of other.
    void Add(const LoadResult& other);
    // One line per problem; empty on success.
    std::string ToString() const;

    // What the loader mended to go on, in the order it was done.
    const std::vector<LoadError>& repairs() const { return mended; }
    void Repaired(LoadError repair) { mended.push_back(std::move(repair)); }
    void Repaired(std::string source, std::string field, std::string message)
    {
        mended.push_back({std::move(source), std::move(field), std::move(message)});
    }
    // Whether some repair's line contains fragment.
    bool RepairMentions(std::string_view fragment) const;
    // Whether some problem's line contains fragment; for tests and for callers that look for one kind of problem.
    bool Mentions(std::string_view fragment) const;

private:
    std::vector<LoadError> problems;
    std::vector<LoadError> mended;
};

} // namespace platform
