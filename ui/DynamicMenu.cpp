/*
 * Passes button clicks and outside touches on as menu events, and slides the menu between its
 * folded and unfolded poses. Start wires the handlers; a click changes no state here, that takes a
 * call to SetState. An animated SetState switches the state and the button flags at once and loads
 * timer, which Update counts down while it feeds SetAnimation the matching progress.
 */
#include "ui/DynamicMenu.h"

#include <algorithm>

#include "platform/Time.h"

namespace ui {

void DynamicMenu::Start()
{
    if (UIButton* button = mainButton.get())
        button->onClicked.Add(this, std::function<void(UIButton*)>([this](UIButton*) { onClicked.Raise(this); }));
    for (auto& entry : subButtons)
        if (UIButton* button = entry.get())
            button->onClicked.Add(this, &DynamicMenu::OnSubButtonClicked);
    if (UIProxyLayer* proxy = proxyLayer.get())
        proxy->onTouchEvent.Add(
            this, std::function<void(UIProxyLayer*, const UITouch&)>([this](UIProxyLayer*, const UITouch& touch) {
                // Only the beginning of a touch counts, so moving or lifting the same finger
                // raises nothing more.
                if (touch.phase == TouchPhase::Began && stateValue == State::Unfold)
                    onSelectionCanceled.Raise(this);
            }));
}

void DynamicMenu::OnSubButtonClicked(UIButton* button)
{
    // All sub buttons share this handler, so the index is recovered from the pointer; the first
    // match wins.
    const auto at = std::find_if(subButtons.begin(), subButtons.end(),
                                 [button](const platform::Ref<UIButton>& entry) { return entry.get() == button; });
    if (at != subButtons.end())
        onSubButtonClicked.Raise(this, static_cast<int32_t>(at - subButtons.begin()));
}

void DynamicMenu::SetElementsIcons(std::span<const std::shared_ptr<platform::Texture>> textures)
{
    const size_t count = std::min(textures.size(), subButtons.size());
    for (size_t i = 0; i < count; ++i)
        if (UIButton* button = subButtons[i].get())
            if (UIButtonView* look = button->view.get())
                look->SetParams(textures[i]);
}

void DynamicMenu::InitState(State value)
{
    stateValue = value;
    const bool unfolded = value == State::Unfold;
    // The main button and the sub buttons get opposite flags, so only one side is enabled in
    // either state.
    if (UIButton* button = mainButton.get())
        button->SetDisable(unfolded);
    for (auto& entry : subButtons)
        if (UIButton* button = entry.get())
            button->SetDisable(!unfolded);
}

void DynamicMenu::SetState(State value, bool animate)
{
    if (animate) {
        if (value == stateValue)
            return;
        InitState(value);
        timer = animationTime;
        return;
    }
    InitState(value);
    SetAnimation(value == State::Unfold ? 1.0f : 0.0f);
}

void DynamicMenu::SetAnimation(float progress)
{
    // Generic because it blends both the Vector3 positions and the Vector2 sizes.
    const auto lerp = [progress](auto from, auto to) { return from + (to - from) * progress; };
    if (UIElement* v = view.get())
        v->SetLocalPosition(lerp(Vector3(0.0f), viewUnfoldPosition));
    if (foundation::PlaneThreeEditor* editor = backgroundEditor.get())
        editor->SetSize(lerp(backgroundFoldSize, backgroundUnfoldSize));
    if (UIView* background = backgroundView.get())
        background->SetLocalPosition(lerp(Vector3(0.0f), backgroundUnfoldPosition));
}

void DynamicMenu::Update()
{
    if (timer <= 0.0f)
        return;
    timer -= platform::Time::deltaTime();
    // The share of time still left. With 0.3 seconds in all and 0.06 left, t is 0.2, so unfolding
    // is at 0.8 and folding at 0.2.
    const float t = timer / animationTime;
    // The last frame usually takes timer below 0 and t with it; the clamp makes the motion end
    // exactly on 1 or 0.
    SetAnimation(platform::maths::Clamp01(stateValue == State::Unfold ? 1.0f - t : t));
}

} // namespace ui
