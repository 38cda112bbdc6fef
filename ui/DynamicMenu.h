#pragma once

// A fold-out menu: a main button that slides out a panel of sub buttons. The menu only reports its clicks and a
// touch elsewhere (through a proxy layer placed to receive the touches the menu does not take) and animates between
// its two poses when its owner changes the state; it decides nothing itself.
//
// The buttons' enabled flags switch when a transition starts: while unfolding the main button is already disabled
// and the sub buttons enabled; while folding the sub buttons are already disabled. A transition always runs the
// whole animationTime from the start pose of its direction, on the scaled game clock.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/MeshEditor.h"
#include "platform/Event.h"
#include "platform/Render.h"
#include "ui/UIButton.h"
#include "ui/UILayer.h"
#include "ui/UIProxyLayer.h"
#include "ui/UIView.h"

namespace ui {

class DynamicMenu : public UILayer
{
    PLATFORM_COMPONENT(DynamicMenu)
public:
    enum class State : int32_t
    {
        Fold = 0,
        Unfold = 1
    };

    platform::Event<DynamicMenu*> onClicked;
    // The index of the clicked button in subButtons.
    platform::Event<DynamicMenu*, int32_t> onSubButtonClicked;
    // A touch began outside the menu while it was unfolded.
    platform::Event<DynamicMenu*> onSelectionCanceled;
    platform::Ref<UIButton> mainButton;
    // The moving part that carries the sub buttons: a clear layer, so that they get their touches through it.
    platform::Ref<UIElement> view;
    platform::Ref<UIProxyLayer> proxyLayer;
    // The panel behind the sub buttons, sized by its editor.
    platform::Ref<UIView> backgroundView;
    platform::Ref<foundation::PlaneThreeEditor> backgroundEditor;
    std::vector<platform::Ref<UIButton>> subButtons;
    Vector2 backgroundFoldSize{0.0f};
    Vector2 backgroundUnfoldSize{0.0f};
    // Folded, view and panel are at the origin.
    Vector3 viewUnfoldPosition{0.0f};
    Vector3 backgroundUnfoldPosition{0.0f};
    // Seconds of one fold or unfold.
    float animationTime = 0.3f;

    template <class V> void fields(V& v)
    {
        v("size", size);
        v("clear", clear);
        v("viewUnfoldPosition", viewUnfoldPosition);
        v("animationTime", animationTime);
        v("proxyLayer", proxyLayer);
        v("mainButton", mainButton);
        v("view", view);
        v("subButtons", subButtons);
    }

    State state() const { return stateValue; }
    // Texture i to sub button i's look, for as many as there are of both.
    void SetElementsIcons(std::span<const std::shared_ptr<platform::Texture>> textures);
    // Animated: a change starts a transition, the same state does nothing. At once: the flags and the end pose of
    // the state, also for the current one; a running transition goes on from there on the next frame.
    void SetState(State value, bool animate);
    // The state and the buttons' flags, leaving the pose alone.
    void InitState(State value);
    // 0 folded, 1 unfolded; not held to that range.
    void SetAnimation(float progress);

protected:
    void Start() override;
    void Update() override;

private:
    void OnSubButtonClicked(UIButton* button);

    State stateValue = State::Fold;
    // Seconds left of the running transition; none runs at 0 or below.
    float timer = 0.0f;
};

} // namespace ui
