// The skinned dialog: its life cycle, its system menu, the mouse on its
// caption and its message handling. The frame itself is in
// ekSBUtils_DialogFrame.cpp.
#include "ekSBUtils_Dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include "Forms.h"
#include "ekSBUtils_Edits.h"
#include "ekSBUtils_Scopes.h"
#include "ekUtils.h"
#include "sBlendGraph.h"
#include "sDrawingHold.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"
#include "sSkinMenus.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"

// Runs a skinned dialog: it draws the caption and client area from a cached image and handles the
// caption buttons and system menu itself. ekWndProc hands messages to the Ek_ handlers, which
// answer them or pass them on through DefaultPath or CallPrevWndProc. For the mouse, HTProcess
// names the button, the press is recorded, and Ek_ButtonUp acts only if CurHT and ekDlgBtnPressed
// still match. BGChanged and RgnChanged mark the image and the window shape as out of date. A
// first show is held back between Ek_BeforeShow and Ek_AfterShow. Once Destroyed is set, messages
// go straight to the previous procedure.
bool ekDlgBtnPressed = false;
// May stay null; Rescan then does nothing.
TekRescanHook ekRescanChildren = nullptr;

namespace {

constexpr UINT WM_DIALOG_RESCAN = 0x52E;
// RDW_UPDATENOW makes the painting happen before RedrawWindow returns. Children are not forced
// along; EK_REFRESH adds RDW_ALLCHILDREN for that.
constexpr UINT RedrawAll = RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME;

} // namespace

// ---------------------------------------------------------------------------
// TekDialogWnd: life cycle
// ---------------------------------------------------------------------------

TekDialogWnd::TekDialogWnd(HWND AHandle, TsCommonData *ASkinData, TsSkinManager *ASkinManager,
                           const String &ASkinSection, bool Repaint)
    : TekScrollWnd(AHandle, ASkinData, ASkinManager, ASkinSection, Repaint),
      TitleBtnsBG(std::make_unique<TBitmap>()), SystemMenu(std::make_unique<TekSystemMenu>(nullptr))
{
    CtrlHandle = AHandle;
    SystemMenu->Dialog = this;
    SystemMenu->UpdateItems();
    // The menu a user drops from the dialog's icon is drawn by the menu
    // painter, as every other menu is.
    TsSkinManager *m = DefaultManager;
    // The menu is hooked only if popups are skinned and the manager's menu object is of the
    // expected class; otherwise it keeps the system's look.
    if (m && m->SkinnedPopups())
        if (auto *menus = dynamic_cast<TsSkinableMenus *>(m->SkinableMenus.get()))
            menus->HookPopupMenu(SystemMenu.get(), true);
}

TekDialogWnd::~TekDialogWnd()
{
    // Returns at once if the dialog was detached before, so the window's style is not restored
    // twice.
    Detach(false);
    if (brush_)
        DeleteObject(brush_);
}

void TekDialogWnd::Detach(bool Repaint)
{
    if (Destroyed)
        return;
    // Drawing is released first, so that a detach in the middle of a show does not leave the
    // dialog held.
    showHold_.Reveal();
    // The platform draws its own buttons again once the skin is gone.
    if (sysMenuTaken_ && CtrlHandle && IsWindow(CtrlHandle)) {
        // The style is read afresh and only the one bit is added, which keeps style changes made
        // since InitParams. The null region then removes the skin's window shape.
        const LONG_PTR style = GetWindowLongPtrA(CtrlHandle, GWL_STYLE);
        SetWindowLongPtrA(CtrlHandle, GWL_STYLE, style | WS_SYSMENU);
        SetWindowRgn(CtrlHandle, nullptr, FALSE);
    }
    // Cleared even when the window is already gone, since there is nothing left to give back.
    sysMenuTaken_ = false;
    TekScrollWnd::Detach(Repaint);
}

void TekDialogWnd::SendToAdapter(const TMessage &Message)
{
    if (!Adapter)
        return;
    // The adapter works on a copy, so whatever it writes into the message, including a result,
    // does not reach the caller.
    TMessage copy = Message;
    Adapter->WndProc(copy);
}

void TekDialogWnd::AdapterRemove()
{
    // The message goes out while the adapter still exists; after the reset there would be no one
    // to receive it.
    TMessage remove = VornicMessage(EK_REMOVESKIN, reinterpret_cast<LPARAM>(SkinData->GetSkinManager()));
    SendToAdapter(remove);
    Adapter.reset();
}

HBRUSH TekDialogWnd::BackgroundBrush()
{
    // Created on the first request and kept. Windows does not delete a brush returned from
    // WM_CTLCOLORDLG, so this object owns it and the destructor deletes it.
    if (!brush_) {
        TsSkinManager *m = DefaultManager;
        brush_ = CreateSolidBrush(ColorToRGB(m ? m->GetGlobalColor() : clBtnFace));
    }
    return brush_;
}

void TekDialogWnd::InitParams()
{
    HWND wnd = CtrlHandle;
    WndStyle = DWORD(GetWindowLongPtrA(wnd, GWL_STYLE));
    WndExStyle = DWORD(GetWindowLongPtrA(wnd, GWL_EXSTYLE));
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole value is compared. A popup
    // with only a border passes a plain bit test but has no caption, and gets fkNone here.
    if ((WndStyle & WS_POPUP) && (WndStyle & WS_CAPTION) != WS_CAPTION)
        Kind = fkNone;
    else if (WndStyle & WS_THICKFRAME)
        Kind = fkSizing;
    else if (WndStyle & DS_MODALFRAME)
        Kind = fkModal;
    else
        Kind = fkSizing;
    PrepareTitleGlyph();
    CaptionFont = std::make_unique<TFont>();
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = sizeof(ncm);
    // If the call fails, the caption keeps the default font of a new TFont. cbSize must be set
    // beforehand, or Windows rejects the structure.
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
        CaptionFont->SetHandle(CreateFontIndirectA(&ncm.lfCaptionFont));
    // The system would draw its own buttons while this bit is set. WndStyle keeps the value read
    // before the change, so later tests still know that the dialog had a system menu, and
    // sysMenuTaken_ tells Detach to put the bit back.
    if (WndStyle & WS_SYSMENU) {
        SetWindowLongPtrA(wnd, GWL_STYLE, LONG_PTR(WndStyle & ~DWORD(WS_SYSMENU)));
        sysMenuTaken_ = true;
    }
    SystemMenu->UpdateItems();
}

void TekDialogWnd::PrepareTitleGlyph()
{
    const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
    // The small icon is preferred, the big one is the fallback, and with neither the title glyph
    // is left alone. The handle belongs to the window and must not be destroyed here.
    WndIcon = reinterpret_cast<HICON>(SendMessageA(CtrlHandle, WM_GETICON, ICON_SMALL, 0));
    if (!WndIcon)
        WndIcon = reinterpret_cast<HICON>(SendMessageA(CtrlHandle, WM_GETICON, ICON_BIG, 0));
    if (!WndIcon)
        return;
    std::unique_ptr<TBitmap> bmp(CreateBmp24(cx, cy));
    // Fuchsia fills the places the icon leaves open, so that they can be told from the picture.
    FillDC(bmp->Canvas()->Handle(), TRect(0, 0, cx, cy), clFuchsia);
    // The copy is scaled to the small icon size and belongs to this method, so it is destroyed
    // once drawn.
    if (HICON copy = static_cast<HICON>(CopyImage(WndIcon, IMAGE_ICON, cx, cy, LR_COPYFROMRESOURCE))) {
        DrawIconEx(bmp->Canvas()->Handle(), 0, 0, copy, cx, cy, 0, nullptr, DI_NORMAL);
        DestroyIcon(copy);
    }
    TitleGlyph = std::move(bmp);
}

void TekDialogWnd::UpdateIconsIndexes()
{
    TsSkinManager *m = SkinData->GetSkinManager();
    if (!m || !m->IsValidSkinIndex(m->GlobalInfoIndex))
        return;
    auto global = [m](const char *Name) { return m->GetMaskIndex("GLOBALINFO", Name); };
    // BICONCLOSE doubles as a probe: if GLOBALINFO lacks it, the whole set comes from the FORM
    // section. Taking the set from one place keeps the buttons matching in style.
    ButtonClose.ImageIndex = global("BICONCLOSE");
    if (ButtonClose.ImageIndex < 0) {
        ButtonMin.ImageIndex = m->GetMaskIndex("FORM", "BICONMIN");
        ButtonMax.ImageIndex = m->GetMaskIndex("FORM", "BICONMAX");
        ButtonClose.ImageIndex = m->GetMaskIndex("FORM", "BICONCLOSE");
        ButtonHelp.ImageIndex = m->GetMaskIndex("FORM", "BICONHELP");
        return;
    }
    // For these kinds ButtonClose keeps the index the probe has just found, so only the other
    // three are looked up.
    if (Kind == fkDialog || Kind == fkSizing) {
        ButtonMin.ImageIndex = global("BICONMIN");
        ButtonMax.ImageIndex = global("BICONMAX");
        ButtonHelp.ImageIndex = global("BICONHELP");
    } else {
        ButtonClose.ImageIndex = global("SICONCLOSE");
        ButtonMin.ImageIndex = global("SICONMIN");
        ButtonMax.ImageIndex = global("SICONMAX");
        ButtonHelp.ImageIndex = global("SICONHELP");
        // A missing help icon is replaced by itself, while a missing close icon below sends the
        // whole small set back to the big one.
        if (ButtonHelp.ImageIndex < 0)
            ButtonHelp.ImageIndex = global("BICONHELP");
        if (ButtonClose.ImageIndex < 0) {
            ButtonClose.ImageIndex = global("BICONCLOSE");
            ButtonMin.ImageIndex = global("BICONMIN");
            ButtonMax.ImageIndex = global("BICONMAX");
            ButtonHelp.ImageIndex = global("BICONHELP");
        }
    }
}

// ---------------------------------------------------------------------------
// Hit testing and the mouse
// ---------------------------------------------------------------------------

TPoint TekDialogWnd::CursorToPoint(int X, int Y) const { return TPoint(X - DlgRect.Left, Y - DlgRect.Top); }

bool TekDialogWnd::AboveBorder(const TPoint &P)
{
    // Two pixels count at the left and top and four at the right and bottom: in a dialog 300 wide,
    // X values below 2 or from 296 up are on the border. A hit also clears the hot button.
    const bool above = P.X < 2 || P.Y < 2 || P.X >= DlgSize.cx - 4 || P.Y >= DlgSize.cy - 4;
    if (above)
        SetHotHT(0, true);
    return above;
}

// Names the part of the frame under a screen point and marks a button there as hot. HTNOWHERE
// means that the skin has no answer of its own, and Ek_WMNCHitTest then asks the previous
// procedure.
int TekDialogWnd::HTProcess(LPARAM ScreenPoint)
{
    ReadRect();
    // The casts keep the sign, because points on a monitor left of or above the primary one are
    // negative: a low word of 0xFFF6 is -10, not 65526.
    const TPoint p =
        CursorToPoint(static_cast<short>(LOWORD(ScreenPoint)), static_cast<short>(HIWORD(ScreenPoint)));
    const int SB = SysBorderHeight(), CH = CaptionHeight();
    // Centres the band of the buttons in the caption: with a caption of 26, a button of 18 and a
    // border of 4, it runs from (26 - 18 + 4) / 2 = 6 to 24.
    const int top = (CH - ButtonHeight(ButtonClose.ImageIndex) + SB) / 2;
    const int bottom = top + ButtonHeight(ButtonClose.ImageIndex);
    if (CH > 0 && p.Y >= top && p.Y <= bottom) {
        const int icon = GetSystemMetrics(SM_CXSMICON);
        if (p.X >= SysBorderWidth() && p.X <= SysBorderWidth() + icon)
            return HTSYSMENU;
        // The close button is the condition for all the others; without it none of them is tested.
        if (VisibleClose()) {
            // Only X is compared, since the outer test has already confined Y to the button band.
            auto in = [&](const TsCaptionButton &B) { return p.X >= B.Rect.Left && p.X <= B.Rect.Right; };
            int code = 0;
            if (in(ButtonClose))
                code = HTCLOSE;
            else if (VisibleMax() && in(ButtonMax))
                code = (EnabledMax() || EnabledRestore()) ? HTMAXBUTTON : HTCAPTION;
            else if ((VisibleMin() || Minimized()) && in(ButtonMin))
                code = (Minimized() || EnabledMin()) ? HTMINBUTTON : HTCAPTION;
            else if (VisibleHelp() && in(ButtonHelp))
                code = HTHELP;
            // A visible but disabled button reports HTCAPTION, so a press on it is treated as one
            // on the caption.
            if (code != 0) {
                SetHotHT(code, true);
                return code;
            }
        }
    } else if (Kind == fkSizing) {
        TsSkinManager *m = SkinData->GetSkinManager();
        const int grip = m ? m->GetMaskIndex("GLOBALINFO", "GRIPIMAGE") : -1;
        if (m && m->IsValidImgIndex(grip)) {
            const TPoint g = RBGripPoint(grip);
            // Points beyond the grip's corner resize the dialog. This is tested only for points
            // outside the button band.
            if (p.X > g.X && p.Y > g.Y)
                return HTBOTTOMRIGHT;
        }
    }
    if (Maximized() && AboveBorder(p))
        return HTTRANSPARENT;
    return HTNOWHERE;
}

void TekDialogWnd::Ek_WMNCHitTest(TMessage &Message)
{
    const int ht = HTProcess(Message.LParam);
    // The previous procedure decides on plain frame, caption and client points, and the hot mark
    // is cleared because the mouse is on no button.
    if (ht == HTNOWHERE || ht == HTCAPTION) {
        CallPrevWndProc(Message);
        SetHotHT(0, true);
        return;
    }
    Message.Result = ht;
}

void TekDialogWnd::DropSysMenu(int X, int Y, bool ByKeyboard)
{
    // The items are brought up to date just before the menu opens, since the window may have been
    // maximised, minimised or restored since.
    SystemMenu->UpdateItems();
    PopupWindowMenu(SystemMenu.get(), X, Y, ByKeyboard);
}

void TekDialogWnd::Ek_WMNCLButtonDown(TMessage &Message)
{
    switch (int(Message.WParam)) {
    case HTSYSMENU:
        SetHotHT(0, true);
        DropSysMenu(DlgRect.Left + SysBorderWidth(), DlgRect.Top + BorderHeight() + GetSystemMetrics(SM_CYSMICON));
        return;
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
    // A press is only recorded and not passed on, so the system does not start tracking a button
    // of its own. The command follows in Ek_ButtonUp.
    case HTHELP: SetPressedHT(int(Message.WParam)); return;
    default:
        // A minimised dialog turns the press into a system command, and the previous procedure
        // does not see the message.
        if (Minimized()) {
            SendMessageA(CtrlHandle, WM_SYSCOMMAND, 0xF012, 0);
            return;
        }
        SetHotHT(0, true);
        if (Maximized()) {
            const TPoint p = CursorToPoint(Message.XPos(), Message.YPos());
            // A press on a maximised dialog's caption is held back from the previous procedure, so
            // it starts no drag; it only gives the dialog the focus if it is not active.
            if (p.Y <= SysBorderHeight() + CaptionHeight()) {
                if (GetActiveWindow() != CtrlHandle)
                    SetFocus(CtrlHandle);
                return;
            }
        }
        CallPrevWndProc(Message);
    }
}

void TekDialogWnd::Ek_ButtonUp(TMessage &Message, int HT)
{
    // Only a press that began on this very button ends on it.
    const bool pressed = ekDlgBtnPressed && CurHT == HT;
    // Whether the press belongs to this button was worked out above, before any SetHotHT call here
    // changes the mouse state.
    switch (HT) {
    case HTMINBUTTON:
        if (pressed) {
            // The mouse state is cleared before the command is sent, because the command changes
            // the window before SendMessage returns.
            SetHotHT(0, true);
            SendMessageA(CtrlHandle, WM_SYSCOMMAND, Minimized() ? SC_RESTORE : SC_MINIMIZE, 0);
        } else if (ekDlgBtnPressed) {
            SetHotHT(0, true);
            CallPrevWndProc(Message);
        } else {
            SetHotHT(0, true);
        }
        return;
    case HTMAXBUTTON:
        // Leaves the press as it stands: a minimised dialog that cannot be maximised does not
        // react here.
        if (Minimized() && !EnabledMax())
            return;
        SetHotHT(0, true);
        if (pressed) {
            SendMessageA(CtrlHandle, WM_SYSCOMMAND, Maximized() ? SC_RESTORE : SC_MAXIMIZE, 0);
            SystemMenu->UpdateItems();
        }
        return;
    case HTCLOSE:
        if (pressed && EnabledClose()) {
            // State, CurHT and the press flag are reset by hand before SC_CLOSE, which may end the
            // dialog. Nothing of the object is touched after the command returns.
            ButtonClose.State = 0;
            CurHT = 0;
            ekDlgBtnPressed = false;
            SendMessageA(CtrlHandle, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else {
            SetHotHT(0, true);
        }
        return;
    case HTHELP:
        SetHotHT(0, true);
        if (pressed) {
            SendMessageA(CtrlHandle, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
            SystemMenu->UpdateItems();
            SendMessageA(CtrlHandle, WM_NCPAINT, 1, 0);
        }
        return;
    default:
        // A release away from the buttons cancels a press that was under way and then takes its
        // normal course.
        if (ekDlgBtnPressed)
            SetHotHT(0, true);
        CallPrevWndProc(Message);
    }
}

void TekDialogWnd::Ek_WMNCLButtonDblClk(TMessage &Message)
{
    if (Message.WParam == HTCAPTION) {
        // A double click on the caption needs a dialog that can be maximised or restored. It
        // restores from both the maximised and the minimised state, and maximises otherwise.
        if (!EnabledMax() && !EnabledRestore())
            return;
        SendMessageA(CtrlHandle, WM_SYSCOMMAND, (Maximized() || Minimized()) ? SC_RESTORE : SC_MAXIMIZE, 0);
        SystemMenu->UpdateItems();
    } else if (Message.WParam == HTSYSMENU) {
        // A double click on the icon closes the dialog, as in ordinary windows. Double clicks on
        // other parts of the frame go no further.
        SendMessageA(CtrlHandle, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
}

// ---------------------------------------------------------------------------
// Output
// ---------------------------------------------------------------------------

void TekDialogWnd::Rescan()
{
    if (ekRescanChildren && Provider)
        ekRescanChildren(Provider, CtrlHandle);
}

void TekDialogWnd::Ek_WMNCPaint(TMessage &Message)
{
    Message.Result = 0;
    // Destroyed is tested after the scan, not before it, because the scan may end with this
    // wrapper detached.
    Rescan();
    if (Destroyed)
        return;
    if (SkinData->GetUpdating())
        return;
    ReadRect();
    // The shape is set before the caption is drawn, so that the drawing fits the new outline.
    if (ShapeChanged())
        SetShape(true);
    {
        ekScopes::TWholeWindowDC dc(CtrlHandle);
        if (dc.DC()) {
            // Declared after the window DC, so it goes first at the end of the block and restores
            // the DC's state before the DC is released.
            TSavedDC saved(dc.DC());
            PaintCaption(dc.DC());
        }
    }
    ekDlgRgnUpdating = false;
}

void TekDialogWnd::PaintClient()
{
    PaintAll();
    TBitmap *cache = Cache();
    if (!cache || cache->Empty())
        return;
    RECT cr{};
    GetClientRect(CtrlHandle, &cr);
    // This is a DC of its own, not the one of the paint scope, so the copy is not limited to the
    // update region. The inner block ends before ReleaseDC so that the saved state is restored on
    // a live DC.
    HDC dc = GetDC(CtrlHandle);
    if (!dc)
        return;
    {
        TSavedDC saved(dc);
        if (LayoutKind == 1) {
            // The kept rectangle is cut out of the clip, because the dialog has already painted it
            // itself in Ek_WMPaint.
            ExcludeClipRect(dc, KeptRect.Left, KeptRect.Top, KeptRect.Right, KeptRect.Bottom);
        } else if (LayoutKind == 3 && KeptPanels) {
            // The clip is the client area minus the panels. Windows copies the region when it is
            // combined with the clip, so it can be deleted straight away.
            HRGN rest = CreateRectRgn(0, 0, cr.right, cr.bottom);
            CombineRgn(rest, rest, KeptPanels, RGN_DIFF);
            ExtSelectClipRgn(dc, rest, RGN_AND);
            DeleteObject(rest);
        }
        // The children's places are measured from the window's corner: the
        // client origin takes them into the client DC.
        const int ox = OffsetX(), oy = OffsetY();
        // With an offset of 4,30 and a client area of 200 by 100, the part 4,30,204,130 of the
        // image lands on 0,0,200,100.
        CopyHwndCache(CtrlHandle, SkinData, TRect(ox, oy, ox + cr.right, oy + cr.bottom),
                      TRect(0, 0, cr.right, cr.bottom), dc, false, ox, oy);
    }
    ReleaseDC(CtrlHandle, dc);
    SetParentUpdated(CtrlHandle);
}

void TekDialogWnd::Ek_WMPaint(TMessage &Message)
{
    InitCtrlData(this);
    Caption = GetWndText(CtrlHandle);
    if (LayoutKind == 1 || LayoutKind == 3) {
        // The dialog paints its own places first.
        ekScopes::TMessageDC own(CtrlHandle, Message.WParam);
        TSavedDC saved(own.DC());
        if (LayoutKind == 1)
            IntersectClipRect(own.DC(), KeptRect.Left, KeptRect.Top, KeptRect.Right, KeptRect.Bottom);
        // A copy carries the DC to the dialog's own procedure, so the WParam of the original
        // message stays as it came.
        TMessage m = Message;
        m.WParam = reinterpret_cast<WPARAM>(own.DC());
        CallPrevWndProc(m);
    }
    {
        ekScopes::TPaintScope paint(CtrlHandle);
        if (!SkinData->GetUpdating())
            PaintClient();
    }
    Message.Result = 0;
    if (!ChildrenScanned) {
        // Set before the scan, so that a paint caused by the scan does not start another one.
        ChildrenScanned = true;
        Rescan();
    }
}

void TekDialogWnd::Ek_Activate(TMessage &Message)
{
    if (!IsWindowVisible(CtrlHandle)) {
        DefaultPath(Message);
        return;
    }
    {
        // Drawing is held while the previous procedure runs, so that the system's own caption does
        // not flash up. The block ends the hold before the skin repaints.
        TDrawingHold held(CtrlHandle);
        CallPrevWndProc(Message);
    }
    // For WM_ACTIVATE only the low word tells whether the dialog is active; the high word carries
    // the minimised state.
    Active = LOWORD(Message.WParam) != 0;
    SkinData->BGChanged = true;
    if (Message.Msg == WM_NCACTIVATE) {
        // The platform would draw its own frame on this message.
        Message.Result = TRUE;
        // A WParam of 1 asks for the whole frame instead of a region.
        SendMessageA(CtrlHandle, WM_NCPAINT, 1, 0);
    } else {
        RedrawWindow(CtrlHandle, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME | RDW_ERASE);
        SystemMenu->UpdateItems();
    }
}

void TekDialogWnd::Ek_QuietChange(TMessage &Message)
{
    if (!IsWindowVisible(CtrlHandle)) {
        DefaultPath(Message);
        return;
    }
    {
        TDrawingHold held(CtrlHandle);
        // The previous procedure stores the new text first; the caption is read back from the
        // window afterwards.
        CallPrevWndProc(Message);
    }
    if (Message.Msg == WM_SETTEXT)
        Caption = GetWndText(CtrlHandle);
    SkinData->BGChanged = true;
    SendMessageA(CtrlHandle, WM_NCPAINT, 1, 0);
}

void TekDialogWnd::Ek_BeforeShow()
{
    // The children are scanned while the dialog is still hidden, so they are ready before it
    // appears. The scan may also detach the wrapper, in which case nothing is held.
    Rescan();
    if (!Destroyed)
        showHold_.Hold(CtrlHandle);
}

void TekDialogWnd::Ek_AfterShow()
{
    // The frame image and the caption are those of the dialog as it shows;
    // its shape is set first without a repaint (the one that would follow
    // erases every child again once the dialog is on the screen).
    InitCtrlData(this);
    Caption = GetWndText(CtrlHandle);
    SkinData->BGChanged = true;
    if (ShapeChanged())
        SetShape(false);
    showHold_.Reveal();
}

void TekDialogWnd::DefaultPath(TMessage &Message)
{
    TekScrollWnd::ekWndProc(Message);
    // The system uses the low four bits of a command for itself, so they are tested apart. The
    // 0xF012 sent for a minimised dialog passes this test: masked it gives 0xF010, and its low
    // bits are 2.
    if (Message.Msg == WM_SYSCOMMAND) {
        if ((Message.WParam & 0xFFF0) == 0xF010 && (Message.WParam & 0x000F) == 2)
            RedrawWindow(CtrlHandle, nullptr, nullptr, RedrawAll);
        else if (Message.WParam == SC_MAXIMIZE || Message.WParam == SC_RESTORE) {
            // CurHT names the maximise button just before the reset, because that button changes
            // its place and look with the window's state.
            if (VisibleMax())
                CurHT = HTMAXBUTTON;
            SetHotHT(0, true);
        }
    }
}

// True means answered; on false ekWndProc sends the command on through DefaultPath.
bool TekDialogWnd::Ek_VornicCmd(TMessage &Message)
{
    TsSkinManager *m = SkinData->GetSkinManager();
    switch (VornicCommand(Message.WParam)) {
    case EK_NEWSKIN:
        // LParam names the manager that speaks. A command from another manager changes nothing
        // here but still counts as answered.
        if (m && Message.LParam == reinterpret_cast<LPARAM>(m)) {
            SkinData->UpdateIndexes();
            UpdateIconsIndexes();
            if (!Adapter)
                AdapterCreate();
            SkinData->BGChanged = true;
            RgnChanged = true;
        }
        return true;
    case EK_REMOVESKIN:
        // A dialog without a manager detaches on any removal, since it has no skin left to
        // compare.
        if (!m || Message.LParam == reinterpret_cast<LPARAM>(m))
            Detach(true);
        return true;
    case EK_REFRESH:
        if (m && Message.LParam == reinterpret_cast<LPARAM>(m)) {
            SkinData->BGChanged = true;
            RgnChanged = true;
            RedrawWindow(CtrlHandle, nullptr, nullptr, RedrawAll | RDW_ALLCHILDREN);
        }
        return true;
    case EK_GETCACHE:
        // Children find themselves in the image by their client position.
        PaintAll();
        // The answer travels through GlobalCacheInfo, where wrappers such as TekCheckBoxWnd pick
        // it up after sending the command. Ready is set only when there is an image with content.
        GlobalCacheInfo = MakeCacheInfo(Cache(), OffsetX(), OffsetY());
        GlobalCacheInfo.Ready = Cache() && !Cache()->Empty();
        Message.Result = 1;
        return true;
    case EK_SETUPDATING:
        // An argument of 1 starts the updating state and other values end it. The return of false
        // lets the command travel on to the base handler.
        SkinData->FUpdating = VornicArg(Message.WParam) == 1;
        if (SkinData->FUpdating)
            SkinData->BGChanged = true;
        return false;
    case EK_ISUPDATING:
        // The dialog also counts as updating when its background is out of date and its image
        // exists but is still empty, since there is nothing yet for a child to copy.
        Message.Result = (SkinData->BGChanged && SkinData->FCacheBmp && SkinData->FCacheBmp->Empty()) ||
                         SkinData->FUpdating;
        return true;
    case EK_ISTEXTURED: {
        const TsGeneralData *s = SkinData->Section();
        // Any share of gradient or image makes the background textured: a gradient of 30 and no
        // image gives 1. The answer is put in LParam as well as in Result.
        Message.Result = s && s->GradientPercent + s->ImagePercent > 0 ? 1 : 0;
        Message.LParam = Message.Result;
        return true;
    }
    case EK_GETBGCOLOR:
        if (const TsGeneralData *s = SkinData->Section())
            ParentCenterColor = s->HotColor;
        return true;
    case EK_RESCANCHILDREN: Rescan(); return false;
    default: return false;
    }
}

// Maps each pixel between Back and Text to the same place between Face and FaceText, which keeps
// smoothed letter edges. With 255 for Back, 0 for Text, 32 for Face and 224 for FaceText, a grey
// of 128 has t = 127 / 255, about 0.498, and becomes 32 + 0.498 * 192, rounded to 128.
void RecolourWindowFace(TBitmap *Bmp, COLORREF Back, COLORREF Text, COLORREF Face, COLORREF FaceText)
{
    // Equal colours would make the span zero and the division below impossible. The byte steps of
    // three need a 24 bit bitmap.
    if (!Bmp || Bmp->PixelFormat() != pf24bit || Back == Text)
        return;
    // Blue comes first, to match the order of the bytes in a scan line.
    const int back[3] = {GetBValue(Back), GetGValue(Back), GetRValue(Back)};
    const int text[3] = {GetBValue(Text), GetGValue(Text), GetRValue(Text)};
    const int face[3] = {GetBValue(Face), GetGValue(Face), GetRValue(Face)};
    const int faceText[3] = {GetBValue(FaceText), GetGValue(FaceText), GetRValue(FaceText)};
    // The channel with the widest span measures how far a pixel lies
    // from the background toward the text.
    int k = 0;
    for (int c = 1; c < 3; ++c)
        if (std::abs(text[c] - back[c]) > std::abs(text[k] - back[k]))
            k = c;
    // The sign is kept, so t runs from 0 to 1 whether the text is darker or lighter than the
    // background.
    const int span = text[k] - back[k];
    for (int y = 0; y < Bmp->Height(); ++y) {
        auto *p = static_cast<std::uint8_t *>(Bmp->ScanLine(y));
        for (int x = 0; x < Bmp->Width(); ++x, p += 3) {
            const double t = double(p[k] - back[k]) / span;
            if (t < 0 || t > 1)
                continue;
            // On the line from Back to Text, within a little rounding.
            bool onLine = true;
            // Each channel may be off by up to 6 levels. Pixels of other colours, such as those of
            // a picture in the item, fail this test and stay as they are.
            for (int c = 0; c < 3 && onLine; ++c)
                onLine = std::abs(p[c] - (back[c] + t * (text[c] - back[c]))) <= 6;
            if (!onLine)
                continue;
            for (int c = 0; c < 3; ++c)
                p[c] = std::uint8_t(std::lround(face[c] + t * (faceText[c] - face[c])));
        }
    }
}

// Lets the dialog draw a list or combo item in system colours off screen, recolours the result and
// copies it to the item's place. False means nothing was drawn and the caller takes the default
// path.
bool TekDialogWnd::Ek_DrawFacedItem(TMessage &Message)
{
    auto *dis = reinterpret_cast<DRAWITEMSTRUCT *>(Message.LParam);
    // Chosen items keep the system's highlight, which reads on any face.
    if (!dis || (dis->CtlType != ODT_COMBOBOX && dis->CtlType != ODT_LISTBOX) || (dis->itemState & ODS_SELECTED) ||
        !dis->hDC)
        return false;
    auto *wrapper = dynamic_cast<TekEditWnd *>(Ek_GetScrollWndFromHwnd(dis->hwndItem));
    COLORREF face = 0, text = 0;
    if (!wrapper || wrapper->Destroyed || !wrapper->FaceColors(face, text))
        return false;
    const TRect r(dis->rcItem);
    if (r.IsEmpty())
        return false;
    // The dialog draws into a bitmap of the item's size that stands where
    // the item is, in the font the box chose.
    const std::unique_ptr<TBitmap> item(CreateBmp24(r.Width(), r.Height()));
    HDC dc = item->Canvas()->Handle();
    const int saved = SaveDC(dc);
    SelectObject(dc, GetCurrentObject(dis->hDC, OBJ_FONT));
    // Moves the origin so that the item's own coordinates fall on the bitmap: an item at 2,40 is
    // drawn from pixel 0,0.
    SetWindowOrgEx(dc, r.Left, r.Top, nullptr);
    DRAWITEMSTRUCT own = *dis;
    own.hDC = dc;
    const LPARAM given = Message.LParam;
    Message.LParam = reinterpret_cast<LPARAM>(&own);
    DefaultPath(Message);
    // The caller's structure is put back, since the other one lives only on this stack frame.
    Message.LParam = given;
    // Takes the box's font out of the bitmap's DC and resets the origin, so that the copy below
    // can read from 0,0.
    RestoreDC(dc, saved);
    RecolourWindowFace(item.get(), GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT), face, text);
    BitBlt(dis->hDC, r.Left, r.Top, r.Width(), r.Height(), dc, 0, 0, SRCCOPY);
    return true;
}

void TekDialogWnd::ekWndProc(TMessage &Message)
{
    if (Destroyed) {
        CallPrevWndProc(Message);
        return;
    }
    if (Message.Msg == SM_VORNICCMD) {
        // Questions common to the wrappers are answered first, then the dialog's own commands, and
        // what is left goes the default way.
        if (AnswerWrapperQuestion(Message))
            return;
        if (!Ek_VornicCmd(Message))
            DefaultPath(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_GETDLGCODE: Message.Result = 0; return;
    case WM_ERASEBKGND:
        if (LayoutKind == 3 && KeptPanels && Message.WParam) {
            // Only the dialog's own panels are erased by the dialog.
            HDC dc = reinterpret_cast<HDC>(Message.WParam);
            // The clip is undone when the block ends, so the caller gets the DC back as it was.
            TSavedDC saved(dc);
            SelectClipRgn(dc, KeptPanels);
            CallPrevWndProc(Message);
            return;
        }
        Message.Result = 1;
        return;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        // Both marks are set before the message goes on, so that a paint it causes does not use
        // the old image or shape.
        SkinData->BGChanged = true;
        RgnChanged = true;
        DefaultPath(Message);
        // Ends the hold begun by Ek_BeforeShow, once the window is placed and visible. Destroyed
        // is tested because handling the message may have detached the wrapper.
        if (Message.Msg == WM_WINDOWPOSCHANGED && showHold_.Held() && !Destroyed &&
            (reinterpret_cast<const WINDOWPOS *>(Message.LParam)->flags & SWP_SHOWWINDOW))
            Ek_AfterShow();
        return;
    case WM_SHOWWINDOW:
        // Shown by the platform (not brought back by its owner's restore).
        if (Message.WParam && !Message.LParam && !IsWindowVisible(CtrlHandle))
            Ek_BeforeShow();
        DefaultPath(Message);
        return;
    case WM_WINDOWPOSCHANGING:
        // The message is handled first, as its handlers may still change the flags read below. The
        // Held test keeps a show that WM_SHOWWINDOW has announced from being held twice.
        DefaultPath(Message);
        // Shown maximised or minimised: the system sends no WM_SHOWWINDOW.
        if (const auto *pos = reinterpret_cast<const WINDOWPOS *>(Message.LParam);
            pos && (pos->flags & SWP_SHOWWINDOW) && !IsWindowVisible(CtrlHandle) && !showHold_.Held() && !Destroyed)
            Ek_BeforeShow();
        return;
    case WM_ACTIVATE:
    case WM_NCACTIVATE: Ek_Activate(Message); return;
    case WM_ENABLE:
    case WM_SETTEXT: Ek_QuietChange(Message); return;
    case WM_PAINT:
        if (!IsWindowVisible(CtrlHandle)) {
            DefaultPath(Message);
            return;
        }
        Ek_WMPaint(Message);
        return;
    case WM_DRAWITEM: {
        auto *dis = reinterpret_cast<DRAWITEMSTRUCT *>(Message.LParam);
        // Owner-drawn labels write their text without a background box, so the skin stays visible
        // between the letters.
        if (dis && dis->CtlType == ODT_STATIC)
            SetBkMode(dis->hDC, TRANSPARENT);
        if (!Ek_DrawFacedItem(Message))
            DefaultPath(Message);
        return;
    }
    case WM_NCHITTEST: Ek_WMNCHitTest(Message); return;
    case WM_NCPAINT:
        if (!IsWindowVisible(CtrlHandle)) {
            DefaultPath(Message);
            return;
        }
        Ek_WMNCPaint(Message);
        return;
    case WM_SYSCOMMAND:
        // Alt+Space: the skinned window menu drops below the icon, as a
        // click on the icon drops it (the system's own needs the style the
        // skinned frame has taken away).
        if ((Message.WParam & 0xFFF0) == SC_KEYMENU && LOWORD(Message.LParam) == VK_SPACE && (WndStyle & WS_SYSMENU)) {
            // The same point as for a click on the icon; the last argument marks the menu as
            // opened from the keyboard.
            DropSysMenu(DlgRect.Left + SysBorderWidth(), DlgRect.Top + BorderHeight() + GetSystemMetrics(SM_CYSMICON),
                        true);
            Message.Result = 0;
            return;
        }
        DefaultPath(Message);
        return;
    case WM_NCLBUTTONDOWN: Ek_WMNCLButtonDown(Message); return;
    case WM_NCLBUTTONUP: Ek_ButtonUp(Message, int(Message.WParam)); return;
    case WM_LBUTTONUP:
        // A release over the client area ends a caption-button press only
        // when it lands on that button; otherwise the dialog has it.
        if (ekDlgBtnPressed && CurHT != 0) {
            POINT pt{Message.XPos(), Message.YPos()};
            // HTProcess expects screen coordinates, while this message brings client ones.
            ClientToScreen(CtrlHandle, &pt);
            const int ht = HTProcess(MAKELPARAM(pt.x, pt.y));
            // On any other place HTNOWHERE is passed, which leads to the default branch there: the
            // press is cancelled and the message goes on to the dialog.
            Ek_ButtonUp(Message, ht == CurHT ? ht : HTNOWHERE);
            return;
        }
        DefaultPath(Message);
        return;
    case WM_NCLBUTTONDBLCLK: Ek_WMNCLButtonDblClk(Message); return;
    // The press is swallowed on the caption and icon so that the system does not open its own
    // menu; the skinned one drops on release at the mouse position.
    case WM_NCRBUTTONDOWN:
        if (Message.WParam == HTCAPTION || Message.WParam == HTSYSMENU)
            return;
        DefaultPath(Message);
        return;
    case WM_NCRBUTTONUP:
        if (Message.WParam == HTCAPTION || Message.WParam == HTSYSMENU) {
            SetHotHT(0, true);
            DropSysMenu(Message.XPos(), Message.YPos());
        }
        return;
    case WM_CTLCOLORDLG: Message.Result = reinterpret_cast<LRESULT>(BackgroundBrush()); return;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        // The dialog's edits and lists (and a combo box's, which asks through
        // the box) in the face their wrappers give them.
        if (!AnswerChildColor(Message))
            DefaultPath(Message);
        return;
    case WM_MOUSEMOVE:
        if (IsWindowEnabled(CtrlHandle))
            if (TsSkinManager *m = DefaultManager)
                m->SetActiveControl(nullptr);
        DefaultPath(Message);
        return;
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
        SetHotHT(0, true);
        DefaultPath(Message);
        return;
    case WM_DIALOG_RESCAN: {
        {
            // Nothing is drawn while the children are rescanned. The hold ends with the inner
            // block, so the full redraw that follows can reach the screen.
            TDrawingHold held(CtrlHandle);
            DefaultPath(Message);
            Rescan();
        }
        RedrawWindow(CtrlHandle, nullptr, nullptr, RedrawAll);
        return;
    }
    default: DefaultPath(Message);
    }
}
