/*
 * Builds each small widget by hand from nodes, labels and views, drives it through its setters and
 * compares visibility, text, colour and position with worked-out values. Several tests run the
 * same calls in both orders, filling a widget while it is hidden and showing it afterwards,
 * because content and visibility are set separately and must combine the same way. The helpers in
 * the fixture class wire up the composite widgets, since parts such as rows, dots and pictures are
 * public fields that have to be filled before the first setter call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Renderers.h"
#include "tests/ui/WidgetsFixture.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIDynamicBackground.h"
#include "ui/UILabelsBar.h"
#include "ui/UIPageIndicator.h"
#include "ui/UIParamFieldsBar.h"
#include "ui/UIPointerLabel.h"
#include "ui/UIResourcesBar.h"
#include "ui/UIUnitSlotButtonView.h"
#include "ui/UIUnitSlotView.h"

using namespace ui;
using namespace ui_test;
using platform::Color;

namespace {

// Differs from the white of the other records, so a colour that lands on the wrong label shows up.
const Color kRed{1, 0, 0, 1};

class SmallWidgetsTest : public WidgetTest
{
protected:
    // Both labels hang under the field's own node and carry its name as a prefix. The parent may
    // be null, which makes a field that stands alone.
    UIParamField* MakeField(const std::string& name, Node* parent)
    {
        auto* field = Make<UIParamField>(name, parent);
        field->titleLabel = MakeText(name + "Title", field->node());
        field->valueLabel = MakeText(name + "Value", field->node());
        return field;
    }
    // Dots whose two states are elements of their own.
    UIPageIndicator* MakeDots(int count)
    {
        auto* indicator = Make<UIPageIndicator>("pages");
        // The step from one dot to the next; the x positions expected by the centring test are
        // multiples of half this step.
        indicator->elementOffset = Vector3(10.0f, 0.0f, 0.0f);
        for (int i = 0; i < count; ++i) {
            auto* dot = Make<UIIndicator>("dot" + std::to_string(i), indicator->node());
            // The order matters: index 0 is the look of an unselected dot and index 1 that of the
            // selected one, and the selection test reads them by these indices.
            dot->states = {Make<UIElement>("normal", dot->node()), Make<UIElement>("selected", dot->node())};
            indicator->elements.emplace_back(dot);
        }
        return indicator;
    }
    // One picture per kind, each a node with a faded renderer and a movable child.
    UICreaturePreview* MakePreview(int kinds)
    {
        auto* preview = Make<UICreaturePreview>("preview");
        for (int i = 0; i < kinds; ++i) {
            Node* picture = Node::Create("kind" + std::to_string(i), preview->node());
            // The renderer sits on the picture's fixed node and not on the child that is dragged,
            // so the faded copy stays behind when the child moves away.
            auto* fade = picture->AddComponent<platform::MeshRenderer>();
            Node* moving = Node::Create("picture", picture);
            preview->elements.push_back({picture->name(), picture, picture, moving, fade});
        }
        return preview;
    }
    // Gives one flag per kind in the order of the elements, so a comparison also catches a second
    // picture that was left on.
    static std::vector<bool> Active(UICreaturePreview* preview)
    {
        std::vector<bool> active;
        for (auto& e : preview->elements)
            active.push_back(e.pictureNode->activeSelf());
        return active;
    }
};

// Filling decides which rows may be seen and the bar's own state decides whether they are. Three
// records on five rows give "11100"; hiding and showing the bar must bring back that pattern and
// not all five rows.
TEST_F(SmallWidgetsTest, ParamFieldsBarShowsOnlyTheRowsItFilled)
{
    auto* bar = Make<UIParamFieldsBar>("stats");
    for (int i = 0; i < 5; ++i)
        bar->paramsFields.emplace_back(MakeField("row" + std::to_string(i), bar->node()));
    bar->SetShow(true);
    const std::vector<UIParamField::Data> records = {
        {"Attack", "5", kRed}, {"Defence", "3", Color::White()}, {"Speed", "7", Color::White()}};
    bar->SetData(records);
    // Captures by reference and reads the rows anew on each call, one character per row.
    const auto shown = [&] {
        std::string s;
        for (auto& f : bar->paramsFields)
            s += f->show() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "11100");
    EXPECT_EQ(bar->paramsFields[0]->titleLabel->text(), "Attack");
    EXPECT_EQ(bar->paramsFields[2]->valueLabel->text(), "7");
    EXPECT_EQ(bar->paramsFields[0]->valueLabel->color(), kRed);
    bar->SetShow(false);
    EXPECT_EQ(shown(), "00000");
    bar->SetShow(true);
    EXPECT_EQ(shown(), "11100") << "showing the bar later shows only the filled rows";

    bar->SetShow(false);
    // Seven records meet five rows: the two extra ones have nowhere to go and must not be written
    // past the last row. The bar is hidden at this point, so the rows only turn on with the
    // SetShow that follows.
    bar->SetData(std::vector<UIParamField::Data>(7, {"t", "v", Color::White()}));
    EXPECT_EQ(shown(), "00000") << "filled while hidden";
    bar->SetShow(true);
    EXPECT_EQ(shown(), "11111") << "more records than rows";
}

// SetColor reaches the title, while the colour given to SetValue belongs to the value label alone:
// the title is still red after the value has turned white.
TEST_F(SmallWidgetsTest, ParamFieldColoursTheValueBeforeWritingIt)
{
    UIParamField* field = MakeField("row", nullptr);
    field->SetColor(kRed);
    EXPECT_EQ(field->titleLabel->color(), kRed);
    field->SetValue("+12", Color::White());
    EXPECT_EQ(field->valueLabel->text(), "+12");
    EXPECT_EQ(field->valueLabel->color(), Color::White());
    EXPECT_EQ(field->titleLabel->color(), kRed);
}

// With a step of 10, dot i of n stands at (i - (n - 1) / 2) * 10, so the row is symmetric about x
// = 0. For four dots the first is at -1.5 * 10 = -15 and the last at 15; an odd count puts its
// middle dot exactly on 0.
TEST_F(SmallWidgetsTest, PageDotsAreCentredOnTheOrigin)
{
    struct Case
    {
        int count;
        std::vector<float> xs;
    };
    // The counts go up and down on one indicator, so dots have to be hidden again as well as
    // shown, and every position is worked out afresh for the new count.
    const Case cases[] = {{3, {-10, 0, 10}}, {4, {-15, -5, 5, 15}}, {1, {0}}, {7, {-30, -20, -10, 0, 10, 20, 30}}};
    UIPageIndicator* pages = MakeDots(7);
    pages->SetShow(true);
    for (const Case& c : cases) {
        pages->SetElementsCount(c.count);
        for (int i = 0; i < 7; ++i) {
            const bool used = i < c.count;
            EXPECT_EQ(pages->elements[i]->show(), used) << c.count << " dots, dot " << i;
            // Only used dots have an entry in xs; reading it for the others would run past its
            // end.
            if (used) {
                EXPECT_FLOAT_EQ(pages->elements[i]->localPosition().x, c.xs[i]) << c.count << " dots, dot " << i;
            }
        }
    }
    pages->SetElementsCount(0);
    for (auto& dot : pages->elements)
        EXPECT_FALSE(dot->show());
}

// Count and selection are both set while the indicator is hidden. They must be remembered without
// turning a dot on, and take effect once it is shown.
TEST_F(SmallWidgetsTest, PageDotsSelectOneAndFollowTheIndicator)
{
    UIPageIndicator* pages = MakeDots(7);
    pages->SetShow(false);
    pages->SetElementsCount(3);
    pages->SetSelectedElement(1);
    for (auto& dot : pages->elements)
        EXPECT_FALSE(dot->show()) << "counted while hidden";
    pages->SetShow(true);
    EXPECT_TRUE(pages->elements[2]->show());
    EXPECT_FALSE(pages->elements[3]->show());
    EXPECT_EQ(pages->elements[0]->state, UIPageIndicator::NORMAL_STAGE);
    EXPECT_EQ(pages->elements[1]->state, UIPageIndicator::SELECTED_STAGE);
    // The state is also checked through its two elements: exactly one of them may be visible, or
    // both looks would be drawn on top of each other.
    EXPECT_TRUE(pages->elements[1]->states[1]->show());
    EXPECT_FALSE(pages->elements[1]->states[0]->show());
}

TEST_F(SmallWidgetsTest, PageCountAboveTheDotsReachesOnlyTheDotsThereAre)
{
    // Nine pages of a long list on an indicator authored with three dots.
    UIPageIndicator* pages = MakeDots(3);
    pages->SetShow(true);
    pages->SetElementsCount(9);
    // Page 8 has no dot of its own among indices 0 to 2, so no dot is marked and the index must
    // not be used to reach into the list.
    pages->SetSelectedElement(8);
    for (auto& dot : pages->elements)
        EXPECT_EQ(dot->state, UIPageIndicator::NORMAL_STAGE);
    pages->SetSelectedElement(2);
    EXPECT_EQ(pages->elements[2]->state, UIPageIndicator::SELECTED_STAGE);
    // Showing again applies the stored count of nine to three dots, a second place where the count
    // has to be held to the dots present.
    pages->SetShow(false);
    pages->SetShow(true);
    EXPECT_TRUE(pages->elements[2]->show());
}

TEST_F(SmallWidgetsTest, LabelsPastTheTextsAreEmptied)
{
    auto* bar = Make<UILabelsBar>("choices");
    for (int i = 0; i < 4; ++i) {
        bar->labels.emplace_back(MakeText("label" + std::to_string(i), bar->node()));
        // Old text in every label proves that those past the second are cleared and not merely
        // skipped.
        bar->labels.back()->SetText("old");
    }
    const std::vector<std::string> texts = {"Off", "On"};
    bar->SetLabels(texts);
    EXPECT_EQ(bar->labels[0]->text(), "Off");
    EXPECT_EQ(bar->labels[1]->text(), "On");
    EXPECT_EQ(bar->labels[2]->text(), UILabelsBar::NONE);
    EXPECT_EQ(bar->labels[3]->text(), "");
}

// Only the upper end is limited: 12345 is written as "9999", while -7 keeps its sign and value.
TEST_F(SmallWidgetsTest, ResourcesBarCapsTheNumberAndPutsTheIconBeforeIt)
{
    struct Case
    {
        int32_t value;
        const char* shown;
    };
    const Case cases[] = {{12345, "9999"}, {9999, "9999"}, {50, "50"}, {0, "0"}, {-7, "-7"}};
    auto* bar = Make<UIResourcesBar>("gold");
    bar->textView = MakeText("amount", bar->node(), Vector3(100.0f, 0.0f, 0.0f));
    // The y and z values are not zero, so the comparison shows that placing the icon changes x
    // alone.
    bar->iconView = MakeView("icon", bar->node(), Vector3(0.0f, 3.0f, -0.1f));
    bar->iconOffset = 20.0f;
    bar->charOffset = 8.0f;
    for (bool dynamic : {false, true}) {
        bar->dynamicIconPosition = dynamic;
        for (const Case& c : cases) {
            // Puts the icon back before every value, so a position left by the previous case
            // cannot pass for a new one. Without dynamic placement it must then stay at x = 0.
            bar->iconView->SetLocalPosition(Vector3(0.0f, 3.0f, -0.1f));
            bar->SetValue(c.value);
            EXPECT_EQ(bar->textView->text(), c.shown);
            // The icon moves left of the text's x by a fixed gap plus 8 for each character shown.
            // "50" gives 100 - (20 + 16) = 64, and 12345 gives 100 - (20 + 32) = 48, since the
            // capped text is what counts. A minus sign is a character too, so "-7" also gives 64.
            const float x = dynamic ? 100.0f - (20.0f + 8.0f * static_cast<float>(std::string(c.shown).size())) : 0.0f;
            EXPECT_EQ(bar->iconView->localPosition(), Vector3(x, 3.0f, -0.1f)) << c.value << " dynamic " << dynamic;
        }
    }
}

// The selected index is kept while the preview is hidden, and index -1 stands for no picture at
// all.
TEST_F(SmallWidgetsTest, PreviewShowsTheSelectedPictureOnlyWhileShown)
{
    UICreaturePreview* preview = MakePreview(3);
    preview->SetShow(true);
    preview->SetElement(1);
    EXPECT_EQ(Active(preview), (std::vector<bool>{false, true, false}));
    preview->SetElement(-1);
    EXPECT_EQ(Active(preview), (std::vector<bool>{false, false, false}));
    preview->SetShow(false);
    preview->SetElement(2);
    EXPECT_EQ(Active(preview), (std::vector<bool>{false, false, false})) << "hidden, whatever the index";
    preview->SetShow(true);
    EXPECT_EQ(Active(preview), (std::vector<bool>{false, false, true}));
}

// Move takes a world position. The preview stands at x = 50 so that world and local coordinates
// differ and a mix-up of the two would fail.
TEST_F(SmallWidgetsTest, DraggedPictureLeavesItsFadedCopyUntilPutBack)
{
    UICreaturePreview* preview = MakePreview(2);
    preview->SetPosition(Vector3(50.0f, 0.0f, 0.0f));
    preview->SetShow(true);
    preview->SetElement(1);
    UICreaturePreview::PreviewElement& e = preview->elements[1];
    preview->Reset();
    EXPECT_FALSE(e.fadeRenderer->enabled()) << "in place";
    preview->Move(Vector3(80.0f, 40.0f, -1.0f));
    EXPECT_EQ(e.viewTransform->position(), Vector3(80.0f, 40.0f, -1.0f));
    EXPECT_TRUE(e.fadeRenderer->enabled());
    EXPECT_TRUE(preview->elements[0].fadeRenderer->enabled()) << "only the selected picture moves";
    // This is the world position of the picture's own node, so the picture covers its faded copy
    // again and the copy is switched off without a Reset.
    preview->Move(Vector3(50.0f, 0.0f, 0.0f));
    EXPECT_FALSE(e.fadeRenderer->enabled()) << "moved back onto its node";
    // The world origin is 50 to the left of the node, so the picture is away from its place and
    // Reset has something to undo.
    preview->Move(Vector3(0.0f));
    preview->Reset();
    EXPECT_EQ(e.viewTransform->localPosition(), Vector3(0.0f));
    EXPECT_FALSE(e.fadeRenderer->enabled());
}

TEST_F(SmallWidgetsTest, PreviewIgnoresDragsForAKindWithoutAPicture)
{
    // One index below the range, the first one past two pictures, and one far beyond.
    for (int32_t index : {-1, 2, 20}) {
        // A new preview for each index keeps the renderers untouched, so finding them enabled
        // means that neither Move nor Reset reached an element.
        UICreaturePreview* preview = MakePreview(2);
        preview->SetShow(true);
        preview->SetElement(index);
        preview->Move(Vector3(30.0f));
        preview->Reset();
        for (auto& e : preview->elements) {
            EXPECT_EQ(e.viewTransform->localPosition(), Vector3(0.0f)) << index;
            EXPECT_TRUE(e.fadeRenderer->enabled()) << index;
        }
        EXPECT_EQ(Active(preview), (std::vector<bool>{false, false})) << index;
    }
}

// The drag's own depth is dropped: x and y come from the pointer, while z is the border's world z
// less OFFSET_DEPTH. Here that is 0.02 - OFFSET_DEPTH in place of -3.
TEST_F(SmallWidgetsTest, SquadSlotLookDragsThePreviewInFrontOfItsBorder)
{
    auto* slot = Make<UIElement>("slot", nullptr, Vector3(-40.0f, 0.0f, 0.0f));
    auto* look = slot->node()->AddComponent<UIUnitSlotButtonView>();
    look->elementTransform = slot->node();
    look->borderView = MakeView("border", slot->node(), Vector3(0.0f, 0.0f, 0.02f));
    UICreaturePreview* preview = MakePreview(3);
    look->iconView = preview;
    preview->SetShow(true);
    look->SetParams("7", 2);
    EXPECT_EQ(Active(preview), (std::vector<bool>{false, false, true}));
    look->Drag(Vector3(10.0f, 20.0f, -3.0f));
    EXPECT_EQ(preview->elements[2].viewTransform->position(),
              Vector3(10.0f, 20.0f, look->borderView->position().z - UIUnitSlotButtonView::OFFSET_DEPTH));
    EXPECT_TRUE(preview->elements[2].fadeRenderer->enabled());
    look->Release();
    EXPECT_EQ(preview->elements[2].viewTransform->localPosition(), Vector3(0.0f));
    EXPECT_FALSE(preview->elements[2].fadeRenderer->enabled());
}

// An amount can be a number or ready text. Zero is a real amount and is written as "0"; only
// SetEmpty clears the text, and it takes the picture away with it.
TEST_F(SmallWidgetsTest, UnitSlotShowsAnyAmountAndEmptiesToNothing)
{
    auto* slot = Make<UIUnitSlotView>("slot");
    slot->preview = MakePreview(3);
    slot->textView = MakeText("amount", slot->node());
    slot->SetShow(true);
    slot->preview->SetShow(true);
    slot->SetValues(2, 0);
    EXPECT_EQ(slot->textView->text(), "0");
    EXPECT_EQ(Active(slot->preview.get()), (std::vector<bool>{false, false, true}));
    slot->SetValues(1, std::string("Lots"));
    EXPECT_EQ(slot->textView->text(), "Lots");
    EXPECT_EQ(slot->preview->selectedElement(), 1);
    slot->SetEmpty();
    EXPECT_EQ(slot->textView->text(), "");
    EXPECT_EQ(Active(slot->preview.get()), (std::vector<bool>{false, false, false}));
}

// The flag is inverted: disabling the label makes its node inactive.
TEST_F(SmallWidgetsTest, PointerLabelIsSwitchedOffByItsNode)
{
    auto* label = Make<UIPointerLabel>("pointer");
    label->textView = MakeText("text", label->node());
    label->SetText("North");
    EXPECT_EQ(label->textView->text(), "North");
    label->SetDisable(true);
    EXPECT_FALSE(label->node()->activeSelf());
    label->SetDisable(false);
    EXPECT_TRUE(label->node()->activeSelf());
}

TEST_F(SmallWidgetsTest, DynamicBackgroundFramesItsSize)
{
    auto* frame = Make<UIDynamicBackground>("frame");
    Node* n = frame->node();
    // The size is captured by value because it is a parameter of this lambda, while the origin
    // (0.25, 0.5) of the uv rectangle is not zero so that the test can see it being kept.
    const auto plane = [&](const std::string& name, Vector2 size) {
        return Make<foundation::PlaneEditor>(name, n, Vector3(0.0f), [size](foundation::PlaneEditor& e) {
            e.node()->AddComponent<platform::MeshFilter>();
            e.sizeSource = size;
            e.uvSource = platform::Rect{0.25f, 0.5f, 1.0f, 1.0f};
        });
    };
    frame->backgroundEditor = plane("fill", Vector2(1.0f));
    // The size covered by one repeat of the fill: 200 / 50 = 4 across and 100 / 25 = 4 down.
    frame->backgroundOriginSize = Vector2(50.0f, 25.0f);
    frame->fadeEditor = MakePanel("fade", n);
    // This corner and the top border have a depth of their own, which must survive when x and y
    // are set.
    frame->cornerTopLeft = MakeView("tl", n, Vector3(0, 0, 0.01f));
    frame->cornerTopRight = MakeView("tr", n);
    frame->cornerBottomRight = MakeView("br", n);
    frame->cornerBottomLeft = MakeView("bl", n);
    frame->topBorderView = MakeView("top", n, Vector3(0, 0, 0.02f));
    frame->topBorderEditor = plane("topEdge", Vector2(1.0f, 6.0f));
    frame->bottomBorderView = MakeView("bottom", n);
    frame->bottomBorderEditor = plane("bottomEdge", Vector2(1.0f, 6.0f));
    frame->leftBorderView = MakeView("left", n);
    frame->leftBorderEditor = plane("leftEdge", Vector2(1.0f, 4.0f));
    frame->rightBorderView = MakeView("right", n);
    frame->rightBorderEditor = plane("rightEdge", Vector2(1.0f, 4.0f));
    // Taken once from the length of each edge: 200 - 10 = 190 for top and bottom, 100 - 10 = 90
    // for the sides. The side edges hold their length in x as well, and the thickness in y stays
    // at 6 or 4.
    frame->borderOffset = 10.0f;

    frame->SetSize(Vector2(200.0f, 100.0f));
    EXPECT_EQ(frame->backgroundEditor->size(), Vector2(200.0f, 100.0f));
    EXPECT_EQ(frame->backgroundEditor->uv(), (platform::Rect{0.25f, 0.5f, 4.0f, 4.0f})) << "repeats, keeps its origin";
    EXPECT_EQ(frame->fadeEditor->size(), Vector2(200.0f, 100.0f));
    EXPECT_EQ(frame->cornerTopLeft->localPosition(), Vector3(-100, 50, 0.01f));
    EXPECT_EQ(frame->cornerTopRight->localPosition(), Vector3(100, 50, 0));
    EXPECT_EQ(frame->cornerBottomRight->localPosition(), Vector3(100, -50, 0));
    EXPECT_EQ(frame->cornerBottomLeft->localPosition(), Vector3(-100, -50, 0));
    EXPECT_EQ(frame->topBorderView->localPosition(), Vector3(0, 50, 0.02f));
    EXPECT_EQ(frame->bottomBorderView->localPosition(), Vector3(0, -50, 0));
    EXPECT_EQ(frame->leftBorderView->localPosition(), Vector3(-100, 0, 0));
    EXPECT_EQ(frame->rightBorderView->localPosition(), Vector3(100, 0, 0));
    EXPECT_EQ(frame->topBorderEditor->size(), Vector2(190.0f, 6.0f));
    EXPECT_EQ(frame->bottomBorderEditor->size(), Vector2(190.0f, 6.0f));
    EXPECT_EQ(frame->leftBorderEditor->size(), Vector2(90.0f, 4.0f));
    EXPECT_EQ(frame->rightBorderEditor->size(), Vector2(90.0f, 4.0f));
}

} // namespace
