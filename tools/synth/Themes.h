#pragma once

// The three music themes, each a seamless loop of sections in stereo at kMusicRate.

#include <string>
#include <vector>

#include "tools/synth/Score.h"

namespace synth {

struct Theme
{
    std::string name; // "menu", "world", "battle": the clip is sounds/music/<name>
    Stereo music;     // exactly one loop long; what rang past the end is folded onto the start
    // Where each section starts, in seconds, and what it is.
    std::vector<double> sections;
    std::vector<std::string> sectionNames;
};

// Each theme's loudness matches the short loop it replaced (RMS in dB of full scale), so the mixer's levels stand.
Theme MenuTheme();
Theme WorldTheme();
Theme BattleTheme();

} // namespace synth
