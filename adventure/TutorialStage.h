#pragma once

// A stage of the tutorial: a hint in the HUD's message pop-up that keeps coming back until the player does the
// stage's one action, then the controller's callback, once. The stage's node name is the hint's localisation tag.
// The three kinds differ only in the player controller's event they wait for.

#include <functional>
#include <string>

#include "foundation/AObject.h"
#include "gamedata/InteractiveElement.h"
#include "platform/Component.h"
#include "ui/UIMessageDialog.h"

namespace adventure {

class Hero;
class PlayerController;
class TutorialController;

class TutorialStage : public foundation::AObject
{
    PLATFORM_COMPONENT(TutorialStage)
public:
    // Seconds between a stage's start and its first hint.
    static constexpr float DELAY = 0.5f;

    virtual std::string GetTag() const;
    virtual void Init(TutorialController* owner, std::function<void()> completed);
    // Runs the callback once and forgets it.
    virtual void Complete();

    // The hint, by a timed call.
    void ShowMessage();
    // The player dismissed the hint, or another message took the pop-up and went: the hint comes back.
    void OnMessageViewHidden(ui::UIMessageDialog* view);
    // Started and not yet completed.
    bool waiting() const { return static_cast<bool>(callback); }

    PLATFORM_METHODS(foundation::AObject, PLATFORM_METHOD(ShowMessage))

protected:
    // The stage's action arrived: the pending hint is cancelled, the pop-up hidden, the stage completed.
    void OnAction();
    virtual void Unsubscribe() {}
    // While the hint is up, it gives way to any screen that takes the HUD's place and comes back with the HUD: the
    // pop-up is kept out of sight without closing, so the hint neither counts as dismissed nor sounds again. After
    // every screen change of the frame.
    void LateUpdate() override;
    void OnDestroy() override;

    platform::Ref<TutorialController> controller;
    platform::NotCloned<std::function<void()>> callback;

private:
    void Show(ui::UIMessageDialog* view);
    void ReleaseView();
    // The pop-up shows this stage's hint (not another message that took it over).
    bool ShowsHint(const ui::UIMessageDialog& view) const;
    bool HudShown() const;

    platform::NotCloned<platform::Ref<ui::UIMessageDialog>> watchedView;
    std::string hintText;
};

// Waits for a path preview for the hero.
class TutorialSetPathStage final : public TutorialStage
{
    PLATFORM_COMPONENT(TutorialSetPathStage)
public:
    void Init(TutorialController* owner, std::function<void()> completed) override;
    void OnHeroPathSet(PlayerController* from, Hero* hero);

protected:
    void Unsubscribe() override;

private:
    platform::NotCloned<platform::Ref<PlayerController>> subscribed;
};

// Waits for a previewed path to be confirmed.
class TutorialConfirmPathStage final : public TutorialStage
{
    PLATFORM_COMPONENT(TutorialConfirmPathStage)
public:
    void Init(TutorialController* owner, std::function<void()> completed) override;
    void OnHeroPathConfirmed(PlayerController* from, Hero* hero);

protected:
    void Unsubscribe() override;

private:
    platform::NotCloned<platform::Ref<PlayerController>> subscribed;
};

// Waits for a map element to be inspected.
class TutorialInspectObjectStage final : public TutorialStage
{
    PLATFORM_COMPONENT(TutorialInspectObjectStage)
public:
    void Init(TutorialController* owner, std::function<void()> completed) override;
    void OnElementInspect(PlayerController* from, gamedata::InteractiveElement* element);

protected:
    void Unsubscribe() override;

private:
    platform::NotCloned<platform::Ref<PlayerController>> subscribed;
};

} // namespace adventure
