#pragma once

// The screen operations play has called in this run, each by its name ("ArtifactMapScreen::SetMapMaterial"), noted
// by the operation itself. A whole scripted game prints them at its end, so that an operation that play never calls,
// a screen wired to nothing, shows. Main thread only; a note costs a lookup in a small set.

#include <string>
#include <vector>

namespace interfaces {

class ScreenCalls
{
public:
    // name must be a literal: the set keeps the pointer.
    static void Note(const char* name);
    // Sorted.
    static std::vector<std::string> Noted();
};

} // namespace interfaces
