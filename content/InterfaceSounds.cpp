/*
 * Gathers the interface elements found under a root into one sound binder, grouped by kind, each
 * group with its own clips. The binder sits on a child node kept inactive while the groups are
 * filled, then switched on. Screens pass through a filter that leaves out the standing bars and
 * loading screens; the other kinds are taken whole.
 */
#include "content/InterfaceSounds.h"

#include <string>
#include <vector>

#include "interfaces/ControlBar.h"
#include "interfaces/HUD.h"
#include "interfaces/LoadingScreen.h"
#include "interfaces/PlayerBattleScreen.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "ui/UIButton.h"
#include "ui/UIDraggablePanel.h"
#include "ui/UIInfoView.h"
#include "ui/UIScreen.h"
#include "ui/UISlider.h"
#include "ui/UITabButton.h"

namespace content {

namespace {

// Loads a clip by its short name, so "tab_click" is read from "sounds/ui/tab_click". One that is
// not found is logged and returned as null, and the binding carries on with the other sounds.
ui::UISoundManager::Clip Clip(const std::string& name)
{
    auto clip = platform::Resources::LoadClip("sounds/ui/" + name);
    if (!clip)
        platform::Log("Resources: the interface sound sounds/ui/" + name + " is missing");
    return clip;
}

// Tests the real type at run time, so classes derived from these are left out as well. A new
// screen that should stay silent has to be added here.
bool StandsThroughTheScene(ui::UIScreen* screen)
{
    return dynamic_cast<interfaces::HUD*>(screen) || dynamic_cast<interfaces::ControlBar*>(screen) ||
           dynamic_cast<interfaces::BattleScreen*>(screen) || dynamic_cast<interfaces::PlayerBattleScreen*>(screen) ||
           dynamic_cast<interfaces::LoadingScreen*>(screen);
}

// Appends every T under the root to the list. The true argument takes in inactive nodes, which
// matters because the menu calls this while its whole interface root is still switched off.
template <class T> void List(platform::Node* root, std::vector<platform::Ref<T>>& into)
{
    for (T* element : root->GetComponentsInChildren<T>(true))
        into.emplace_back(element);
}

} // namespace

ui::UISoundManager* AddInterfaceSounds(platform::Node* root)
{
    if (!root)
        return nullptr;
    // The binder subscribes once, as it wakes: its lists are filled first, even under a live root.
    platform::Node* node = platform::Node::Create("Interface Sounds", root);
    node->SetActive(false);
    auto* sounds = node->AddComponent<ui::UISoundManager>();

    // Group name, an empty list to fill, then the clips for appearing and disappearing.
    ui::UISoundManager::ScreensMap screens{"Screens", {}, Clip("screen_appear"), Clip("screen_disappear")};
    // Screens need their own loop instead of List, since each one is tested before it is added.
    for (ui::UIScreen* screen : root->GetComponentsInChildren<ui::UIScreen>(true))
        if (!StandsThroughTheScene(screen))
            screens.screens.emplace_back(screen);
    // The group is moved into the binder, so it has to be complete by now; additions to the local
    // afterwards would not reach it.
    sounds->screensMaps.push_back(std::move(screens));

    ui::UISoundManager::ViewsMap views{"Views", {}, Clip("view_appear"), Clip("view_disappear")};
    List(root, views.views);
    sounds->viewsMaps.push_back(std::move(views));

    ui::UISoundManager::TabsMap tabs{"Tabs", {}, Clip("tab_click")};
    List(root, tabs.tabs);
    sounds->tabsMaps.push_back(std::move(tabs));

    ui::UISoundManager::ButtonsMap buttons{"Buttons", {}, Clip("button_focus")};
    List(root, buttons.buttons);
    sounds->buttonsMaps.push_back(std::move(buttons));

    ui::UISoundManager::PanelsMap panels{"Slots", {}, Clip("slot_focus")};
    List(root, panels.panels);
    sounds->panelsMaps.push_back(std::move(panels));

    ui::UISoundManager::SlidersMap sliders{"Sliders", {}, Clip("slider_click")};
    List(root, sliders.sliders);
    sounds->slidersMaps.push_back(std::move(sliders));
    // Under an inactive root this does not wake the binder yet; it wakes once the root itself is
    // switched on, as the menu does right after this call.
    node->SetActive(true);
    return sounds;
}

} // namespace content
