/*
 * Collects the names of called screen operations in one set for the whole process and returns them
 * as a sorted list.
 */
#include "interfaces/ScreenCalls.h"

#include <algorithm>
#include <unordered_set>

namespace interfaces {

namespace {

std::unordered_set<const char*>& Calls()
{
    static std::unordered_set<const char*> calls;
    return calls;
}

} // namespace

void ScreenCalls::Note(const char* name)
{
    Calls().insert(name);
}

std::vector<std::string> ScreenCalls::Noted()
{
    std::vector<std::string> names(Calls().begin(), Calls().end());
    std::sort(names.begin(), names.end());
    // Equal literals may have different addresses and so enter the set twice; sorting puts them
    // side by side for unique.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace interfaces
