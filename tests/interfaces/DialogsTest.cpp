/*
 * Drives a message box and a yes/no question with clicks, the back key and stepped frames, and
 * checks what closes them, which callback runs and how wide the background becomes. SetUp builds
 * both over one owner screen and ties their closing to a shared counter and to the owner's Show,
 * so the tests can tell a real close from a callback that merely ran. For OK and No, a callback
 * passed to Show takes over the closing: the dialog stays up until that callback calls Close.
 * Without one, the button closes the dialog itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "interfaces/ConfirmDialog.h"
#include "interfaces/MessageDialog.h"
#include "tests/interfaces/ScreensFixture.h"

namespace screens_test {
namespace {

using interfaces::ConfirmDialog;
using interfaces::MessageDialog;

// Dialogs stand over a "Main" screen that shows itself when a dialog closes, as the world HUD does.
class DialogsTest : public ScreensTest
{
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        owner = MakeScreen<ui::UIScreen>("Main");
        message = MakeScreen<MessageDialog>("MessageDialog", [&](MessageDialog& d, Node* n) {
            d.headerText = Label(n, "Header");
            d.dialogText = Label(n, "Text");
            d.doneButton = Button(n, "Ok", Vector2(0.0f, -100.0f));
            d.backgroundEditor = Plane(n, "Background", Vector2(300.0f, 200.0f));
        });
        confirm = MakeScreen<ConfirmDialog>("ConfirmDialog", [&](ConfirmDialog& d, Node* n) {
            d.headerText = Label(n, "Header");
            d.textView = Label(n, "Text");
            d.confirmButton = Button(n, "Yes", Vector2(-100.0f, -100.0f));
            d.cancelButton = Button(n, "No", Vector2(100.0f, -100.0f));
            d.backgroundEditor = Plane(n, "Background", Vector2(300.0f, 200.0f));
        });
        // The casts give both pointers one element type, which the braced list needs. One handler
        // serves both dialogs, so `closes` counts their closes together.
        for (ui::UIScreen* s : {static_cast<ui::UIScreen*>(message), static_cast<ui::UIScreen*>(confirm)})
            s->onClosed.Add([this](ui::UIScreen*) {
                ++closes;
                owner->Show();
            });
        // The owner is up before any dialog opens, so a test that finds it shown after a close is
        // seeing the return to the starting state.
        owner->Show();
        Step();
    }

    ui::UIScreen* owner = nullptr;
    MessageDialog* message = nullptr;
    ConfirmDialog* confirm = nullptr;
    int closes = 0;
};

TEST_F(DialogsTest, ButtonsAreCaptionedAtTheFirstFrame)
{
    EXPECT_EQ(CaptionOf(message->doneButton.get()), "Ok");
    EXPECT_EQ(CaptionOf(confirm->confirmButton.get()), "Yes");
    EXPECT_EQ(CaptionOf(confirm->cancelButton.get()), "No");
}

TEST_F(DialogsTest, OkWithoutCallbackClosesAndTheOwnerComesBack)
{
    // The form without a title falls back to the header "Message", checked below.
    message->Show("Hello", nullptr);
    Step();
    EXPECT_EQ(message->headerText->text(), "Message");
    EXPECT_EQ(message->dialogText->text(), "Hello");
    Click(message->doneButton.get());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(message->show());
    EXPECT_TRUE(owner->show());
}

TEST_F(DialogsTest, OkWithCallbackRunsItAndStaysUpUntilTheCallbackCloses)
{
    int runs = 0;
    MessageDialog* seen = nullptr;
    // The callback only records its run and its argument and never calls Close, so the dialog must
    // still be up after the click.
    message->Show("Title", "Body", [&](MessageDialog* d) {
        ++runs;
        seen = d;
    });
    Step();
    EXPECT_EQ(message->headerText->text(), "Title");
    Click(message->doneButton.get());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, message);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(message->show());
    // A callback that shows the next message on the same dialog replaces itself while it runs.
    message->Show("Next", [&](MessageDialog* d) { d->Show("Last", [](MessageDialog* last) { last->Close(); }); });
    // This click runs the "Next" callback, which calls Show again and so replaces the callback
    // that is still executing. The dialog must keep the running one alive until it returns. The
    // second click then runs the "Last" callback, whose Close gives the single close counted at
    // the end.
    Click(message->doneButton.get());
    EXPECT_EQ(message->dialogText->text(), "Last");
    Click(message->doneButton.get());
    EXPECT_EQ(closes, 1);
}

TEST_F(DialogsTest, MessageIgnoresTheBackKey)
{
    message->Show("Hello", nullptr);
    Step();
    // With no callback OK would close this message, so staying up shows that the back key isn't
    // treated as OK.
    Escape();
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(message->show());
}

TEST_F(DialogsTest, YesRunsOnlyTheConfirmCallbackAndWithoutOneDoesNothing)
{
    // The third argument is the confirm callback. Yes never closes the question by itself, with or
    // without a callback, unlike No, which closes when it has none.
    confirm->Show("Quit", "Sure?", nullptr);
    Step();
    Click(confirm->confirmButton.get());
    EXPECT_TRUE(confirm->show()) << "Yes without a callback leaves the dialog up";
    EXPECT_EQ(closes, 0);

    int yes = 0;
    confirm->Show("Quit", "Sure?", [&](ConfirmDialog*) { ++yes; });
    Click(confirm->confirmButton.get());
    EXPECT_EQ(yes, 1);
    EXPECT_TRUE(confirm->show());
    EXPECT_EQ(closes, 0);
}

TEST_F(DialogsTest, NoRunsTheCancelCallbackOrClosesWithoutOne)
{
    int no = 0;
    // The fourth argument is the cancel callback. It doesn't call Close, so the question is still
    // up for the next Show.
    confirm->Show("Dig", "Here?", nullptr, [&](ConfirmDialog*) { ++no; });
    Step();
    Click(confirm->cancelButton.get());
    EXPECT_EQ(no, 1);
    EXPECT_EQ(closes, 0);
    // The next question replaces both callbacks.
    confirm->Show("Dig", "Here?", nullptr);
    Click(confirm->cancelButton.get());
    // The count stays at 1 because the second Show dropped the old cancel callback, and the click
    // fell through to the plain close.
    EXPECT_EQ(no, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(owner->show());
}

TEST_F(DialogsTest, BackKeyClosesAQuestionOnlyWhenItHasNoCancelCallback)
{
    int yes = 0, no = 0;
    confirm->Show(
        "Skip", "Skip the week?", [&](ConfirmDialog*) { ++yes; }, [&](ConfirmDialog*) { ++no; });
    Step();
    // The back key doesn't stand in for No here: a question with a cancel callback neither closes
    // nor runs it, so the player has to press a button.
    Escape();
    EXPECT_TRUE(confirm->show());
    EXPECT_EQ(no, 0);
    EXPECT_EQ(closes, 0);

    confirm->Show("Skip", "Skip the week?", [&](ConfirmDialog*) { ++yes; });
    Escape();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(confirm->show());
    EXPECT_EQ(yes, 0) << "the back key never confirms";
}

// The fitted width follows the text within the bounds; without the flag the authored size stays.
TEST_F(DialogsTest, BackgroundFitsTheTextWithinItsBounds)
{
    // A generic lambda, as the two dialog types share these field names. The node is left at half
    // scale so that the check for scale 1 proves Show resets it before measuring the text.
    auto setup = [](auto* d, bool dynamic) {
        d->dynamicBackground = dynamic;
        d->backgroundBorder = 40.0f;
        d->backgroundMinWidth = 250.0f;
        d->backgroundMaxWidth = 600.0f;
        d->view->node()->SetLocalScale(Vector3(0.5f));
    };
    setup(message, true);
    message->Show(std::string(400, 'W'), nullptr);
    // 400 letters are far wider than the limit, so the width stops at 600, while the height keeps
    // its authored 200.
    EXPECT_FLOAT_EQ(message->backgroundEditor->size().x, 600.0f);
    EXPECT_FLOAT_EQ(message->backgroundEditor->size().y, 200.0f);
    EXPECT_EQ(message->view->node()->localScale(), Vector3(1.0f)) << "measured at scale 1";
    message->Show("W", nullptr);
    EXPECT_FLOAT_EQ(message->backgroundEditor->size().x, 250.0f);
    // Sixteen letters fall between the bounds, so the width is the text area plus the border of
    // 40. The two strict comparisons below make sure that neither bound produced the value.
    const std::string middle(16, 'W');
    message->Show(middle, nullptr);
    EXPECT_FLOAT_EQ(message->backgroundEditor->size().x, message->dialogText->GetTextArea().x + 40.0f);
    EXPECT_GT(message->backgroundEditor->size().x, 250.0f);
    EXPECT_LT(message->backgroundEditor->size().x, 600.0f);

    setup(confirm, true);
    confirm->Show("T", std::string(400, 'W'), nullptr);
    EXPECT_FLOAT_EQ(confirm->backgroundEditor->size().x, 600.0f);
    setup(confirm, false);
    confirm->Show("T", std::string(400, 'W'), nullptr);
    EXPECT_FLOAT_EQ(confirm->backgroundEditor->size().x, 600.0f) << "kept from before";
    // 320 differs from the 600 that fitting this long text would give, so an unchanged width
    // proves the flag turns fitting off.
    message->backgroundEditor->SetSize(Vector2(320.0f, 200.0f));
    setup(message, false);
    message->Show(std::string(400, 'W'), nullptr);
    EXPECT_FLOAT_EQ(message->backgroundEditor->size().x, 320.0f);
}

} // namespace
} // namespace screens_test
