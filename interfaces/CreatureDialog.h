/*
 * Declares a screen that presents one squad and hands the outcome back through two callbacks. Show
 * writes the squad into the referenced widgets and stores the callbacks, which serve until the
 * next Show replaces them. The close button and a direct call both go through the overridden
 * Close.
 */
#pragma once

// The creature dialog over the hero sheet: a squad's picture, count, parameters and ability, with Dismiss.

#include <functional>

#include "gamedata/SquadInfo.h"
#include "ui/UIButton.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIParamField.h"
#include "ui/UIScreen.h"
#include "ui/UIText.h"

namespace interfaces {

// Keeps no reference to the squad: the widgets receive its values, so a later change to the squad
// needs another Show.
class CreatureDialog : public ui::UIScreen
{
    PLATFORM_COMPONENT(CreatureDialog)
public:
    using Callback = std::function<void(CreatureDialog*)>;

    platform::Ref<ui::UIButton> closeButton;
    platform::Ref<ui::UIButton> dismissButton;
    platform::Ref<ui::UICreaturePreview> creaturePreview;
    platform::Ref<ui::UIText> countText;
    platform::Ref<ui::UIText> titleText;
    // The titles of these five fields are set in Start, their values by each Show.
    platform::Ref<ui::UIParamField> hitpointsParam;
    platform::Ref<ui::UIParamField> damageParam;
    platform::Ref<ui::UIParamField> speedParam;
    platform::Ref<ui::UIParamField> moraleParam;
    platform::Ref<ui::UIParamField> feeParam;
    platform::Ref<ui::UIText> abilitiesText;
    // These three colours apply to the morale value only; the default also serves a morale outside
    // the range.
    platform::Color defaultColor = platform::Color::White();
    platform::Color positiveColor{0.0f, 1.0f, 0.0f, 1.0f};
    platform::Color negativeColor{1.0f, 0.0f, 0.0f, 1.0f};

    // The names are plain strings, so renaming a member does not change the name the visitor gets.
    template <class V> void fields(V& v)
    {
        v("closeButton", closeButton);
        v("dismissButton", dismissButton);
        v("creaturePreview", creaturePreview);
        v("countText", countText);
        v("titleText", titleText);
        v("hitpointsParam", hitpointsParam);
        v("damageParam", damageParam);
        v("speedParam", speedParam);
        v("moraleParam", moraleParam);
        v("feeParam", feeParam);
        v("abilitiesText", abilitiesText);
        v("defaultColor", defaultColor);
        v("positiveColor", positiveColor);
        v("negativeColor", negativeColor);
    }

    // Either callback may be empty, as each is tested before it runs.
    void Show(const gamedata::SquadInfo& info, Callback onCloseCallback, Callback onDismissCallback);
    // Runs the close callback, then reports the close. The back key takes the same path.
    void Close() override;

    using ui::UIScreen::Show;

protected:
    void Start() override;

private:
    void OnDismiss(ui::UIButton*);
    void OnClose(ui::UIButton*) { Close(); }

    // Stays stored after Close until the next Show, so each call of Close runs it.
    platform::NotCloned<Callback> onCloseCallback;
    platform::NotCloned<Callback> onDismissCallback;
};

} // namespace interfaces
