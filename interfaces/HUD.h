#pragma once

// The world scene's root screen. It holds every screen of the world map and the command bar, locks the bar while a
// modal screen is up, shows itself again whenever a screen it holds closes, and maps world positions into its own
// interface space. It holds no game rules: the player controller opens the screens and decides what they do.

#include <cstdint>

#include "interfaces/ConfirmDialog.h"
#include "interfaces/ControlBar.h"
#include "interfaces/HeroScreen.h"
#include "interfaces/MessageDialog.h"
#include "interfaces/PromotionScreen.h"
#include "interfaces/QuestScreen.h"
#include "interfaces/SettingsScreen.h"
#include "interfaces/TownScreen.h"
#include "interfaces/WorldMapScreen.h"
#include "platform/Event.h"
#include "platform/Maths.h"
#include "platform/Renderers.h"
#include "ui/UIDetailsDialog.h"
#include "ui/UIMessageDialog.h"
#include "ui/UIReportDialog.h"
#include "ui/UIScreen.h"

namespace interfaces {

class HUD : public ui::UIScreen
{
    PLATFORM_COMPONENT(HUD)
public:
    // Full screens: the bar stays usable while they are up.
    platform::Ref<HeroScreen> heroScreen;
    platform::Ref<ArtifactMapScreen> artifactMapScreen;
    platform::Ref<ConfirmDialog> menuConfirmDialog;
    platform::Ref<WorldMapScreen> worldMapScreen;
    platform::Ref<SettingsScreen> settingsScreen;
    // Modal screens: the bar is locked while they are up.
    platform::Ref<TreasureScreen> treasureScreen;
    platform::Ref<RewardScreen> rewardScreen;
    platform::Ref<TownScreen> townScreen;
    platform::Ref<RecruitScreen> recruitScreen;
    platform::Ref<PointerScreen> pointerScreen;
    platform::Ref<CastleScreen> castleScreen;
    platform::Ref<QuestScreen> questScreen;
    platform::Ref<PromotionScreen> promotionScreen;
    platform::Ref<ConfirmDialog> confirmDialog;
    platform::Ref<MessageDialog> messageDialog;
    platform::Ref<MessageDialog> capitalScreen;

    platform::Ref<ControlBar> controlBar;
    // The map elements' touch layer. The HUD cannot reach its flag from here: it raises onElementsDisable, which the
    // world scene forwards to the layer.
    platform::Ref<ui::UIElement> elementsController;
    platform::Event<HUD*, bool> onElementsDisable;
    platform::Ref<ui::UIReportDialog> reportView;
    platform::Ref<ui::UIDetailsDialog> detailsView;
    platform::Ref<ui::UIMessageDialog> messageView;

    // Clears the bar's mark, then shows the HUD's state.
    void Show() override;
    // Locks or unlocks map touches and the bar together. A modal screen that closes unlocks the bar only as far as
    // the latest value here allows, so a lock set before an attack or the final act holds through the dialogs.
    void SetDisable(bool value);
    bool disable() const { return disabled; }
    void RegisterModalScreen(ui::UIScreen* screen);
    void RegisterScreen(ui::UIScreen* screen);
    // To whole interface units before the HUD's own transform is applied.
    platform::Vector3 WorldToUIPoint(platform::Vector3 point) const;
    platform::Bounds WorldToUIBounds(const platform::Bounds& bounds) const;

    platform::Camera* gameCamera() const { return gameCameraReference.get(); }
    platform::Camera* uiCamera() const { return uiCameraReference.get(); }

protected:
    bool handleEscapeButton() override { return false; }
    void Awake() override;
    void Start() override;

private:
    void OnModalShowed(ui::UIScreen*);
    void OnModalClosed(ui::UIScreen*);
    void OnScreenClosed(ui::UIScreen*);
    platform::Vector3 UIPoint(platform::Vector3 world) const;

    platform::Ref<platform::Camera> gameCameraReference;
    platform::Ref<platform::Camera> uiCameraReference;
    bool disabled = false;
    bool registered = false;
};

} // namespace interfaces
