#include "platform/LoadResult.h"

namespace platform {

std::string LoadError::ToString() const
{
    std::string line = source;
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

bool LoadResult::Mentions(std::string_view fragment) const
{
    for (const LoadError& error : problems)
        if (error.ToString().find(fragment) != std::string::npos)
            return true;
    return false;
}

} // namespace platform
