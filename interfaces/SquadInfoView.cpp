/*
 * Fills and places the bubble that describes one squad. Show writes the squad's values, coloured
 * against its creature's own, picks one of two layouts by whether the creature has an ability, and
 * then turns the squad's world position into interface coordinates for SetLocation. The layout has
 * to be chosen before the placing, since both the background and the offset from the squad are
 * taken from its size. The cameras used for the conversion are looked up once, in Start.
 */
#include "interfaces/SquadInfoView.h"

#include <algorithm>

#include "interfaces/ScreenConventions.h"
#include "platform/Numbers.h"
#include "ui/UIManager.h"

namespace interfaces {

using gamedata::Creature;

void SquadInfoView::Start()
{
    UIInfoView::Start();
    gameCamera = platform::Camera::main();
    if (ui::UIManager* manager = ui::UIManager::current())
        uiCamera = manager->uiCamera;
    if (ui::UIParamField* f = hitpointsParam.get())
        f->SetTitle(ParamTitle(Localizator::GetTextByTag("Hitpoints")));
    if (ui::UIParamField* f = damageParam.get())
        f->SetTitle(ParamTitle(Localizator::GetTextByTag("Damage")));
    if (ui::UIParamField* f = speedParam.get())
        f->SetTitle(ParamTitle(Localizator::GetTextByTag("Speed")));
    if (ui::UIParamField* f = moraleParam.get())
        f->SetTitle(ParamTitle(Localizator::GetTextByTag("Morale")));
}

void SquadInfoView::Show(const Squad& squad)
{
    const Creature* c = squad.creature;
    // Without a creature there is nothing to compare with: the bubble keeps its contents and is
    // not opened.
    if (!c)
        return;
    SetText(titleText, Text(c->tag()));
    if (ui::UIParamField* f = hitpointsParam.get()) {
        const int32_t full = static_cast<int32_t>(c->hitpoins);
        // A wounded top creature shows what is left and the full value in the negative colour. The
        // fraction is cut off but at least 1 is shown, so 7.8 of 10 reads 7\10 and 0.4 of 10 reads
        // 1\10, not 0\10.
        if (squad.health < c->hitpoins) {
            const int32_t left = std::max(1, static_cast<int32_t>(squad.health));
            f->SetValue(platform::Format("{0}\\{1}", {left, full}), negativeColor);
        } else {
            f->SetValue(platform::FormatInt(full), defaultColor);
        }
    }
    if (ui::UIParamField* f = damageParam.get()) {
        // The colour compares the middle of the squad's range with the middle of the creature's
        // range at Med morale: 3 to 6 gives 4.5, which against a base of 4 is positive. It uses
        // the unrounded values, so a colour can appear even where the printed numbers look the
        // same as the base ones.
        const float lo = c->GetMinDamage(squad.morale, squad.attack);
        const float hi = c->GetMaxDamage(squad.morale, squad.attack);
        const float mid = (lo + hi) / 2.0f;
        const float base = (c->GetMinDamage(Creature::Morale::Med) + c->GetMaxDamage(Creature::Morale::Med)) / 2.0f;
        const platform::Color color = mid < base ? negativeColor : (mid > base ? positiveColor : defaultColor);
        f->SetValue(platform::Format("{0}-{1}", {platform::RoundToEvenInt(lo), platform::RoundToEvenInt(hi)}), color);
    }
    if (ui::UIParamField* f = speedParam.get()) {
        const platform::Color color =
            squad.speed < c->speed ? negativeColor : (squad.speed > c->speed ? positiveColor : defaultColor);
        f->SetValue(platform::FormatInt(squad.speed), color);
    }
    if (ui::UIParamField* f = moraleParam.get()) {
        const platform::Color color = squad.morale == Creature::Morale::High  ? positiveColor
                                      : squad.morale == Creature::Morale::Low ? negativeColor
                                                                              : defaultColor;
        f->SetValue(Text(MoraleTag(squad.morale)), color);
    }
    const bool ability = c->ability != Creature::Ability::NoAbility;
    SetLayout(ability ? 1 : 0);
    if (ui::UIIndicator* a = abilityView.get())
        a->SetState(ability ? ABILITY_TYPE : NO_ABILITY_TYPE);
    // The short text has a tag of its own, the ability's tag with "Short" added. Without an
    // ability the text keeps its last value and the indicator's state tells the two cases apart.
    if (ability)
        SetText(abilitiesText, Text(platform::Format("{0}Short", {AbilityTag(c->ability)})));
    SetLocation(WorldToUIPoint(squad.position));
    UIInfoView::Show();
}

platform::Vector2 SquadInfoView::backgroundSize() const
{
    const Layout& l = layouts[static_cast<size_t>(layout)];
    return platform::Vector2(l.width, l.height);
}

void SquadInfoView::SetLayout(int32_t value)
{
    // A value other than 0 or 1 falls back to 0. This keeps the index inside the two-element
    // array, which backgroundSize relies on without a check.
    layout = value < 0 || value > 1 ? 0 : value;
    const Layout& l = layouts[static_cast<size_t>(layout)];
    if (foundation::PlaneNineEditor* editor = backgroundEditor.get())
        editor->SetSize(backgroundSize());
    if (ui::UIElement* e = headerView.get())
        e->SetLocalPosition(l.headerPosition);
    if (ui::UIElement* e = paramsView.get())
        e->SetLocalPosition(l.paramsPosition);
    if (ui::UIElement* e = abilityView.get())
        e->SetLocalPosition(l.abilityPosition);
}

platform::Vector3 SquadInfoView::WorldToUIPoint(platform::Vector3 point) const
{
    platform::Camera* game = gameCamera.get();
    platform::Camera* ui = uiCamera.get();
    // With either camera missing the world point is returned as it came, neither converted nor
    // rounded.
    if (!game || !ui)
        return point;
    // The screen is the common ground of the two cameras: the game camera projects the point onto
    // it and the interface camera takes it back into its own space. Halves round to the even
    // number, so 10.5 becomes 10.
    const platform::Vector3 u = ui->ScreenToWorldPoint(game->WorldToScreenPoint(point));
    return platform::Vector3(static_cast<float>(platform::RoundToEvenInt(u.x)),
                             static_cast<float>(platform::RoundToEvenInt(u.y)), 0.0f);
}

void SquadInfoView::SetLocation(platform::Vector3 p)
{
    const platform::Vector2 size = backgroundSize();
    ui::UIElement* bubble = view.get();
    if (!bubble)
        return;
    bubble->SetScale(platform::Vector3(1.0f));
    float x = 0.0f, pointerX = 0.0f, pointerScaleY = 1.0f;
    // A squad right of the middle gets the bubble on its left, any other on its right. With a
    // width of 240 and offset.x of 20, a squad at 300 puts the bubble's centre at 300 - 140 = 160.
    if (p.x > 0.0f) {
        x = p.x - (size.x / 2.0f + offset.x);
        pointerX = x + pointerOffset.x;
        pointerScaleY = -1.0f;
    } else {
        x = p.x + (size.x / 2.0f + offset.x);
        pointerX = x - pointerOffset.x;
    }
    float y = 0.0f, pointerY = 0.0f;
    // The centre is moved a quarter of the height towards the middle: with a height of 160, a
    // squad at 100 gives 60 and one at -100 gives -60. The pointer is measured from the squad
    // itself, not from the bubble.
    if (p.y > 0.0f) {
        y = p.y - size.y / 4.0f;
        pointerY = p.y - offset.y;
    } else {
        y = p.y + size.y / 4.0f;
        pointerY = p.y + offset.y;
    }
    bubble->SetLocalPosition(platform::Vector3(x, y, 0.0f));
    if (ui::UIElement* pointer = pointerView.get()) {
        pointer->SetPosition(platform::Vector3(pointerX, pointerY, bubble->position().z));
        // Mirrored across x by the vertical side and across y by the horizontal one.
        pointer->SetScale(platform::Vector3(pointerY > y ? 1.0f : -1.0f, pointerScaleY, 1.0f));
    }
}

} // namespace interfaces
