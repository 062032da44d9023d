#include "sScrollBox.h"

#include <commctrl.h>
#include <uxtheme.h>
#include "TypInfo.h"
#include "sDrawingHold.h"
#include "sPublished.h"
#include "sSkinManager.h"

namespace {
constexpr int ScrollBoxCategory = 58;
} // namespace

TsScrollBox::TsScrollBox(TComponent *AOwner)
    : Inherited(AOwner, ScrollBoxCategory), canvas_(std::make_unique<TControlCanvas>())
{
    canvas_->SetControl(this);
}

TsScrollBox::~TsScrollBox() = default;

// BorderWidth is no frame: the framework keeps it inside the client area.
int TsScrollBox::FrameWidth() const { return BorderStyle() == bsSingle ? 2 : 0; }

void TsScrollBox::WndProc(TMessage &Message)
{
    scroll_.Dispatch([&] { Inherited::WndProc(Message); });
}

void TsScrollBox::Loaded()
{
    Inherited::Loaded();
    scroll_.Refresh(SkinData());
}

void TsScrollBox::ScrollBy(int DeltaX, int DeltaY)
{
    // EK_BEFORESCROLL holds the box's drawing, EK_AFTERSCROLL ends that hold
    // as it draws the scrolled box, then tells OnAfterScroll. A scroll that
    // fails on the way lets the box draw again all the same (its whole look
    // comes back with the next paints), and tells no handler of a scroll
    // that did not end.
    Perform(SM_VORNICCMD, VornicWParam(EK_BEFORESCROLL, 0), 0);
    TDrawingHold held(HandleAllocated() ? WindowHandle() : nullptr, TDrawingHold::TAdopt{});
    Inherited::ScrollBy(DeltaX, DeltaY);
    held.Dismiss();
    Perform(SM_VORNICCMD, VornicWParam(EK_AFTERSCROLL, 0), 0);
}

void TsScrollBox::ShowBars()
{
    if (!SkinData()->GetUpdating())
        scroll_.ShowBars();
}

// ---- the face

void TsScrollBox::PaintFace(const TCacheInfo &CI)
{
    TsCommonData *sd = SkinData();
    PaintItem(sd, CI, false, 0, TRect(0, 0, Width(), Height()), TPoint(Left(), Top()), sd->FCacheBmp.get(), false);
}

void TsScrollBox::CacheBuilt() { OnPaint(this, SkinData()->FCacheBmp.get()); }

void TsScrollBox::CopyFace(HDC DC, const TFacePaint &Paint)
{
    const int bw = FrameWidth();
    const TRect src(bw, bw, Width() - bw, Height() - bw);
    const TRect dst(0, 0, src.Width(), src.Height());
    PaintFaceWithChildren(this, SkinData(), src, dst, DC, TPoint(0, 0), CopyUpdatesCorners(), Paint.Rebuilt, false);
    if (!Paint.Printed)
        TellChildrenPainted();
}

void TsScrollBox::TellChildrenPainted()
{
    // The children in view hear that the box has painted (one that held its
    // painting paints now). Those scrolled out of view only stop holding:
    // nothing of them shows, and each would ask its parents first.
    const TRect client(0, 0, ClientWidth(), ClientHeight());
    for (int i = 0; i < ControlCount(); ++i) {
        auto *win = dynamic_cast<TWinControl *>(Controls(i));
        if (!win || Destroying(win))
            continue;
        TRect both;
        const bool inView = IntersectRect(both, client, win->BoundsRect());
        try {
            SendAMessage(win, inView ? EK_PARENTUPDATED : EK_SETUPDATING, 0);
        } catch (...) {
            if (Application)
                Application->HandleException(win);
        }
    }
}

void TsScrollBox::PaintFrame(HDC DC)
{
    TsCommonData *sd = SkinData();
    sd->FUpdating = sd->GetUpdating();
    if (!ControlIsReady(this) || sd->FUpdating)
        return;
    // A face that holds less of the box than can show now (or than a print
    // takes) is built again first: the frame runs along the whole box.
    if (sd->CacheShort())
        sd->BGChanged = true;
    if (CacheStale())
        PrepareCache();
    if (!sd->FCacheBmp)
        return;
    UpdateCorners(sd, 0);
    const int bw = FrameWidth();
    TBitmap *cache = sd->FCacheBmp.get();
    if (DC) {
        if (bw > 0)
            BitBltBorder(DC, 0, 0, Width(), Height(), cache->Canvas()->Handle(), 0, 0, bw);
        if (TekScrollWnd *w = scroll_.Wnd.get(); w && (w->HorzBar || w->VertBar))
            Ek_NCPaint(w, WindowHandle(), 0, 0, -1, DC);
        return;
    }
    if (bw == 0)
        return;
    painted_detail::TFaceDC dc(WindowHandle(), nullptr, painted_detail::TFaceTarget::Window);
    if (dc.Handle())
        BitBltBorder(dc.Handle(), 0, 0, Width(), Height(), cache->Canvas()->Handle(), 0, 0, bw);
}

// ---- messages

bool TsScrollBox::SkinCommand(TMessage &Message)
{
    switch (VornicCommand(Message.WParam)) {
    case EK_BEFORESCROLL:
        OnBeforeScroll(this);
        if (HandleAllocated())
            HoldDrawing(WindowHandle());
        return true;
    case EK_AFTERSCROLL:
        if (HandleAllocated()) {
            // (Held still by a scroll around this one, the box draws when
            // that one ends.)
            EndDrawingHold(WindowHandle());
            ShowBars();
            RedrawWindow(WindowHandle(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_NOERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        }
        OnAfterScroll(this);
        return true;
    case EK_REPAINTNOW:
        if (HandleAllocated())
            RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
        return false;
    default:
        return Inherited::SkinCommand(Message);
    }
}

void TsScrollBox::SkinChanged(int Command)
{
    if (!HandleAllocated())
        return;
    switch (Command) {
    case EK_REMOVESKIN:
        // The wrapper leaves (freed after the message in hand) and the
        // system's bars and theme come back.
        scroll_.Retire(WindowHandle());
        InitializeFlatSB(WindowHandle());
        if (!Destroying(this)) {
            SkinData()->SkinIndex = -1;
            SkinData()->BorderIndex = -1;
            // Unskinned, the box paints its own background again.
            if (ThemesEnabled()) {
                TControlStyle style = ControlStyle();
                style.Exclude(csParentBackground);
                SetControlStyle(style);
            }
            SetWindowTheme(WindowHandle(), nullptr, nullptr);
            RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
        break;
    case EK_REFRESH:
    case EK_NEWSKIN:
        if (scroll_.Refresh(SkinData()))
            UninitializeFlatSB(WindowHandle());
        if (Command == EK_REFRESH && !SkinData()->GetUpdating())
            RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
        break;
    default:
        break;
    }
}

bool TsScrollBox::SkinnedWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_NCHITTEST:
        Message.Result = DefWindowProcA(WindowHandle(), Message.Msg, Message.WParam, Message.LParam);
        return true;
    case WM_NCPAINT:
        PaintFrame(nullptr);
        Message.Result = 0;
        return true;
    case WM_PRINT: {
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        if (!dc)
            return true;
        PaintFrame(dc);
        const int bw = FrameWidth();
        const int saved = SaveDC(dc);
        OffsetViewportOrgEx(dc, bw, bw, nullptr);
        IntersectClipRect(dc, 0, 0, ClientWidth(), ClientHeight());
        OurPaintHandler(dc);
        RestoreDC(dc, saved);
        return true;
    }
    case CM_ENTER:
    case CM_EXIT: {
        // Focus moving among the children does not repaint the box.
        WithUpdate(SkinData(), [&] { TScrollBox::WndProc(Message); });
        return true;
    }
    default:
        return Inherited::SkinnedWndProc(Message);
    }
}

void TsScrollBox::SkinnedFollowUp(TMessage &Message)
{
    switch (Message.Msg) {
    case CM_FOCUSCHANGED: scroll_.ShowBars(); break;
    case WM_WINDOWPOSCHANGING:
    case WM_MOUSEWHEEL:
    case CM_CONTROLLISTCHANGE:
    case CM_CONTROLCHANGE:
        if (AutoScroll())
            ShowBars();
        break;
    case WM_PARENTNOTIFY:
        if (AutoScroll() && (LOWORD(Message.WParam) == WM_CREATE || LOWORD(Message.WParam) == WM_DESTROY))
            ShowBars();
        break;
    case CM_SHOWINGCHANGED: scroll_.Refresh(SkinData()); break;
    default: Inherited::SkinnedFollowUp(Message); break;
    }
}

void SkinScrollInView(TControl *Control, TsScrollBox *Box)
{
    if (Box)
        Box->ScrollInView(Control);
}

namespace {
const auto registeredScrollBox = RegisterSkinnedClass<TsScrollBox, TScrollBox>("TsScrollBox")
                                     .Event("OnPaint", &TsScrollBox::OnPaint)
                                     .Event("OnBeforeScroll", &TsScrollBox::OnBeforeScroll)
                                     .Event("OnAfterScroll", &TsScrollBox::OnAfterScroll);
} // namespace
