/*
 * Checks how a details dialog places, sizes and fills itself for a given rectangle on the screen.
 * SetUp builds one dialog from simple parts with round sizes, shows them and calls Init, and each
 * test then calls Show in one of three forms, chosen by the last argument: squads, a text, or
 * nothing. The expected positions follow from the sizes and offsets in SetUp, so a change there
 * changes the numbers in the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Renderers.h"
#include "tests/ui/WidgetsFixture.h"
#include "ui/UIDetailsDialog.h"

using namespace ui;
using namespace ui_test;
using platform::Bounds;

namespace {

class ControlBarStandIn : public platform::Component, public UIDetailsDialog::ControlBar
{
    PLATFORM_COMPONENT(ControlBarStandIn)
public:
    float size = 256.0f;
    float barWidth() const override { return size; }
};

// Shaped as the game's squads: a kind enumeration, an amount and the tag of the amount word.
struct SquadStandIn
{
    enum class Kind : int32_t
    {
        Peasant = 0,
        Archer = 1,
        Pikeman = 2
    };
    Kind kind = Kind::Peasant;
    int32_t amount = 0;
    // Splits at 5: an amount of 4 gives Few and 5 gives Pack. The dialog looks the tag up in the
    // texts from SetUp, so the tests expect "a few" and "a pack".
    std::string GetAmountDescription() const { return amount < 5 ? "Few" : "Pack"; }
};

constexpr float kSlots = 3.0f;

class DetailsDialogTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        UseTexts({{"Few", "a few"}, {"Pack", "a pack"}});
        bar = Make<ControlBarStandIn>("controlBar");
        dialog = Make<UIDetailsDialog>("details", nullptr, Vector3(0.0f, 0.0f, 0.3f), [&](UIDetailsDialog& d) {
            Node* n = d.node();
            d.controlBar = bar;
            d.view = Make<UIContainer>("view", n);
            d.header = MakeText("title", n);
            // One label serves both as the title's text and as the view that each form moves to
            // its place.
            d.headerView = d.header;
            d.backgroundEditor = MakePanel("frame", n);
            auto* separator =
                Make<foundation::PlaneEditor>("separator", n, Vector3(0.0f), [](foundation::PlaneEditor& e) {
                    e.node()->AddComponent<platform::MeshFilter>();
                    e.sizeSource = Vector2(1.0f, 3.0f);
                });
            d.separatorEditor = separator;
            d.separatorRenderer = separator->node()->AddComponent<platform::MeshRenderer>();
            d.separatorOffset = 20.0f;
            d.borderOffset = 10.0f;
            d.pointerView = Make<UIElement>("pointer", n, Vector3(0.0f, 0.0f, -0.1f));
            d.pointerCenterOffset = 5.0f;
            d.pointerSideOffset = 20.0f;
            d.pointerTopOffset = 4.0f;
            d.pointerBottomOffset = 6.0f;
            // The layouts are for the units, text and title-only forms, in that order. Their width
            // is what the frame adds to its content, and the units form counts its slots as
            // content, so 197 plus 3 slots gives the frame of 200 that the tests use.
            d.layouts[0] = {200.0f - kSlots, 60.0f, Vector3(0.0f, 20.0f, 0.0f), true};
            d.layouts[1] = {40.0f, 120.0f, Vector3(0.0f, 50.0f, 0.0f), true};
            d.layouts[2] = {30.0f, 40.0f, Vector3(0.0f, 0.0f, 0.0f), false};
            d.content = Make<UIIndicator>("content", n);
            for (const char* form : {"units", "text", "titleOnly"})
                d.content->states.emplace_back(Make<UIElement>(form, d.content->node()));
            for (int i = 0; i < static_cast<int>(kSlots); ++i) {
                auto* slot = Make<UIUnitSlotView>("slot" + std::to_string(i), n);
                slot->preview = Make<UICreaturePreview>("preview", slot->node());
                // Picture k stands for the kind whose value is k, so ShownKind can return a
                // position in this list as the kind.
                for (int k = 0; k < 3; ++k) {
                    Node* picture = Node::Create("kind" + std::to_string(k), slot->preview->node());
                    slot->preview->elements.push_back({picture->name(), picture, picture, nullptr, nullptr});
                }
                slot->textView = MakeText("amount", slot->node());
                d.unitsSlots.emplace_back(slot);
            }
            d.details = MakeText("details", n);
        });
        dialog->SetShow(true);
        dialog->content->SetShow(true);
        for (auto& slot : dialog->unitsSlots)
            slot->preview->SetShow(true);
        dialog->Init();
    }
    // Units form: a frame of 200 x 60.
    void ShowUnits(Vector2 center, Vector2 extents, std::vector<SquadStandIn> squads = {})
    {
        dialog->Show(Bounds{Vector3(center, 0.0f), Vector3(extents, 0.0f)}, "Castle", squads);
    }
    // Gives the first active picture, or -1 when none is active, which is how an emptied slot
    // looks.
    int32_t ShownKind(int slot) const
    {
        const auto& elements = dialog->unitsSlots[slot]->preview->elements;
        for (size_t k = 0; k < elements.size(); ++k)
            if (elements[k].pictureNode->activeSelf())
                return static_cast<int32_t>(k);
        return -1;
    }

    ControlBarStandIn* bar = nullptr;
    UIDetailsDialog* dialog = nullptr;
};

TEST_F(DetailsDialogTest, AreaIsTheViewLeftOfTheControlBarLessTheMargin)
{
    // 1136 x 640 pixels under an interface camera of half-height 320: half-width 568.
    EXPECT_FLOAT_EQ(dialog->area().y, 320.0f - 10.0f);
    // The area is a half-size: the bar takes 256 of the 1136 pixels, half of the remaining 880 is
    // 440, and the margin takes 10 more.
    EXPECT_FLOAT_EQ(dialog->area().x, 568.0f - 128.0f - 10.0f);
}

// The dialog goes above the element if its top stays within 310. Centre 240 gives 240 + 10 + 30 =
// 280 with the top exactly at 310, which still fits, while centre 280 would put the top at 350, so
// the dialog goes below, at 280 - 10 - 30 = 240. Sideways its centre is held within 430 - 100 =
// 330 of the middle.
TEST_F(DetailsDialogTest, DialogGoesBesideTheElementAndItsPointerAtIt)
{
    struct Case
    {
        const char* where;
        Vector2 center;
        Vector2 extents;
        Vector2 dialog;
        Vector2 pointer;
        Vector2 pointerScale;
    };
    // Area (430, 310); frame 200 x 60.
    const Case cases[] = {
        {"middle", {0, 0}, {10, 10}, {0, 40}, {5, -36}, {1, 1}},
        {"near the top: below, pointer mirrored up", {0, 280}, {10, 10}, {0, 240}, {5, 34}, {1, -1}},
        {"just room above", {-50, 240}, {10, 10}, {-50, 280}, {5, -36}, {1, 1}},
        {"near the right edge: kept inside", {420, 0}, {10, 10}, {330, 40}, {80, -36}, {-1, 1}},
        {"a little right of the dialog's centre", {300, 0}, {10, 10}, {300, 40}, {5, -36}, {1, 1}},
        {"near the left edge: kept inside", {-425, 0}, {5, 5}, {-330, 35}, {-80, -36}, {1, 1}},
        {"left edge, pointer left of centre", {-350, 0}, {5, 5}, {-330, 35}, {-15, -36}, {1, 1}},
        {"right, pointer right of centre", {350, 0}, {5, 5}, {330, 35}, {15, -36}, {-1, 1}},
    };
    for (const Case& c : cases) {
        ShowUnits(c.center, c.extents);
        EXPECT_EQ(dialog->size(), Vector2(200.0f, 60.0f));
        EXPECT_EQ(dialog->localPosition(), Vector3(c.dialog, 0.3f)) << c.where;
        // The pointer's x is the element's offset from the dialog plus 5, or minus 5 when
        // mirrored, held within 100 - 20 = 80. So 350 - 330 - 5 = 15, but 420 - 330 - 5 = 85
        // becomes 80. Its y is 30 + 6 below the centre, or 30 + 4 above it when the dialog is
        // under the element.
        EXPECT_EQ(dialog->pointerView->localPosition(), Vector3(c.pointer, -0.1f)) << c.where;
        EXPECT_EQ(dialog->pointerView->scale(), Vector3(c.pointerScale, 1.0f)) << c.where;
    }
}

TEST_F(DetailsDialogTest, UnitsFormFillsSlotsFromSquadsWithCreaturesAndEmptiesTheRest)
{
    using Kind = SquadStandIn::Kind;
    // Leaves old values in all the slots, so the empty ones below prove that Show clears what it
    // does not fill.
    for (auto& slot : dialog->unitsSlots)
        slot->SetValues(2, 99);
    // Slot 1 has a squad of amount 0 and slot 2 has no squad, and both must end up empty.
    ShowUnits({0, 0}, {10, 10}, {{Kind::Pikeman, 12}, {Kind::Archer, 0}});
    EXPECT_EQ(dialog->header->text(), "Castle");
    EXPECT_EQ(dialog->content->state, 0);
    EXPECT_TRUE(dialog->content->states[0]->show());
    EXPECT_FALSE(dialog->content->states[1]->show());
    EXPECT_EQ(ShownKind(0), 2);
    EXPECT_EQ(dialog->unitsSlots[0]->textView->text(), "a pack");
    for (int i : {1, 2}) {
        EXPECT_EQ(ShownKind(i), -1) << "slot " << i;
        EXPECT_EQ(dialog->unitsSlots[i]->textView->text(), "") << "slot " << i;
    }
    // Four squads meet three slots, and the fourth is dropped without disturbing the others.
    ShowUnits({0, 0}, {10, 10}, {{Kind::Peasant, 1}, {Kind::Archer, 3}, {Kind::Pikeman, 7}, {Kind::Archer, 50}});
    EXPECT_EQ(ShownKind(0), 0);
    EXPECT_EQ(ShownKind(1), 1);
    EXPECT_EQ(dialog->unitsSlots[1]->textView->text(), "a few");
    EXPECT_EQ(ShownKind(2), 2);
}

TEST_F(DetailsDialogTest, EachFormSizesTheFrameAndSeparatorAndPlacesTheTitle)
{
    // A scale other than 1 tells the forms apart: units leave it alone, while the text and
    // title-only forms set it back to 1.
    dialog->SetScale(Vector3(0.5f));
    ShowUnits({0, 0}, {10, 10});
    EXPECT_EQ(dialog->scale(), Vector3(0.5f)) << "the units form keeps the scale";
    EXPECT_TRUE(dialog->separatorRenderer->enabled());
    EXPECT_EQ(dialog->separatorEditor->size(), Vector2(180.0f, 3.0f));
    EXPECT_EQ(dialog->headerView->localPosition(), Vector3(0.0f, 20.0f, 0.0f));

    const std::string text = "A quiet village by the sea";
    dialog->Show(Bounds{Vector3(0.0f), Vector3(10.0f)}, "Village", text);
    EXPECT_EQ(dialog->scale(), Vector3(1.0f));
    EXPECT_EQ(dialog->details->text(), text);
    EXPECT_EQ(dialog->content->state, 1);
    const float width = dialog->details->GetTextArea().x;
    ASSERT_GT(width, 0.0f);
    // The frame is 40 plus the wider of text and title, here the text. The separator is then 20
    // narrower than the frame.
    EXPECT_EQ(dialog->size(), Vector2(40.0f + width, 120.0f));
    EXPECT_FLOAT_EQ(dialog->separatorEditor->size().x, 40.0f + width - 20.0f);
    EXPECT_EQ(dialog->headerView->localPosition(), Vector3(0.0f, 50.0f, 0.0f));
    // A title wider than the text widens the frame to itself.
    dialog->Show(Bounds{Vector3(0.0f), Vector3(10.0f)}, "The Inn of the Crown and the Quiet Village", "Few");
    const float title = dialog->header->GetTextArea().x;
    ASSERT_GT(title, dialog->details->GetTextArea().x);
    EXPECT_EQ(dialog->size(), Vector2(40.0f + title, 120.0f));

    dialog->SetScale(Vector3(0.5f));
    dialog->Show(Bounds{Vector3(0.0f), Vector3(10.0f)}, "Tavern");
    EXPECT_EQ(dialog->scale(), Vector3(1.0f));
    EXPECT_EQ(dialog->content->state, 2);
    EXPECT_EQ(dialog->size(), Vector2(30.0f + dialog->header->GetTextArea().x, 40.0f));
    EXPECT_FALSE(dialog->separatorRenderer->enabled());
    EXPECT_EQ(dialog->headerView->localPosition(), Vector3(0.0f));
    // The title-only frame is 40 high, so its centre is 20 above the element's top edge at y = 10.
    EXPECT_FLOAT_EQ(dialog->localPosition().y, 10.0f + 20.0f);
}

TEST_F(DetailsDialogTest, ShowingOpensThePopUpAndHideClosesIt)
{
    dialog->onShowed.Add([](UIInfoView*) { Journal().push_back("showed"); });
    dialog->onHide.Add([](UIInfoView*) { Journal().push_back("hide"); });
    // Hiding before any Show still raises onHide, which is why the journal starts with hide.
    dialog->Hide();
    EXPECT_FALSE(dialog->view->show());
    dialog->Show(Bounds{}, "Tavern");
    EXPECT_TRUE(dialog->view->show());
    dialog->Hide();
    EXPECT_FALSE(dialog->view->show());
    EXPECT_EQ(JournalText(), "hide showed hide");
}

} // namespace
