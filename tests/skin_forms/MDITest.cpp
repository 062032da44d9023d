// An MDI main form and its child, both skinned: the maximized child's
// buttons move to the main form's menu line, and the MDI client is drawn
// anew when a child is maximized or restored.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "GuiTest.h"
#include "LeavingFilm.h"
#include "Menus.h"
#include "PngSave.h"
#include "ProviderFixture.h"
#include "ekSBUtils.h"
#include "ekSBUtils_Mdi.h"
#include "sButton.h"
#include "sMDIForm.h"
#include "sMemo.h"
#include "sPanel.h"

using namespace forms;

namespace {

// A skinned MDI main form with a two-item menu and one skinned child.
struct MdiFrame {
    explicit MdiFrame(bool WithChild = true)
    {
        Application->CreateForm(Main);
        Main->SetFormStyle(fsMDIForm);
        Main->SetPosition(poDesigned);
        Main->SetBounds(60, 60, 520, 380);
        Main->SetCaption("Frame");
        auto *menu = new TMainMenu(Main);
        for (const char *c : {"&File", "&Window"}) {
            auto *item = new TMenuItem(menu);
            item->SetCaption(c);
            menu->Items()->Add(item);
        }
        Main->SetMenu(menu);
        MainProvider = new TsSkinProvider(Main);
        MainProvider->AfterConstruction();
        Main->Show();
        Settle();
        if (WithChild)
            AddChild();
    }
    TForm *AddChild()
    {
        auto *child = new TForm(Application, 0);
        child->SetFormStyle(fsMDIChild);
        child->SetBounds(10, 10, 240, 160);
        child->SetCaption("Child");
        auto *p = new TsSkinProvider(child);
        p->AfterConstruction();
        child->Show();
        Settle();
        if (!Child) {
            Child = child;
            ChildProvider = p;
        }
        return child;
    }
    HWND MainWnd() const { return Main->WindowHandle(); }

    TForm *Main = nullptr;
    TsSkinProvider *MainProvider = nullptr;
    TForm *Child = nullptr;
    TsSkinProvider *ChildProvider = nullptr;
};

bool WrapsClient(const TForm *Main)
{
    TekMainWnd *w = Ek_GetScrollWndFromHwnd(Main->ClientHandle());
    return w && w->ClassName() == "TekMDIWnd";
}

} // namespace

TEST(MDIFrame, MaximizedChildShowsItsButtonsOnTheMenuLine)
{
    auto m = LoadSkin("Ironstone");
    PrivateApplication app;
    MdiFrame frame(false);
    TForm *main = frame.Main;
    TsSkinProvider *mp = frame.MainProvider;
    ASSERT_EQ(MDISkinProvider, mp);
    ASSERT_NE(mp->MDIForm, nullptr);
    EXPECT_FALSE(mp->MDIButtonsNeeded());

    TForm *child = frame.AddChild();
    TsSkinProvider *cp = frame.ChildProvider;
    SaveWindowPng(main->WindowHandle(), "mdi_child_normal");
    // The child's own frame is the skin's.
    {
        HDC dc = GetWindowDC(child->WindowHandle());
        const int y = (cp->CaptionHeight() + cp->SysBorderHeight()) / 2;
        for (int x : {60, 120})
            EXPECT_EQ(GetPixel(dc, x, y), GetPixel(cp->SkinData()->FCacheBmp->Canvas()->Handle(), x, y)) << x;
        ReleaseDC(child->WindowHandle(), dc);
    }

    SendMessageA(child->WindowHandle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Settle();
    EXPECT_EQ(MaxChildProvider, cp);
    ASSERT_TRUE(mp->MDIButtonsNeeded());
    mp->RepaintMenu();
    Settle();
    const int menuTop = mp->CaptionHeight() + mp->SysBorderHeight();
    const int menuBottom = menuTop + mp->MenuHeight();
    for (const TsCaptionButton *b : {&mp->MDIMin, &mp->MDIMax, &mp->MDIClose}) {
        EXPECT_GT(b->Rect.Width(), 0);
        EXPECT_GE(b->Rect.Top, menuTop);
        EXPECT_LE(b->Rect.Bottom, menuBottom + 1);
        EXPECT_GT(b->Rect.Left, 520 / 2) << "the child's buttons are at the right end";
    }
    EXPECT_LT(mp->MDIMin.Rect.Left, mp->MDIMax.Rect.Left);
    EXPECT_LT(mp->MDIMax.Rect.Left, mp->MDIClose.Rect.Left);
    HDC dc = GetWindowDC(main->WindowHandle());
    const TRect &close = mp->MDIClose.Rect;
    const int cx = (close.Left + close.Right) / 2, cy = (close.Top + close.Bottom) / 2;
    EXPECT_EQ(GetPixel(dc, cx, cy), GetPixel(mp->SkinData()->FCacheBmp->Canvas()->Handle(), cx, cy));
    ReleaseDC(main->WindowHandle(), dc);
    RECT wr{};
    GetWindowRect(main->WindowHandle(), &wr);
    EXPECT_EQ(SendMessageA(main->WindowHandle(), WM_NCHITTEST, 0, MAKELPARAM(wr.left + cx, wr.top + cy)), HTMDICLOSE);
    SaveWindowPng(main->WindowHandle(), "mdi_child_maximized");

    // The restore button on the menu line brings the child back.
    SendMessageA(main->WindowHandle(), WM_NCLBUTTONDOWN, HTMDIMAX,
                 MAKELPARAM(wr.left + (mp->MDIMax.Rect.Left + mp->MDIMax.Rect.Right) / 2, wr.top + cy));
    SendMessageA(main->WindowHandle(), WM_NCLBUTTONUP, HTMDIMAX,
                 MAKELPARAM(wr.left + (mp->MDIMax.Rect.Left + mp->MDIMax.Rect.Right) / 2, wr.top + cy));
    Settle();
    EXPECT_FALSE(IsZoomed(child->WindowHandle()));
    EXPECT_EQ(MaxChildProvider, nullptr);
    EXPECT_FALSE(mp->MDIButtonsNeeded());
}


TEST(MDIFrame, ClientWrapperComesAndGoesWithTheSkin)
{
    auto m = LoadSkin("Ironstone");
    PrivateApplication app;
    MdiFrame f(false);
    ASSERT_NE(f.MainProvider->MDIForm, nullptr);
    ASSERT_NE(f.MainProvider->MDIForm->MDIClientWnd, nullptr);
    EXPECT_TRUE(WrapsClient(f.Main));
    EXPECT_EQ(f.MainProvider->MDIForm->MDIClientWnd->Form, f.Main);
    EXPECT_EQ(f.MainProvider->MDIForm->MDIClientWnd->FormSkinData, f.MainProvider->SkinData());
    EXPECT_EQ(f.MainProvider->MDIForm->MDIClientWnd->ShowAnimating, &f.MainProvider->ShowAnimating);
    // The client area shows the form's image.
    {
        RECT cr{};
        GetClientRect(f.Main->ClientHandle(), &cr);
        HDC dc = GetDC(f.Main->ClientHandle());
        POINT pt{cr.right / 2, cr.bottom / 2};
        const COLORREF shown = GetPixel(dc, pt.x, pt.y);
        ReleaseDC(f.Main->ClientHandle(), dc);
        MapWindowPoints(f.Main->ClientHandle(), nullptr, &pt, 1);
        RECT wr{};
        GetWindowRect(f.MainWnd(), &wr);
        EXPECT_EQ(shown, GetPixel(f.MainProvider->SkinData()->FCacheBmp->Canvas()->Handle(), pt.x - wr.left,
                                  pt.y - wr.top));
    }
    SaveWindowPng(f.MainWnd(), "mdi_client_skinned");

    m->SetActive(false);
    AnnounceRemovedSkin(m.get());
    EXPECT_EQ(f.MainProvider->MDIForm, nullptr);
    EXPECT_EQ(Ek_GetScrollWndFromHwnd(f.Main->ClientHandle()), nullptr);
    // Made again on a provider that is not skinned, the support object
    // makes no wrapper.
    f.MainProvider->HookMDI(true);
    f.MainProvider->MDIForm->RefreshMDIScrolls();
    EXPECT_EQ(f.MainProvider->MDIForm->MDIClientWnd, nullptr);
    f.MainProvider->HookMDI(false);

    m->SetActive(true);
    AnnounceNewSkin(m.get());
    ASSERT_NE(f.MainProvider->MDIForm, nullptr);
    EXPECT_TRUE(WrapsClient(f.Main));
}

TEST(MDIFrame, IconFormLiesOverTheMenuLineEndDuringTheMenuLoop)
{
    auto m = LoadSkin("Ironstone");
    PrivateApplication app;
    MdiFrame f;
    // Without a maximized child the loop makes no icon form.
    SendMessageA(f.MainWnd(), WM_ENTERMENULOOP, 0, 0);
    EXPECT_EQ(MDIIconsForm, nullptr);
    EXPECT_FALSE(f.MainProvider->InMenuLoop);
    SendMessageA(f.MainWnd(), WM_EXITMENULOOP, 0, 0);

    SendMessageA(f.Child->WindowHandle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Settle();
    ASSERT_TRUE(f.MainProvider->MDIButtonsNeeded());
    SendMessageA(f.MainWnd(), WM_ENTERMENULOOP, 0, 0);
    ASSERT_NE(MDIIconsForm, nullptr);
    EXPECT_TRUE(f.MainProvider->InMenuLoop);
    EXPECT_EQ(MDIIconsForm->Name(), "ekMDIIcons");
    HWND icons = MDIIconsForm->WindowHandle();
    EXPECT_TRUE(IsWindowVisible(icons));
    RECT ir{}, wr{};
    GetWindowRect(icons, &ir);
    GetWindowRect(f.MainWnd(), &wr);
    EXPECT_EQ(ir.right, wr.right);
    EXPECT_EQ(ir.right - ir.left, 60);
    EXPECT_EQ(ir.top, wr.top + f.MainProvider->CaptionHeight());
    EXPECT_EQ(ir.bottom - ir.top, GetSystemMetrics(SM_CYMENU) + 3);
    // It shows the skinned end of the menu line, with the child's close button.
    RedrawWindow(icons, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const TRect &close = f.MainProvider->MDIClose.Rect;
    const int x = (close.Left + close.Right) / 2, y = (close.Top + close.Bottom) / 2;
    HDC dc = GetDC(icons);
    const COLORREF shown = GetPixel(dc, x - (wr.right - wr.left - 60), y - f.MainProvider->CaptionHeight());
    ReleaseDC(icons, dc);
    EXPECT_EQ(shown, GetPixel(f.MainProvider->SkinData()->FCacheBmp->Canvas()->Handle(), x, y));
    SaveWindowPng(icons, "mdi_menu_loop_icons");
    // A second loop message while the first runs makes nothing new.
    TForm *made = MDIIconsForm;
    SendMessageA(f.MainWnd(), WM_ENTERMENULOOP, 0, 0);
    EXPECT_EQ(MDIIconsForm, made);

    SendMessageA(f.MainWnd(), WM_EXITMENULOOP, 0, 0);
    EXPECT_EQ(MDIIconsForm, nullptr);
    EXPECT_FALSE(IsWindow(icons));
    EXPECT_FALSE(f.MainProvider->InMenuLoop);
}

TEST(MDIFrame, ChildCommandsKeepTheMenuLineInStep)
{
    auto m = LoadSkin("Ironstone");
    PrivateApplication app;
    MdiFrame f;
    HWND child = f.Child->WindowHandle();
    // Each command, what the child and the menu line show after it; a child
    // minimized from its maximized state comes back maximized.
    struct Case {
        WPARAM Command;
        bool Zoomed;
        bool Buttons;
    };
    for (const Case c : {Case{SC_MAXIMIZE, true, true}, Case{SC_RESTORE, false, false}, Case{SC_MAXIMIZE, true, true},
                         Case{SC_MINIMIZE, false, false}, Case{SC_RESTORE, true, true}}) {
        SCOPED_TRACE(c.Command);
        SendMessageA(child, WM_SYSCOMMAND, c.Command, 0);
        Settle();
        EXPECT_EQ(IsZoomed(child) != 0, c.Zoomed);
        EXPECT_EQ(f.MainProvider->MDIButtonsNeeded(), c.Buttons);
        EXPECT_EQ(MaxChildProvider, c.Zoomed ? f.ChildProvider : nullptr);
        EXPECT_FALSE(f.MainProvider->SkinData()->GetUpdating()) << "the main form is left held";
        EXPECT_FALSE(f.MainProvider->SkinData()->BGChanged) << "the main frame was not painted again";
        if (c.Buttons) {
            // The frame on screen shows the child's close button.
            const TRect &close = f.MainProvider->MDIClose.Rect;
            const int x = (close.Left + close.Right) / 2, y = (close.Top + close.Bottom) / 2;
            HDC dc = GetWindowDC(f.MainWnd());
            EXPECT_EQ(GetPixel(dc, x, y), GetPixel(f.MainProvider->SkinData()->FCacheBmp->Canvas()->Handle(), x, y));
            ReleaseDC(f.MainWnd(), dc);
        }
    }
    // Keyboard menu commands of a child do not reach the system.
    SendMessageA(child, WM_SYSCOMMAND, SC_KEYMENU, 0);
    // Closing the maximized child (an MDI child closes to an icon) clears
    // the menu line's buttons; the main form's flag is its own again.
    SendMessageA(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Settle();
    SendMessageA(child, WM_SYSCOMMAND, SC_CLOSE, 0);
    Settle();
    EXPECT_TRUE(IsIconic(child));
    EXPECT_FALSE(f.MainProvider->InMenuLoop);
    EXPECT_FALSE(f.MainProvider->MDIButtonsNeeded());
    EXPECT_FALSE(f.MainProvider->SkinData()->GetUpdating());
    SaveWindowPng(f.MainWnd(), "mdi_child_closed");
}

namespace {

// Counts one message a form receives.
class TFormCounter : public TControlHook {
public:
    explicit TFormCounter(UINT Msg) : msg_(Msg) {}
    void Proc(TMessage &Message)
    {
        if (Message.Msg == msg_)
            ++count;
        CallNext(Message);
    }
    int count = 0;

private:
    UINT msg_;
};

} // namespace

TEST(MDIFrame, AnActivatedChildRepaintsTheOtherChildrenAndTheMenuLine)
{
    auto m = LoadSkin("Ironstone");
    PrivateApplication app;
    MdiFrame f;
    TForm *second = f.AddChild();
    Settle();
    TFormCounter otherFrame(WM_NCPAINT);
    otherFrame.Install(second, TWndMethod(&otherFrame, &TFormCounter::Proc));
    f.MainProvider->SkinData()->BGChanged = false;
    SendMessageA(f.Child->WindowHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_GE(otherFrame.count, 1) << "the other child shows itself inactive";
    EXPECT_TRUE(f.MainProvider->SkinData()->BGChanged) << "the menu line shows the new child's state";
    otherFrame.Remove();

    // The main form activated with its active child maximized repaints it.
    SendMessageA(f.Child->WindowHandle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Settle();
    TCustomForm *active = f.Main->ActiveMDIChild();
    ASSERT_NE(active, nullptr);
    ASSERT_EQ(active->WindowState(), wsMaximized);
    TFormCounter childPaint(WM_PAINT);
    childPaint.Install(active, TWndMethod(&childPaint, &TFormCounter::Proc));
    SendMessageA(f.MainWnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_GE(childPaint.count, 1);
    childPaint.Remove();
    delete second;
    Settle();
}

namespace {

// The pixel at a point of the MDI client as the frame's window DC shows it.
COLORREF ClientAreaPixel(TForm *Main, int X, int Y)
{
    POINT p{X, Y};
    MapWindowPoints(Main->ClientHandle(), nullptr, &p, 1);
    RECT wr{};
    GetWindowRect(Main->WindowHandle(), &wr);
    HDC dc = GetWindowDC(Main->WindowHandle());
    const COLORREF c = GetPixel(dc, p.x - wr.left, p.y - wr.top);
    ReleaseDC(Main->WindowHandle(), dc);
    return c;
}

// The pixels of a control's client area (its top left MaxW x MaxH at the
// most) as the frame's window DC shows them, row by row.
std::vector<COLORREF> ShownPixels(TForm *Main, TWinControl *Control, int MaxW = 10000, int MaxH = 10000)
{
    RECT cr{}, wr{};
    GetClientRect(Control->WindowHandle(), &cr);
    GetWindowRect(Main->WindowHandle(), &wr);
    HDC dc = GetWindowDC(Main->WindowHandle());
    std::vector<COLORREF> px;
    for (int y = 0; y < std::min<int>(cr.bottom, MaxH); ++y)
        for (int x = 0; x < std::min<int>(cr.right, MaxW); ++x) {
            POINT p{x, y};
            MapWindowPoints(Control->WindowHandle(), nullptr, &p, 1);
            px.push_back(GetPixel(dc, p.x - wr.left, p.y - wr.top));
        }
    ReleaseDC(Main->WindowHandle(), dc);
    return px;
}

// How many dark pixels (text) a control's client area shows in the frame.
int DarkPixels(TForm *Main, TWinControl *Control)
{
    const std::vector<COLORREF> px = ShownPixels(Main, Control, 120, 40);
    return int(std::count_if(px.begin(), px.end(),
                             [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100; }));
}

} // namespace

// A child holding a memo, maximized and restored again: the windows of the
// MDI client are drawn anew both times (their drawing is held while the
// system changes them): the memo's text shows, and where the child was
// maximized the client's own face is back.
TEST(MDIFrame, MaximizingAndRestoringAChildDrawsTheClientAnew)
{
    auto m = LoadSkin("Porcelain");
    PrivateApplication app;
    MdiFrame f;
    auto *notes = new TForm(Application, 0);
    notes->SetFormStyle(fsMDIChild);
    notes->SetBounds(40, 120, 300, 160);
    notes->SetCaption("Notes");
    auto *memo = new TsMemo(notes);
    memo->SetParent(notes);
    memo->SetAlign(alClient);
    memo->SetText("Hello memo\r\nLine two");
    (new TsSkinProvider(notes))->AfterConstruction();
    notes->Show();
    Settle();
    RECT client{};
    GetClientRect(f.Main->ClientHandle(), &client);
    const POINT bare{client.right - 6, client.bottom - 6}; // no child there
    const COLORREF face = ClientAreaPixel(f.Main, bare.x, bare.y);
    const int text = DarkPixels(f.Main, memo);
    ASSERT_GT(text, 0) << "the memo shows its text";

    SendMessageA(notes->WindowHandle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Settle();
    ASSERT_TRUE(IsZoomed(notes->WindowHandle()));
    SaveWindowPng(f.MainWnd(), "mdi_memo_maximized");
    EXPECT_GT(DarkPixels(f.Main, memo), 0) << "the maximized memo shows its text";
    // Where the first child's caption was, the memo's own face shows.
    RECT mr{};
    GetClientRect(memo->WindowHandle(), &mr);
    POINT blank{mr.right - 30, mr.bottom - 10}, caption{f.Child->Left() + 60, f.Child->Top() + 8};
    MapWindowPoints(memo->WindowHandle(), f.Main->ClientHandle(), &blank, 1);
    EXPECT_EQ(ClientAreaPixel(f.Main, caption.x, caption.y), ClientAreaPixel(f.Main, blank.x, blank.y));

    SendMessageA(notes->WindowHandle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    Settle();
    SaveWindowPng(f.MainWnd(), "mdi_memo_restored");
    EXPECT_EQ(DarkPixels(f.Main, memo), text) << "the restored memo shows its text";
    EXPECT_EQ(ClientAreaPixel(f.Main, bare.x, bare.y), face) << "the client's face where the child was";
}

// A button of the main form that loses the focus to the click that
// maximizes or restores a child (the child's change holds the main form's
// drawing, which drops what waited to be painted) shows unfocused after it.
TEST(MDIFrame, AButtonThatLostTheFocusToAChildsMaximizingShowsUnfocused)
{
    auto m = LoadSkin("Porcelain");
    PrivateApplication app;
    MdiFrame f;
    auto *bar = new TsPanel(f.Main);
    bar->SetParent(f.Main);
    bar->SetAlign(alTop);
    bar->SetHeight(40);
    auto *first = new TsButton(f.Main);
    first->SetParent(bar);
    first->SetBounds(8, 8, 100, 25);
    first->SetCaption("Maximise");
    auto *second = new TsButton(f.Main);
    second->SetParent(bar);
    second->SetBounds(116, 8, 100, 25);
    second->SetCaption("Restore");
    SetForegroundWindow(f.MainWnd());
    Settle();
    const std::vector<COLORREF> unfocused = ShownPixels(f.Main, first);

    for (WPARAM command : {WPARAM(SC_MAXIMIZE), WPARAM(SC_RESTORE)}) {
        SCOPED_TRACE(command == SC_MAXIMIZE ? "maximize" : "restore");
        first->SetFocus();
        Settle();
        ASSERT_TRUE(first->Focused());
        ASSERT_NE(ShownPixels(f.Main, first), unfocused) << "the focused button looks as before";
        second->SetFocus(); // the click's button down, then the click itself
        SendMessageA(f.Child->WindowHandle(), WM_SYSCOMMAND, command, 0);
        Settle();
        EXPECT_EQ(IsZoomed(f.Child->WindowHandle()) != FALSE, command == SC_MAXIMIZE);
        EXPECT_EQ(ShownPixels(f.Main, first), unfocused) << "the button still shows the focus";
    }
    SaveWindowPng(f.MainWnd(), "mdi_focus_moved_restored");
}

// The program ends (Application->Terminate) while its MDI form shows three
// windows that the application owns, the last one made active, in a light
// and a dark skin: the MDI form leaves the screen whole with its windows in
// it; no window hands the activation on to another on the screen (their
// captions drawn anew) before the form is gone.
TEST(MDIFrame, AtTheProgramsEndTheFormLeavesTheScreenWholeWithItsWindows)
{
    for (const char *skin : {"Porcelain", "Ironstone"}) {
        SCOPED_TRACE(skin);
        auto m = LoadSkin(skin);
        std::optional<PrivateApplication> app(std::in_place);
        MdiFrame f(false);
        for (int i = 0; i < 3; ++i) {
            TForm *child = f.AddChild();
            child->SetBounds(10 + 60 * i, 10 + 40 * i, 260, 170);
            child->SetCaption("Window " + std::to_string(i + 1));
        }
        ActivateWindow(f.MainWnd());
        Settle();
        RECT place{};
        GetWindowRect(f.MainWnd(), &place);
        FilmLeaving(
            place,
            [&] {
                Application->Terminate();
                Application->Run();
                app.reset();
            },
            std::string("mdi_terminated_") + skin);
    }
}
