/*
 * Fills the dialog from a SquadInfo, shows it, and reports close and dismiss through the callbacks
 * of the latest Show. Start wires the buttons and sets the captions that do not depend on the
 * squad; Show writes the values that do.
 */
#include "interfaces/CreatureDialog.h"

#include <iterator>
#include <utility>

#include "interfaces/ScreenConventions.h"
#include "platform/Numbers.h"

namespace interfaces {

using platform::Color;

void CreatureDialog::Start()
{
    if (ui::UIButton* b = closeButton.get())
        b->onClicked.Add(this, &CreatureDialog::OnClose);
    if (ui::UIButton* b = dismissButton.get())
        b->onClicked.Add(this, &CreatureDialog::OnDismiss);
    // Points at the members instead of copying them, so one loop can title all five fields.
    const std::pair<const platform::Ref<ui::UIParamField>*, std::string> titles[] = {
        {&hitpointsParam, Localizator::GetTextByTag("Hitpoints")},
        {&damageParam, Localizator::GetTextByTag("Damage")},
        {&speedParam, Localizator::GetTextByTag("Speed")},
        {&moraleParam, Localizator::GetTextByTag("Morale")},
        {&feeParam, Localizator::GetTextByTag("Fee")}};
    for (const auto& [field, text] : titles)
        if (ui::UIParamField* f = field->get())
            f->SetTitle(ParamTitle(text));
    Caption(dismissButton, Localizator::GetTextByTag("Dismiss"));
}

void CreatureDialog::Show(const gamedata::SquadInfo& info, Callback onClose, Callback onDismiss)
{
    // Both callbacks are replaced before the dialog appears, so a click from then on reports to
    // the new caller.
    onCloseCallback = std::move(onClose);
    onDismissCallback = std::move(onDismiss);
    SetText(titleText, Text(info.tag));
    if (ui::UICreaturePreview* p = creaturePreview.get())
        p->SetElement(static_cast<int32_t>(info.kind));
    SetText(countText, platform::FormatInt(info.amount));
    if (ui::UIParamField* f = hitpointsParam.get())
        f->SetValue(platform::FormatInt(info.hitpoints));
    if (ui::UIParamField* f = damageParam.get())
        f->SetValue(platform::Format("{0}-{1}", {info.minDamage, info.maxDamage}));
    if (ui::UIParamField* f = speedParam.get())
        f->SetValue(platform::FormatInt(info.speed));
    if (ui::UIParamField* f = moraleParam.get()) {
        // Indexed by the morale value: 0 takes the negative colour, 1 the default, 2 the positive.
        // A value of 3, or a negative one turned huge by the cast, fails the bound check and gets
        // the default colour.
        const Color colors[] = {negativeColor, defaultColor, positiveColor};
        const auto m = static_cast<size_t>(info.morale);
        f->SetValue(Text(MoraleTag(info.morale)), m < std::size(colors) ? colors[m] : defaultColor);
    }
    if (ui::UIParamField* f = feeParam.get())
        f->SetValue(platform::FormatInt(info.fee));
    SetText(abilitiesText, Text(AbilityTag(info.ability)));
    if (ui::UIButton* b = dismissButton.get())
        b->SetDisable(!info.dismissible);
    Show();
}

void CreatureDialog::Close()
{
    // A copy runs, so the callback can replace the stored one without destroying the function
    // being executed.
    if (Callback run = static_cast<const Callback&>(onCloseCallback))
        run(this);
    // Qualified on purpose: a plain Close() would call this override again without end.
    UIScreen::Close();
}

void CreatureDialog::OnDismiss(ui::UIButton*)
{
    // Nothing is closed here; the callback receives the dialog and can do that itself.
    if (Callback run = static_cast<const Callback&>(onDismissCallback))
        run(this);
}

} // namespace interfaces
