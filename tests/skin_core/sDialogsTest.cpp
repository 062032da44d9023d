// The message box helper and the library's warning, error and request boxes.
#include <gtest/gtest.h>
#include <windows.h>
#include "ekUtils.h"
#include "Forms.h"
#include "sDialogs.h"

namespace {

// Carries data both ways: the text, caption and flags of the latest box go out to the test, and
// the answer set by the test goes back to the caller.
struct Shown {
    String text, caption;
    unsigned flags = 0;
    int answer = IDOK;
};
Shown last;

// Takes the place of the real message box through MessageBoxHook, so no window opens and no test
// waits for a click.
int Record(HWND, const String &Text, const String &Caption, UINT Flags)
{
    last.text = Text;
    last.caption = Caption;
    last.flags = Flags;
    return last.answer;
}

// Swaps the hook around each test. SetUp also resets the record, so an answer set by one test does
// not reach the next; TearDown puts the former hook back even after a failed check.
class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        last = Shown();
        saved = MessageBoxHook;
        MessageBoxHook = Record;
    }
    void TearDown() override { MessageBoxHook = saved; }
    TMessageBoxHook saved;
};

} // namespace

TEST_F(MessageBoxes, CaptionIconAndButtonsFollowTypeAndSet)
{
    // Button sets without a matching Windows box fall back to a plain OK box, as a lone mbCancel
    // or mbAll with mbYesToAll does. mbHelp adds its flag to the chosen set, and mtCustom has
    // neither icon nor caption.
    struct Case {
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        const char *caption;
        unsigned flags;
    } cases[] = {
        {mtConfirmation, {mbYes, mbNo}, "Confirm", MB_ICONQUESTION | MB_YESNO},
        {mtConfirmation, {mbYes, mbNo, mbCancel}, "Confirm", MB_ICONQUESTION | MB_YESNOCANCEL},
        {mtWarning, {mbAbort, mbRetry, mbIgnore}, "Warning", MB_ICONWARNING | MB_ABORTRETRYIGNORE},
        {mtError, {mbOK}, "Error", MB_ICONERROR | MB_OK},
        {mtInformation, {mbOK, mbCancel}, "Information", MB_ICONINFORMATION | MB_OKCANCEL},
        {mtWarning, {mbOK, mbYes}, "Warning", MB_ICONWARNING | MB_OK}, // mbOK wins
        {mtWarning, {mbCancel}, "Warning", MB_ICONWARNING | MB_OK},
        {mtWarning, {mbRetry, mbCancel}, "Warning", MB_ICONWARNING | MB_RETRYCANCEL},
        {mtCustom, {mbOK, mbHelp}, "", MB_OK | MB_HELP},
        {mtError, {mbAll, mbYesToAll}, "Error", MB_ICONERROR | MB_OK},
    };
    for (const Case &c : cases) {
        // The answer must come back unchanged whichever buttons the box has, even where the set
        // holds no Yes.
        last.answer = 6;
        EXPECT_EQ(sMessageDlg("question", c.type, c.buttons, 0), 6);
        EXPECT_EQ(last.text, "question");
        EXPECT_EQ(last.caption, c.caption);
        EXPECT_EQ(last.flags, c.flags) << c.caption;
    }
}

TEST_F(MessageBoxes, LibraryHelpers)
{
    ShowWarning("careful");
    EXPECT_EQ(last.caption, "Warning");
    EXPECT_EQ(last.flags, unsigned(MB_ICONWARNING | MB_OK));
    ShowError("broken");
    EXPECT_EQ(last.caption, "Error");
    EXPECT_EQ(last.text, "broken");
    // The request helpers turn the box's answer into a bool: IDYES gives true and IDNO false.
    last.answer = IDYES;
    EXPECT_TRUE(CustomRequest("sure?"));
    EXPECT_EQ(last.flags, unsigned(MB_ICONQUESTION | MB_YESNO));
    last.answer = IDNO;
    EXPECT_FALSE(DeleteRequest());
    EXPECT_EQ(last.text, "Delete this item?");
    Alert(42);
    EXPECT_EQ(last.text, "42");
    Alert();
    EXPECT_EQ(last.text, "Alert");
}

TEST_F(MessageBoxes, WithoutTheDialogsUnitTheHelpersShowTheFrameworksBox)
{
    // installed by the dialogs unit (the untitled one of its overloads)
    EXPECT_EQ(ekMessageDlg, static_cast<TekMessageDlgProc>(&sMessageDlg));
    // The fixture restores the hook but not this global pointer, so the last line puts it back.
    // The checks between are EXPECT ones, because a failing ASSERT would leave before that line.
    const TekMessageDlgProc installed = ekMessageDlg;
    // The framework's box also passes through MessageBoxHook, so the record still shows what it
    // was asked to display.
    ekMessageDlg = MessageDlg;
    ShowError("plain");
    EXPECT_EQ(last.text, "plain");
    EXPECT_EQ(last.flags, unsigned(MB_ICONERROR | MB_OK));
    last.answer = IDYES;
    EXPECT_TRUE(CustomRequest("sure?"));
    EXPECT_EQ(last.flags, unsigned(MB_ICONQUESTION | MB_YESNO));
    ekMessageDlg = installed;
}
