/*
 * Fills the label and bar before showing the screen, then runs a waiting callback when the appear
 * animation ends.
 */
#include "interfaces/LoadingScreen.h"

#include <utility>

#include "interfaces/ScreenCalls.h"
#include "interfaces/ScreenConventions.h"

namespace interfaces {

void LoadingScreen::SetProgress(float progress)
{
    ScreenCalls::Note("LoadingScreen::SetProgress");
    if (ui::UIProgressBar* bar = progressBar.get())
        bar->SetProgress(progress);
}

void LoadingScreen::Fill(const char* tag, float progress)
{
    SetText(textLabel, Text(tag));
    SetProgress(progress);
}

void LoadingScreen::ShowGeneratingScreen(float progress)
{
    ScreenCalls::Note("LoadingScreen::ShowGeneratingScreen");
    Fill(GENERATING, progress);
    Show();
}

void LoadingScreen::ShowLoadingScreen(float progress)
{
    ScreenCalls::Note("LoadingScreen::ShowLoadingScreen");
    Fill(LOADING, progress);
    Show();
}

void LoadingScreen::ShowLoadingScreen(std::function<void()> callback, float progress)
{
    ScreenCalls::Note("LoadingScreen::ShowLoadingScreen");
    Fill(LOADING, progress);
    Show();
    ui::UIAnimation* appear = appearAnimation.get();
    // Checked after Show, which may start the animation. With nothing to wait for, an older
    // waiting callback is dropped so it cannot run later.
    if (!appear || !appear->isPlaying()) {
        pending = std::function<void()>();
        if (callback)
            callback();
        return;
    }
    // Without this test each call would subscribe again, and OnAppeared would run several times
    // per animation.
    if (listenedTo.get() != appear) {
        appear->onFinished.Add(this, &LoadingScreen::OnAppeared);
        listenedTo = platform::Ref<ui::UIAnimation>(appear);
    }
    pending = std::move(callback);
}

void LoadingScreen::OnAppeared(ui::UIAnimation*)
{
    // Emptied before the run, so a callback that shows this screen again can store a new one
    // without losing it.
    std::function<void()> run = std::move(static_cast<std::function<void()>&>(pending));
    pending = std::function<void()>();
    if (run)
        run();
}

} // namespace interfaces
