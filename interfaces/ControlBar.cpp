/*
 * Fits the strip to the display, forwards clicks as events and keeps the lock state. Lookup, click
 * wiring, locking and selection all go through Buttons(), so its order must match the id
 * constants. Init needs a current UI manager with a camera, while the clicks are wired separately
 * in Start. A lock may take effect later, in an animation callback, so requestedDisable carries
 * the latest request to it.
 */
#include "interfaces/ControlBar.h"

#include "interfaces/ScreenCalls.h"
#include "platform/Renderers.h"
#include "ui/UIManager.h"

namespace interfaces {

std::array<platform::Ref<ui::UIButton>, ControlBar::BUTTONS> ControlBar::Buttons() const
{
    // In id order.
    return {heroButton,     findButton, artifactMapButton, digButton,
            settingsButton, menuButton, worldMapButton,    dateButton};
}

ui::UIButton* ControlBar::Button(int32_t buttonId) const
{
    // Checked before the cast, since -1 as size_t would index far past the array. An empty
    // reference within the range also gives nullptr.
    if (buttonId < 0 || buttonId >= BUTTONS)
        return nullptr;
    return Buttons()[static_cast<size_t>(buttonId)].get();
}

void ControlBar::Start()
{
    for (const auto& b : Buttons())
        if (ui::UIButton* button = b.get())
            button->onClicked.Add(this, &ControlBar::OnButton);
}

void ControlBar::OnButton(ui::UIButton* button)
{
    if (button == heroButton.get())
        onHeroButtonClicked.Raise(this);
    else if (button == artifactMapButton.get())
        onArtifactMapButtonClicked.Raise(this);
    else if (button == digButton.get())
        onDigButtonClicked.Raise(this);
    else if (button == menuButton.get())
        onMenuButtonClicked.Raise(this);
    else if (button == worldMapButton.get())
        onWorldMapButtonClicked.Raise(this);
    else if (button == dateButton.get())
        onDateButtonClicked.Raise(this);
    else if (button == findButton.get())
        onFindButtonClicked.Raise(this);
    else if (button == settingsButton.get())
        onSettingsButtonClicked.Raise(this);
}

void ControlBar::Init()
{
    ScreenCalls::Note("ControlBar::Init");
    ui::UIManager* manager = ui::UIManager::current();
    platform::Camera* uiCamera = manager ? manager->uiCamera.get() : nullptr;
    platform::Camera* mainCamera = platform::Camera::main();
    if (!uiCamera)
        return;
    // Half the visible height, so the display counts as 2 * o high and 2 * o * a wide in UI units.
    const float o = uiCamera->orthographicSize;
    const float a = uiCamera->aspect();
    if (foundation::PlaneEditor* editor = backgroundEditor.get())
        editor->SetSize(platform::Vector2(editor->size().x, 2.0f * o));
    // With o = 480 and an origin height of 640 the vertical scale is 960 / 640 = 1.5.
    if (backgroundMaterial && backgroundOriginHeight > 0.0f)
        backgroundMaterial->SetMainTextureScale(platform::Vector2(1.0f, 2.0f * o / backgroundOriginHeight));
    if (platform::Node* screen = gameScreenTransform.get())
        screen->SetLocalPosition(platform::Vector3(-size / 2.0f, 0.0f, screen->localPosition().z));
    // The world camera keeps the share of the width that the bar leaves: with size 256, o = 320
    // and a = 1.6 the display is 1024 wide, which gives 1 - 256 / 1024 = 0.75.
    if (mainCamera)
        mainCamera->rect.width = 1.0f - size / (2.0f * o * a);
    if (ui::UIBackgroundEffect* effect = backgroundEffect.get(); effect && mainCamera)
        effect->Init(mainCamera, uiCamera);
    if (ui::UITimeBar* time = timeBar.get())
        time->Init();
}

void ControlBar::SetButtonsDisabled(bool value)
{
    for (const auto& b : Buttons())
        if (ui::UIButton* button = b.get())
            button->SetDisable(value);
}

void ControlBar::SetDisable(bool value)
{
    // Stored before anything else, because the end of a lock animation already running reads it.
    requestedDisable = value;
    if (!value) {
        SetButtonsDisabled(false);
        if (ui::UIAnimation* a = enableAnimation.get())
            a->Play();
        return;
    }
    ui::UIAnimation* a = disableAnimation.get();
    if (!a) {
        SetButtonsDisabled(true);
        return;
    }
    // The callback may run much later, so it goes through a Ref and a null test instead of a bare
    // this.
    platform::Ref<ControlBar> self(this);
    // The buttons stay usable while the lock animation runs; an unlock meanwhile wins over its end.
    a->Play([self] {
        if (ControlBar* bar = self.get())
            bar->SetButtonsDisabled(bar->requestedDisable);
    });
}

void ControlBar::SetSelectButton(int32_t buttonId)
{
    ScreenCalls::Note("ControlBar::SetSelectButton");
    const auto buttons = Buttons();
    // Each button is set, not just the chosen one, so choosing 2 also unmarks whichever was
    // selected before.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (ui::UIButton* button = buttons[i].get())
            button->SetSelected(static_cast<int32_t>(i) == buttonId);
}

} // namespace interfaces
