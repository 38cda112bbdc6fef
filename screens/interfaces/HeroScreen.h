#pragma once

// The hero sheet, a full screen of the world HUD, and its creature dialog. The sheet changes no data: the player's
// drags and dismissals go back through its four callbacks, and the player controller refreshes what changed.

#include <cstdint>
#include <functional>
#include <memory>

#include "gamedata/Artifact.h"
#include "gamedata/PlayerDataProvider.h"
#include "gamedata/SquadInfo.h"
#include "ui/UIButton.h"
#include "ui/UIScreen.h"

namespace screens {

class CreatureDialog : public ui::UIScreen
{
    PLATFORM_COMPONENT(CreatureDialog)
public:
    using Callback = std::function<void(CreatureDialog*)>;

    platform::Ref<ui::UIButton> closeButton;
    platform::Ref<ui::UIButton> dismissButton;

    void Show(const gamedata::SquadInfo& info, Callback onCloseCallback, Callback onDismissCallback);
    // Runs the close callback, then reports the close. The back key takes the same path.
    void Close() override;

    using ui::UIScreen::Show;

protected:
    void Start() override;

private:
    void OnDismiss(ui::UIButton*);
    void OnClose(ui::UIButton*) { Close(); }

    platform::NotCloned<Callback> onCloseCallback;
    platform::NotCloned<Callback> onDismissCallback;
};

class HeroScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(HeroScreen)
public:
    using UnitsCallback = std::function<void(HeroScreen*, int32_t fromSlot, int32_t toSlot)>;
    using EquipCallback = std::function<void(HeroScreen*, std::shared_ptr<const gamedata::Artifact>, int32_t slot)>;
    using SlotCallback = std::function<void(HeroScreen*, int32_t slot)>;

    platform::Ref<ui::UIButton> closeButton;
    platform::Ref<CreatureDialog> creatureDialog;

    void Show(gamedata::PlayerDataProvider* dataProvider, UnitsCallback onUnitsSwitchedCallback,
              EquipCallback onArtifactEquippedCallback, SlotCallback onArtifactUnequippedCallback,
              SlotCallback onUnitDismissedCallback);

    gamedata::PlayerDataProvider* dataProvider() const { return provider.get(); }

    using ui::UIScreen::Show;

protected:
    // While the creature dialog is up one press closes only the dialog.
    bool handleEscapeButton() override;
    void Start() override;

private:
    void OnClose(ui::UIButton*) { Close(); }

    platform::Ref<gamedata::PlayerDataProvider> provider;
    // The squad callback's field keeps the design's name; the Show parameter is named for the swap it reports.
    platform::NotCloned<UnitsCallback> onUnitsReplacedCallback;
    platform::NotCloned<EquipCallback> onArtifactEquippedCallback;
    platform::NotCloned<SlotCallback> onArtifactUnequippedCallback;
    platform::NotCloned<SlotCallback> onUnitDismissedCallback;
};

} // namespace screens
