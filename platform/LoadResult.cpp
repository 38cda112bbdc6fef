/*
 * Joins load problems into text and searches that text. The searches look through the line
 * LoadError::ToString builds, not the separate fields, so a fragment may span a separator, as in
 * "price: expected". Problems and repairs stay in separate lists throughout, even when results are
 * merged.
 */
#include "platform/LoadResult.h"

namespace platform {

std::string LoadError::ToString() const
{
    std::string line = source;
    // The separator is added only once the line has text: source "a.json", an empty field and
    // message "bad" give "a.json: bad".
    for (const std::string* part : {&field, &message}) {
        if (part->empty())
            continue;
        if (!line.empty())
            line += ": ";
        line += *part;
    }
    return line;
}

void LoadResult::Add(const LoadResult& other)
{
    problems.insert(problems.end(), other.problems.begin(), other.problems.end());
    mended.insert(mended.end(), other.mended.begin(), other.mended.end());
}

std::string LoadResult::ToString() const
{
    std::string out;
    for (const LoadError& error : problems) {
        if (!out.empty())
            out += '\n';
        out += error.ToString();
    }
    return out;
}

namespace {
bool AnyMentions(const std::vector<LoadError>& lines, std::string_view fragment)
{
    for (const LoadError& line : lines)
        if (line.ToString().find(fragment) != std::string::npos)
            return true;
    return false;
}
} // namespace

bool LoadResult::Mentions(std::string_view fragment) const
{
    return AnyMentions(problems, fragment);
}

bool LoadResult::RepairMentions(std::string_view fragment) const
{
    return AnyMentions(mended, fragment);
}

} // namespace platform
