#pragma once

// Stand-in for the loading screen until the screens are built: records what the world scene shows, and reports its
// appear animation as finished at once.

#include <functional>
#include <string>

#include "foundation/AObject.h"
#include "platform/Component.h"

namespace adventure {

class LoadingScreenStandIn : public foundation::AObject
{
    PLATFORM_COMPONENT(LoadingScreenStandIn)
public:
    void ShowGeneratingScreen(float value) { Show("Generating", value, nullptr); }
    void ShowLoadingScreen(float value) { Show("Loading", value, nullptr); }
    // appeared runs once the screen is fully shown.
    void Show(std::string caption, float value, std::function<void()> appeared)
    {
        shown = true;
        title = std::move(caption);
        progress = value;
        if (appeared)
            appeared();
    }
    void SetProgress(float value) { progress = value; }
    void Close() { shown = false; }

    bool shown = false;
    std::string title;
    float progress = 0.0f;
};

} // namespace adventure
