// Hit testing of the skinned frame, the caption buttons' states and
// commands, the frame-only move and size, snapping to the work area and the
// maximized size.
#include "sSkinProvider.h"

#include <algorithm>
#include <cstdlib>
#include "ekSBUtils.h"
#include "sGraphUtils_Gdi.h"
#include "sMDIForm.h"
#include "sSkinManager.h"
#include "sSkinProvider_Internal.h"
#include "sVclUtils.h"
#include "sVclUtils_Painting.h"

// Turns the mouse and system-command messages of a skinned form into hit codes, button states and
// window commands. The hit test heats the button under the pointer, the press marks it and the
// release runs its command, with CurHT and BtnPressed carrying the button from one message to the
// next. Commands go back to the window as WM_SYSCOMMAND, where WMSysCommand routes them by form
// style. With ResizeMode rmBorder a drag runs through StartMove, WMMouseMove and StopMove in that
// order. Its state lives in the variables here, which the providers share, so they can hold one
// drag at a time.
bool bInProcess = false;
bool bCapture = false;
bool bMode = false;
HWND deskwnd = nullptr;
HDC formDC = nullptr;
int nDC = 0;
int nleft = 0, ntop = 0, nright = 0, nbottom = 0, nX = 0, nY = 0, nDirection = 0, nMinWidth = 0, nMinHeight = 0;
bool BtnPressed = false;

namespace {

// The window's real state counts once there is a handle; the form's WindowState property stands in
// for it before that.
bool Maximized(const TsSkinProvider *P)
{
    HWND wnd = FormWnd(P);
    return wnd ? IsZoomed(wnd) != 0 : P->Form->WindowState() == wsMaximized;
}

// The message is sent, not posted: WMSysCommand has finished with the command when this returns,
// and callers rely on the state it leaves behind. Without a window nothing happens.
void SysCommand(const TsSkinProvider *P, WPARAM Command)
{
    if (HWND wnd = FormWnd(P))
        SendMessageA(wnd, WM_SYSCOMMAND, Command, 0);
}

TPoint MessagePoint(const TMessage &Message)
{
    return TPoint{Message.XPos(), Message.YPos()};
}

// Both ends belong to the range, so a caller with an exclusive right edge must pass Right - 1.
bool Inside(int V, int Lo, int Hi) { return V >= Lo && V <= Hi; }

void SendToActiveChild(TsSkinProvider *P, WPARAM Command)
{
    if (TCustomForm *child = P->Form->ActiveMDIChild(); child && child->HandleAllocated())
        SendMessageA(child->WindowHandle(), WM_SYSCOMMAND, Command, 0);
}


// P (window coordinates) lies in the box between the two skinned bars of a
// scrolling form: that box sizes the form as a grip does.
bool InScrollCorner(const TsSkinProvider *P, const TPoint &Pt)
{
    TekScrollWnd *sw = P->ListSW.get();
    if (!sw || !sw->HorzBar || !sw->VertBar || !sw->HorzBar->Visible || !sw->VertBar->Visible)
        return false;
    HWND wnd = P->Form->WindowHandle();
    TRect h, v;
    EK_GetHScrollRect(sw, wnd, h);
    EK_GetVScrollRect(sw, wnd, v);
    RECT wr{};
    GetWindowRect(wnd, &wr);
    // The bars' rectangles are in screen coordinates, so the window's origin is taken off. The box
    // has the columns of the vertical bar and the rows of the horizontal one: with the window at
    // (100, 50), a vertical bar over x 480 to 497 and a horizontal one over y 330 to 347 give the
    // box (380, 280) to (397, 297).
    const TRect box(v.Left - wr.left, h.Top - wr.top, v.Right - wr.left, h.Bottom - wr.top);
    return box.Contains(Pt);
}
} // namespace

// Moves X and Y in place when an edge of the window lies less than Buffer pixels from the same
// edge of the work area W; a distance of exactly Buffer does not snap.
void SnapToWorkArea(int &X, int &Y, int Width, int Height, const TRect &W, int Buffer)
{
    auto snap = [Buffer](int &Pos, int Edge, int Size) {
        if (std::abs(Pos + Size - Edge) < Buffer)
            Pos = Edge - Size;
    };
    // Right and bottom go first, so left and top win when both sides are near. With a work area
    // from 0 to 1920, a width of 1915, a buffer of 10 and X = 3, the right edge moves X to 5 and
    // the left edge then moves it to 0. Size 0 makes the left and top tests compare the position
    // itself.
    snap(X, W.Right, Width);
    snap(Y, W.Bottom, Height);
    snap(X, W.Left, 0);
    snap(Y, W.Top, 0);
}

// Gives the window's top-left corner on the screen, the origin of the window coordinates that hit
// testing uses.
TPoint TsSkinProvider::FormLeftTop() const
{
    HWND wnd = FormWnd(this);
    if (!wnd)
        return TPoint{Form ? Form->Left() : 0, Form ? Form->Top() : 0};
    if (Form->FormStyle() == fsMDIChild) {
        // A child's corner is worked back from its client origin by the border and caption sizes.
        // A minimized child has no caption height taken off.
        POINT p{0, 0};
        ClientToScreen(wnd, &p);
        return TPoint{p.x - SysBorderWidth(), p.y - SysBorderHeight() - (Minimized(this) ? 0 : CaptionHeight())};
    }
    RECT r{};
    GetWindowRect(wnd, &r);
    return TPoint{r.left, r.top};
}

// Turns a screen point into window coordinates, the system in which the caption buttons'
// rectangles are compared with the mouse.
TPoint TsSkinProvider::CursorToPoint(int X, int Y) const
{
    const TPoint lt = FormLeftTop();
    return TPoint{X - lt.X, Y - lt.Y};
}

// Finds the top-left corner of the grip image, set against the bottom-right of the cached form
// image and inside the border. The size of one picture is a fraction of the mask's bitmap: with a
// cache 400 wide, a bitmap 48 wide and a border of 4, X is 400 - 16 - 4 = 380.
TPoint TsSkinProvider::RBGripPoint(int MaskIndex) const
{
    TsSkinManager *m = Manager();
    TBitmap *cache = skinData_->FCacheBmp.get();
    if (!m || !m->IsValidImgIndex(MaskIndex) || !cache)
        return TPoint{0, 0};
    const TsMaskData &md = m->Masks[std::size_t(MaskIndex)];
    if (md.Bmp)
        return TPoint{cache->Width() - md.Bmp->Width() / 3 - SysBorderWidth(),
                      cache->Height() - md.Bmp->Height() / 2 - SysBorderHeight()};
    // A mask without a bitmap of its own is measured by its rectangle R, divided by its image
    // count and its mask type plus one; the max keeps a count of zero from dividing.
    return TPoint{cache->Width() - md.R.Width() / std::max(1, md.ImageCount) - SysBorderWidth(),
                  cache->Height() - md.R.Height() / (md.MaskType + 1) - SysBorderHeight()};
}

// Tells whether the point lies outside the window's area or in its outermost two pixels, and cools
// the hot button if so. With a width of 800, X from 2 to 797 counts as inside.
bool TsSkinProvider::AboveBorder(TMessage &Message)
{
    const TPoint p = CursorToPoint(Message.XPos(), Message.YPos());
    const int w = CaptionWidth();
    RECT wr{};
    GetWindowRect(FormWnd(this), &wr);
    const int h = wr.bottom - wr.top;
    const bool above = !(p.X >= 2 && p.X < w - 4 + 2 && p.Y >= 2 && p.Y < h - 4 + 2);
    if (above)
        SetHotHT(0, true);
    return above;
}

// Works in two parts: inside the caption band it looks for the icon and the buttons, elsewhere for
// the grip and the MDI buttons of the menu line. Finding nothing, it hands back Message.Result,
// which WMNCHitTest has set to 0 (HTNOWHERE), and the form's own handler then decides.
int TsSkinProvider::HTProcess(TMessage &Message)
{
    const TPoint p = CursorToPoint(Message.XPos(), Message.YPos());
    const int bandTop = ButtonTop();
    const int bandBottom = bandTop + ButtonHeight();
    const bool hasSys = Form->BorderIcons().Contains(biSystemMenu) && SystemMenu;
    if (Inside(p.Y, bandTop, bandBottom)) {
        if (IconVisible() && Inside(p.X, SysBorderWidth(), SysBorderWidth() + IconRect().Width())) {
            SetHotHT(HTSYSMENU, true);
            return HTSYSMENU;
        }
        const bool minimized = Minimized(this);
        const bool help = Form->BorderIcons().Contains(biHelp);
        const bool visClose = SystemMenu && SystemMenu->VisibleClose();
        const bool visMax = SystemMenu && SystemMenu->VisibleMax();
        const bool visMin = SystemMenu && SystemMenu->VisibleMin();
        // The button under the point, counted from the right.
        int n = 0, k = 0;
        // k numbers the buttons as they are tested and n keeps the number of the first one hit, 0
        // meaning none. The height needs no test, because the band check has already passed.
        auto test = [&](const TsCaptionButton &B) {
            ++k;
            if (n == 0 && Inside(p.X, B.Rect.Left, B.Rect.Right - 1))
                n = k;
        };
        if (hasSys) {
            test(ButtonClose);
            if (visMax)
                test(ButtonMax);
            if (visMin)
                test(ButtonMin);
            if (help)
                test(ButtonHelp);
        }
        // Numbers up to sysCount belong to the system buttons, higher ones to the title buttons.
        // With close, max and min shown, sysCount is 3; a hit on the second title button gives n =
        // 5, so i = 5 - 3 - 1 = 1 and the code is HTUDBTN + 1.
        const int sysCount = k;
        for (int i = 0; i < TitleButtons()->Count(); ++i)
            test(TitleButtons()->Items(i)->BtnData);
        auto hot = [this](int HT) {
            SetHotHT(HT, true);
            return HT;
        };
        if (n >= 1 && n <= sysCount) {
            // The caption buttons in drawing order: close, max, min, help.
            std::vector<int> order;
            // This list must be filled under the same conditions and in the same order as the
            // tests above, or n picks the wrong button. Close is counted even when it is not
            // visible; a hit on it then leaves the switch without a button code.
            order.push_back(HTCLOSE);
            if (visMax)
                order.push_back(HTMAXBUTTON);
            if (visMin)
                order.push_back(HTMINBUTTON);
            if (help)
                order.push_back(HTHELP);
            switch (order[std::size_t(n - 1)]) {
            case HTCLOSE:
                if (visClose)
                    return hot(HTCLOSE);
                break;
            case HTMAXBUTTON:
                // A button that can neither maximize nor restore behaves as plain caption. Restore
                // does not count for a minimized form.
                if (SystemMenu->EnabledMax() || (SystemMenu->EnabledRestore() && !minimized))
                    return hot(HTMAXBUTTON);
                SetHotHT(0, true);
                return HTCAPTION;
            case HTMINBUTTON:
                if (minimized || SystemMenu->EnabledMin())
                    return hot(HTMINBUTTON);
                SetHotHT(0, true);
                return HTCAPTION;
            case HTHELP:
                return hot(HTHELP);
            default:
                break;
            }
        } else if (n > sysCount) {
            // A disabled title button also counts as caption, so pressing there does not press the
            // button.
            const int i = n - sysCount - 1;
            if (!TitleButtons()->Items(i)->Enabled())
                return HTCAPTION;
            return hot(HTUDBTN + i);
        } else {
            return HTCAPTION;
        }
    } else {
        // The grip's corner sizes the form when the form shows a grip or when both skinned scroll
        // bars leave a box there; the point must also lie beyond the grip image's top-left corner.
        if (gripMode_ == gmRightBottom || InScrollCorner(this, p)) {
            const int grip = Manager()->GetMaskIndex("GLOBALINFO", "GRIPIMAGE");
            if (Manager()->IsValidImgIndex(grip)) {
                const TPoint g = RBGripPoint(grip);
                if (p.Y > g.Y && p.X > g.X)
                    return HTBOTTOMRIGHT;
            }
        }
        // These buttons stand on the menu line, below the caption band, and so are tested by their
        // whole rectangles.
        if (MDIButtonsNeeded()) {
            auto in = [&p](const TsCaptionButton &B) { return B.Rect.Contains(p); };
            if (in(MDIClose)) {
                SetHotHT(HTMDICLOSE, true);
                return HTMDICLOSE;
            }
            if (in(MDIMax)) {
                SetHotHT(HTMDIMAX, true);
                return HTMDIMAX;
            }
            if (in(MDIMin)) {
                SetHotHT(HTMDIMIN, true);
                return HTMDIMIN;
            }
        } else {
            SetHotHT(0, true);
        }
    }
    // On a maximized form the outermost pixels let the mouse through to what lies underneath:
    // HTTRANSPARENT passes the hit test on to other windows of the same thread.
    if (Maximized(this) && AboveBorder(Message))
        return HTTRANSPARENT;
    return int(Message.Result);
}

// Without a caption height there is no skinned caption to test, and the system's answer stands.
void TsSkinProvider::WMNCHitTest(TMessage &Message)
{
    if (CaptionHeight() == 0) {
        OldWndProc(Message);
        return;
    }
    Message.Result = 0;
    Message.Result = HTProcess(Message);
    // For empty space and caption the form's own handler replaces the result, so it can still name
    // a border edge. The button that was hot is cooled.
    if (Message.Result == HTNOWHERE || Message.Result == HTCAPTION) {
        OldWndProc(Message);
        SetHotHT(0, true);
    }
    // The first caption or edge code is kept until StopMove sets nDirection back to 0; later hit
    // tests do not change the direction of a drag under way.
    if (ResizeMode == rmBorder && nDirection == 0 &&
        (Message.Result == HTCAPTION || (Message.Result >= HTLEFT && Message.Result <= HTBOTTOMRIGHT)))
        nDirection = int(Message.Result);
}

// Moves the hot look from the button in CurHT to the one in HT; 0 stands for no button. The early
// return matters: a pressed button that is hit again keeps State 2 and BtnPressed, whereas moving
// to another code clears the press, and the release then runs no command.
void TsSkinProvider::SetHotHT(int HT, bool Repaint)
{
    if (HT == CurHT)
        return;
    if (CurHT != 0) {
        if (TsCaptionButton *b = ButtonOf(CurHT)) {
            b->State = 0;
            if (Repaint)
                RepaintButton(CurHT);
        }
    }
    CurHT = HT;
    if (TsCaptionButton *b = ButtonOf(HT))
        b->State = 1;
    BtnPressed = false;
    if (Repaint)
        RepaintButton(HT);
}

// Puts a button into the pressed state (State 2) and sets BtnPressed, which ButtonRelease asks for
// before it runs a command. The button that was hot before goes back to State 0.
void TsSkinProvider::SetPressedHT(int HT)
{
    if (CurHT != HT && CurHT != 0) {
        if (TsCaptionButton *b = ButtonOf(CurHT)) {
            b->State = 0;
            RepaintButton(CurHT);
        }
    }
    CurHT = HT;
    TsCaptionButton *b = ButtonOf(HT);
    bool pressable = b != nullptr;
    // The two maximize buttons depend on what the system menu allows at this moment. The caption's
    // one may also be pressed when the form is maximized and can be restored.
    if (HT == HTMDIMAX)
        pressable = SystemMenu && SystemMenu->EnabledMax();
    else if (HT == HTMAXBUTTON)
        pressable = SystemMenu && (SystemMenu->EnabledMax() || (Maximized(this) && SystemMenu->EnabledRestore()));
    if (!pressable) {
        CurHT = 0;
        return;
    }
    b->State = 2;
    BtnPressed = true;
    RepaintButton(HT);
}

// Brings the system menu up to date and shows it at a screen point. The items, the skinned popup
// hook and the window handle must be in place before PopupWindowMenu runs.
void TsSkinProvider::DropSysMenu(int X, int Y, bool ByKeyboard)
{
    if (!SystemMenu)
        return;
    if (MakeSkinMenu) {
        TMenuItem *items = SystemMenu->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Items(i)->Name() == "SkinSelectItem") {
                // The old skin item goes before MakeSkinItems adds a new one, or the menu would
                // gain another at each opening. After the deletion the next item has moved to
                // index i, so the same index is tested for the separator line.
                items->Delete(i);
                if (i < items->Count() && items->Items(i)->IsLine())
                    items->Delete(i);
                break;
            }
        SystemMenu->MakeSkinItems();
    }
    if (TsSkinManager *m = Manager(); m && m->SkinnedPopups())
        if (auto *menus = dynamic_cast<TsSkinableMenus *>(m->SkinableMenus.get()))
            menus->HookPopupMenu(SystemMenu, true);
    SystemMenu->UpdateItems();
    SystemMenu->SetWindowHandle(FormWnd(this));
    PopupWindowMenu(SystemMenu, X, Y, ByKeyboard);
}

// WParam holds the hit code and LParam the screen point. Buttons are only marked as pressed here;
// their commands wait for the release in ButtonRelease.
void TsSkinProvider::WMNCLButtonDown(TMessage &Message)
{
    const int ht = int(Message.WParam);
    const TPoint pt = MessagePoint(Message);
    switch (ht) {
    case HTSYSMENU: {
        SetHotHT(0, true);
        const TPoint lt = FormLeftTop();
        // A top-level form's menu opens under its icon, a child's under its caption.
        if (Form->FormStyle() != fsMDIChild)
            DropSysMenu(lt.X + SysBorderWidth(), lt.Y + BorderHeight() + IconSize().cy);
        else if (MDISkinProvider)
            DropSysMenu(lt.X, lt.Y + CaptionHeight());
        return;
    }
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
    case HTHELP:
    case HTMDICLOSE:
    case HTMDIMAX:
    case HTMDIMIN:
        // The minimize and restore buttons on the menu line act on the maximized child, so it is
        // the child's system menu that decides whether they can be pressed.
        if (MaxChildProvider && MaxChildProvider->SystemMenu) {
            if (ht == HTMDIMIN && !MaxChildProvider->SystemMenu->EnabledMin())
                return;
            if (ht == HTMDIMAX && !MaxChildProvider->SystemMenu->EnabledRestore())
                return;
        }
        SetPressedHT(ht);
        return;
    default:
        break;
    }
    // Codes from HTUDBTN upward stand for title buttons by index. The upper bound keeps a code
    // without a button from reaching Items.
    if (ht >= HTUDBTN && ht - HTUDBTN < TitleButtons()->Count()) {
        SetPressedHT(ht);
        TitleButtons()->Items(ht - HTUDBTN)->MouseDown(mbLeft, TShiftState(), pt.X, pt.Y);
        return;
    }
    if (Minimized(this)) {
        Form->Perform(WM_SYSCOMMAND, 0xF012, 0);
        return;
    }
    SetHotHT(0, true);
    // A maximized form is not dragged by its caption; the click just activates it.
    if (Maximized(this) && CursorToPoint(pt.X, pt.Y).Y <= SysBorderHeight() + CaptionHeight() && ht == HTCAPTION) {
        if (!Form->Active())
            Form->SetFocus();
        return;
    }
    if (ResizeMode == rmBorder && ht != HTMENU) {
        bMode = !(ht >= HTLEFT && ht <= HTBOTTOMRIGHT);
        // WMSysCommand has run when this returns: it has captured the mouse and, for SC_SIZE, set
        // nDirection to 0. The pressed edge must therefore be stored after the call. StartMove
        // comes last, because WMSysCommand takes the command this way only while bInProcess is
        // false.
        SysCommand(this, bMode ? SC_MOVE : SC_SIZE);
        // The edge pressed is the edge that follows the mouse.
        if (!bMode)
            nDirection = ht;
        StartMove(pt.X, pt.Y);
        return;
    }
    OldWndProc(Message);
}

// Runs the command of the button released. BtnPressed must still be set, so a release whose press
// was lost or never made just cools the button.
void TsSkinProvider::ButtonRelease(TMessage &Message, int HT)
{
    const TPoint pt = MessagePoint(Message);
    switch (HT) {
    case HTCLOSE:
        if (BtnPressed) {
            // The button's state is cleared before the command is sent, because closing may take
            // the form away with it.
            ButtonClose.State = 0;
            BtnPressed = false;
            CurHT = 0;
            SysCommand(this, SC_CLOSE);
        } else {
            SetHotHT(0, true);
        }
        return;
    case HTMAXBUTTON: {
        if (!SystemMenu)
            return;
        // Read once before the change: the lambda below needs the state the form had when the
        // button was released, and the change itself alters what Maximized answers.
        const bool maximized = Maximized(this);
        if (!SystemMenu->EnabledMax() && (!maximized || !SystemMenu->EnabledRestore()))
            return;
        if (!BtnPressed) {
            SetHotHT(0, true);
            return;
        }
        const bool child = Form->FormStyle() == fsMDIChild;
        // A child changes through its system command, so that MDIChildSysCommand looks after
        // MaxChildProvider and the main form; other forms set their WindowState. The button is
        // cooled first, which also clears BtnPressed.
        const auto change = [&] {
            SetHotHT(0, true);
            if (child)
                MaxChildProvider = nullptr;
            if (maximized) {
                if (!child)
                    Form->SetWindowState(wsNormal);
                else
                    SysCommand(this, SC_RESTORE);
            } else {
                if (!child)
                    Form->SetWindowState(wsMaximized);
                else
                    SysCommand(this, SC_MAXIMIZE);
            }
        };
        if (child)
            WithUpdate(skinData_.get(), change);
        else
            change();
        if (SystemMenu)
            SystemMenu->UpdateItems();
        // The cached image shows the old state, so it is marked as changed before the frame paint
        // that draws from it.
        skinData_->BGChanged = true;
        SendMessageA(FormWnd(this), WM_NCPAINT, 0, 0);
        return;
    }
    case HTMINBUTTON: {
        const TPoint p = CursorToPoint(pt.X, pt.Y);
        // The release must lie within the button's own rectangle to count; otherwise the form's
        // handler gets the message.
        if (BtnPressed && ButtonMin.Rect.Contains(p)) {
            SetHotHT(0, true);
            // A minimized form shows its restore button in this place,
            // the main form's too.
            SysCommand(this, Minimized(this) ? SC_RESTORE : SC_MINIMIZE);
        } else if (BtnPressed) {
            OldWndProc(Message);
        } else {
            SetHotHT(0, true);
        }
        return;
    }
    case HTHELP:
        if (BtnPressed) {
            SysCommand(this, SC_CONTEXTHELP);
            SetHotHT(0, true);
            if (SystemMenu)
                SystemMenu->UpdateItems();
            Form->Perform(WM_NCPAINT, 0, 0);
        } else {
            SetHotHT(0, true);
        }
        return;
    case HTMDICLOSE:
        if (BtnPressed)
            SendToActiveChild(this, SC_CLOSE);
        SetHotHT(0, true);
        return;
    // The active child is maximized while this button is shown, so the command it gets is restore.
    case HTMDIMAX:
        if (BtnPressed)
            SendToActiveChild(this, SC_RESTORE);
        SetHotHT(0, true);
        return;
    // Drawing is held while the child is minimized, so that the steps in between do not show.
    case HTMDIMIN:
        if (BtnPressed)
            WithUpdate(skinData_.get(), [&] { SendToActiveChild(this, SC_MINIMIZE); });
        SetHotHT(0, true);
        return;
    default:
        break;
    }
    if (HT >= HTUDBTN && HT - HTUDBTN < TitleButtons()->Count()) {
        if (BtnPressed)
            TitleButtons()->Items(HT - HTUDBTN)->MouseUp(mbLeft, TShiftState(), pt.X, pt.Y);
        SetHotHT(0, true);
        return;
    }
    if (!Minimized(this)) {
        // A release outside the client area ends a frame-only drag here; one inside it arrives at
        // WMLButtonUp.
        if (ResizeMode == rmBorder && !Maximized(this) && bInProcess) {
            const TPoint s = Form->ClientToScreen(pt);
            StopMove(s.X, s.Y);
            ReleaseCapture();
        } else {
            OldWndProc(Message);
        }
        return;
    }
    // A minimized form in an MDI program opens its system menu at the mouse instead of passing the
    // click on.
    if (!MDISkinProvider) {
        OldWndProc(Message);
        return;
    }
    POINT c{};
    GetCursorPos(&c);
    DropSysMenu(c.x, c.y);
}

void TsSkinProvider::WMNCLButtonUp(TMessage &Message)
{
    // A release away from the pressed button only cools it.
    const int ht = int(Message.WParam);
    // The compare with CurHT catches a press on close that is let go over the caption: the codes
    // differ, so no command runs.
    if (BtnPressed && CurHT != 0 && ht != CurHT) {
        SetHotHT(0, true);
        OldWndProc(Message);
        return;
    }
    ButtonRelease(Message, ht);
}

void TsSkinProvider::WMLButtonUp(TMessage &Message)
{
    // A client-area release carries key flags, not a hit code: it only ends
    // a frame-only move or size.
    if (ResizeMode == rmBorder && bInProcess && !Maximized(this) && !Minimized(this)) {
        const TPoint s = Form->ClientToScreen(MessagePoint(Message));
        StopMove(s.X, s.Y);
        ReleaseCapture();
        return;
    }
    OldWndProc(Message);
}

// The first click of the pair may have begun a frame-only drag, so that is ended before the double
// click is acted on. Hit codes other than the icon and the caption do nothing.
void TsSkinProvider::WMNCLButtonDblClk(TMessage &Message)
{
    const TPoint pt = MessagePoint(Message);
    if (ResizeMode == rmBorder && bInProcess) {
        StopMove(pt.X, pt.Y);
        ReleaseCapture();
        bInProcess = false;
    }
    switch (int(Message.WParam)) {
    case HTSYSMENU:
        Form->Close();
        return;
    case HTCAPTION:
        if (!SystemMenu || !(SystemMenu->EnabledMax() || SystemMenu->EnabledRestore()))
            return;
        if (Maximized(this) || Minimized(this)) {
            SysCommand(this, SC_RESTORE);
        } else {
            // The child is named as the maximized one before the command goes out, so paints that
            // the change brings on already find it.
            if (Form->FormStyle() == fsMDIChild)
                MaxChildProvider = this;
            else
                Form->SetWindowState(wsMaximized);
            SysCommand(this, SC_MAXIMIZE);
        }
        SystemMenu->UpdateItems();
        skinData_->BGChanged = true;
        SendMessageA(FormWnd(this), WM_NCPAINT, 0, 0);
        return;
    default:
        return;
    }
}

// The press on the caption or icon is held back from the system, since the skinned menu opens on
// the release in WMNCRButtonUp.
void TsSkinProvider::WMNCRButtonDown(TMessage &Message)
{
    if (Message.WParam == HTCAPTION || Message.WParam == HTSYSMENU)
        return;
    OldWndProc(Message);
}

// The menu opens where the mouse is, not under the icon as it does for a left click.
void TsSkinProvider::WMNCRButtonUp(TMessage &Message)
{
    if (Message.WParam == HTCAPTION || Message.WParam == HTSYSMENU) {
        SetHotHT(0, true);
        const TPoint pt = MessagePoint(Message);
        DropSysMenu(pt.X, pt.Y);
    }
}

void TsSkinProvider::DropSysMenuByKeyboard()
{
    if (Form->FormStyle() != fsMDIChild) {
        // The same place as for a click on the icon, with the last argument telling the menu that
        // the keyboard opened it.
        const TPoint lt = FormLeftTop();
        DropSysMenu(lt.X + SysBorderWidth(), lt.Y + BorderHeight() + IconSize().cy, true);
        return;
    }
    // A maximized child's menu drops from the main form's menu line, where
    // the child's icon stands: over the top-left of the child's client area.
    if (Maximized(this)) {
        POINT p{0, 0};
        ClientToScreen(FormWnd(this), &p);
        DropSysMenu(p.x, p.y, true);
        return;
    }
    const TPoint lt = FormLeftTop();
    DropSysMenu(lt.X, lt.Y + CaptionHeight(), true);
}

// Takes the keyboard's menu request and the frame-only drag for itself, then hands the rest on by
// form style. The order matters: the first two must be caught before the form's own handler can
// start the system's menu or move loop.
void TsSkinProvider::WMSysCommand(TMessage &Message)
{
    // The system uses the low four bits for itself, so they are masked off before comparing:
    // 0xF012 becomes 0xF010, which is SC_MOVE.
    const WPARAM command = Message.WParam & 0xFFF0;
    // The window menu asked for by the keyboard (Alt+Space; an MDI child's
    // by Alt+-, which the system turns into the same request to the child):
    // the skinned one drops where the icon is, for the main form, an MDI
    // form and an MDI child alike. The system's own would open instead of
    // it, or nothing where the skinned frame has taken its style away.
    if (command == SC_KEYMENU && LOWORD(Message.LParam) == VK_SPACE && Form->BorderIcons().Contains(biSystemMenu)) {
        DropSysMenuByKeyboard();
        Message.Result = 0;
        return;
    }
    if (Message.WParam == 0xF012)
        Form->Repaint();
    if (ResizeMode == rmBorder && !bInProcess && (command == SC_MOVE || command == SC_SIZE)) {
        // With the capture set, the mouse moves and the release reach this window even outside it.
        // bCapture stays true until the first mouse move, which tells StopMove whether a sizing
        // drag moved at all.
        SetCapture(FormWnd(this));
        bCapture = true;
        bMode = command == SC_MOVE;
        if (!bMode)
            nDirection = 0;
        // The frame-only move follows the mouse itself: the system's own
        // move loop must not start as well.
        Message.Result = 0;
        return;
    }
    if (Form->FormStyle() == fsMDIForm) {
        if (command == SC_MINIMIZE)
            MinimiseShapedOff(Message);
        else
            OldWndProc(Message);
        // The main form's frame and menu line are drawn anew after its state has changed; -1
        // discards the old number of menu lines.
        if ((command == SC_MINIMIZE || command == SC_MAXIMIZE || command == SC_RESTORE) && MDISkinProvider) {
            MDISkinProvider->SkinData()->BGChanged = true;
            MDISkinProvider->LinesCount = -1;
            SendMessageA(FormWnd(MDISkinProvider), WM_NCPAINT, 0, 0);
        }
        return;
    }
    if (Form->FormStyle() == fsMDIChild) {
        MDIChildSysCommand(Message, command);
        return;
    }
    if (command == SC_MINIMIZE)
        MinimiseShapedOff(Message);
    else
        OldWndProc(Message);
    if (command == SC_MAXIMIZE || command == SC_RESTORE) {
        // SetHotHT returns early when the code does not change. Naming the maximize button first
        // makes the call below put its state back to 0 and repaint it, even if nothing was hot.
        if (SystemMenu && SystemMenu->VisibleMax())
            CurHT = HTMAXBUTTON;
        SetHotHT(0, true);
        if (SystemMenu)
            SystemMenu->UpdateItems();
    }
}

// The system keeps the pixels a window showed where they still lie in it at
// its new size, and the minimised strip is the window's top-left corner: it
// would show the old caption's start, without its buttons, until the strip's
// own look reaches the screen. Shaped to nothing, the window keeps no pixel;
// the strip's shape, set as its frame is painted (WMNCPaint), shows what lies
// under it until then. Frame paints that come before the window has the
// strip's size (an MDI form answers the shaping with a run of them) paint
// nothing and leave the window shaped to nothing. (An MDI window's strip
// lies on its main form's client area, which is painted under it: only a
// window of its own is shaped.)
void TsSkinProvider::MinimiseShapedOff(TMessage &Message)
{
    HWND wnd = FormWnd(this);
    // Shaping is for a visible top-level window with a border that is not yet minimized and not
    // already shaped off; in other cases the command just runs.
    bool shapedOff = !ShapedOff && wnd && IsWindowVisible(wnd) && !IsIconic(wnd) && HaveBorder(this) &&
                     !(GetWindowLongPtrA(wnd, GWL_STYLE) & WS_CHILD);
    if (shapedOff) {
        // (Marked first: the frame paints that the shaping itself brings on
        // paint nothing.)
        ShapedOff = true;
        ShapedOffFrom = WindowSize(this);
        HRGN none = CreateRectRgn(0, 0, 0, 0);
        shapedOff = SetWindowRgn(wnd, none, FALSE) != 0; // the window owns the region once set
        if (shapedOff) {
            RgnChanged = true;
        } else {
            // After a failed call the region still belongs to this code and must be deleted here,
            // and the mark is taken back so that frame paints work again.
            DeleteObject(none);
            ShapedOff = false;
        }
    }
    // A window left as it was (its minimising refused, or failed in the
    // form's own handling), or whose frame was not painted at its new size,
    // gets its shape back.
    const auto reshape = [&] {
        // Runs after success and after an exception alike, and does nothing if the window was not
        // shaped off by this call.
        if (!shapedOff)
            return;
        ShapedOff = false;
        // The form's own handling of the command may have destroyed the window.
        if (!IsWindow(wnd))
            return;
        sPaintGdi::TGdiObject<HRGN> shape(CreateRectRgn(0, 0, 0, 0));
        // GetWindowRgn copies the window's shape into the region it is given, which is why an
        // empty one is made for it. NULLREGION means the window is still shaped to nothing and
        // needs its shape back; if a frame paint has set the strip's shape, that one stays.
        if (GetWindowRgn(wnd, shape.Get()) == NULLREGION) {
            RgnChanged = true;
            UpdateRgn(this, true);
        }
    };
    try {
        OldWndProc(Message);
    } catch (...) {
        reshape();
        throw;
    }
    reshape();
}

namespace {

// The MDI main form shows the change of a child: its frame and menu line are
// drawn again from a fresh image.
void RefreshMDIMain()
{
    TsSkinProvider *main = MDISkinProvider;
    if (!main || !main->Form)
        return;
    // Waiting messages are handled while the main form's drawing is held, so the state they leave
    // is what the fresh image shows. The redraw comes after the hold has ended.
    WithUpdate(main->SkinData(), [&] {
        if (Application)
            Application->ProcessMessages();
        main->SkinData()->BGChanged = true;
        main->LinesCount = -1;
        if (main->MDIForm)
            main->MDIForm->UpdateMDIIconItem();
    });
    if (HWND wnd = FormWnd(main))
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

constexpr UINT RedrawFrameNow = RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_UPDATENOW | RDW_FRAME; // 0x503

// What a child's maximizing or restoring did while the drawing of the child
// and the main form was held shows: the main form's client area with every
// window in it, the MDI client's children, their controls and frames
// included. Holding a window's drawing drops what was waiting to be painted
// in it and its children (a button that lost the focus to the click that
// maximized the child), and the system repaints nothing that changed while
// the drawing was off.
void RedrawMDIMain()
{
    TsSkinProvider *main = MDISkinProvider;
    if (main && main->Form && main->Form->HandleAllocated())
        RedrawWindow(main->Form->WindowHandle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

} // namespace

// Runs a child's system command and keeps MaxChildProvider and the main form's menu line in step
// with it.
void TsSkinProvider::MDIChildSysCommand(TMessage &Message, WPARAM Command)
{
    // A maximized child's change shows on the main form's menu line: the
    // main form holds its painting until the change is complete.
    const bool maximized = Maximized(this) || (Command == SC_RESTORE && Minimized(this));
    // Maximizing is left out, since it holds drawing in its own branch. Restoring a minimized
    // child counts as a maximized one's change, because the child may come back maximized.
    const bool hold = maximized && Command != SC_MAXIMIZE && ProviderUsable(MDISkinProvider);
    TsSkinProvider *main = hold ? MDISkinProvider : nullptr;
    if (main)
        main->SkinData()->BeginUpdate();
    // The destructor pairs EndUpdate with BeginUpdate on each way out of the switch, exceptions
    // included. It compares the global with the provider it held, because the main form may go
    // while the command runs.
    struct EndHold {
        TsSkinProvider *Main;
        ~EndHold()
        {
            if (!Main || MDISkinProvider != Main)
                return;
            Main->SkinData()->EndUpdate();
            Main->SkinData()->BGChanged = true;
            if (HWND wnd = FormWnd(Main))
                RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        }
    } endHold{main};

    switch (Command) {
    case SC_CLOSE: {
        if (hold && MDISkinProvider->MDIForm)
            RefreshMDIMain();
        // No region is set on the main form while the child goes.
        TsSkinProvider *mp = ProviderUsable(MDISkinProvider) ? MDISkinProvider : nullptr;
        // The old value is saved and put back, so a menu loop already under way is not ended. The
        // main provider is checked again after the command, as it may have gone together with the
        // child.
        const bool loop = mp && mp->InMenuLoop;
        if (mp)
            mp->InMenuLoop = true;
        OldWndProc(Message);
        if (mp && ProviderUsable(MDISkinProvider) && MDISkinProvider == mp)
            mp->InMenuLoop = loop;
        // Closing may be refused or may just hide the child, so the button is cooled as long as
        // the form still has its window.
        if (!FormDestroying() && Form->HandleAllocated())
            SetHotHT(0, true);
        if (hold)
            RefreshMDIMain();
        return;
    }
    case SC_MINIMIZE:
        // A minimized child has no buttons on the menu line, so this is cleared before the command
        // brings on paints.
        MaxChildProvider = nullptr;
        OldWndProc(Message);
        if (hold)
            RefreshMDIMain();
        if (SystemMenu)
            SystemMenu->UpdateItems();
        TitleBG.reset();
        skinData_->BGChanged = true;
        RefreshMDIMain();
        return;
    case SC_MAXIMIZE:
        // Set before the command so that the main form finds the child while it changes. The inner
        // block ends the ban on drawing before the redraws that follow; inside it they would show
        // nothing.
        MaxChildProvider = this;
        {
            TForbiddenDrawing forbidden(this, true);
            OldWndProc(Message);
        }
        RedrawWindow(FormWnd(this), nullptr, nullptr, RedrawFrameNow);
        RedrawMDIMain();
        if (ProviderUsable(MDISkinProvider)) {
            MDISkinProvider->LinesCount = -1;
            if (MDISkinProvider->MDIForm)
                RefreshMDIMain();
        }
        if (SystemMenu)
            SystemMenu->UpdateItems();
        return;
    case SC_RESTORE: {
        MaxChildProvider = nullptr;
        // While a maximizing of the child is still pending, a restore is swallowed and reported as
        // handled.
        if (ChildMaxPending) {
            Message.Result = 0;
            return;
        }
        TForbiddenDrawing forbidden(this, true);
        OldWndProc(Message);
        // A child minimized from its maximized state comes back maximized:
        // its buttons go back on the menu line.
        if (Maximized(this))
            MaxChildProvider = this;
        skinData_->BGChanged = true;
        // The main form's whole look, each MDI window at its new place, goes
        // on in one piece while the main form's drawing is still held: the
        // windows repainting one by one would show the maximized window's
        // old picture within the others' places until each had painted.
        TsSkinProvider *mdiMain = ProviderUsable(MDISkinProvider) && MDISkinProvider->Form ? MDISkinProvider : nullptr;
        // The argument is true just when there is no usable main form, that is, when
        // ShowLookAtOnce will not run below.
        forbidden.Permit(!mdiMain);
        if (mdiMain) {
            mdiMain->SkinData()->BGChanged = true;
            mdiMain->LinesCount = -1;
            ShowLookAtOnce(mdiMain->Form);
        }
        RedrawWindow(FormWnd(this), nullptr, nullptr, RedrawFrameNow);
        RedrawMDIMain();
        if (ProviderUsable(MDISkinProvider) && MDISkinProvider->Form) {
            TCustomForm *mainForm = MDISkinProvider->Form;
            // The other children are brought in line: one that is still zoomed goes back to
            // normal, and their frames are painted again. This form and children without a window
            // are passed over.
            for (int i = 0; i < mainForm->MDIChildCount(); ++i) {
                TCustomForm *other = mainForm->MDIChildren(i);
                if (other == Form || !other->HandleAllocated())
                    continue;
                if (IsZoomed(other->WindowHandle()))
                    other->SetWindowState(wsNormal);
                RedrawWindow(other->WindowHandle(), nullptr, nullptr, RedrawFrameNow);
            }
        }
        if (hold)
            RefreshMDIMain();
        if (SystemMenu)
            SystemMenu->UpdateItems();
        return;
    }
    // The system menu's own key was taken in WMSysCommand; other menu keys do nothing in a child.
    case SC_KEYMENU:
        return;
    default:
        OldWndProc(Message);
        return;
    }
}

// ---------------------------------------------------------------------------
// Frame-only moving and sizing
// ---------------------------------------------------------------------------

void TsSkinProvider::StartMove(int X, int Y)
{
    if (ResizeMode != rmBorder)
        return;
    bInProcess = true;
    deskwnd = GetDesktopWindow();
    // The frame is drawn on the desktop's window DC so that it can leave the form. SaveDC keeps
    // the DC's settings for StopMove to restore.
    formDC = GetWindowDC(deskwnd);
    nDC = SaveDC(formDC);
    ntop = Form->Top();
    nleft = Form->Left();
    // R2_NOT inverts the pixels under the line, so drawing the same frame a second time erases it.
    // The drag depends on this: each frame must be drawn again at its old place before the
    // position variables change.
    SetROP2(formDC, R2_NOT);
    if (bMode) {
        nX = X;
        nY = Y;
        DrawFormBorder(nleft, ntop);
    } else {
        // Sizing keeps all four edges and the least size allowed. The mouse's starting point is
        // not taken here; the first WMMouseMove sets nX and nY.
        nMinHeight = Form->Constraints()->MinHeight();
        nMinWidth = Form->Constraints()->MinWidth();
        nbottom = Form->Top() + Form->Height();
        nright = Form->Left() + Form->Width();
        DrawFormBorder(0, 0);
    }
}

// Draws or erases the drag frame, depending on whether it already stands there. When sizing, X and
// Y are not used and the rectangle comes from the four shared edges.
void TsSkinProvider::DrawFormBorder(int X, int Y)
{
    if (ResizeMode != rmBorder || !formDC)
        return;
    TRect r = bMode ? TRect(X, Y, X + Form->Width(), Y + Form->Height()) : TRect(nleft, ntop, nright, nbottom);
    // A child's position is relative to the main form's client area, so it is moved to screen
    // coordinates past the main form's border, caption and menu lines. With the main form at Left
    // 100, a system border of 4 and a BorderWidth of 0, dx is 105.
    if (Form->FormStyle() == fsMDIChild && MDISkinProvider && MDISkinProvider->Form) {
        TsSkinProvider *p = MDISkinProvider;
        const int dx = p->Form->Left() + p->SysBorderWidth() + p->Form->BorderWidth() + 1;
        const int dy = p->Form->Top() + 2 * p->SysBorderHeight() + p->CaptionHeight() +
                       (p->MenuPresent() ? p->LinesCount * p->MenuHeight() : 0) + p->Form->BorderWidth() - 2;
        r = TRect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy);
    }
    // Right and Bottom lie just outside the frame, hence the - 1. Polyline does not close a
    // figure, so the first point is repeated at the end.
    POINT pts[5] = {{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1},
                    {r.Left, r.Top}};
    Polyline(formDC, pts, 5);
}

// The form's own handler sees the move first; then the frame of a running drag follows the mouse.
void TsSkinProvider::WMMouseMove(TMessage &Message)
{
    OldWndProc(Message);
    if (ResizeMode != rmBorder)
        return;
    const TPoint p = Form->ClientToScreen(MessagePoint(Message));
    if (bMode) {
        bCapture = false;
        if (!bInProcess)
            return;
        DrawFormBorder(nleft, ntop);
        // A move adds up small steps: with nleft 100 and nX 50, a mouse at 57 gives nleft 107 and
        // nX 57 for the next step. The erase before and the draw after must enclose the change.
        nleft += p.X - nX;
        ntop += p.Y - nY;
        nX = p.X;
        nY = p.Y;
        DrawFormBorder(nleft, ntop);
        return;
    }
    // The first move of a sizing drag sets the point that later moves are measured from.
    if (bCapture) {
        nX = p.X;
        nY = p.Y;
        bCapture = false;
    }
    if (!bInProcess)
        return;
    DrawFormBorder(0, 0);
    const bool left = nDirection == HTLEFT || nDirection == HTTOPLEFT || nDirection == HTBOTTOMLEFT;
    const bool top = nDirection == HTTOP || nDirection == HTTOPLEFT || nDirection == HTTOPRIGHT;
    // Right and bottom are also the fallback: HTBOTTOMRIGHT and an unset direction of 0 match none
    // of the other tests and move both edges. Plain HTBOTTOM and HTRIGHT are excluded by name so
    // that they move one edge.
    const bool right = nDirection == HTRIGHT || nDirection == HTTOPRIGHT || (!left && !top && nDirection != HTBOTTOM);
    const bool bottom = nDirection == HTBOTTOM || nDirection == HTBOTTOMLEFT || (!left && !top && nDirection != HTRIGHT);
    if (left) {
        // Sizing measures from the form's unchanged bounds and the fixed starting point, not from
        // the last step. A left edge that goes too far stops where the width is nMinWidth, and the
        // right edge stays in place.
        nleft = Form->Left() + p.X - nX;
        if (nright - nleft < nMinWidth)
            nleft = nright - nMinWidth;
    }
    if (right) {
        // With Left 100, Width 300, nX 398 and the mouse at 418, nright is 100 + 300 + 418 - 398 =
        // 420. If nMinWidth is 350, the 320 left is too narrow and nright becomes 450.
        nright = Form->Left() + Form->Width() + p.X - nX;
        if (nright - nleft < nMinWidth)
            nright = Form->Left() + nMinWidth;
    }
    if (top) {
        ntop = Form->Top() + p.Y - nY;
        if (nbottom - ntop < nMinHeight)
            ntop = nbottom - nMinHeight;
    }
    if (bottom) {
        nbottom = Form->Top() + Form->Height() + p.Y - nY;
        if (nbottom - ntop < nMinHeight)
            nbottom = Form->Top() + nMinHeight;
    }
    DrawFormBorder(0, 0);
}

// Ends the drag and gives the form the bounds of the last frame. They come from the shared
// variables; the two parameters are not used.
void TsSkinProvider::StopMove(int, int)
{
    if (ResizeMode != rmBorder)
        return;
    ReleaseCapture();
    bInProcess = false;
    if (formDC) {
        // Drawing the last frame once more erases it. This must happen before RestoreDC, which
        // takes back the inverting mode.
        DrawFormBorder(bMode ? nleft : 0, bMode ? ntop : 0);
        RestoreDC(formDC, nDC);
        ReleaseDC(deskwnd, formDC);
        formDC = nullptr;
    }
    HWND wnd = FormWnd(this);
    if (bMode)
        MoveWindow(wnd, nleft, ntop, Form->Width(), Form->Height(), TRUE);
    else if (!bCapture)
        MoveWindow(wnd, nleft, ntop, nright - nleft, nbottom - ntop, TRUE);
    bCapture = false;
    nDirection = 0;
}

// ---------------------------------------------------------------------------
// Snapping and the maximized size
// ---------------------------------------------------------------------------

void TsSkinProvider::WMWindowPosChanging(TMessage &Message)
{
    // While the provider sets the window's region itself, the message is neither snapped nor
    // passed on.
    if (RgnUpdating)
        return;
    auto *wp = reinterpret_cast<WINDOWPOS *>(Message.LParam);
    if (wp && !Maximized(this) && ScreenSnap && !(wp->flags & SWP_NOMOVE) && (wp->x != 0 || wp->y != 0)) {
        RECT work{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        // With SWP_NOSIZE the message's cx and cy carry no size, so the form's own is taken.
        const int w = (wp->flags & SWP_NOSIZE) ? Form->Width() : wp->cx;
        const int h = (wp->flags & SWP_NOSIZE) ? Form->Height() : wp->cy;
        SnapToWorkArea(wp->x, wp->y, w, h, TRect(work.left, work.top, work.right, work.bottom), SnapBuffer);
    }
    // Snapping comes before the form's handler, which can still change the position;
    // ShapeBeforeSize comes after it and so works with the final values.
    OldWndProc(Message);
    if (wp)
        ShapeBeforeSize(*wp);
}

void TsSkinProvider::WMGetMinMaxInfo(TMessage &Message)
{
    auto *mmi = reinterpret_cast<MINMAXINFO *>(Message.LParam);
    if (!mmi) {
        OldWndProc(Message);
        return;
    }
    // The -1 marks a value as not set. The form's handler runs next, and what it fills in is kept;
    // a field still at -1 gets the default below.
    mmi->ptMaxTrackSize = POINT{-1, -1};
    mmi->ptMaxPosition = POINT{-1, -1};
    OldWndProc(Message);
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const bool frame = Form->BorderStyle() != bsNone;
    const int bw = frame ? SysBorderWidth() : 0;
    const int bh = frame ? SysBorderHeight() : 0;
    if (mmi->ptMaxTrackSize.x == -1)
        mmi->ptMaxTrackSize.x = work.right - work.left + 2 * bw;
    if (mmi->ptMaxTrackSize.y == -1)
        mmi->ptMaxTrackSize.y = work.bottom - work.top + 2 * bh;
    if (mmi->ptMaxPosition.x == -1)
        mmi->ptMaxPosition.x = -bw;
    if (mmi->ptMaxPosition.y == -1)
        mmi->ptMaxPosition.y = -bh;
    Message.Result = 0;
}

// ---------------------------------------------------------------------------
// MDI
// ---------------------------------------------------------------------------

bool TsSkinProvider::MDIButtonsNeeded() const
{
    // The buttons stand on the main form's menu line, so an MDI form without a menu has none.
    if (!MaxChildProvider || !Form || Form->FormStyle() != fsMDIForm || !Form->Menu())
        return false;
    TCustomForm *child = Form->ActiveMDIChild();
    // MaxChildProvider alone is not enough: the child active now must itself be maximized.
    return child && child->WindowState() == wsMaximized;
}
