// The control layer's message model, window creation, mouse tracking, layout
// and focus, in real windows.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>
#include "Controls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "GuiTest.h"
#include "StdCtrls.h"

namespace {

// A windowed control of its own class that notes the messages it handles.
class TProbeControl : public TCustomControl {
public:
    DECLARE_CLASSNAME(TProbeControl)
    explicit TProbeControl(TComponent *AOwner) : TCustomControl(AOwner) { SetBounds(10, 10, 60, 40); }
    void WndProc(TMessage &Message) override
    {
        seen.push_back(Message.Msg);
        TCustomControl::WndProc(Message);
    }
    void Paint() override
    {
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(ClientRect());
        ++paints;
    }
    bool Saw(UINT Msg) const { return std::find(seen.begin(), seen.end(), Msg) != seen.end(); }
    std::vector<UINT> seen;
    int paints = 0;
};

// A windowless control painted by its parent.
class TProbeGraphic : public TGraphicControl {
public:
    DECLARE_CLASSNAME(TProbeGraphic)
    explicit TProbeGraphic(TComponent *AOwner) : TGraphicControl(AOwner) { SetBounds(100, 10, 30, 20); }
    void Paint() override
    {
        Canvas()->Brush()->SetColor(clBlue);
        Canvas()->FillRect(ClientRect());
        ++paints;
    }
    int paints = 0;
};

// Records the events it is given.
class TRecorder : public TObject {
public:
    void Enter(TObject *Sender) { log.push_back("enter " + Name(Sender)); }
    void Leave(TObject *Sender) { log.push_back("leave " + Name(Sender)); }
    void Click(TObject *Sender) { log.push_back("click " + Name(Sender)); }
    void Show(TObject *Sender) { log.push_back("show " + Name(Sender)); }
    void Close(TObject *, TCloseAction &) { log.push_back("close"); }
    void FocusEnter(TObject *Sender) { log.push_back("OnEnter " + Name(Sender)); }
    void FocusExit(TObject *Sender) { log.push_back("OnExit " + Name(Sender)); }
    static String Name(TObject *o)
    {
        auto *c = dynamic_cast<TComponent *>(o);
        return c ? c->Name() : String("?");
    }
    std::vector<String> log;
};

// A wrapper that a skin would install in a control's WindowProc.
class TWrapper : public TObject {
public:
    explicit TWrapper(TControl *Control) : control(Control), old(Control->WindowProc)
    {
        Control->WindowProc = TWndMethod(this, &TWrapper::NewWndProc);
    }
    ~TWrapper() override { control->WindowProc = old; }
    void NewWndProc(TMessage &Message)
    {
        seen.push_back(Message.Msg);
        if (Message.Msg == swallow) {
            Message.Result = 77;
            return;
        }
        old(Message);
    }
    TControl *control;
    TWndMethod old;
    UINT swallow = 0;
    std::vector<UINT> seen;
};

// Every test gets a fresh form and leaves no window behind.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = new TForm(Application, 0);
        form->SetName("Form1");
        form->SetBounds(50, 50, 400, 300);
        form->SetPosition(poDesigned);
    }
    void TearDown() override
    {
        delete form;
        PumpFor(10);
    }
    // Two probes that take the focus on the shown, active form, A focused.
    void ShowTwoProbesAFocused(TProbeControl *&A, TProbeControl *&B)
    {
        A = new TProbeControl(form);
        A->SetParent(form);
        A->SetTabStop(true);
        B = new TProbeControl(form);
        B->SetParent(form);
        B->SetBounds(100, 100, 50, 50);
        B->SetTabStop(true);
        form->Show();
        ActivateWindow(form->Handle());
        A->SetFocus();
        PumpFor(10);
    }
    TForm *form = nullptr;
};

TEST_F(ControlsTest, WindowClassIsTheClassNameAndWindowProcSeesTheFirstMessages)
{
    auto *probe = new TProbeControl(form);
    probe->SetParent(form);
    HWND wnd = probe->Handle();
    ASSERT_NE(wnd, nullptr);
    char name[64] = {};
    GetClassNameA(wnd, name, sizeof(name));
    EXPECT_STREQ(name, "TProbeControl");
    GetClassNameA(form->Handle(), name, sizeof(name));
    EXPECT_STREQ(name, "TForm");
    EXPECT_EQ(FindControl(wnd), probe);
    // Subclassed from its very first message.
    ASSERT_FALSE(probe->seen.empty());
    EXPECT_TRUE(probe->Saw(WM_NCCREATE));
    EXPECT_TRUE(probe->Saw(WM_CREATE));
    EXPECT_EQ(GetParent(wnd), form->Handle());
    // The owner of a form's window is the application's hidden window.
    char appClass[64] = {};
    GetClassNameA(GetWindow(form->Handle(), GW_OWNER), appClass, sizeof(appClass));
    EXPECT_STREQ(appClass, "TApplication");
}

TEST_F(ControlsTest, AWrapperInWindowProcSeesMessagesFirstAndCanPassOnOrSwallow)
{
    auto *probe = new TProbeControl(form);
    probe->SetParent(form);
    probe->HandleNeeded();
    {
        TWrapper wrapper(probe);
        wrapper.swallow = WM_USER + 5;
        probe->seen.clear();

        // Passed on: both see it, the wrapper first; the window's answer comes back.
        SendMessageA(probe->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("hello"));
        ASSERT_FALSE(wrapper.seen.empty());
        EXPECT_EQ(wrapper.seen.front(), static_cast<UINT>(WM_SETTEXT));
        EXPECT_TRUE(probe->Saw(WM_SETTEXT));
        EXPECT_EQ(probe->Text(), "hello");

        // Swallowed: the control never sees it, the wrapper's answer is the result.
        probe->seen.clear();
        EXPECT_EQ(SendMessageA(probe->Handle(), WM_USER + 5, 0, 0), 77);
        EXPECT_FALSE(probe->Saw(WM_USER + 5));
        // Perform goes through the wrapper too.
        EXPECT_EQ(probe->Perform(WM_USER + 5), 77);
        EXPECT_FALSE(probe->Saw(WM_USER + 5));
        // The installed handler compares equal to itself, not to the old one.
        EXPECT_TRUE(probe->WindowProc == TWndMethod(&wrapper, &TWrapper::NewWndProc));
        EXPECT_FALSE(probe->WindowProc == wrapper.old);
    }
    // Removed: the control's own WndProc again.
    EXPECT_TRUE(probe->WindowProc == TWndMethod(static_cast<TControl *>(probe), &TControl::WndProc));
    probe->seen.clear();
    probe->Perform(WM_USER + 5);
    EXPECT_TRUE(probe->Saw(WM_USER + 5));
}

TEST_F(ControlsTest, FrameworkMessagesFollowPropertyChanges)
{
    auto *probe = new TProbeControl(form);
    probe->SetParent(form);
    probe->HandleNeeded();
    struct Case {
        const char *what;
        std::function<void()> change;
        UINT message;
    } cases[] = {
        {"enabled", [&] { probe->SetEnabled(false); }, CM_ENABLEDCHANGED},
        {"visible", [&] { probe->SetVisible(false); }, CM_VISIBLECHANGED},
        {"text", [&] { probe->SetCaption("x"); }, CM_TEXTCHANGED},
        {"font", [&] { probe->Font()->SetSize(14); }, CM_FONTCHANGED},
        {"colour", [&] { probe->SetColor(clYellow); }, CM_COLORCHANGED},
        {"parent font", [&] { form->Font()->SetName("Tahoma"); }, CM_PARENTFONTCHANGED},
    };
    for (auto &c : cases) {
        probe->seen.clear();
        c.change();
        EXPECT_TRUE(probe->Saw(c.message)) << c.what;
    }
    EXPECT_FALSE(IsWindowEnabled(probe->Handle()));
    EXPECT_FALSE(IsWindowVisible(probe->Handle()));
}

TEST_F(ControlsTest, ChildrenTakeTheParentsFontAndColourUntilTheyHaveTheirOwn)
{
    auto *probe = new TProbeControl(form);
    probe->SetParent(form);
    form->Font()->SetName("Tahoma");
    form->Font()->SetHeight(-13);
    EXPECT_EQ(probe->Font()->Name(), "Tahoma");
    EXPECT_EQ(probe->Font()->Height(), -13);
    EXPECT_TRUE(probe->ParentFont());
    form->SetColor(clAqua);
    EXPECT_EQ(probe->Color(), clAqua);
    probe->Font()->SetHeight(-20);
    EXPECT_FALSE(probe->ParentFont());
    form->Font()->SetHeight(-9);
    EXPECT_EQ(probe->Font()->Height(), -20);
    probe->SetParentFont(true);
    EXPECT_EQ(probe->Font()->Height(), -9);
}

TEST_F(ControlsTest, AWindowIsGivenItsControlsFontAgainOnlyWhenItMayHoldAnother)
{
    auto *edit = new TEdit(form);
    edit->SetParent(form);
    auto held = [&] { return reinterpret_cast<HFONT>(SendMessageA(edit->Handle(), WM_GETFONT, 0, 0)); };
    ASSERT_EQ(held(), edit->Font()->Handle());
    TWrapper wrapper(edit);
    auto given = [&] { return std::count(wrapper.seen.begin(), wrapper.seen.end(), UINT(WM_SETFONT)); };

    // A colour is no part of the GDI font: the window keeps the one it holds.
    edit->Font()->SetColor(clRed);
    EXPECT_EQ(given(), 0);
    EXPECT_EQ(held(), edit->Font()->Handle());

    // Another font given through the window: the next change gives the
    // control's own again, a change of colour alone too.
    SendMessageA(edit->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)), 0);
    ASSERT_NE(held(), edit->Font()->Handle());
    wrapper.seen.clear();
    edit->Font()->SetColor(clBlue);
    EXPECT_EQ(given(), 1);
    EXPECT_EQ(held(), edit->Font()->Handle());
    wrapper.seen.clear();
    edit->Font()->SetColor(clGreen);
    EXPECT_EQ(given(), 0);

    // A new GDI font (another height) is given at once.
    edit->Font()->SetHeight(-20);
    EXPECT_EQ(given(), 1);
    EXPECT_EQ(held(), edit->Font()->Handle());

    // A window made anew holds the control's font from its start.
    edit->RecreateWnd();
    wrapper.seen.clear();
    edit->Font()->SetColor(clRed);
    EXPECT_EQ(held(), edit->Font()->Handle());
    EXPECT_EQ(given(), 0);
}

TEST_F(ControlsTest, MouseEnterAndLeaveFollowTheRealMousePointer)
{
    TRecorder rec;
    auto *probe = new TProbeControl(form);
    probe->SetName("Probe");
    probe->SetParent(form);
    probe->OnMouseEnter = TNotifyEvent(&rec, &TRecorder::Enter);
    probe->OnMouseLeave = TNotifyEvent(&rec, &TRecorder::Leave);
    auto *graphic = new TProbeGraphic(form);
    graphic->SetName("Graphic");
    graphic->SetParent(form);
    graphic->OnMouseEnter = TNotifyEvent(&rec, &TRecorder::Enter);
    graphic->OnMouseLeave = TNotifyEvent(&rec, &TRecorder::Leave);
    form->Show();
    ActivateWindow(form->Handle());

    MouseMoveTo(form, 250, 200); // over the form only
    rec.log.clear();
    MouseMoveTo(probe, 20, 20);
    ASSERT_TRUE(PumpUntil([&] { return probe->MouseInControl(); }, 1000));
    EXPECT_EQ(rec.log, std::vector<String>({"enter Probe"}));
    MouseMoveTo(probe, 25, 22); // moving inside: nothing new
    EXPECT_EQ(rec.log.size(), 1u);
    MouseMoveTo(form, 250, 200);
    ASSERT_TRUE(PumpUntil([&] { return !probe->MouseInControl(); }, 1000));
    EXPECT_EQ(rec.log.back(), "leave Probe");

    // A windowless control gets them through its parent.
    rec.log.clear();
    MouseMoveTo(graphic, 5, 5);
    ASSERT_TRUE(PumpUntil([&] { return graphic->MouseInControl(); }, 1000));
    EXPECT_EQ(rec.log, std::vector<String>({"enter Graphic"}));
    // Leaving the form altogether.
    MouseMoveToScreen(form->Left() + form->Width() + 50, form->Top() + form->Height() + 50);
    ASSERT_TRUE(PumpUntil([&] { return !graphic->MouseInControl(); }, 1000));
    EXPECT_EQ(rec.log.back(), "leave Graphic");
}

TEST_F(ControlsTest, ParentsHearOfMouseEnterWithTheEnteredControl)
{
    auto *probe = new TProbeControl(form);
    probe->SetParent(form);
    auto *wrapper = new TWrapper(form);
    probe->Perform(CM_MOUSEENTER);
    auto it = std::find(wrapper->seen.begin(), wrapper->seen.end(), CM_MOUSEENTER);
    EXPECT_NE(it, wrapper->seen.end());
    delete wrapper;
}

TEST_F(ControlsTest, RightAndBottomAnchoredControlsKeepTheirDistanceWhenTheParentResizes)
{
    form->SetClientWidth(400);
    form->SetClientHeight(300);
    form->HandleNeeded();
    struct Case {
        TAnchors anchors;
        TRect before, after;
    } cases[] = {
        {{akLeft, akTop}, Bounds(10, 10, 50, 20), Bounds(10, 10, 50, 20)},
        {{akRight, akTop}, Bounds(300, 10, 50, 20), Bounds(400, 10, 50, 20)},
        {{akLeft, akBottom}, Bounds(10, 250, 50, 20), Bounds(10, 300, 50, 20)},
        {{akRight, akBottom}, Bounds(300, 250, 50, 20), Bounds(400, 300, 50, 20)},
        {{akLeft, akTop, akRight, akBottom}, Bounds(10, 10, 380, 280), Bounds(10, 10, 480, 330)},
        {{akTop}, Bounds(100, 10, 50, 20), Bounds(150, 10, 50, 20)},
    };
    std::vector<TProbeControl *> controls;
    for (auto &c : cases) {
        auto *p = new TProbeControl(form);
        p->SetParent(form);
        p->SetBoundsRect(c.before);
        p->SetAnchors(c.anchors);
        controls.push_back(p);
    }
    form->SetClientWidth(500);
    form->SetClientHeight(350);
    ASSERT_EQ(form->ClientWidth(), 500);
    ASSERT_EQ(form->ClientHeight(), 350);
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i]->BoundsRect(), cases[i].after) << "case " << i;
        // The window moved along.
        RECT r;
        GetWindowRect(controls[i]->Handle(), &r);
        MapWindowPoints(HWND_DESKTOP, form->Handle(), reinterpret_cast<POINT *>(&r), 2);
        EXPECT_EQ(TRect(r), cases[i].after) << "case " << i;
    }
    // And back.
    form->SetClientWidth(400);
    form->SetClientHeight(300);
    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->BoundsRect(), cases[i].before) << "case " << i;
}

TEST_F(ControlsTest, AnchorsHoldForAFormSizedBeforeItHasAWindow)
{
    form->SetClientWidth(400);
    form->SetClientHeight(300);
    auto *p = new TProbeControl(form);
    p->SetParent(form);
    p->SetBounds(320, 260, 70, 30);
    p->SetAnchors({akRight, akBottom});
    form->SetClientWidth(450);
    EXPECT_EQ(p->Left(), 370);
    form->Show();
    EXPECT_EQ(form->ClientWidth(), 450);
    EXPECT_EQ(p->Left(), 370);
    EXPECT_EQ(p->Top(), 260);
}

TEST_F(ControlsTest, AlignedControlsShareTheClientArea)
{
    form->SetClientWidth(300);
    form->SetClientHeight(200);
    auto make = [&](TAlign a, int w, int h) {
        auto *p = new TProbeControl(form);
        p->SetParent(form);
        p->SetBounds(0, 0, w, h);
        p->SetAlign(a);
        return p;
    };
    TProbeControl *top = make(alTop, 10, 30);
    TProbeControl *bottom = make(alBottom, 10, 20);
    TProbeControl *left = make(alLeft, 40, 10);
    TProbeControl *client = make(alClient, 10, 10);
    EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 300, 30));
    EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 180, 300, 20));
    EXPECT_EQ(left->BoundsRect(), Bounds(0, 30, 40, 150));
    EXPECT_EQ(client->BoundsRect(), Bounds(40, 30, 260, 150));
    form->SetClientHeight(250);
    EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 230, 300, 20));
    EXPECT_EQ(client->BoundsRect(), Bounds(40, 30, 260, 200));
}

TEST_F(ControlsTest, ConstraintsLimitTheSize)
{
    auto *p = new TProbeControl(form);
    p->SetParent(form);
    p->Constraints()->SetMinWidth(30);
    p->Constraints()->SetMaxHeight(50);
    p->SetBounds(0, 0, 10, 100);
    EXPECT_EQ(p->Width(), 30);
    EXPECT_EQ(p->Height(), 50);
    form->Constraints()->SetMinWidth(250);
    form->Show();
    form->SetWidth(100);
    EXPECT_EQ(form->Width(), 250);
}

TEST_F(ControlsTest, GraphicControlsArePaintedByTheirParent)
{
    auto *graphic = new TProbeGraphic(form);
    graphic->SetParent(form);
    auto *probe = new TProbeControl(form);
    probe->SetParent(form);
    form->Show();
    form->Repaint();
    PumpFor(20);
    EXPECT_GT(graphic->paints, 0);
    EXPECT_GT(probe->paints, 0);
    // Read the pixels back: blue where the graphic control is, red on the probe.
    HDC dc = GetDC(form->Handle());
    EXPECT_EQ(GetPixel(dc, 110, 15), static_cast<COLORREF>(clBlue));
    EXPECT_EQ(GetPixel(dc, 20, 20), static_cast<COLORREF>(clRed));
    EXPECT_EQ(GetPixel(dc, 250, 200), static_cast<COLORREF>(ColorToRGB(clBtnFace)));
    ReleaseDC(form->Handle(), dc);
}

TEST_F(ControlsTest, PaintToDrawsTheControlTreeIntoAnyDC)
{
    auto *graphic = new TProbeGraphic(form);
    graphic->SetParent(form);
    auto *probe = new TProbeControl(form);
    probe->SetParent(form);
    form->SetClientWidth(200);
    form->SetClientHeight(100);
    form->HandleNeeded();
    TBitmap bmp(200, 100, pf24bit);
    bmp.Canvas()->Brush()->SetColor(clWhite);
    bmp.Canvas()->FillRect(TRect(0, 0, 200, 100));
    // Children paint at their place relative to the painted control.
    probe->PaintTo(bmp.Canvas()->Handle(), 5, 5);
    EXPECT_EQ(bmp.Canvas()->Pixels(10, 10), clRed);
    EXPECT_EQ(bmp.Canvas()->Pixels(2, 2), clWhite);
    HWND frameless = form->Handle();
    (void)frameless;
}

TEST_F(ControlsTest, FocusMovesWithEnterExitAndTheFocusChangedBroadcast)
{
    TRecorder rec;
    auto *a = new TProbeControl(form);
    a->SetName("A");
    a->SetParent(form);
    a->SetTabStop(true);
    auto *b = new TProbeControl(form);
    b->SetName("B");
    b->SetParent(form);
    b->SetBounds(100, 100, 50, 50);
    b->SetTabStop(true);
    a->OnEnter = TNotifyEvent(&rec, &TRecorder::FocusEnter);
    a->OnExit = TNotifyEvent(&rec, &TRecorder::FocusExit);
    b->OnEnter = TNotifyEvent(&rec, &TRecorder::FocusEnter);
    b->OnExit = TNotifyEvent(&rec, &TRecorder::FocusExit);
    form->Show();
    ActivateWindow(form->Handle());
    a->SetFocus();
    PumpFor(10);
    EXPECT_TRUE(a->Focused());
    EXPECT_EQ(form->ActiveControl(), a);
    rec.log.clear();
    b->seen.clear();
    b->SetFocus();
    PumpFor(10);
    EXPECT_TRUE(b->Focused());
    EXPECT_EQ(rec.log, std::vector<String>({"OnExit A", "OnEnter B"}));
    EXPECT_TRUE(b->Saw(CM_FOCUSCHANGED));
    // Tab goes back to A through the form's dialog key.
    rec.log.clear();
    KeyPress(VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return a->Focused(); }, 1000));
    EXPECT_EQ(a->TabOrder(), 0);
    EXPECT_EQ(b->TabOrder(), 1);
}

// A focus snapshot answers for its life what the window system answered
// when it was made (nested ones each their own); without one, the answer
// follows the focus at once.
TEST_F(ControlsTest, AFocusSnapshotHoldsTheAnswerOnlyForItsLife)
{
    TProbeControl *a = nullptr, *b = nullptr;
    ShowTwoProbesAFocused(a, b);
    ASSERT_EQ(GetFocus(), a->Handle());
    {
        TFocusSnapshot outer;
        ::SetFocus(b->Handle());
        EXPECT_EQ(FocusedWindow(), a->Handle());
        EXPECT_TRUE(a->Focused());
        EXPECT_FALSE(b->Focused());
        {
            TFocusSnapshot inner;
            EXPECT_EQ(FocusedWindow(), b->Handle());
            EXPECT_TRUE(b->Focused());
        }
        EXPECT_EQ(FocusedWindow(), a->Handle()) << "the outer snapshot answers again";
    }
    EXPECT_EQ(FocusedWindow(), b->Handle());
    EXPECT_TRUE(b->Focused());
    EXPECT_FALSE(a->Focused());
}

// A windowed control deleted from a shown form takes its place in its
// parent's tab order with it, and the form and the screen name none of the
// deleted controls as active or focused, whatever held the focus (the
// system moves the focus of a destroyed window to its parent, which may be
// going too): what follows (the form shown again focusing its active or
// first control, a Tab) meets only living controls. The questions come
// first and touch no deleted control, so a stale name or place is seen
// before anything could follow it into freed memory.
TEST_F(ControlsTest, ADeletedWindowedControlLeavesTheTabOrderWhereverTheFocusWas)
{
    struct TCase {
        const char *what;
        bool deletePanel; // else the control inside it
        bool focusInside;
    };
    const TCase cases[] = {
        {"a panel, the focus elsewhere", true, false},
        {"a panel holding the focused control", true, true},
        {"the focused control inside a panel", false, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TForm> f(new TForm(Application, 0));
        f->SetBounds(50, 50, 400, 300);
        f->SetPosition(poDesigned);
        auto *first = new TProbeControl(f.get());
        first->SetParent(f.get());
        first->SetTabStop(true);
        auto *panel = new TPanel(f.get());
        panel->SetParent(f.get());
        panel->SetBounds(100, 60, 200, 150);
        auto *inner = new TProbeControl(f.get());
        inner->SetParent(panel);
        inner->SetTabStop(true);
        f->Show();
        ActivateWindow(f->Handle());
        TWinControl *focused = c.focusInside ? static_cast<TWinControl *>(inner) : first;
        focused->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return GetFocus() == focused->Handle(); }, 1000));

        TWinControl *holder = c.deletePanel ? static_cast<TWinControl *>(f.get()) : panel;
        if (c.deletePanel)
            delete panel;
        else
            delete inner;
        // Neither the form nor the screen names a deleted control (the
        // addresses are only compared, and before anything new is made).
        const auto living = [&](TWinControl *w) {
            return !w || w == f.get() || w == first || (!c.deletePanel && w == panel);
        };
        ASSERT_TRUE(living(f->ActiveControl()));
        ASSERT_TRUE(living(f->FocusedControl()));
        ASSERT_TRUE(living(Screen->ActiveControl()));
        auto *last = new TProbeControl(f.get());
        last->SetParent(holder);
        last->SetBounds(120, 100, 40, 40);
        last->SetTabStop(true);
        ASSERT_EQ(last->TabOrder(), c.deletePanel ? 1 : 0) << "the deleted control kept its place in the tab list";

        f->Hide();
        f->Show();
        ActivateWindow(f->Handle());
        EXPECT_TRUE(PumpUntil([&] { return GetFocus() && IsChild(f->Handle(), GetFocus()); }, 1000));
        KeyPress(VK_TAB);
        EXPECT_TRUE(PumpUntil([&] { return GetFocus() == last->Handle(); }, 1000));
        f.reset();
        PumpFor(10);
    }
}

} // namespace

namespace {

TEST_F(ControlsTest, APressOnAnotherControlSendsCancelModeToTheFocusedOne)
{
    TProbeControl *a = nullptr, *b = nullptr;
    ShowTwoProbesAFocused(a, b);
    a->seen.clear();
    MouseClick(b, 10, 10);
    EXPECT_TRUE(a->Saw(CM_CANCELMODE));
}

TEST_F(ControlsTest, MouseWheelReachesOnMouseWheelUpTheParentChain)
{
    struct Wheel : TObject {
        void OnWheel(TObject *Sender, TShiftState, int Delta, TPoint, bool &Handled)
        {
            delta = Delta;
            sender = Sender;
            Handled = true;
        }
        int delta = 0;
        TObject *sender = nullptr;
    } wheel;
    auto *probe = new TProbeControl(form);
    probe->SetParent(form);
    form->OnMouseWheel = TMouseWheelEvent(&wheel, &Wheel::OnWheel);
    SendMessageA(probe->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(60, 60));
    EXPECT_EQ(wheel.delta, -120);
    EXPECT_EQ(wheel.sender, form);
    EXPECT_TRUE(probe->Saw(CM_MOUSEWHEEL));
}

} // namespace

namespace {

TEST_F(ControlsTest, ABevelTakesItsWidthFromTheClientArea)
{
    auto *probe = new TProbeControl(form);
    probe->SetParent(form);
    probe->SetBounds(10, 10, 100, 50);
    probe->HandleNeeded();
    EXPECT_EQ(probe->ClientWidth(), 100);
    probe->SetBevelKind(bkTile);
    EXPECT_EQ(probe->ClientWidth(), 96);
    EXPECT_EQ(probe->ClientHeight(), 46);
    probe->SetBevelEdges({beBottom});
    EXPECT_EQ(probe->ClientWidth(), 100);
    EXPECT_EQ(probe->ClientHeight(), 48);
}

} // namespace
