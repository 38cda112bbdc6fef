/*
 * Ties the control bar to the other screens and converts world positions into the HUD's local
 * space. Modal screens, registered in Awake, lock the bar while they are shown; the screens
 * registered in Start only bring the HUD back when they close. The conversions rely on the two
 * camera references taken in Start, and without either one the world coordinates are used
 * unprojected.
 */
#include "interfaces/HUD.h"

#include <cmath>

#include "interfaces/ScreenCalls.h"
#include "platform/Numbers.h"
#include "ui/UIManager.h"

namespace interfaces {

namespace {
// Passes through an integer, so the result has no fraction: 10.3 becomes 10.
float Whole(float value)
{
    return static_cast<float>(platform::RoundToEvenInt(value));
}
} // namespace

void HUD::Awake()
{
    UIScreen::Awake();
    // In this order, once.
    for (ui::UIScreen* s :
         {static_cast<ui::UIScreen*>(treasureScreen.get()), static_cast<ui::UIScreen*>(rewardScreen.get()),
          static_cast<ui::UIScreen*>(townScreen.get()), static_cast<ui::UIScreen*>(recruitScreen.get()),
          static_cast<ui::UIScreen*>(pointerScreen.get()), static_cast<ui::UIScreen*>(castleScreen.get()),
          static_cast<ui::UIScreen*>(questScreen.get()), static_cast<ui::UIScreen*>(promotionScreen.get()),
          static_cast<ui::UIScreen*>(confirmDialog.get()), static_cast<ui::UIScreen*>(messageDialog.get()),
          static_cast<ui::UIScreen*>(capitalScreen.get())})
        RegisterModalScreen(s);
}

void HUD::Start()
{
    // Keeps a repeated Start from adding the close handlers twice. The camera references below are
    // outside the guard and are taken afresh each time.
    if (!registered) {
        registered = true;
        for (ui::UIScreen* s :
             {static_cast<ui::UIScreen*>(heroScreen.get()), static_cast<ui::UIScreen*>(artifactMapScreen.get()),
              static_cast<ui::UIScreen*>(menuConfirmDialog.get()), static_cast<ui::UIScreen*>(worldMapScreen.get()),
              static_cast<ui::UIScreen*>(settingsScreen.get())})
            RegisterScreen(s);
    }
    gameCameraReference = platform::Camera::main();
    if (ui::UIManager* manager = ui::UIManager::current())
        uiCameraReference = manager->uiCamera;
}

void HUD::RegisterModalScreen(ui::UIScreen* screen)
{
    // A HUD may lack some of the screens; an unset one is skipped.
    if (!screen)
        return;
    screen->onShowed.Add(this, &HUD::OnModalShowed);
    screen->onClosed.Add(this, &HUD::OnModalClosed);
}

void HUD::RegisterScreen(ui::UIScreen* screen)
{
    if (screen)
        screen->onClosed.Add(this, &HUD::OnScreenClosed);
}

void HUD::OnModalShowed(ui::UIScreen*)
{
    if (ControlBar* bar = controlBar.get())
        bar->SetDisable(true);
}

void HUD::OnModalClosed(ui::UIScreen*)
{
    // Passes the HUD's own state instead of false: if SetDisable(true) was called before or during
    // the modal screen, the bar stays locked after it closes.
    if (ControlBar* bar = controlBar.get())
        bar->SetDisable(disabled);
    Show();
}

void HUD::OnScreenClosed(ui::UIScreen*)
{
    Show();
}

void HUD::Show()
{
    ScreenCalls::Note("HUD::Show");
    // No button has the id -1, so returning to the HUD removes the mark of the screen just left.
    if (ControlBar* bar = controlBar.get())
        bar->SetSelectButton(-1);
    UIScreen::Show();
}

void HUD::SetDisable(bool value)
{
    // Holds only what was asked for here; the modal handlers lock the bar without touching it,
    // which lets them restore it later.
    disabled = value;
    onElementsDisable.Raise(this, value);
    if (ControlBar* bar = controlBar.get())
        bar->SetDisable(value);
}

platform::Vector3 HUD::UIPoint(platform::Vector3 world) const
{
    platform::Camera* game = gameCameraReference.get();
    platform::Camera* ui = uiCameraReference.get();
    if (!game || !ui)
        return world;
    // Screen coordinates link the two cameras: the game camera projects the point, and the UI
    // camera maps the same spot into its own space.
    return ui->ScreenToWorldPoint(game->WorldToScreenPoint(world));
}

platform::Vector3 HUD::WorldToUIPoint(platform::Vector3 point) const
{
    const platform::Vector3 u = UIPoint(point);
    // Rounding comes before the change to local space, so an offset or scaled node can still give
    // fractions.
    return node()->InverseTransformPoint(platform::Vector3(Whole(u.x), Whole(u.y), 0.0f));
}

platform::Bounds HUD::WorldToUIBounds(const platform::Bounds& bounds) const
{
    ScreenCalls::Note("HUD::WorldToUIBounds");
    const platform::Vector3 c = UIPoint(bounds.center);
    // The far corner is the centre plus the whole size, not half of it.
    const platform::Vector3 e = UIPoint(bounds.center + bounds.size());
    platform::Bounds result;
    result.center = node()->InverseTransformPoint(platform::Vector3(Whole(c.x), Whole(c.y), 0.0f));
    // The far point lies a whole size away, so the distance is the full size and half of it the
    // extents: centre x 100 and far x 180 give 80, then 40. The absolute value keeps the extents
    // positive when an axis runs the other way. Unlike the centre, they are not passed through the
    // node's transform.
    result.extents = platform::Vector3(Whole(std::fabs(e.x - c.x)), Whole(std::fabs(e.y - c.y)), 0.0f) * 0.5f;
    return result;
}

} // namespace interfaces
