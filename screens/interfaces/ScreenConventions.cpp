/*
 * Small helpers shared by the screens for localised text, captions, layout and paging. The ones
 * that take widgets do nothing when a widget is missing, so a screen may leave some unassigned.
 */
#include "screens/interfaces/ScreenConventions.h"

#include <algorithm>

#include "platform/Numbers.h"

namespace screens {

std::string Text(std::string_view tag)
{
    return foundation::Localizator::GetTextByTag(tag);
}

std::string ParamTitle(const std::string& text)
{
    return platform::Format("{0}:", {text});
}

void Caption(const platform::Ref<ui::UIButton>& button, const std::string& text)
{
    if (ui::UIButton* b = button.get(); b && b->view)
        b->view->SetParams(text);
}

void SetText(const platform::Ref<ui::UIText>& label, const std::string& text)
{
    if (ui::UIText* t = label.get())
        t->SetText(text);
}

void FitBackground(ui::UIElement* root, ui::UIText* text, foundation::MeshEditor* background, float border,
                   float minWidth, float maxWidth)
{
    if (!root || !text || !background)
        return;
    root->node()->SetLocalScale(platform::Vector3(1.0f));
    // Only the width follows the text; the height stays. A text 200 wide with a border of 40 gives
    // 240, cut to 220 if that is maxWidth. minWidth must not exceed maxWidth.
    const float width = std::clamp(text->GetTextArea().x + border, minWidth, maxWidth);
    background->SetSize(platform::Vector2(width, background->size().y));
}

void PlaceGoldIcon(ui::UIElement* icon, ui::UIText* text, float iconOffset, float charOffset)
{
    if (!icon || !text)
        return;
    // The number is plain ASCII digits, so its length in bytes is its length in characters.
    const auto digits = static_cast<float>(text->text().size());
    platform::Vector3 at = icon->localPosition();
    // Each digit pushes the icon further left: text at 100, offsets 20 and 8 and the number 1500
    // give 100 - (20 + 32) = 48.
    at.x = text->localPosition().x - (iconOffset + charOffset * digits);
    icon->SetLocalPosition(at);
}

Pages Pages::Of(int32_t items, int32_t buttons)
{
    Pages p;
    // Rounds up, so a partly filled page counts: 11 items on 5 buttons give 15 / 5 = 3 pages.
    if (buttons > 0 && items > 0)
        p.count = std::max(1, (items + buttons - 1) / buttons);
    return p;
}

} // namespace screens
