// The dialog hook: what it takes and what it makes of framework forms,
// message boxes, file dialogs and popup menus, read back from the windows
// themselves. Modal dialogs are inspected and closed from a timer, so no
// window stays behind.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include "Forms.h"
#include "DialogWatch.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "WindowShot.h"
#include "WinePath.h"
#include "ekDials.h"
#include "ekSBUtils.h"
#include "ekSBUtils_Dialog.h"
#include "ekSBUtils_Menu.h"
#include "ekSBUtils_Small.h"
#include "sGraphUtils.h"
#include "sMessages.h"
#include "sSkinManager.h"
#include "sSkinMenus.h"
#include "sSkinProvider.h"
#include "sVclUtils.h"

namespace {

// Sets up a manager on one skin folder under LUMETRA_SKINS_DIR. The message hook is replaced first
// with a function that answers IDOK without showing anything, so a message raised through it
// during loading can't stop the run on a window nobody closes. The caller owns the returned
// manager.
std::unique_ptr<TsSkinManager> LoadSkin(const char *Name)
{
    MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
    auto m = std::make_unique<TsSkinManager>(nullptr);
    // AfterConstruction is called by hand, as it is for the forms below, because constructing the
    // object here does not run it.
    m->AfterConstruction();
    // The directory goes in before the name, so it is already in place when the skin is asked for
    // by name.
    m->SetSkinDirectory(WinePath(LUMETRA_SKINS_DIR) + "\\folders");
    m->SetSkinName(Name);
    return m;
}

// The wrapper class on a window, "" when none.
std::string WrapperOf(HWND Wnd)
{
    // A window without a wrapper gives a null pointer, which becomes the empty string. The tests
    // therefore compare with "" to say that a window was left alone.
    TekMainWnd *w = Ek_GetScrollWndFromHwnd(Wnd);
    return w ? std::string(w->ClassName()) : std::string();
}

// All the tests share one skin manager, loaded once for the suite. A test that changes the manager
// or one of the dialog globals has to put it back, or the tests after it start from another state.
class DialogHookTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The table test creates list views, tree views, tabs, up-down controls and toolbars by
        // class name, and creation fails for a class that isn't registered. These flags register
        // them before the first dialog is built.
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
        InitCommonControlsEx(&icc);
        // The unique_ptr gives up the manager here; TearDownTestSuite deletes it.
        skin_ = LoadSkin("Ironstone").release();
    }
    // The pointer is cleared after the delete, and the pump then handles messages still queued for
    // this thread while the manager went away.
    static void TearDownTestSuite()
    {
        delete skin_;
        skin_ = nullptr;
        PumpFor(20);
    }
    // A failed assertion here skips the test body but still runs TearDown. The checks make sure
    // that the manager has an active skin, is the default one and has its hook installed, since
    // without these the later expectations would fail for unrelated reasons.
    void SetUp() override
    {
        ASSERT_TRUE(skin_ && skin_->Active());
        ASSERT_EQ(DefaultManager, skin_);
        ASSERT_NE(HookCallback, nullptr) << "the manager did not install the hook";
    }
    void TearDown() override
    {
        // In both globals -1 means "not set". Resetting them here keeps a test that ended early
        // from moving the boxes of the next one.
        DlgLeft = DlgTop = -1;
        PumpFor(20);
    }
    static inline TsSkinManager *skin_ = nullptr;
};

// ---------------------------------------------------------------------------
// The hook passes events on
// ---------------------------------------------------------------------------

int nextHookCalls = 0;
// Kept at file level because a hook procedure receives no user data, and RefusingHook needs the
// handle to pass events on.
HHOOK testHook = nullptr;

// Counts each call and refuses one window by its title. A nonzero answer to HCBT_CREATEWND makes
// the system drop the window, so CreateWindowExA returns null; other events go down the chain.
LRESULT CALLBACK RefusingHook(int Code, WPARAM WParam, LPARAM LParam)
{
    ++nextHookCalls;
    if (Code == HCBT_CREATEWND) {
        auto *cw = reinterpret_cast<CBT_CREATEWNDA *>(LParam);
        // The name can be null or a resource ordinal packed into the pointer. Both are ruled out
        // before a string is built from it, since reading an ordinal as an address would crash.
        if (cw && cw->lpcs && cw->lpcs->lpszName && !IS_INTRESOURCE(cw->lpcs->lpszName) &&
            std::string(cw->lpcs->lpszName) == "refuse me")
            return 1;
    }
    return CallNextHookEx(testHook, Code, WParam, LParam);
}

// The skin's hook sits first in the chain, so "refuse me" can fail to be created only if that hook
// calls the next one and also returns its answer. "take me" is the counterpart: it shows that
// creation still works when nobody objects.
TEST_F(DialogHookTest, PassesEveryEventOnAndReturnsTheNextHooksAnswer)
{
    // Hooks run newest first: the skin's hook is put back above the test's.
    testHook = SetWindowsHookExA(WH_CBT, RefusingHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(testHook, nullptr);
    // Removing and installing again moves the skin's hook to the head of the chain. Left as it
    // was, the test's hook would be the newest and would see events first, proving nothing about
    // forwarding.
    DialogHook.UnInstall();
    DialogHook.Install();
    nextHookCalls = 0;
    HWND refused = CreateWindowExA(0, "STATIC", "refuse me", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND made = CreateWindowExA(0, "STATIC", "take me", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Read before DestroyWindow, because destroying a window raises a CBT event of its own and
    // would add to the count.
    const int calls = nextHookCalls;
    if (made)
        DestroyWindow(made);
    UnhookWindowsHookEx(testHook);
    testHook = nullptr;
    EXPECT_EQ(refused, nullptr) << "the next hook's refusal did not come back";
    EXPECT_NE(made, nullptr);
    // Two is the floor: one HCBT_CREATEWND for each of the two windows. Other events may push the
    // count higher, so the test doesn't ask for an exact number.
    EXPECT_GE(calls, 2) << "events did not reach the next hook";
}

// ---------------------------------------------------------------------------
// Framework forms
// ---------------------------------------------------------------------------

TsSkinProvider *ProviderOf(TCustomForm *Form)
{
    // A provider is found as a component owned by the form. The search stops at the first one, so
    // it can't tell one provider from two; the activation test compares the list size for that.
    for (int i = 0; i < Form->ComponentCount(); ++i)
        if (auto *p = dynamic_cast<TsSkinProvider *>(Form->Components(i)))
            return p;
    return nullptr;
}

// A form that is created, shown and activated in one go, and deleted at the end of its scope.
// Activation is the step that matters, as that is when the hook takes a window.
struct PlainForm {
    explicit PlainForm(const char *Caption)
    {
        Form = new TForm(Application, 0);
        Form->AfterConstruction();
        // poDesigned keeps the bounds set on the next line; other positions may let the framework
        // move the form when it is shown.
        Form->SetPosition(poDesigned);
        Form->SetBounds(120, 120, 320, 200);
        Form->SetCaption(Caption);
        Form->Show();
        ActivateWindow(Form->WindowHandle());
        PumpFor(40);
    }
    ~PlainForm()
    {
        // A test may delete the form itself if it then sets Form to null, since deleting a null
        // pointer does nothing.
        delete Form;
        PumpFor(10);
    }
    TForm *Form = nullptr;
};

TEST_F(DialogHookTest, SkinsAFrameworkFormWithoutAProviderWhenActivated)
{
    PlainForm f("Plain form");
    TsSkinProvider *p = ProviderOf(f.Form);
    ASSERT_NE(p, nullptr) << "the activated form got no provider";
    EXPECT_TRUE(GetBoolMsg(f.Form->WindowHandle(), EK_ISSKINNED));
    TekProvider *listed = FindFormInList(f.Form->WindowHandle());
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->SkinProvider, p);
    // Activated again: no second provider.
    const std::size_t count = ekSupportedList->size();
    // The desktop window is activated in between so that the second call asks for a change of
    // activation, not for a window that is active already.
    ActivateWindow(GetDesktopWindow());
    ActivateWindow(f.Form->WindowHandle());
    PumpFor(20);
    EXPECT_EQ(ekSupportedList->size(), count);
    RedrawWindow(f.Form->WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    PumpFor(20);
    SaveWindowPng(f.Form->WindowHandle(), "dialoghook_form");
    // The provider goes with the form, and so does its place in the list.
    HWND wnd = f.Form->WindowHandle();
    // The handle was saved first because the form can't be asked for it after this. Form is then
    // set to null so that PlainForm's destructor doesn't delete it a second time.
    delete f.Form;
    f.Form = nullptr;
    EXPECT_EQ(FindFormInList(wnd), nullptr);
}

TEST_F(DialogHookTest, SkipsTheListedCaptionsAndTheApplicationWindow)
{
    // Each caption is tried both ways: activation must leave the form without a provider, and a
    // direct AddSupportedForm call must return false.
    for (const char *caption : {"Calculator", "Mgn"}) {
        PlainForm f(caption);
        EXPECT_EQ(ProviderOf(f.Form), nullptr) << caption;
        EXPECT_FALSE(AddSupportedForm(f.Form->WindowHandle())) << caption;
    }
    if (Application && Application->Handle()) {
        EXPECT_FALSE(AddSupportedForm(Application->Handle()));
    }
    // The strip a provider lays over an MDI menu line is its own to paint.
    auto *strip = new TForm(Application, 0);
    strip->AfterConstruction();
    // Name and border style have to be set before the strip is shown and activated, which is why
    // PlainForm, which shows its form in the constructor, is not used here.
    strip->SetName("ekMDIIcons");
    strip->SetBorderStyle(bsNone);
    strip->SetBounds(40, 40, 60, 20);
    strip->Show();
    ActivateWindow(strip->WindowHandle());
    PumpFor(20);
    // Looked up before and after the direct call, so that a call returning false while still
    // creating a provider would be noticed.
    EXPECT_EQ(ProviderOf(strip), nullptr);
    EXPECT_FALSE(AddSupportedForm(strip->WindowHandle()));
    EXPECT_EQ(ProviderOf(strip), nullptr);
    delete strip;
    PumpFor(10);
}

TEST_F(DialogHookTest, FollowsTheSkinningRules)
{
    // A copy of the rules, put back at the end. The check in between is an EXPECT, which doesn't
    // leave the test, so the restoring line is reached even when it fails.
    const TekSkinningRules saved = skin_->SkinningRules;
    skin_->SkinningRules = TekSkinningRules{srStdDialogs};
    {
        // The inner block destroys the form while the narrowed rules still hold. If it lived on
        // until they were restored, a later activation could be judged by the wrong set.
        PlainForm f("Not by rule");
        EXPECT_EQ(ProviderOf(f.Form), nullptr);
    }
    skin_->SkinningRules = saved;
}

// ---------------------------------------------------------------------------
// Message boxes and the file dialog
// ---------------------------------------------------------------------------

struct BoxFacts {
    // Filled by Collect while the dialog is open and read after it has closed, so it holds copies
    // and no window handles.
    std::string Frame;
    std::map<std::string, std::set<std::string>> Children; // class -> its children's wrappers
    bool Region = false;
    RECT Rect{};
    COLORREF CaptionPixel = 0, CachePixel = 0;
    // Just below the icon, where no child lies: shown and cached pixel.
    COLORREF BelowIcon = 0, BelowIconCache = 1;
    int BorderDiffs = 0;
};

// EnumChildWindows also visits children of children, which is how controls nested inside other
// controls of a file dialog get here. The set keeps each wrapper name once per class; "" in it
// stands for a child without a wrapper. Returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectChild(HWND Wnd, LPARAM Out)
{
    char cls[64] = {};
    GetClassNameA(Wnd, cls, sizeof(cls));
    auto *facts = reinterpret_cast<BoxFacts *>(Out);
    facts->Children[cls].insert(WrapperOf(Wnd));
    return TRUE;
}

// Has to run while the dialog is open, since it reads live windows. The pixel part is skipped when
// the dialog has no skin frame or the frame's cache bitmap is missing or empty, and the fields
// then keep their starting values.
void Collect(HWND Dlg, BoxFacts &F, const char *Png)
{
    F.Frame = WrapperOf(Dlg);
    EnumChildWindows(Dlg, &CollectChild, reinterpret_cast<LPARAM>(&F));
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies into a region that must already exist and returns ERROR when the window
    // has none. As it is a copy, the region is deleted here without touching the window's own.
    F.Region = GetWindowRgn(Dlg, rgn) != ERROR;
    DeleteObject(rgn);
    GetWindowRect(Dlg, &F.Rect);
    auto *frame = dynamic_cast<TekDialogWnd *>(Ek_GetScrollWndFromHwnd(Dlg));
    if (frame && frame->SkinData->FCacheBmp && !frame->SkinData->FCacheBmp->Empty()) {
        // A window DC starts at the window's top left corner, frame included. The cache bitmap
        // uses the same origin, so one pair of coordinates serves both reads.
        HDC dc = GetWindowDC(Dlg);
        // Half way across and three pixels below the border, which lies in the caption. A 300 wide
        // box with a border of 4 would be read at (150, 7).
        const int x = (F.Rect.right - F.Rect.left) / 2, y = frame->SysBorderHeight() + 3;
        F.CaptionPixel = GetPixel(dc, x, y);
        F.CachePixel = GetPixel(frame->SkinData->FCacheBmp->Canvas()->Handle(), x, y);
        ReleaseDC(Dlg, dc);
        for (HWND c = GetWindow(Dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (!IsWindowVisible(c) || (GetWindowLongPtrA(c, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
                continue;
            RECT ir{};
            GetWindowRect(c, &ir);
            // Three pixels under the middle of the icon. An icon spanning 20 to 52 across with its
            // bottom at 60 gives the point (36, 63), in screen coordinates until the next call
            // converts it.
            POINT p{(ir.left + ir.right) / 2, ir.bottom + 3};
            ScreenToClient(Dlg, &p);
            HDC cdc = GetDC(Dlg);
            F.BelowIcon = GetPixel(cdc, p.x, p.y);
            ReleaseDC(Dlg, cdc);
            // The point is in client coordinates and the cache covers the whole window, so the
            // frame's offsets are added to reach the same spot. BelowIcon starts at 0 and
            // BelowIconCache at 1, so the two compare unequal if no icon was found.
            F.BelowIconCache = GetPixel(frame->SkinData->FCacheBmp->Canvas()->Handle(), p.x + frame->OffsetX(),
                                        p.y + frame->OffsetY());
        }
    }
    SaveWindowPng(Dlg, Png);
}

TEST_F(DialogHookTest, SkinsAMessageBoxAndWrapsItsChildrenByClass)
{
    BoxFacts f;
    DialogWatch watch;
    watch.Close = IDOK;
    // MessageBoxA doesn't return until the box closes, so the watch's timer has to do the
    // inspecting from inside the box's own message loop. Capturing f by reference works because f
    // outlives that call.
    watch.Check = [&](HWND Dlg) { Collect(Dlg, f, "dialoghook_messagebox"); };
    watch.Start();
    MessageBoxA(nullptr, "The file could not be read.", "Warning", MB_OK | MB_ICONWARNING);
    ASSERT_TRUE(watch.Seen);
    EXPECT_EQ(f.Frame, "TekDialogWnd");
    EXPECT_TRUE(f.Children["Button"].count("TekBtnWnd"));
    EXPECT_TRUE(f.Children["Static"].count("TekStaticWnd")) << "the text";
    EXPECT_TRUE(f.Children["Static"].count("TekIconWnd")) << "the icon";
    EXPECT_TRUE(f.Region) << "the skinned frame set no window region";
    EXPECT_EQ(f.CaptionPixel, f.CachePixel) << "the title shown is not the skinned one";
    // The title pixel matching the cache is not enough by itself; it must also differ from the
    // system's active caption colour.
    EXPECT_NE(f.CaptionPixel, GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(f.BelowIcon, f.BelowIconCache) << "the client background is not the skin's around the children";
    // The box is gone, and its provider with it.
    PumpFor(30);
    EXPECT_EQ(VisibleDlgCount(), 0);
    EXPECT_TRUE(ekSupportedList->empty()) << "a provider outlived its message box";
}

// A window whose system menu has its close command greyed can't be closed
// from its caption, as with the system's own caption (the platform's message
// box greys it when its answers hold no Cancel): the skinned close button is
// drawn disabled and a click on it does nothing; with the command enabled the
// click closes.
TEST_F(DialogHookTest, TheCloseButtonFollowsTheSystemMenusCloseCommand)
{
    for (const bool greyed : {true, false}) {
        // Both start at the opposite of what is expected. With greyed true, enabled starts true
        // and must end false, and stayed starts false and must end true, so a check that never ran
        // fails the test.
        bool enabled = greyed, stayed = !greyed;
        DialogWatch watch;
        // The box offers Abort, Retry and Ignore and no Cancel, so the watch has to close it with
        // one of its own answers.
        watch.Close = IDABORT;
        watch.Check = [&](HWND Dlg) {
            auto *frame = dynamic_cast<TekDialogWnd *>(Ek_GetScrollWndFromHwnd(Dlg));
            ASSERT_NE(frame, nullptr);
            if (greyed)
                EnableMenuItem(GetSystemMenu(Dlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
            enabled = frame->EnabledClose();
            RECT r{};
            GetWindowRect(Dlg, &r);
            const TRect &close = frame->ButtonClose.Rect;
            // The button's rectangle is relative to the window, while non-client mouse messages
            // carry screen coordinates. The window's origin is therefore added to the middle of
            // the button: a window at 100 with a button from 200 to 220 is clicked at 310.
            const LPARAM on = MAKELPARAM(r.left + (close.Left + close.Right) / 2, r.top + (close.Top + close.Bottom) / 2);
            SendMessageA(Dlg, WM_NCLBUTTONDOWN, HTCLOSE, on);
            // State 2 is pressed and 0 is untouched. It is read between press and release, as the
            // release may close the window.
            EXPECT_EQ(frame->ButtonClose.State, greyed ? 0 : 2) << "a disabled button shows pressed";
            SendMessageA(Dlg, WM_NCLBUTTONUP, HTCLOSE, on);
            PumpFor(10);
            // A box that is hidden but not yet destroyed counts as closed too.
            stayed = IsWindow(Dlg) && IsWindowVisible(Dlg);
        };
        watch.Start();
        const int answer = MessageBoxA(nullptr, "The encoder stopped.", "Box", MB_ABORTRETRYIGNORE);
        ASSERT_TRUE(watch.Seen);
        EXPECT_EQ(enabled, !greyed);
        EXPECT_EQ(stayed, greyed);
        if (greyed) {
            // With the command greyed the click must have no effect, so the answer has to be the
            // IDABORT that the watch gave.
            EXPECT_EQ(answer, IDABORT) << "the box answered its close button";
        }
    }
}

TEST_F(DialogHookTest, PlacesTheBoxOnlyAlongTheCoordinateThatIsSet)
{
    // Where the system puts the box when neither coordinate is set. The first box measures it, and
    // the cases below use it for the axis they leave alone.
    RECT own{};
    {
        BoxFacts f;
        DialogWatch watch;
        watch.Close = IDOK;
        watch.Check = [&](HWND Dlg) { GetWindowRect(Dlg, &own); };
        watch.Start();
        MessageBoxA(nullptr, "Where it stands", "Place", MB_OK);
    }
    // A value of -1 leaves its axis to the system. {100, -1} must give a left of 100 and the
    // measured top, {-1, 80} the measured left and a top of 80.
    struct Case {
        int Left, Top;
        LONG ExpectX, ExpectY;
    } cases[] = {
        {100, -1, 100, own.top},
        {-1, 80, own.left, 80},
        {60, 70, 60, 70},
        {-1, -1, own.left, own.top},
    };
    for (const Case &c : cases) {
        // Set before the box is opened, because it is placed while it comes up, and reset as soon
        // as it has closed.
        DlgLeft = c.Left;
        DlgTop = c.Top;
        RECT r{};
        DialogWatch watch;
        watch.Close = IDOK;
        watch.Check = [&](HWND Dlg) { GetWindowRect(Dlg, &r); };
        watch.Start();
        MessageBoxA(nullptr, "Where it stands", "Place", MB_OK);
        DlgLeft = DlgTop = -1;
        EXPECT_EQ(r.left, c.ExpectX) << c.Left << "," << c.Top;
        EXPECT_EQ(r.top, c.ExpectY) << c.Left << "," << c.Top;
    }
}

TEST_F(DialogHookTest, SkinsTheFileOpenDialogAndItsLateChildren)
{
    BoxFacts f;
    DialogWatch watch;
    // Waits longer than the message box tests do, because the dialog adds some controls, such as
    // the list view, after it has come up.
    watch.DelayTicks = 6;
    watch.Check = [&](HWND Dlg) { Collect(Dlg, f, "dialoghook_fileopen"); };
    watch.Start();
    // The buffer is also an input: its content is taken as the initial file name. Zeroed, it means
    // no name.
    char file[MAX_PATH] = {};
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof(file);
    // Pairs of label and pattern, each ended by a null, with one more null after the last pair.
    // The literal's own terminator supplies that final one.
    ofn.lpstrFilter = "Video files\0*.avi;*.mp4\0All files\0*.*\0";
    // OFN_HIDEREADONLY is left out on purpose of the test below: without it the dialog shows the
    // read-only check box that is expected to get TekCheckBoxWnd.
    ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_ALLOWMULTISELECT | OFN_ENABLESIZING;
    GetOpenFileNameA(&ofn);
    ASSERT_TRUE(watch.Seen);
    EXPECT_EQ(f.Frame, "TekDialogWnd");
    EXPECT_TRUE(f.Children["ToolbarWindow32"].count("TekToolBarWnd"));
    EXPECT_TRUE(f.Children["ComboBox"].count("TekComboBoxWnd"));
    EXPECT_TRUE(f.Children["Edit"].count("TekEditWnd"));
    EXPECT_TRUE(f.Children["SysListView32"].count("TekListViewWnd")) << "the late list view was not wrapped";
    EXPECT_TRUE(f.Children["Button"].count("TekBtnWnd"));
    EXPECT_TRUE(f.Children["Button"].count("TekCheckBoxWnd")) << "the read-only box";
    EXPECT_EQ(f.CaptionPixel, f.CachePixel);
    PumpFor(30);
    EXPECT_TRUE(ekSupportedList->empty());
}

// ---------------------------------------------------------------------------
// The window-class table on synthetic dialogs
// ---------------------------------------------------------------------------

// FALSE to WM_INITDIALOG: the dialog takes no focus, so it is not activated
// before the test shows it.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A hidden captioned dialog; children are added before it is shown and
// activated, which is when the hook takes it.
HWND MakeDialog()
{
    // A dialog template in memory: the header followed by three words for menu, class and title.
    // Zero in each means no menu, the standard dialog class and an empty title. The header's item
    // count is zero as well, so the dialog starts without controls.
    struct {
        DLGTEMPLATE head;
        WORD menu, cls, title;
    } tpl{};
    // WS_VISIBLE is missing, so the dialog stays hidden after creation and the test can add
    // children first.
    tpl.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    tpl.head.cx = 200;
    tpl.head.cy = 150;
    HWND dlg = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &tpl.head, nullptr, PlainDialogProc, 0);
    // The template's size is in dialog units, which depend on the font. Setting the size again in
    // pixels makes it 520 x 420 whatever the font is.
    SetWindowPos(dlg, nullptr, 60, 60, 520, 420, SWP_NOZORDER | SWP_NOACTIVATE);
    return dlg;
}

HWND AddChild(HWND Dlg, const char *Class, DWORD Style, int W, int H)
{
    // W and H are pixels and reach the window unchanged, which matters because the hook decides
    // some cases by a child's exact size.
    return CreateWindowExA(0, Class, "Item", WS_CHILD | WS_VISIBLE | Style, 4, 4, W, H, Dlg, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

TEST_F(DialogHookTest, WrapsEachChildByItsClassSizeAndStyle)
{
    // An empty Wrapper means that the child must stay unwrapped. SS_LEFT is tried at 80 x 20 and
    // at 152 x 49, and both must give TekStaticWnd.
    struct Case {
        const char *Class;
        DWORD Style;
        int W, H;
        const char *Wrapper;
    } cases[] = {
        {"BUTTON", BS_PUSHBUTTON, 80, 24, "TekBtnWnd"},
        {"BUTTON", BS_DEFPUSHBUTTON, 80, 24, "TekBtnWnd"},
        {"BUTTON", BS_PUSHBOX, 80, 24, "TekBtnWnd"},
        {"BUTTON", BS_SPLITBUTTON, 80, 24, "TekBtnWnd"},
        {"BUTTON", BS_COMMANDLINK, 80, 24, "TekBtnWnd"},
        {"BUTTON", BS_OWNERDRAW, 80, 24, ""},
        {"BUTTON", BS_AUTOCHECKBOX, 80, 24, "TekCheckBoxWnd"},
        {"BUTTON", BS_AUTORADIOBUTTON, 80, 24, "TekCheckBoxWnd"},
        {"BUTTON", BS_AUTO3STATE, 80, 24, "TekCheckBoxWnd"},
        {"BUTTON", BS_GROUPBOX, 120, 60, "TekGroupBoxWnd"},
        {"STATIC", SS_LEFT, 80, 20, "TekStaticWnd"},
        {"STATIC", SS_SIMPLE, 80, 20, ""},
        {"STATIC", SS_GRAYRECT, 80, 20, ""},
        {"STATIC", SS_ICON, 32, 32, "TekIconWnd"},
        {"STATIC", SS_BITMAP, 32, 32, ""},
        {"STATIC", SS_OWNERDRAW, 32, 32, ""},
        {"STATIC", SS_LEFT, 152, 49, "TekStaticWnd"},
        {"EDIT", WS_BORDER, 100, 22, "TekEditWnd"},
        {"LISTBOX", WS_BORDER, 100, 60, "TekEditWnd"},
        {"COMBOBOX", CBS_DROPDOWNLIST, 100, 100, "TekComboBoxWnd"},
        {"SCROLLBAR", SBS_SIZEGRIP, 16, 16, "TekSizerWnd"},
        {"SysListView32", LVS_REPORT | WS_BORDER, 120, 80, "TekListViewWnd"},
        {"SysTreeView32", WS_BORDER, 120, 80, "TekTreeViewWnd"},
        {"msctls_updown32", 0, 16, 22, "TekSpinWnd"},
        {"ToolbarWindow32", 0, 120, 28, "TekToolBarWnd"},
        {"SysTabControl32", 0, 200, 100, ""},
    };
    for (const Case &c : cases) {
        // A fresh dialog for each row, so no other control can influence how the child or the
        // dialog is treated. The child is added before the dialog is shown and activated, since
        // that is when children are gone through.
        HWND dlg = MakeDialog();
        HWND child = AddChild(dlg, c.Class, c.Style, c.W, c.H);
        ASSERT_NE(child, nullptr) << c.Class;
        ShowWindow(dlg, SW_SHOW);
        ActivateWindow(dlg);
        PumpFor(10);
        // Checked for the rows without a child wrapper as well: leaving one control alone must not
        // keep the dialog itself from being skinned.
        EXPECT_EQ(WrapperOf(dlg), "TekDialogWnd") << c.Class << " " << std::hex << c.Style;
        EXPECT_EQ(WrapperOf(child), c.Wrapper) << c.Class << " style " << std::hex << c.Style;
        if (std::string(c.Class) == "msctls_updown32") {
            auto *spin = dynamic_cast<TekSpinWnd *>(Ek_GetScrollWndFromHwnd(child));
            ASSERT_NE(spin, nullptr);
            EXPECT_EQ(spin->LeftOffset, 2);
        }
        DestroyWindow(dlg);
        PumpFor(5);
    }
    EXPECT_TRUE(ekSupportedList->empty());
}

TEST_F(DialogHookTest, LayoutKindsAndARefusedDialog)
{
    // The size of a single static text decides the layout kind. 150 x 37 must give kind 1 with the
    // section DIALOG, and 210 x 140 kind 3 with the section FORM.
    struct Case {
        int W, H;
        unsigned char Kind;
        const char *Section;
    } cases[] = {{150, 37, 1, "DIALOG"}, {210, 140, 3, "FORM"}};
    for (const Case &c : cases) {
        HWND dlg = MakeDialog();
        AddChild(dlg, "STATIC", SS_LEFT, c.W, c.H);
        ShowWindow(dlg, SW_SHOW);
        ActivateWindow(dlg);
        PumpFor(10);
        TekProvider *p = FindFormInList(dlg);
        ASSERT_NE(p, nullptr) << c.W << "x" << c.H;
        EXPECT_EQ(p->LayoutKind, c.Kind) << c.W << "x" << c.H;
        // The kind is stored in the provider and in its frame window, and both copies have to
        // agree.
        EXPECT_EQ(p->DialogWnd->LayoutKind, c.Kind) << "the frame does not know the dialog's own places";
        EXPECT_EQ(p->DialogWnd->SkinData->SkinSection(), c.Section);
        DestroyWindow(dlg);
    }
    {
        // A 470 x 349 tab control refuses the whole dialog, every time.
        HWND dlg = MakeDialog();
        ASSERT_EQ(WrapperOf(dlg), "") << "taken before it was activated";
        // The same kind of edit gets TekEditWnd in the table test. Finding it bare here shows that
        // the tab control's refusal covers the other children too.
        HWND edit = AddChild(dlg, "EDIT", WS_BORDER, 100, 22);
        AddChild(dlg, "SysTabControl32", 0, 470, 349);
        ShowWindow(dlg, SW_SHOW);
        // Two rounds, because each activation offers the dialog to the hook again and a refused
        // one must not be taken the second time.
        for (int i = 0; i < 2; ++i) {
            ActivateWindow(GetDesktopWindow());
            ActivateWindow(dlg);
            PumpFor(10);
            EXPECT_EQ(WrapperOf(dlg), "");
            EXPECT_EQ(WrapperOf(edit), "") << "wrappers made before the refusal stayed";
            EXPECT_EQ(FindFormInList(dlg), nullptr);
        }
        DestroyWindow(dlg);
    }
    PumpFor(10);
}

TEST_F(DialogHookTest, TheFrameAnswersTheCaptionButtonsAndTheDialogCode)
{
    HWND dlg = MakeDialog();
    ShowWindow(dlg, SW_SHOW);
    ActivateWindow(dlg);
    PumpFor(20);
    auto *frame = dynamic_cast<TekDialogWnd *>(Ek_GetScrollWndFromHwnd(dlg));
    ASSERT_NE(frame, nullptr);
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    PumpFor(20);
    EXPECT_EQ(SendMessageA(dlg, WM_GETDLGCODE, 0, 0), 0);
    // The skin takes the style off while it is attached; the check after Detach expects it back.
    EXPECT_FALSE(GetWindowLongPtrA(dlg, GWL_STYLE) & WS_SYSMENU) << "the platform would draw its own buttons";
    RECT r{};
    GetWindowRect(dlg, &r);
    const TRect &close = frame->ButtonClose.Rect;
    // An empty rectangle would put the computed click point somewhere unrelated to the button, so
    // the test stops here in that case.
    ASSERT_GT(close.Width(), 0);
    const LPARAM onClose = MAKELPARAM(r.left + (close.Left + close.Right) / 2, r.top + (close.Top + close.Bottom) / 2);
    EXPECT_EQ(SendMessageA(dlg, WM_NCHITTEST, 0, onClose), HTCLOSE);
    // Two pixels inside the left border at the height of the close button's middle, where the
    // caption icon is.
    const LPARAM onIcon = MAKELPARAM(r.left + frame->SysBorderWidth() + 2, r.top + (close.Top + close.Bottom) / 2);
    EXPECT_EQ(SendMessageA(dlg, WM_NCHITTEST, 0, onIcon), HTSYSMENU);
    // A release with the Ctrl flag (8, the minimize code) does nothing of a button.
    SendMessageA(dlg, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(10, 10));
    EXPECT_TRUE(IsWindow(dlg));
    // One brush for the dialog, whatever the number of asks.
    const LRESULT b1 = SendMessageA(dlg, WM_CTLCOLORDLG, 0, 0);
    const LRESULT b2 = SendMessageA(dlg, WM_CTLCOLORDLG, 0, 0);
    EXPECT_NE(b1, 0);
    EXPECT_EQ(b1, b2);
    SaveWindowPng(dlg, "dialoghook_synthetic");
    // Press and release on close: the dialog gets SC_CLOSE (and is gone:
    // the plain procedure lets the default close handling end it).
    SendMessageA(dlg, WM_NCLBUTTONDOWN, HTCLOSE, onClose);
    EXPECT_EQ(frame->ButtonClose.State, 2);
    // The skin removed: the system menu style comes back.
    frame->Detach(false);
    EXPECT_TRUE(GetWindowLongPtrA(dlg, GWL_STYLE) & WS_SYSMENU);
    DestroyWindow(dlg);
    PumpFor(10);
}

// What the system menu of a dialog showed while it was open.
struct SystemMenuShot {
    // Starts out as "no menu seen". If the timer never finds a menu, open stays false and the test
    // stops there without comparing the other fields.
    bool open = false;
    std::string wrapper;
    bool ownerDrawn = false;
    int items = 0;
    COLORREF face = 0;
};
// Global because a timer procedure gets no user data. The test resets it before starting the
// timer.
SystemMenuShot systemMenuShot;

void CALLBACK ShootSystemMenu(HWND, UINT, UINT_PTR Id, DWORD)
{
    // "#32768" is the system's window class for popup menus.
    HWND m = FindWindowA("#32768", nullptr);
    // Leaves the timer running when no menu is showing yet, so the next tick tries again.
    if (!m || !IsWindowVisible(m))
        return;
    // Stops the timer once a menu is found, so the shot is taken a single time.
    KillTimer(nullptr, Id);
    SystemMenuShot &s = systemMenuShot;
    s.open = true;
    s.wrapper = WrapperOf(m);
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(m, MN_GETHMENU, 0, 0));
    s.items = menu ? GetMenuItemCount(menu) : 0;
    MENUITEMINFOA mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE;
    // TRUE makes the 0 a position instead of a command id, so this asks about the first item.
    s.ownerDrawn = menu && GetMenuItemInfoA(menu, 0, TRUE, &mii) && (mii.fType & MFT_OWNERDRAW);
    // The face of the first item near its right end, where no text is, as
    // the menu's window holds it once its painting is done (a loaded machine
    // may show the menu before its items are painted).
    RECT item{};
    if (menu && GetMenuItemRect(nullptr, menu, 0, &item)) {
        UpdateWindow(m);
        // Item rectangles come in screen coordinates, so the point is converted before the menu's
        // client DC is read.
        POINT p{item.right - 6, (item.top + item.bottom) / 2};
        ScreenToClient(m, &p);
        HDC dc = GetDC(m);
        s.face = GetPixel(dc, p.x, p.y);
        ReleaseDC(m, dc);
    }
    // Closes the menu and with it the modal loop that the press on the icon started. Without this
    // the test would hang there.
    EndMenu();
}

// The largest difference of the three colour channels. (30, 30, 30) against (240, 240, 235) gives
// 210, and a large change in one channel counts even if the others match.
int Distance(COLORREF A, COLORREF B)
{
    return std::max({std::abs(int(GetRValue(A)) - int(GetRValue(B))), std::abs(int(GetGValue(A)) - int(GetGValue(B))),
                     std::abs(int(GetBValue(A)) - int(GetBValue(B)))});
}

// Destroys a test's dialog also when an assertion ends the test early.
struct TDialogGone {
    HWND wnd;
    // Tests may destroy the dialog themselves; the IsWindow check then makes this a plain pump.
    ~TDialogGone()
    {
        if (IsWindow(wnd))
            DestroyWindow(wnd);
        PumpFor(10);
    }
};

TEST_F(DialogHookTest, TheSystemMenuDroppedFromADialogsIconIsSkinned)
{
    HWND dlg = MakeDialog();
    TDialogGone gone{dlg};
    ShowWindow(dlg, SW_SHOW);
    ActivateWindow(dlg);
    PumpFor(20);
    auto *frame = dynamic_cast<TekDialogWnd *>(Ek_GetScrollWndFromHwnd(dlg));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->SystemMenu->OwnerDraw()) << "the menu painter hooked the dialog's system menu";
    RECT r{};
    GetWindowRect(dlg, &r);
    const TRect &close = frame->ButtonClose.Rect;
    const int x = r.left + frame->SysBorderWidth() + 4, y = r.top + (close.Top + close.Bottom) / 2;
    // Confirms that the point is on the icon before real mouse input is sent there. A miss would
    // drop no menu and say nothing about the skin.
    ASSERT_EQ(SendMessageA(dlg, WM_NCHITTEST, 0, MAKELPARAM(x, y)), HTSYSMENU);
    systemMenuShot = SystemMenuShot{};
    // Started before the click, because the menu runs its own message loop and the timer has to
    // fire from inside it.
    const UINT_PTR timer = SetTimer(nullptr, 0, 60, &ShootSystemMenu);
    // The user's hand: a press on the icon drops the menu.
    MouseMoveToScreen(x, y);
    MouseLeft(true);
    MouseLeft(false);
    PumpFor(20);
    // Needed when no menu appeared, as the timer procedure stops the timer only after finding one.
    // If it is already gone, the call merely fails.
    KillTimer(nullptr, timer);
    ASSERT_TRUE(systemMenuShot.open) << "no menu dropped";
    EXPECT_EQ(systemMenuShot.wrapper, "TekMnuWnd");
    EXPECT_TRUE(systemMenuShot.ownerDrawn) << "the items are drawn by the menu painter";
    EXPECT_GE(systemMenuShot.items, 2);
    // In this dark skin the painted item shows the skin's menu face, far
    // from the platform's light menu colour.
    EXPECT_GT(Distance(systemMenuShot.face, GetSysColor(COLOR_MENU)), 40);
    DestroyWindow(dlg);
    PumpFor(10);
}

TEST_F(DialogHookTest, AFramelessPopupDialogKeepsItsClientAreaWhole)
{
    struct {
        DLGTEMPLATE head;
        WORD menu, cls, title;
    } tpl{};
    // No caption and no border style, so the frame must come out as fkNone and the client area
    // must keep the full 240 pixels.
    tpl.head.style = WS_POPUP;
    tpl.head.cx = 120;
    tpl.head.cy = 80;
    HWND dlg = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &tpl.head, nullptr, PlainDialogProc, 0);
    ASSERT_NE(dlg, nullptr);
    TDialogGone gone{dlg};
    SetWindowPos(dlg, nullptr, 80, 80, 240, 160, SWP_NOZORDER | SWP_NOACTIVATE);
    // A child in the client's corner, which the skin leaves alone.
    HWND corner = AddChild(dlg, "STATIC", SS_GRAYRECT, 60, 30);
    // AddChild places its window at (4, 4). Moved to (0, 0), the child covers the pixels that a
    // frame painted by mistake would hit.
    SetWindowPos(corner, nullptr, 0, 0, 60, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(dlg, SW_SHOW);
    ActivateWindow(dlg);
    PumpFor(20);
    auto *frame = dynamic_cast<TekDialogWnd *>(Ek_GetScrollWndFromHwnd(dlg));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Kind, fkNone);
    RECT cr{};
    GetClientRect(dlg, &cr);
    EXPECT_EQ(cr.right, 240) << "the client covers the whole window";
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(20);
    // Its frame painted again: there is none, so nothing lands on the client
    // (and on the child at its edge).
    SendMessageA(dlg, WM_NCPAINT, 1, 0);
    SaveWindowPng(dlg, "dialoghook_frameless_popup");
    // The middle of the 60 x 30 child gives the reference colour. The points compared with it lie
    // at the corner, near the left edge at (2, 20) and near the top edge at (40, 2); the child is
    // one flat colour, so any difference there is foreign paint.
    const COLORREF child = ClientPixel(corner, 30, 15);
    for (const POINT &p : {POINT{0, 0}, POINT{1, 1}, POINT{2, 20}, POINT{40, 2}})
        EXPECT_EQ(ClientPixel(corner, p.x, p.y), child) << p.x << "," << p.y;
    DestroyWindow(dlg);
    PumpFor(10);
}

// A skinned dialog shown again, in its normal state and maximised from
// hidden (the system sends no WM_SHOWWINDOW for that), is held off the
// screen until it is painted whole, and goes on it whole at its size as an
// ordinary window: left layered with its attributes, it would go on the
// screen at its next show at once, black until its paint got there.
TEST_F(DialogHookTest, ADialogShownAgainGoesOnTheScreenWholeAndIsNotLeftLayered)
{
    HWND dlg = MakeDialog();
    ASSERT_NE(dlg, nullptr);
    TDialogGone gone{dlg};
    // Added while the dialog is still hidden, so the style is there when the skin takes the window
    // on its first activation.
    SetWindowLongPtrA(dlg, GWL_STYLE, GetWindowLongPtrA(dlg, GWL_STYLE) | WS_MAXIMIZEBOX);
    AddChild(dlg, "BUTTON", BS_PUSHBUTTON, 90, 26);
    ShowWindow(dlg, SW_SHOW);
    ActivateWindow(dlg);
    PumpFor(30);
    ASSERT_NE(dynamic_cast<TekDialogWnd *>(Ek_GetScrollWndFromHwnd(dlg)), nullptr);
    // The order matters, as each step starts from the state the one before left: shown again in
    // normal state, maximised from hidden, then shown once more while already maximised.
    const struct {
        const char *Name;
        int Command;
    } roads[] = {{"again", SW_SHOW}, {"maximised_from_hidden", SW_SHOWMAXIMIZED}, {"again_maximised", SW_SHOWMAXIMIZED}};
    for (const auto &road : roads) {
        SCOPED_TRACE(road.Name);
        ShowWindow(dlg, SW_HIDE);
        PumpFor(20);
        // Whether the dialog, once its procedure had heard of the show, was
        // about to be mapped layered without attributes (held).
        static HWND watched;
        // -1 means the show was never observed, 0 that the dialog was about to appear without a
        // hold, 1 that it was held. Both variables are static because a lambda used as a hook
        // procedure can't capture.
        static int held;
        watched = dlg;
        held = -1;
        // This kind of hook runs after the window procedure has handled a message, so it sees the
        // styles as the dialog left them and not as they were on arrival.
        const HHOOK hook = SetWindowsHookExA(
            WH_CALLWNDPROCRET,
            [](int Code, WPARAM W, LPARAM L) -> LRESULT {
                const auto *m = reinterpret_cast<const CWPRETSTRUCT *>(L);
                // Picks the one moment of interest: a position change that will show the window
                // while it is still hidden.
                if (Code == HC_ACTION && m->hwnd == watched && m->message == WM_WINDOWPOSCHANGING &&
                    (reinterpret_cast<const WINDOWPOS *>(m->lParam)->flags & SWP_SHOWWINDOW) &&
                    !IsWindowVisible(watched)) {
                    BYTE alpha = 0;
                    DWORD flags = 0;
                    // GetLayeredWindowAttributes fails on a layered window whose attributes were
                    // never set, and the system doesn't display such a window. Layered style plus
                    // that failure is therefore the hold.
                    held = (GetWindowLongPtrA(watched, GWL_EXSTYLE) & WS_EX_LAYERED) &&
                           !GetLayeredWindowAttributes(watched, nullptr, &alpha, &flags);
                }
                return CallNextHookEx(nullptr, Code, W, L);
            },
            nullptr, GetCurrentThreadId());
        ShowWindow(dlg, road.Command);
        // ShowWindow sends its messages before it returns, so the hook has seen what it needs and
        // is removed before the pump.
        UnhookWindowsHookEx(hook);
        PumpFor(60);
        EXPECT_EQ(held, 1) << "shown without a hold";
        EXPECT_EQ(IsZoomed(dlg) != FALSE, road.Command == SW_SHOWMAXIMIZED);
        EXPECT_FALSE(GetWindowLongPtrA(dlg, GWL_EXSTYLE) & WS_EX_LAYERED) << "the dialog stays layered";
        int w = 0, h = 0;
        // Read before the forced redraw, which would fill in whatever the show itself had left
        // unpainted. The second reading, after a complete repaint, is the standard the first is
        // held to, with up to 48 differing pixels allowed.
        const std::vector<std::uint8_t> shown = ScreenPixels(dlg, w, h);
        RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpFor(60);
        const std::vector<std::uint8_t> repainted = ScreenPixels(dlg, w, h);
        EXPECT_LE(DifferingPixels(shown, repainted), 2 * 24) << "the screen does not show a full repaint";
    }
}

// ---------------------------------------------------------------------------
// Popup menus and what stays behind
// ---------------------------------------------------------------------------

void CALLBACK EndMenuTimer(HWND, UINT, UINT_PTR Id, DWORD)
{
    // Makes the timer a one-shot; left running, it could end a later menu early.
    KillTimer(nullptr, Id);
    EndMenu();
}

TEST_F(DialogHookTest, APopupMenuThatClosesTakesTheMenuPaintersCacheAlong)
{
    // TrackPopupMenu needs an owner window, and it is shown and activated so the menu opens and
    // closes as it would for an active application.
    HWND owner = CreateWindowExA(0, "STATIC", "menu owner", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    ActivateWindow(owner);
    PumpFor(10);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "Only item");
    // A background the painter made for an earlier popup.
    MenuBGBmp = CreateBmp24(8, 8);
    // Static so that the timer's lambda, which can't capture, can reach it. The assignment on the
    // next line resets it on each run, since a static initialiser runs only once.
    static bool wrapped = false;
    wrapped = false;
    SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        if (HWND m = FindWindowA("#32768", nullptr))
            wrapped = WrapperOf(m) == "TekMnuWnd";
        // The wrapper paints the popup: a bar's submenu.
        ekCanHookMenu = true;
        // The flag is set just before the menu ends, so the closing popup finds both the flag and
        // the bitmap in place. Both must be cleared by the time TrackPopupMenu has returned and
        // messages are pumped.
        EndMenu();
    });
    TrackPopupMenu(menu, TPM_LEFTALIGN, 100, 100, 0, owner, nullptr);
    PumpFor(10);
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(MenuBGBmp, nullptr) << "the cache outlived the popup";
    EXPECT_FALSE(ekCanHookMenu);
    DestroyMenu(menu);
    DestroyWindow(owner);
    PumpFor(10);
}

TEST_F(DialogHookTest, WrapsPopupMenusAndLeavesNothingAfterManyMenusAndBoxes)
{
    HWND owner = CreateWindowExA(0, "STATIC", "menu owner", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    ActivateWindow(owner);
    PumpFor(10);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING | MF_CHECKED, 1, "Add files");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 2, "Add folder");
    // One first, to see it wrapped while it shows.
    static std::string seen;
    seen.clear();
    SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        if (HWND m = FindWindowA("#32768", nullptr))
            seen = WrapperOf(m);
        EndMenu();
    });
    TrackPopupMenu(menu, TPM_LEFTALIGN, 100, 100, 0, owner, nullptr);
    PumpFor(10);
    EXPECT_EQ(seen, "TekMnuWnd");
    EXPECT_TRUE(MnuArray.empty()) << "the menu's wrapper outlived its window";

    // Counted after the first menu, so objects created once and kept don't show up as growth. The
    // owner and the menu exist at both counts and cancel out.
    const DWORD gdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD userBefore = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    // A single object lost per menu would add 200, well above the limit of 20, while a few cached
    // ones stay below it.
    for (int i = 0; i < 200; ++i) {
        // TrackPopupMenu blocks until the menu closes, so each round needs its own one-shot timer
        // set beforehand.
        SetTimer(nullptr, 0, 1, &EndMenuTimer);
        TrackPopupMenu(menu, TPM_LEFTALIGN, 100, 100, 0, owner, nullptr);
    }
    PumpFor(10);
    EXPECT_TRUE(MnuArray.empty());
    for (int i = 0; i < 200; ++i) {
        DialogWatch watch;
        watch.DelayTicks = 1;
        watch.Close = IDOK;
        watch.Start();
        MessageBoxA(owner, "Again", "Box", MB_OK);
    }
    PumpFor(30);
    EXPECT_TRUE(ekSupportedList->empty()) << ekSupportedList->size() << " providers left";
    // Runs only when providers are left, and names the class, window, frame and form of each, to
    // show which kind of window kept its provider.
    for (TekProvider *p : *ekSupportedList)
        ADD_FAILURE() << "left: " << GetWndClassName(p->Handle) << " window " << IsWindow(p->Handle) << " frame "
                      << bool(p->DialogWnd) << " form " << bool(p->SkinProvider);
    const DWORD gdiAfter = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD userAfter = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    // A few objects come and go with caches; one per menu or box would be hundreds.
    EXPECT_LT(long(gdiAfter) - long(gdiBefore), 20) << gdiBefore << " -> " << gdiAfter;
    // The counts are unsigned. They are converted before subtracting so that a drop, say from 120
    // to 115, gives -5 and not a huge positive number.
    EXPECT_LT(long(userAfter) - long(userBefore), 20) << userBefore << " -> " << userAfter;
    DestroyMenu(menu);
    DestroyWindow(owner);
    PumpFor(10);
}

} // namespace
