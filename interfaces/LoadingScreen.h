#pragma once

// The screen behind every scene change and world generation: a label and a progress bar. With a callback it runs the
// callback once the screen has fully appeared, so that a scene load starts behind a covered display. It ignores the
// back key.

#include <functional>

#include "ui/UIProgressBar.h"
#include "ui/UIScreen.h"
#include "ui/UIText.h"

namespace interfaces {

class LoadingScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(LoadingScreen)
public:
    static constexpr const char* GENERATING = "Generating";
    static constexpr const char* LOADING = "Loading";

    platform::Ref<ui::UIText> textLabel;
    platform::Ref<ui::UIProgressBar> progressBar;

    template <class V> void fields(V& v)
    {
        v("textLabel", textLabel);
        v("progressBar", progressBar);
    }

    void SetProgress(float progress);
    void ShowGeneratingScreen(float progress);
    void ShowLoadingScreen(float progress);
    // The callback runs when the appear animation has finished, or right after showing without one. On a screen
    // already fully shown it runs at once: no animation is replayed there to wait for. A second call while the
    // animation still runs replaces the waiting callback, so one load starts, not two.
    void ShowLoadingScreen(std::function<void()> callback, float progress);

protected:
    bool handleEscapeButton() override { return false; }

private:
    void Fill(const char* tag, float progress);
    void OnAppeared(ui::UIAnimation*);

    platform::NotCloned<std::function<void()>> pending;
    // The animation whose ends this screen listens to; subscribed once.
    platform::Ref<ui::UIAnimation> listenedTo;
};

} // namespace interfaces
