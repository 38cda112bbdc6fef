/*
 * Holds the text, layout and paging helpers that the screens call while filling themselves.
 * SetText is the way into wrapping: it looks for a TextBox beside the label and passes the text
 * through Wrap when there is one. FitBackground and PlaceGoldIcon read the label afterwards, so
 * they must be called once its text is written. The tag and page functions keep no state.
 */
#include "interfaces/ScreenConventions.h"

#include <algorithm>
#include <iterator>

#include "platform/Font.h"
#include "platform/Numbers.h"
#include "ui/UIPageIndicator.h"

namespace interfaces {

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
    ui::UIText* t = label.get();
    if (!t)
        return;
    const TextBox* box = t->node()->GetComponent<TextBox>();
    const platform::TextMesh* mesh = t->node()->GetComponent<platform::TextMesh>();
    // Wrapping needs a TextMesh to measure with and a positive width; otherwise the text goes in
    // unbroken.
    t->SetText(box && mesh && box->width > 0.0f ? Wrap(*mesh, text, box->width) : text);
}

std::string Wrap(const platform::TextMesh& mesh, const std::string& text, float width)
{
    const platform::Font& font = mesh.font() ? *mesh.font() : *platform::Font::Fallback();
    // A fontSize of 0 or less means the font's own size. With characterSize 1, fontSize 20 and a
    // font of size 40, the scale is 1 * 0.5 * 0.1 = 0.05.
    const float scale =
        mesh.characterSize * (mesh.fontSize > 0 ? static_cast<float>(mesh.fontSize) / font.size : 1.0f) * 0.1f;
    auto measure = [&](std::string_view piece) {
        float pen = 0.0f;
        for (char16_t unit : platform::Utf8ToUtf16(piece)) {
            const platform::Glyph* g = font.Find(static_cast<char32_t>(unit));
            // A character the font lacks still takes up room, 0.6 of the font's size, so that the
            // line is not measured too short.
            pen += g ? g->advance : font.size * 0.6f;
        }
        return pen * scale;
    };
    std::string out;
    size_t lineStart = 0;
    size_t i = 0;
    // Greedy: a word joins the current line if the line, a space and the word still fit. If five
    // characters fit, "aa bb cc" becomes "aa bb" and "cc". The bound includes text.size(), where
    // the last word is empty; i then passes the end and the loop stops.
    while (i <= text.size()) {
        size_t end = text.find_first_of(" \n", i);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view word(text.data() + i, end - i);
        // Made anew for each word, as appending to out may move its storage.
        const std::string_view line(out.data() + lineStart, out.size() - lineStart);
        if (line.empty())
            out += word;
        else if (measure(std::string(line) + " " + std::string(word)) <= width)
            out += " " + std::string(word);
        else {
            out += "\n";
            lineStart = out.size();
            out += word;
        }
        if (end < text.size() && text[end] == '\n') {
            out += "\n";
            lineStart = out.size();
        }
        i = end + 1;
    }
    return out;
}

void FitBackground(ui::UIElement* root, ui::UIText* text, foundation::MeshEditor* background, float border,
                   float minWidth, float maxWidth)
{
    if (!root || !text || !background)
        return;
    root->node()->SetLocalScale(platform::Vector3(1.0f));
    // minWidth must not exceed maxWidth, which std::clamp requires.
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
    at.x = text->localPosition().x - (iconOffset + charOffset * digits);
    icon->SetLocalPosition(at);
}

const char* AbilityTag(gamedata::Creature::Ability ability)
{
    // Indexed by the enum's value, so the order must follow the enum. A value outside the table, a
    // negative one included, reads as "NoAbility".
    static constexpr const char* kTags[] = {"NoAbility",       "RangedAttack",  "HiddenAttack", "LifeDrain",
                                            "MagicResistance", "SeaWolf",       "Retaliation",  "Regeneration",
                                            "HolyAttack",      "NoMeleePenalty"};
    const auto i = static_cast<size_t>(ability);
    return i < std::size(kTags) ? kTags[i] : kTags[0];
}

const char* MoraleTag(gamedata::Creature::Morale morale)
{
    static constexpr const char* kTags[] = {"Low", "Med", "High"};
    const auto i = static_cast<size_t>(morale);
    // A value outside the table falls back to the middle, "Med".
    return i < std::size(kTags) ? kTags[i] : kTags[1];
}

Pages Pages::Of(int32_t items, int32_t buttons)
{
    Pages p;
    // Rounds up: 13 items on 6 buttons give 18 / 6 = 3 pages, 12 give 17 / 6 = 2. An empty list or
    // no buttons keeps the default of one page, which also avoids dividing by zero.
    if (buttons > 0 && items > 0)
        p.count = std::max(1, (items + buttons - 1) / buttons);
    return p;
}

void Pages::ShowControls(int32_t page, ui::UIButton* left, ui::UIButton* right, ui::UIPageIndicator* indicator) const
{
    if (left)
        left->SetDisable(page == 0);
    // With a single page both tests hold for page 0, so both arrows are disabled.
    if (right)
        right->SetDisable(page >= count - 1);
    if (indicator) {
        indicator->SetElementsCount(indicatorCount());
        indicator->SetSelectedElement(page);
    }
}

} // namespace interfaces
