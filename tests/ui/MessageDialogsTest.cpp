/*
 * Tests a message dialog and a weekly report dialog by assembling them by hand, calling Show and
 * Hide, and stepping frames while the time scale is zero. A dialog passes through an optional
 * appearance, an optional countdown and an optional disappearance, and the tests stop inside or
 * just past these stages to read the view, the hidden flag and the label texts. For the message
 * dialog, a listener writes "hidden" to the shared journal, so the journal text tells both whether
 * the event fired and how many times. The report dialog needs Init before Show if its texts are to
 * appear.
 */
#include <gtest/gtest.h>

#include "platform/Time.h"
#include "tests/ui/WidgetsFixture.h"
#include "ui/UIMessageDialog.h"
#include "ui/UIReportDialog.h"

using namespace ui;
using namespace ui_test;
using platform::Color;

namespace {

constexpr float kFrame = 0.1f;

class MessageDialogTest : public WidgetTest
{
protected:
    // A dialog with a view, a label and a frame; an appear or disappear animation only when given a duration.
    UIMessageDialog* MakeDialog(float appearSeconds = 0.0f, float disappearSeconds = 0.0f)
    {
        auto* dialog = Make<UIMessageDialog>("message");
        Node* n = dialog->node();
        dialog->view = Make<UIElement>("view", n);
        dialog->textView = MakeText("text", n);
        dialog->backgroundEditor = MakePanel("frame", n);
        dialog->minSize = Vector2(100.0f, 40.0f);
        dialog->borderSize = Vector2(8.0f, 6.0f);
        dialog->appearAnimation = Animation("appear", appearSeconds);
        dialog->disappearAnimation = Animation("disappear", disappearSeconds);
        // The view follows the dialog's own show state, so without this call Show would leave the
        // view invisible and Open would stay false.
        dialog->SetShow(true);
        dialog->onHidden.Add([](UIMessageDialog*) { Journal().push_back("hidden"); });
        return dialog;
    }
    TimedAnimation* Animation(const std::string& name, float seconds)
    {
        // A null animation stands for "no animation": the dialog then opens or closes at once,
        // which lets a test leave out the stage it does not care about.
        if (seconds <= 0.0f)
            return nullptr;
        return Make<TimedAnimation>(name, nullptr, Vector3(0.0f), [=](TimedAnimation& a) { a.duration = seconds; });
    }
    // Real seconds, with the game paused throughout.
    void Wait(float seconds)
    {
        platform::Time::SetTimeScale(0.0f);
        // The small margin absorbs rounding in the running sum. Wait(0.5f) takes five steps of
        // 0.1, and a sum that lands just under 0.5 does not add a sixth.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame)
            platform::Engine::Step(kFrame);
    }
    // Needs both the flag and the visible view, so a false result does not say which of them
    // closed. Tests that care check hidden or view separately.
    static bool Open(UIMessageDialog* d) { return !d->hidden && d->view->show(); }
};

TEST_F(MessageDialogTest, NoticeHidesItselfInRealTimeOnceItHasAppeared)
{
    struct Case
    {
        float appear;
    };
    for (const Case& c : {Case{0.0f}, Case{1.0f}}) {
        // The first case leaves "hidden" in the journal and the second expects it empty again, so
        // each case has to begin from a fresh state.
        Fresh();
        UIMessageDialog* dialog = MakeDialog(c.appear);
        dialog->Show("TimeIsOver", true);
        EXPECT_TRUE(Open(dialog));
        // Stops 0.3 s before the expected end. With a 1 s appearance, a countdown started by Show
        // itself would have run out 0.7 s before this point, so the check tells the two starting
        // moments apart.
        Wait(c.appear + dialog->autoHideTime - 0.3f);
        EXPECT_TRUE(Open(dialog)) << "appear " << c.appear << ": the countdown starts when the appearing ends";
        EXPECT_EQ(JournalText(), "");
        // Moves from 0.3 s before the end of the countdown to 0.2 s after it.
        Wait(0.5f);
        EXPECT_FALSE(Open(dialog)) << "appear " << c.appear;
        EXPECT_TRUE(dialog->hidden);
        EXPECT_EQ(JournalText(), "hidden");
        Wait(5.0f);
        EXPECT_EQ(JournalText(), "hidden") << "once";
    }
}

TEST_F(MessageDialogTest, InstructionWithoutAutoHideStaysUntilHidden)
{
    UIMessageDialog* dialog = MakeDialog(0.5f);
    dialog->Show("Tutorial", false);
    Wait(10.0f);
    EXPECT_TRUE(Open(dialog));
    dialog->Hide();
    EXPECT_FALSE(Open(dialog));
    EXPECT_EQ(JournalText(), "hidden") << "no disappear animation: at once";
}

TEST_F(MessageDialogTest, HideDuringTheAppearanceNeverStartsTheCountdown)
{
    UIMessageDialog* dialog = MakeDialog(1.0f, 0.5f);
    dialog->Show("QuestCompleted", true);
    Wait(0.5f);
    // Halfway through the 1 s appearance. Hide has to stop that animation, because its end is what
    // starts the countdown.
    dialog->Hide();
    EXPECT_FALSE(dialog->appearAnimation->isPlaying());
    EXPECT_TRUE(dialog->view->show()) << "disappearing";
    EXPECT_EQ(JournalText(), "");
    Wait(0.6f);
    EXPECT_FALSE(dialog->view->show());
    EXPECT_EQ(JournalText(), "hidden");
    // Longer than the rest of the cut appearance and a whole countdown together, so a countdown
    // left running would add a second "hidden" by now.
    Wait(5.0f);
    EXPECT_EQ(JournalText(), "hidden") << "the cut appearance started no countdown and no second hide";
}

TEST_F(MessageDialogTest, ShowDuringTheDisappearanceKeepsItOpenAndCancelsTheEvent)
{
    UIMessageDialog* dialog = MakeDialog(0.0f, 1.0f);
    dialog->Show("FoundNothingHere", false);
    dialog->Hide();
    Wait(0.5f);
    dialog->Show();
    EXPECT_FALSE(dialog->disappearAnimation->isPlaying());
    // The interrupted disappearance had 0.5 s left. Waiting 2 s proves that its end no longer
    // closes the view or fires the event.
    Wait(2.0f);
    EXPECT_TRUE(Open(dialog));
    EXPECT_EQ(JournalText(), "");
}

TEST_F(MessageDialogTest, TutorialGetsItsInstructionBackAfterANotice)
{
    UIMessageDialog* dialog = MakeDialog();
    // The listener calls Show from inside the hidden event, so the dialog must have finished its
    // own closing work before it notifies, or the reopened message would be lost.
    const auto token = dialog->onHidden.Add([&](UIMessageDialog* d) { d->Show("Instruction", false); });
    dialog->Show("Instruction", false);
    dialog->Show("NoTargetsForSpell", true);
    Wait(3.2f);
    EXPECT_TRUE(Open(dialog));
    EXPECT_EQ(dialog->textView->text(), "Instruction");
    Wait(5.0f);
    EXPECT_TRUE(Open(dialog)) << "the instruction does not hide itself";
    // With the listener still attached, the Hide below would reopen the instruction and the last
    // check would fail.
    dialog->onHidden.Remove(token);
    dialog->Hide();
    EXPECT_FALSE(Open(dialog));
}

TEST_F(MessageDialogTest, FrameGrowsWithTheTextAndNeverBelowItsMinimum)
{
    UIMessageDialog* dialog = MakeDialog();
    // An odd scale set beforehand shows that Show puts it back to 1, here without an appear
    // animation to do it.
    dialog->SetScale(Vector3(0.3f));
    const std::string longText(100, 'w');
    dialog->Show(longText, true);
    const Vector2 area = dialog->textView->GetTextArea();
    ASSERT_GT(area.x, 100.0f);
    // The border counts on both sides: 2 x 8 = 16 in width and 2 x 6 = 12 in height. The width is
    // sure to be above the minimum of 100 after the assertion, while the height may still fall
    // back to 40.
    EXPECT_EQ(dialog->backgroundEditor->size(), Vector2(area.x + 16.0f, std::max(area.y + 12.0f, 40.0f)));
    EXPECT_EQ(dialog->scale(), Vector3(1.0f));
    // A short text after a long one must shrink the frame back to the minimum width, so the size
    // is worked out anew on each Show.
    dialog->Show("a", true);
    EXPECT_FLOAT_EQ(dialog->backgroundEditor->size().x, 100.0f);
}

TEST_F(MessageDialogTest, ViewFollowsTheScreenOnlyWhileOpen)
{
    UIMessageDialog* dialog = MakeDialog();
    dialog->SetShow(false);
    dialog->Show("Hello", false);
    EXPECT_FALSE(dialog->view->show()) << "its screen is hidden";
    dialog->SetShow(true);
    EXPECT_TRUE(dialog->view->show());
    dialog->Hide();
    // Showing the screen again must not reopen a message that was closed in the meantime.
    dialog->SetShow(true);
    EXPECT_FALSE(dialog->view->show()) << "closed";
}

class ReportDialogTest : public WidgetTest
{
protected:
    UIReportDialog* MakeReport(float appearSeconds = 0.0f)
    {
        auto* report = Make<UIReportDialog>("report");
        Node* n = report->node();
        report->view = Make<UIContainer>("view", n);
        report->headerText = MakeText("header", report->view->node());
        report->incomeParam = Row("income");
        report->expensesParam = Row("expenses");
        report->resultParam = Row("result");
        // Without a duration the report has no appear animation.
        if (appearSeconds > 0.0f)
            report->appearAnimation = Make<TimedAnimation>("appear", n, Vector3(0.0f),
                                                           [=](TimedAnimation& a) { a.duration = appearSeconds; });
        report->SetShow(true);
        return report;
    }
    UIParamField* Row(const std::string& name)
    {
        auto* field = Make<UIParamField>(name, nullptr);
        field->titleLabel = MakeText(name + "Title", field->node());
        field->valueLabel = MakeText(name + "Value", field->node());
        return field;
    }
    static std::string Value(UIParamField* field) { return field->valueLabel->text(); }
    static Color ValueColor(UIParamField* field) { return field->valueLabel->color(); }
};

TEST_F(ReportDialogTest, RowsReadSignedAndColouredByTheirSign)
{
    UseTexts({{"Week", "Week"}, {"Income", "Income"}, {"Expenses", "Expenses"}, {"Total", "Total"}});
    UIReportDialog* report = MakeReport();
    report->Init();
    // Expenses are passed as a positive amount and shown with a minus. The result is 120 - 150 =
    // -30, and the colon in the titles is added to the translated text.
    report->Show(4, 120, 150);
    EXPECT_EQ(report->headerText->text(), "Week 4");
    EXPECT_EQ(report->incomeParam->titleLabel->text(), "Income:");
    EXPECT_EQ(report->resultParam->titleLabel->text(), "Total:");
    EXPECT_EQ(Value(report->incomeParam.get()), "+120");
    EXPECT_EQ(ValueColor(report->incomeParam.get()), report->positiveColor);
    EXPECT_EQ(Value(report->expensesParam.get()), "-150");
    EXPECT_EQ(ValueColor(report->expensesParam.get()), report->negativeColor);
    EXPECT_EQ(Value(report->resultParam.get()), "-30");
    EXPECT_EQ(ValueColor(report->resultParam.get()), report->negativeColor);

    // Zero is neither gain nor loss: no sign, and the default colour even in the expenses row.
    report->Show(5, 0, 0);
    for (UIParamField* row : {report->incomeParam.get(), report->expensesParam.get(), report->resultParam.get()}) {
        EXPECT_EQ(Value(row), "0");
        EXPECT_EQ(ValueColor(row), report->defaultColor);
    }
    // The lowest int is written as a subtraction because 2147483648 alone does not fit an int. The
    // result, -2147483648 - 2147483647 = -4294967295, needs more than 32 bits.
    report->Show(6, -2147483647 - 1, 2147483647);
    EXPECT_EQ(Value(report->expensesParam.get()), "-2147483647");
    EXPECT_EQ(Value(report->resultParam.get()), "-4294967295") << "the difference does not wrap";
}

TEST_F(ReportDialogTest, HeaderTakesTheWeekOnlyWhereTheFormatPutsIt)
{
    // Braces in the translation stay as they are, and the week number follows the text after a
    // space.
    UseTexts({{"Week", "Week {0} {{x}}"}});
    UIReportDialog* report = MakeReport();
    report->Show(2, 1, 1);
    EXPECT_EQ(report->headerText->text(), "") << "before Init";
    report->Init();
    report->Show(2, 1, 1);
    EXPECT_EQ(report->headerText->text(), "Week {0} {{x}} 2");
}

TEST_F(ReportDialogTest, ReportAlwaysHidesItselfInRealTimeAfterAppearing)
{
    UIReportDialog* report = MakeReport(1.0f);
    platform::Time::SetTimeScale(0.0f);
    report->Show(1, 10, 5);
    EXPECT_TRUE(report->view->show());
    // After 1 s of appearing, 38 frames put the countdown at 2.8 s and four more at 3.2 s, so it
    // must end between those two points. The time scale of zero shows that it runs on real time.
    platform::Engine::StepFrames(38, kFrame);
    EXPECT_TRUE(report->view->show()) << "3.8 s: the countdown began when the appearing ended";
    platform::Engine::StepFrames(4, kFrame);
    EXPECT_FALSE(report->view->show());
    EXPECT_TRUE(report->hidden);
}

} // namespace
