/*
 * Waits for one player action per stage and shows a hint until it happens. A stage's Init
 * subscribes to its player event and schedules ShowMessage after a delay; the event leads to
 * OnAction, which takes the hint down and runs the completion callback. While the hint is up, the
 * stage brings it back when it is dismissed and hides it whenever the HUD is covered.
 */
#include "adventure/TutorialStage.h"

#include "adventure/PlayerController.h"
#include "adventure/TutorialController.h"
#include "foundation/Localizator.h"
#include "platform/Node.h"

namespace adventure {

std::string TutorialStage::GetTag() const
{
    return node() ? node()->name() : std::string();
}

void TutorialStage::Init(TutorialController* owner, std::function<void()> completed)
{
    controller = owner;
    callback = std::move(completed);
}

// The callback is moved out before it runs, so it runs at most once per Init, even if Complete is
// called again from inside it.
void TutorialStage::Complete()
{
    std::function<void()> run = std::move(callback);
    callback = nullptr;
    if (run)
        run();
}

void TutorialStage::ShowMessage()
{
    TutorialController* owner = controller.get();
    ui::UIMessageDialog* view = owner ? owner->messageView() : nullptr;
    if (!view)
        return;
    // Drops an earlier watch first, so the hidden event never holds this handler twice.
    ReleaseView();
    view->onHidden.Add(this, &TutorialStage::OnMessageViewHidden);
    watchedView = view;
    Show(view);
}

// Dismissing the pop-up doesn't end the stage: the hint returns, sound included, until the awaited
// action is done.
void TutorialStage::OnMessageViewHidden(ui::UIMessageDialog* view)
{
    if (view)
        Show(view);
}

void TutorialStage::Show(ui::UIMessageDialog* view)
{
    // The text is kept because ShowsHint compares the pop-up's text with it to tell this hint from
    // another message.
    hintText = foundation::Localizator::GetTextByTag(GetTag());
    view->Show(hintText, false);
    if (TutorialController* owner = controller.get())
        owner->PlaySound(foundation::SoundManager::SoundClip::Notification);
}

void TutorialStage::ReleaseView()
{
    if (ui::UIMessageDialog* view = watchedView.get()) {
        view->onHidden.Remove(this, &TutorialStage::OnMessageViewHidden);
        // LateUpdate may have hidden the pop-up along with the HUD. It is made visible again here,
        // or later messages from others would stay unseen.
        if (!view->show())
            view->SetShow(true);
    }
    watchedView = nullptr;
}

bool TutorialStage::ShowsHint(const ui::UIMessageDialog& view) const
{
    ui::UIText* text = view.textView.get();
    return !view.hidden && text && text->text() == hintText;
}

// Without a HUD the answer is true, so nothing suppresses the hint.
bool TutorialStage::HudShown() const
{
    TutorialController* owner = controller.get();
    interfaces::HUD* hud = owner ? owner->hud.get() : nullptr;
    return !hud || hud->show();
}

void TutorialStage::LateUpdate()
{
    ui::UIMessageDialog* view = watchedView.get();
    if (!view)
        return;
    // Only this stage's hint follows the HUD. With the HUD covered, the hint gives false and is
    // hidden, while another message in the same pop-up gives true and stays visible.
    const bool wanted = !ShowsHint(*view) || HudShown();
    if (view->show() != wanted)
        view->SetShow(wanted);
}

void TutorialStage::OnAction()
{
    // The action may come before the delay is over; the pending hint would then appear for a stage
    // already finished.
    CancelInvoke("ShowMessage");
    Unsubscribe();
    // Unsubscribed first, or hiding the pop-up would bring the hint straight back.
    ReleaseView();
    TutorialController* owner = controller.get();
    if (ui::UIMessageDialog* view = owner ? owner->messageView() : nullptr)
        view->Hide();
    // Runs last, because the callback may start the next stage, which must find the pop-up
    // released and hidden.
    Complete();
}

void TutorialStage::OnDestroy()
{
    Unsubscribe();
    ReleaseView();
}

void TutorialSetPathStage::Init(TutorialController* owner, std::function<void()> completed)
{
    TutorialStage::Init(owner, std::move(completed));
    // A repeated Init drops the old subscription, so one path set by the player doesn't call
    // OnAction twice.
    Unsubscribe();
    if (PlayerController* player = owner ? owner->playerController.get() : nullptr) {
        player->onHeroPathSet.Add(this, &TutorialSetPathStage::OnHeroPathSet);
        subscribed = player;
    }
    Invoke("ShowMessage", DELAY);
}

void TutorialSetPathStage::OnHeroPathSet(PlayerController*, Hero*)
{
    OnAction();
}

void TutorialSetPathStage::Unsubscribe()
{
    // The player controller may be gone by now, so the handler is removed only if the reference
    // still holds. Calling this again does nothing.
    if (PlayerController* player = subscribed.get())
        player->onHeroPathSet.Remove(this, &TutorialSetPathStage::OnHeroPathSet);
    subscribed = nullptr;
}

void TutorialConfirmPathStage::Init(TutorialController* owner, std::function<void()> completed)
{
    TutorialStage::Init(owner, std::move(completed));
    Unsubscribe();
    if (PlayerController* player = owner ? owner->playerController.get() : nullptr) {
        player->onHeroPathConfirmed.Add(this, &TutorialConfirmPathStage::OnHeroPathConfirmed);
        subscribed = player;
    }
    Invoke("ShowMessage", DELAY);
}

void TutorialConfirmPathStage::OnHeroPathConfirmed(PlayerController*, Hero*)
{
    OnAction();
}

void TutorialConfirmPathStage::Unsubscribe()
{
    if (PlayerController* player = subscribed.get())
        player->onHeroPathConfirmed.Remove(this, &TutorialConfirmPathStage::OnHeroPathConfirmed);
    subscribed = nullptr;
}

void TutorialInspectObjectStage::Init(TutorialController* owner, std::function<void()> completed)
{
    TutorialStage::Init(owner, std::move(completed));
    Unsubscribe();
    if (PlayerController* player = owner ? owner->playerController.get() : nullptr) {
        player->onElementInspect.Add(this, &TutorialInspectObjectStage::OnElementInspect);
        subscribed = player;
    }
    Invoke("ShowMessage", DELAY);
}

void TutorialInspectObjectStage::OnElementInspect(PlayerController*, gamedata::InteractiveElement*)
{
    OnAction();
}

void TutorialInspectObjectStage::Unsubscribe()
{
    if (PlayerController* player = subscribed.get())
        player->onElementInspect.Remove(this, &TutorialInspectObjectStage::OnElementInspect);
    subscribed = nullptr;
}

} // namespace adventure
