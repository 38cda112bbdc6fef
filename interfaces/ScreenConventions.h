#pragma once

// The rules every screen shares: localised captions and parameter titles, the background fitted to a text, the gold
// icon placed left of its number, and the pages of a list shown a page of buttons at a time.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Localizator.h"
#include "foundation/MeshEditor.h"
#include "gamedata/Creature.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TextMesh.h"
#include "ui/UIButton.h"
#include "ui/UIElement.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

namespace ui {
class UIPageIndicator;
}

namespace interfaces {

// Fixed tags are looked up where they are written, through Localizator::GetTextByTag with the literal, so that the
// table's test finds each of them in the code.
using foundation::Localizator;

// The localised text of a tag the code composes or is given.
std::string Text(std::string_view tag);
// "{0}:" with a localised word: the title of a parameter row.
std::string ParamTitle(const std::string& text);
// The button's caption; nothing for an empty reference.
void Caption(const platform::Ref<ui::UIButton>& button, const std::string& text);
// Writes the label; a label with a TextBox on its node is first broken into lines at spaces to fit the box's width.
void SetText(const platform::Ref<ui::UIText>& label, const std::string& text);

// The width a label's text may take before it wraps. Texts that come from the table are laid out here, so that a
// translation of any length stays inside its frame.
class TextBox : public platform::Component
{
    PLATFORM_COMPONENT(TextBox)
public:
    float width = 0.0f;
};

// text broken at spaces (and kept at its own line breaks) into lines no wider than width as mesh draws them; a word
// wider than width stands on a line of its own.
std::string Wrap(const platform::TextMesh& mesh, const std::string& text, float width);

// The value names, which double as localisation tags.
const char* AbilityTag(gamedata::Creature::Ability ability);
const char* MoraleTag(gamedata::Creature::Morale morale);

// Sets root's scale to 1, measures text and gives background the width clamp(text width + border, min, max),
// keeping its height. Nothing with an empty reference.
void FitBackground(ui::UIElement* root, ui::UIText* text, foundation::MeshEditor* background, float border,
                   float minWidth, float maxWidth);

// The gold icon stands left of its number: x = the text's local x - (iconOffset + charOffset x digits), its own y
// and z kept.
void PlaceGoldIcon(ui::UIElement* icon, ui::UIText* text, float iconOffset, float charOffset);

// A list of count items shown buttons at a time.
struct Pages
{
    int32_t count = 1;
    // max(1, ceil(items / buttons)).
    static Pages Of(int32_t items, int32_t buttons);
    int32_t Clamp(int32_t page) const { return page < 0 ? 0 : (page >= count ? count - 1 : page); }
    // What the page indicator is given: 0, so that it hides, below two pages.
    int32_t indicatorCount() const { return count < 2 ? 0 : count; }
    // The arrows and the dots for page (a clamped one): no left arrow on the first, no right on the last. Absent
    // controls are passed over.
    void ShowControls(int32_t page, ui::UIButton* left, ui::UIButton* right, ui::UIPageIndicator* indicator) const;
};

} // namespace interfaces
