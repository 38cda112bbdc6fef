#pragma once

// A localised text with one value written before or after it ("Day 3", "12 days left"). Only that one place is
// filled: braces inside the translation are shown as they are written and never read as placeholders.

#include <string>
#include <utility>

#include "platform/Numbers.h"

namespace ui {

class LocalizedFormat
{
public:
    // Not built yet: every value gives the empty text.
    LocalizedFormat() = default;
    LocalizedFormat(std::string before, std::string after)
        : prefix(std::move(before)), suffix(std::move(after)), built(true)
    {}

    // text + " " + value.
    static LocalizedFormat ValueAfter(const std::string& text) { return LocalizedFormat(text + " ", ""); }
    // value + " " + text.
    static LocalizedFormat ValueBefore(const std::string& text) { return LocalizedFormat("", " " + text); }

    bool empty() const { return !built; }
    std::string Apply(const platform::FormatArg& value) const
    {
        return built ? prefix + value.str() + suffix : std::string();
    }

private:
    std::string prefix;
    std::string suffix;
    bool built = false;
};

} // namespace ui
