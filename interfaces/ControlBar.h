#pragma once

// The strip of eight command buttons at the right edge of the world display. It takes its width off the world
// camera's viewport, raises one event per button, and locks and unlocks all eight together, with an animation each
// way. What a button does is the player controller's business.

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/MeshEditor.h"
#include "platform/Event.h"
#include "platform/Render.h"
#include "ui/UIBackgroundEffect.h"
#include "ui/UIButton.h"
#include "ui/UIDetailsDialog.h"
#include "ui/UIResourcesBar.h"
#include "ui/UIScreen.h"
#include "ui/UITimeBar.h"

namespace interfaces {

class ControlBar : public ui::UIScreen, public ui::UIDetailsDialog::ControlBar
{
    PLATFORM_COMPONENT(ControlBar)
public:
    static constexpr int32_t HERO_BUTTON = 0;
    static constexpr int32_t FIND_BUTTON = 1;
    // The treasure map.
    static constexpr int32_t MAP_BUTTON = 2;
    static constexpr int32_t DIG_BUTTON = 3;
    static constexpr int32_t SETTINGS_BUTTON = 4;
    static constexpr int32_t MENU_BUTTON = 5;
    static constexpr int32_t WORLD_MAP_BUTTON = 6;
    static constexpr int32_t DATE_BUTTON = 7;
    static constexpr int32_t BUTTONS = 8;

    platform::Event<ControlBar*> onHeroButtonClicked;
    platform::Event<ControlBar*> onArtifactMapButtonClicked;
    platform::Event<ControlBar*> onDigButtonClicked;
    platform::Event<ControlBar*> onMenuButtonClicked;
    platform::Event<ControlBar*> onWorldMapButtonClicked;
    platform::Event<ControlBar*> onDateButtonClicked;
    platform::Event<ControlBar*> onFindButtonClicked;
    platform::Event<ControlBar*> onSettingsButtonClicked;

    // Moved left by half the bar's width at Init, so that the world's centre stays in the middle of what is seen.
    platform::Ref<platform::Node> gameScreenTransform;
    float size = 256.0f;
    // What the details bubble keeps clear of.
    float barWidth() const override { return size; }
    platform::Ref<ui::UIBackgroundEffect> backgroundEffect;
    platform::Ref<ui::UIButton> heroButton;
    platform::Ref<ui::UIButton> findButton;
    platform::Ref<ui::UIButton> artifactMapButton;
    platform::Ref<ui::UIButton> digButton;
    platform::Ref<ui::UIButton> settingsButton;
    platform::Ref<ui::UIButton> menuButton;
    platform::Ref<ui::UIButton> worldMapButton;
    platform::Ref<ui::UIButton> dateButton;
    // The height the background texture was drawn for: taller displays repeat it instead of stretching it.
    float backgroundOriginHeight = 640.0f;
    platform::Ref<foundation::PlaneEditor> backgroundEditor;
    std::shared_ptr<platform::Material> backgroundMaterial;
    platform::Ref<ui::UIResourcesBar> resourcesBar;
    platform::Ref<ui::UITimeBar> timeBar;

    template <class V> void fields(V& v)
    {
        v("size", size);
        v("backgroundEditor", backgroundEditor);
        v("heroButton", heroButton);
        v("findButton", findButton);
        v("artifactMapButton", artifactMapButton);
        v("digButton", digButton);
        v("settingsButton", settingsButton);
        v("menuButton", menuButton);
        v("worldMapButton", worldMapButton);
        v("dateButton", dateButton);
        v("resourcesBar", resourcesBar);
        v("timeBar", timeBar);
    }

    platform::Ref<ui::UIAnimation> enableAnimation;
    platform::Ref<ui::UIAnimation> disableAnimation;

    // Once, by the player controller after the scene has loaded: fits the bar and the world camera to the display.
    void Init();
    // Locking waits for the lock animation; unlocking is at once. Whatever order the animations end in, the buttons
    // end in the state of the latest call.
    void SetDisable(bool value);
    bool disable() const { return requestedDisable; }
    // -1 clears every mark. A marked button takes touches but raises no click.
    void SetSelectButton(int32_t buttonId);
    // By id; nullptr for an id outside 0..7.
    ui::UIButton* Button(int32_t buttonId) const;

protected:
    void Start() override;

private:
    std::array<platform::Ref<ui::UIButton>, BUTTONS> Buttons() const;
    void SetButtonsDisabled(bool value);
    void OnButton(ui::UIButton* button);

    bool requestedDisable = false;
};

} // namespace interfaces
