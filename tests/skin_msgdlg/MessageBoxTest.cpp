// The library's message boxes as the platform shows them: a CBT hook notes
// each box as it activates, a timer on the box then reads its caption, icon
// and buttons and presses the button the test asks for, so every box closes
// by itself and no window stays behind.
#include <windows.h>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include "Forms.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "ScopedValue.h"
#include "WinePath.h"
#include "ekDials.h"
#include "sDialogs.h"
#include "sSkinManager.h"

namespace {

// What one box showed.
struct BoxSeen {
    std::string Caption;
    std::string Text;
    HICON Icon = nullptr; // the visible icon, nullptr when none
    std::set<int> Buttons; // ids of the visible buttons
    RECT Rect{};
    // The place globals are read while the box is up, because the tests expect both back at -1
    // once the call has returned.
    int DlgLeftWhileShown = 0;
    int DlgTopWhileShown = 0;
};

// Answers the boxes of this thread while it lives: each is read after a few
// timer ticks (so the dialog hook has done its work) and closed by Press.
class AutoCloser {
public:
    explicit AutoCloser(int Press, std::string Png = {}) : press_(Press), png_(std::move(Png))
    {
        // The hook and timer callbacks are static and reach the object only through current_, so
        // it is set before the hook goes in. It holds one pointer, so two closers must not live at
        // once: the later one takes over, and whichever dies first clears it for both.
        current_ = this;
        hook_ = SetWindowsHookExA(WH_CBT, &AutoCloser::Cbt, nullptr, GetCurrentThreadId());
    }
    ~AutoCloser()
    {
        // The hook goes before current_ is cleared. A timer still pending after that finds nullptr
        // in Tick and returns.
        if (hook_)
            UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    AutoCloser(const AutoCloser &) = delete;
    AutoCloser &operator=(const AutoCloser &) = delete;

    int Boxes = 0;
    BoxSeen Seen;

private:
    static LRESULT CALLBACK Cbt(int Code, WPARAM WParam, LPARAM LParam)
    {
        AutoCloser *self = current_;
        if (self && Code == HCBT_ACTIVATE) {
            HWND wnd = reinterpret_cast<HWND>(WParam);
            char cls[16] = {};
            GetClassNameA(wnd, cls, sizeof(cls));
            // "#32770" is the window class of Windows dialogs, message boxes included. A box can
            // be activated more than once, and the property keeps a later activation from setting
            // the same timer again and restarting its wait.
            if (std::string(cls) == "#32770" && !GetPropA(wnd, "AutoCloserTimer")) {
                SetPropA(wnd, "AutoCloserTimer", reinterpret_cast<HANDLE>(1));
                SetTimer(wnd, 0x7A11, 20, &AutoCloser::Tick);
            }
        }
        return CallNextHookEx(nullptr, Code, WParam, LParam);
    }
    static BOOL CALLBACK Child(HWND Wnd, LPARAM Param)
    {
        auto *seen = reinterpret_cast<BoxSeen *>(Param);
        // Returning TRUE keeps the enumeration going, so a hidden child is skipped without losing
        // the ones after it.
        if (!IsWindowVisible(Wnd))
            return TRUE;
        char cls[16] = {};
        GetClassNameA(Wnd, cls, sizeof(cls));
        const std::string c = cls;
        const LONG style = GetWindowLongA(Wnd, GWL_STYLE);
        if (_stricmp(c.c_str(), "Button") == 0)
            seen->Buttons.insert(GetDlgCtrlID(Wnd));
        else if (_stricmp(c.c_str(), "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON)
            seen->Icon = reinterpret_cast<HICON>(SendMessageA(Wnd, STM_GETICON, 0, 0));
        else if (_stricmp(c.c_str(), "Static") == 0) {
            char text[256] = {};
            GetWindowTextA(Wnd, text, sizeof(text));
            // An empty static leaves Text as it is; among several with text, the last one
            // enumerated wins.
            if (*text)
                seen->Text = text;
        }
        return TRUE;
    }
    static void CALLBACK Tick(HWND Wnd, UINT, UINT_PTR Id, DWORD)
    {
        AutoCloser *self = current_;
        // The count is raised before the test, so ticks one and two return and the third goes on,
        // about 60 ms after activation at 20 ms a tick.
        if (!self || ++self->ticks_ < 3)
            return;
        // The timer ends before the box is read, so each box is counted once. The tick count
        // starts over, giving a second box under the same closer its full wait.
        KillTimer(Wnd, Id);
        self->ticks_ = 0;
        ++self->Boxes;
        // A fresh record is filled and then copied over Seen whole, so no button or icon of an
        // earlier box can linger in it.
        BoxSeen seen;
        char caption[256] = {};
        GetWindowTextA(Wnd, caption, sizeof(caption));
        seen.Caption = caption;
        EnumChildWindows(Wnd, &AutoCloser::Child, reinterpret_cast<LPARAM>(&seen));
        GetWindowRect(Wnd, &seen.Rect);
        seen.DlgLeftWhileShown = DlgLeft;
        seen.DlgTopWhileShown = DlgTop;
        self->Seen = seen;
        if (!self->png_.empty()) {
            // RDW_UPDATENOW paints the box and its children before the call returns, so the
            // picture is not taken of a half-drawn window.
            RedrawWindow(Wnd, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
            SaveWindowPng(Wnd, self->png_);
        }
        RemovePropA(Wnd, "AutoCloserTimer");
        // This is the message a click on the button would send its parent. It is posted, not sent,
        // so the timer procedure returns before the box's own loop handles it and closes the box.
        PostMessageA(Wnd, WM_COMMAND, MAKEWPARAM(self->press_, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(Wnd, self->press_)));
    }

    static inline AutoCloser *current_ = nullptr;
    HHOOK hook_ = nullptr;
    int press_;
    std::string png_;
    int ticks_ = 0;
};

// Icons loaded with a null instance are shared system icons: repeated loads give the same handle,
// which lets the tests compare handles, and they must not be destroyed.
HICON SystemIcon(LPCSTR Id) { return Id ? LoadIconA(nullptr, Id) : nullptr; }

using BoxCall = std::function<int()>;

struct BoxCase {
    const char *Name;
    BoxCall Show;
    const char *Caption;
    LPCSTR Icon;               // the system icon the box shows, nullptr for none
    std::set<int> Buttons;     // every button shown
    // This can be a subset of Buttons. "help joins" shows OK and Help but presses only OK, as Help
    // does not end a message box.
    std::set<int> Answers;     // the buttons that close the box, each pressed once
};

} // namespace

TEST(MessageBoxes, ShowTheCaptionIconAndButtonsOfTheTableAndAnswerEachButton)
{
    // The call is wrapped, not made, so that the table can be built before any box shows. The
    // inner lambda copies t and b because both parameters are gone when Show runs.
    const auto msg = [](TMsgDlgType t, TMsgDlgButtons b) -> BoxCall {
        return [=] { return sMessageDlg("The text", t, b, 0); };
    };
    const BoxCase cases[] = {
        {"question", msg(mtConfirmation, {mbYes, mbNo}), "Confirm", IDI_QUESTION, {IDYES, IDNO}, {IDYES, IDNO}},
        {"abort retry ignore", msg(mtWarning, {mbAbort, mbRetry, mbIgnore}), "Warning", IDI_WARNING,
         {IDABORT, IDRETRY, IDIGNORE}, {IDABORT, IDRETRY, IDIGNORE}},
        {"OK wins over Yes", msg(mtError, {mbOK, mbYes}), "Error", IDI_ERROR, {IDOK}, {IDOK}},
        {"Cancel alone is an OK box", msg(mtInformation, {mbCancel}), "Information", IDI_INFORMATION, {IDOK},
         {IDOK}},
        {"retry cancel", msg(mtConfirmation, {mbRetry, mbCancel}), "Confirm", IDI_QUESTION, {IDRETRY, IDCANCEL},
         {IDRETRY, IDCANCEL}},
        {"OK cancel", msg(mtWarning, {mbOK, mbCancel}), "Warning", IDI_WARNING, {IDOK, IDCANCEL}, {IDOK, IDCANCEL}},
        {"yes no cancel", msg(mtConfirmation, {mbYes, mbNo, mbCancel}), "Confirm", IDI_QUESTION,
         {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDCANCEL}},
        {"Ignore alone gives abort retry ignore", msg(mtError, {mbIgnore}), "Error", IDI_ERROR,
         {IDABORT, IDRETRY, IDIGNORE}, {IDIGNORE}},
        {"all-buttons only are an OK box", msg(mtCustom, {mbAll, mbNoToAll, mbYesToAll}), "", nullptr, {IDOK},
         {IDOK}},
        {"help joins", msg(mtInformation, {mbOK, mbHelp}), "Information", IDI_INFORMATION, {IDOK, IDHELP}, {IDOK}},
        {"plain message", [] { sShowMessage("The text"); return IDOK; }, "", nullptr, {IDOK}, {IDOK}},
        {"titled message", [] { sShowMessage("My title", "The text"); return IDOK; }, "My title", nullptr, {IDOK},
         {IDOK}},
        {"formatted message", [] { sShowMessageFmt("The %s", {TVarRec("text")}); return IDOK; }, "", nullptr,
         {IDOK}, {IDOK}},
        {"own title wins", [] { return sMessageDlg("My title", "The text", mtWarning, {mbOK}, 0); }, "My title",
         IDI_WARNING, {IDOK}, {IDOK}},
    };
    for (const BoxCase &c : cases) {
        for (int answer : c.Answers) {
            SCOPED_TRACE(std::string(c.Name) + ", pressing " + std::to_string(answer));
            // A new closer for each press starts with Boxes at 0, so the count of 1 below means
            // that this one call opened exactly one box.
            AutoCloser closer(answer);
            const int result = c.Show();
            ASSERT_EQ(closer.Boxes, 1);
            // The message cases return IDOK from their own lambdas; the sMessageDlg cases are the
            // ones whose answer comes from the box.
            EXPECT_EQ(result, answer);
            EXPECT_EQ(closer.Seen.Caption, c.Caption);
            EXPECT_EQ(closer.Seen.Text, "The text");
            EXPECT_EQ(closer.Seen.Icon, SystemIcon(c.Icon));
            EXPECT_EQ(closer.Seen.Buttons, c.Buttons);
            // A value of -1 on an axis means that no place is set for it.
            EXPECT_EQ(DlgLeft, -1);
            EXPECT_EQ(DlgTop, -1);
        }
    }
}

TEST(MessageBoxes, ThePlaceIsSetWhileTheBoxShowsAndClearedAfterEveryBox)
{
    {
        AutoCloser closer(IDOK);
        sMessageDlgPos("Placed", mtInformation, {mbOK}, 0, 100, 60);
        EXPECT_EQ(closer.Seen.DlgLeftWhileShown, 100);
        EXPECT_EQ(closer.Seen.DlgTopWhileShown, 60);
    }
    EXPECT_EQ(DlgLeft, -1);
    EXPECT_EQ(DlgTop, -1);
    {
        AutoCloser closer(IDCANCEL);
        // Only the left edge is given here; the -1 must arrive as it is, not be replaced by some
        // top.
        sShowMessagePos("Title", "Placed", 30, -1);
        EXPECT_EQ(closer.Seen.DlgLeftWhileShown, 30);
        EXPECT_EQ(closer.Seen.DlgTopWhileShown, -1);
    }
    EXPECT_EQ(DlgLeft, -1);
    EXPECT_EQ(DlgTop, -1);
    // A box that cannot be shown answers 0 and leaves no place behind.
    TScopedValue<TMessageBoxHook> none(MessageBoxHook, TMessageBoxHook());
    // With an empty hook no box opens, so no closer is needed. The place 5, 5 differs from -1, so
    // a value left behind would show in the checks below.
    EXPECT_EQ(sMessageDlgPos("Nowhere", mtError, {mbOK}, 0, 5, 5), 0);
    EXPECT_EQ(DlgLeft, -1);
    EXPECT_EQ(DlgTop, -1);
}

TEST(MessageBoxes, TheLibrarysWarningsAndErrorsShowThroughTheBoxes)
{
    AutoCloser closer(IDOK);
    ShowError("It broke");
    EXPECT_EQ(closer.Seen.Caption, "Error");
    EXPECT_EQ(closer.Seen.Text, "It broke");
    EXPECT_EQ(closer.Seen.Icon, SystemIcon(IDI_ERROR));
}

TEST(MessageBoxes, ASkinnedBoxMovesToThePlaceGivenAlongTheAxisGiven)
{
    auto manager = std::make_unique<TsSkinManager>(nullptr);
    manager->AfterConstruction();
    manager->SetSkinDirectory(WinePath(LUMETRA_SKINS_DIR) + "\\folders");
    manager->SetSkinName("Ironstone");
    // Without an active skin the rest of the test would measure an unskinned box.
    ASSERT_TRUE(manager->SkinData->Active);

    RECT unplaced{};
    {
        AutoCloser closer(IDOK);
        // This box gives the top edge to compare with. Its text and buttons match those of the
        // placed box below, so a difference in size cannot shift the result.
        sMessageDlg("Save the changes to the list?", mtConfirmation, {mbYes, mbNo, mbCancel}, 0);
        unplaced = closer.Seen.Rect;
    }
    // The first closer has to be gone by now, since its destructor would clear current_ under this
    // one. The name given makes Tick save a picture of the box.
    AutoCloser closer(IDNO, "skin_msgdlg_skinned_box");
    EXPECT_EQ(sMessageDlgPos("Save the changes to the list?", mtConfirmation, {mbYes, mbNo, mbCancel}, 0, 100, -1),
              IDNO);
    EXPECT_EQ(closer.Seen.Rect.left, 100);
    EXPECT_EQ(closer.Seen.Rect.top, unplaced.top) << "the axis without a place moved";
    EXPECT_EQ(DlgLeft, -1);
    EXPECT_EQ(DlgTop, -1);
    manager.reset();
    PumpFor(20);
}

namespace {

// How the input box is answered: a new text typed over the offered one, then
// a way out of the form.
enum class TInputAnswer { OkButton, CancelButton, EscapeKey, CloseBox };

struct InputAnswerer {
    const char *Caption = nullptr;
    const char *Typed = nullptr;
    TInputAnswer Answer = TInputAnswer::OkButton;
    bool Seen = false;
    std::string Offered; // the text the edit held when the form showed
};
// A timer procedure gets no pointer of the caller's, so the test and AnswerInputBox share this
// global.
InputAnswerer inputAnswerer;

void CALLBACK AnswerInputBox(HWND, UINT, UINT_PTR Id, DWORD)
{
    InputAnswerer &a = inputAnswerer;
    HWND form = FindWindowA(nullptr, a.Caption);
    // Until the form is up the timer just keeps ticking. Seen stops a tick already queued from
    // answering the form twice.
    if (!form || !IsWindowVisible(form) || a.Seen)
        return;
    // A timer without a window is known only by the id SetTimer returned, which arrives here as
    // Id.
    KillTimer(nullptr, Id);
    a.Seen = true;
    HWND edit = FindWindowExA(form, nullptr, "TEdit", nullptr);
    char offered[256] = {};
    GetWindowTextA(edit, offered, sizeof(offered));
    a.Offered = offered;
    // The text is replaced whatever the answer, so the cancelling cases show that typed text is
    // dropped and the default returned.
    SetWindowTextA(edit, a.Typed);
    switch (a.Answer) {
    case TInputAnswer::OkButton:
    case TInputAnswer::CancelButton: {
        HWND button = FindWindowExA(form, nullptr, "TButton", a.Answer == TInputAnswer::OkButton ? "OK" : "Cancel");
        // Posting lets this callback return before the form reacts to the click.
        PostMessageA(button, BM_CLICK, 0, 0);
        break;
    }
    case TInputAnswer::EscapeKey:
        // The key is meant for the edit, so the form is brought to the front and the edit focused
        // first.
        SetForegroundWindow(form);
        SetFocus(edit);
        KeyPress(VK_ESCAPE);
        break;
    case TInputAnswer::CloseBox:
        PostMessageA(form, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
}

} // namespace

TEST(InputBoxes, CancelAnswersTheDefaultAndOkTheTextTyped)
{
    const struct {
        TInputAnswer Answer;
        const char *Typed;
        const char *Expected;
    } cases[] = {
        {TInputAnswer::CancelButton, "typed over", "Old name"},
        {TInputAnswer::EscapeKey, "typed over", "Old name"},
        {TInputAnswer::CloseBox, "typed over", "Old name"},
        {TInputAnswer::OkButton, "typed over", "typed over"},
        {TInputAnswer::OkButton, "", ""}, // an emptied box is an answer too
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(int(c.Answer)) + " " + c.Typed);
        // Assigning a whole new record also resets Seen to false and Offered to empty, which the
        // last case had filled.
        inputAnswerer = InputAnswerer{"Rename the profile", c.Typed, c.Answer};
        // The timer must run before sInputBox is called, because that call returns only after the
        // form closes and the ticks arrive through the form's message loop.
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, AnswerInputBox);
        const String answer = sInputBox("Rename the profile", "New name:", "Old name");
        // AnswerInputBox has normally ended the timer already; this covers the case where it never
        // found the form.
        KillTimer(nullptr, timer);
        ASSERT_TRUE(inputAnswerer.Seen) << "the input box never showed";
        EXPECT_EQ(inputAnswerer.Offered, "Old name");
        EXPECT_EQ(answer, c.Expected);
        // All cases use the same caption, so a form left open would be found and answered in place
        // of the next one.
        EXPECT_EQ(FindWindowA(nullptr, "Rename the profile"), nullptr) << "the form stayed";
    }
}
